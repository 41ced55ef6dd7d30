/*
 * Checks which display is chosen for a window, using a made-up layout so that the real screens
 * play no part. A given window decides by the area it shares with each display; without one, the
 * mouse position decides.
 */
#include "kit/display/DisplayAreas.h"

#include <gtest/gtest.h>

namespace
{
    juce::Displays::Display display (juce::Rectangle<int> area, bool isMain)
    {
        juce::Displays::Display d;
        d.totalArea = area;
        d.userArea = area;
        d.isMain = isMain;
        return d;
    }
}

TEST (DisplayAreas, TheWindowOrTheMouseDecidesWhichDisplayIsUsed)
{
    // A main display on the left and a second one to its right.
    varnik::DisplayLayout layout;
    layout.displays.add (display ({ 0, 0, 1000, 800 }, true));
    layout.displays.add (display ({ 1000, 0, 1000, 800 }, false));

    struct Case
    {
        const char* name;
        std::optional<juce::Rectangle<int>> window;
        // Rows with a window put the mouse over the display that is not expected, so a choice made
        // by the mouse would fail.
        juce::Point<int> mouse;
        int expectedDisplay;
    };

    // The first window spans x 900 to 1500: 100 pixels on the first display, 500 on the second.
    // The even one spans 700 to 1300, 300 on each.
    const Case cases[] = {
        { "window mostly on the second", juce::Rectangle<int> (900, 0, 600, 800), { 10, 10 }, 1 },
        { "window mostly on the first", juce::Rectangle<int> (500, 0, 600, 800), { 1500, 10 }, 0 },
        { "window split evenly: the later display", juce::Rectangle<int> (700, 0, 600, 800), { 10, 10 }, 1 },
        { "window on no display: the main one", juce::Rectangle<int> (5000, 5000, 600, 800), { 1500, 10 }, 0 },
        { "hidden window, mouse on the second", std::nullopt, { 1500, 10 }, 1 },
        { "hidden window, mouse below the first", std::nullopt, { 100, 2000 }, 0 },
        { "hidden window, mouse midway below: the later display", std::nullopt, { 1000, 2000 }, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        layout.mousePosition = c.mouse;
        const auto* chosen = varnik::chooseDisplay (layout, c.window);
        ASSERT_NE (chosen, nullptr);
        // Compares addresses, so the result must point into the layout's own array, not to a copy.
        EXPECT_EQ (chosen, &layout.displays.getReference (c.expectedDisplay));
    }

    EXPECT_EQ (varnik::chooseDisplay ({}, std::nullopt), nullptr) << "no display at all";
}
