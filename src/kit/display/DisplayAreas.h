#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace varnik
{
    /** What the window may know of the screens: every display and where the mouse is. */
    struct DisplayLayout
    {
        juce::Array<juce::Displays::Display> displays;
        juce::Point<int> mousePosition;
    };

    /** Where a window sizes itself from; the default reads JUCE's desktop, a test gives its own. */
    using DisplayLayoutSource = std::function<DisplayLayout()>;

    DisplayLayout readDesktopDisplayLayout();

    /** The display a window belongs on: the one its screen bounds overlap most when it is on
        screen (ties to the later display), else the one holding the mouse, else the one whose
        centre is nearest the mouse (ties to the later), else the main one. Null without
        displays. Any thread.
    */
    const juce::Displays::Display* chooseDisplay (const DisplayLayout& layout, std::optional<juce::Rectangle<int>> windowScreenBounds);
}
