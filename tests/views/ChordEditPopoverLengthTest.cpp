/*
 * Pins down how the popover reads, shows and steps a chord's length, which it keeps as text in
 * durationValue and shows in durationEditor. A length is a positive number of bars, with or
 * without a unit, or a positive number after T in either case. Reading takes the field's text if
 * it is valid and falls back to the stored value otherwise. The tests set the two apart on purpose
 * to show which one wins.
 */
#include "views/ChordEditPopover.h"

#include <gtest/gtest.h>

// The chord edit popover's length: what counts as one, how the field shows it, how the steps
// move it and when they are enabled, and the shortcut menu's ticks.

namespace
{
    /** The popover with its field showing a text, as typing or an opening leaves it. */
    struct LengthControl
    {
        // The stored value and the field can disagree here: passing false to setText sends no
        // change message, so the editor's listeners do not react to the new text.
        explicit LengthControl (const juce::String& fieldText, const juce::String& stored = "1")
        {
            popover.durationValue = stored;
            popover.durationEditor.setText (fieldText, false);
        }

        ChordEditPopover popover;
    };

    // Gives the text of the first ticked item, or an empty string if none is ticked. The iterator
    // stands before the first item until next() is called, which is why the loop's condition
    // advances it.
    juce::String tickedShortcut (const ChordEditPopover& popover)
    {
        const auto menu = popover.makeDurationMenu();

        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            if (items.getItem().isTicked)
                return items.getItem().text;

        return {};
    }
}

// A unit or surrounding spaces are accepted, but there has to be a number greater than zero, so
// "bars" alone, "T" alone and "T0" all fail.
TEST (ChordEditLength, WhatCountsAsALength)
{
    const struct { const char* text; bool valid; } cases[] {
        { "2", true }, { "0.5", true }, { "2 bars", true }, { "t480", true }, { "T256", true }, { " 1.5 ", true },
        { "0", false }, { ".", false }, { "T", false }, { "T0", false }, { "-1", false }, { "", false }, { "bars", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ChordEditPopover::isValidDurationValue (c.text), c.valid) << c.text;
}

// The unit is cut off but the digits stay as typed, so "0.50 bar" gives "0.50". If the field and
// the stored value are both invalid, the length is "1".
TEST (ChordEditLength, TheFieldsTextOrTheStoredLengthIsTheDraftsLength)
{
    const struct { const char* field; const char* stored; const char* expected; } cases[] {
        { "2 bars", "1", "2" }, { "1 bar", "4", "1" }, { "T256", "1", "T256" }, { "0.50 bar", "1", "0.50" },
        { "0", "2", "2" }, { ".", "2", "2" }, { "0", "0", "1" }, { "", "T96", "T96" },
    };

    for (const auto& c : cases)
    {
        const LengthControl control (c.field, c.stored);
        EXPECT_EQ (control.popover.currentDurationValue(), juce::String (c.expected)) << c.field << " / " << c.stored;
    }
}

// Shortcuts are matched by number, so "1.0" reads "1 bar" and "0.5" reads "0.50 bar". Other counts
// keep their digits and take the plural, as in "0.75 bars", and T lengths are shown unchanged.
TEST (ChordEditLength, DisplayTextsNameTheShortcutsAndOtherBarCounts)
{
    const struct { const char* value; const char* shown; } cases[] {
        { "1", "1 bar" }, { "1.0", "1 bar" }, { "0.5", "0.50 bar" }, { "0.50", "0.50 bar" }, { "0.25", "0.25 bar" },
        { "8", "8 bars" }, { "3", "3 bars" }, { "0.75", "0.75 bars" }, { "T256", "T256" }, { "t96", "t96" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ChordEditPopover::durationDisplayText (c.value), juce::String (c.shown)) << c.value;
}

// The shortcuts are 0.25, 0.5, 1, 2, 4 and 8. A length between two of them steps to the nearer one
// on that side, so 3 goes to 2 or 4. A T length steps as if it were 1 bar, and one beyond the
// range, such as 10, comes back to 8 in either direction.
TEST (ChordEditLength, StepsLandOnShortcutsAndStopAtTheEnds)
{
    const struct
    {
        const char* from;
        bool shorterEnabled, longerEnabled;
        const char* shorter;
        const char* longer;
    } cases[] {
        { "3", true, true, "2", "4" },
        { "4", true, true, "2", "8" },
        { "8", true, false, "4", "8" },
        { "0.25", false, true, "0.25", "0.5" },
        { "T256", true, true, "0.5", "2" },
        { "0.1", false, true, "0.25", "0.25" },
        { "10", true, false, "8", "8" },
    };

    for (const auto& c : cases)
    {
        for (const auto direction : { -1, 1 })
        {
            // A new popover for each direction, because a step changes the length that the other
            // direction should start from.
            ChordEditPopover popover;
            popover.setDurationValue (c.from);
            EXPECT_EQ (popover.shorterButton.isEnabled(), c.shorterEnabled) << c.from;
            EXPECT_EQ (popover.longerButton.isEnabled(), c.longerEnabled) << c.from;

            // Called directly, so it also runs where the matching button is disabled: from 8 a
            // longer step stays at 8.
            popover.stepDuration (direction);
            EXPECT_EQ (popover.durationValue, juce::String (direction < 0 ? c.shorter : c.longer)) << c.from << " " << direction;
            EXPECT_EQ (popover.durationEditor.getText(), ChordEditPopover::durationDisplayText (popover.durationValue));
        }
    }
}

// The match is by number and not by text, so "0.5" ticks "0.50 bar". A length that is no shortcut
// ticks nothing, which the table writes as an empty string.
TEST (ChordEditLength, TheMenuTicksTheShortcutOfTheCurrentLength)
{
    const struct { const char* field; const char* ticked; } cases[] {
        { "0.5", "0.50 bar" }, { "0.50 bar", "0.50 bar" }, { "2 bars", "2 bars" }, { "3 bars", "" }, { "T256", "" },
    };

    for (const auto& c : cases)
    {
        const LengthControl control (c.field);
        EXPECT_EQ (tickedShortcut (control.popover), juce::String (c.ticked)) << c.field;
    }
}
