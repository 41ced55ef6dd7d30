/*
 * Reads, checks, steps and stores the draft's length, which is kept as text: a number of bars, or
 * a tick length starting with T. Stepping and the menu start from currentDurationValue and end in
 * setDurationValue, which stores the value, updates the editor and the step buttons and then
 * reports the change. The editor shows a label such as "2 bars" without focus and the bare value
 * with it, so its text is always parsed before use.
 */
#include "ChordEditPopover.h"
#include "io/AsciiCase.h"

#include <array>

namespace
{
    constexpr double matchTolerance = 0.0001;
    constexpr std::array<double, 6> stepsUp { 0.25, 0.5, 1.0, 2.0, 4.0, 8.0 };

    bool isTickLength (const juce::String& text)
    {
        return varnik::ascii::startsWithIgnoreCase (text, "T");
    }

    /** The number a length's text starts with; a tick length counts as one bar when stepping. */
    double barsForStepping (const juce::String& value)
    {
        return isTickLength (value) ? 1.0 : value.getDoubleValue();
    }

    // The reference points into the static table, so it outlives the call. A number that matches
    // no entry gives the last one.
    const juce::String& valueOfStep (double bars)
    {
        for (const auto& shortcut : ChordEditPopover::durationShortcuts())
            if (std::abs (shortcut.value.getDoubleValue() - bars) < matchTolerance)
                return shortcut.value;

        return ChordEditPopover::durationShortcuts().back().value;
    }
}

const std::vector<ChordEditPopover::DurationShortcut>& ChordEditPopover::durationShortcuts()
{
    static const std::vector<DurationShortcut> shortcuts {
        { "0.25 bar", "0.25" }, { "0.50 bar", "0.5" }, { "1 bar", "1" }, { "2 bars", "2" }, { "4 bars", "4" }, { "8 bars", "8" },
    };

    return shortcuts;
}

bool ChordEditPopover::isValidDurationValue (const juce::String& text)
{
    const auto trimmed = text.trim();
    // "T480" is judged by its 480. Empty text, "T" alone and plain words read as 0 and are
    // refused, as are negative numbers.
    const auto number = isTickLength (trimmed) ? trimmed.substring (1) : trimmed;
    return number.getDoubleValue() > 0.0;
}

bool ChordEditPopover::durationValuesMatch (const juce::String& a, const juce::String& b)
{
    // Only two bar lengths compare as numbers, so "0.50" matches "0.5". With a tick length on
    // either side the texts decide, and "T1" never equals "1".
    if (! isTickLength (a) && ! isTickLength (b))
        return std::abs (a.getDoubleValue() - b.getDoubleValue()) < matchTolerance;

    return varnik::ascii::equalsIgnoreCase (a, b);
}

juce::String ChordEditPopover::durationDisplayText (const juce::String& value)
{
    if (isTickLength (value))
        return value;

    for (const auto& shortcut : durationShortcuts())
        if (durationValuesMatch (shortcut.value, value))
            return shortcut.label;

    return value + " bars";
}

juce::String ChordEditPopover::currentDurationValue() const
{
    // Cutting at the first space turns a displayed "0.50 bar" back into "0.50".
    const auto typed = durationEditor.getText().trim().upToFirstOccurrenceOf (" ", false, false);

    if (isValidDurationValue (typed))
        return typed;

    return isValidDurationValue (durationValue) ? durationValue : juce::String ("1");
}

void ChordEditPopover::stepDuration (int direction)
{
    // Every step lands on a shortcut; past either end of the table it stays at that end.
    const auto bars = barsForStepping (currentDurationValue());
    auto chosen = direction > 0 ? stepsUp.back() : stepsUp.front();

    // From 3 bars, up gives 4 and down gives 2. A tick length counts as 1, so it steps to 2 or
    // 0.5. The tolerance keeps a value that nearly equals a step from landing on that same step.
    if (direction > 0)
    {
        for (const auto step : stepsUp)
            if (step > bars + matchTolerance)
            {
                chosen = step;
                break;
            }
    }
    else
    {
        for (auto step = stepsUp.rbegin(); step != stepsUp.rend(); ++step)
            if (*step < bars - matchTolerance)
            {
                chosen = *step;
                break;
            }
    }

    setDurationValue (valueOfStep (chosen));
}

void ChordEditPopover::setDurationValue (const juce::String& value)
{
    durationValue = value;
    // Set without a change message, since notifyDraftChanged reports the change once below.
    durationEditor.setText (durationEditor.hasKeyboardFocus (false) ? value : durationDisplayText (value), false);
    refreshPerformanceControls();
    notifyDraftChanged();
}

void ChordEditPopover::refreshPerformanceControls()
{
    // Text under the keyboard focus is left alone, or typing would be overwritten.
    if (! durationEditor.hasKeyboardFocus (false))
        durationEditor.setText (durationDisplayText (currentDurationValue()), false);

    const auto bars = barsForStepping (currentDurationValue());
    shorterButton.setEnabled (bars > 0.2501);
    longerButton.setEnabled (bars < 7.9999);
}

juce::PopupMenu ChordEditPopover::makeDurationMenu() const
{
    const auto current = currentDurationValue();
    juce::PopupMenu menu;
    // Ids start at 1 because a JUCE menu returns 0 when it is dismissed; the handler subtracts the
    // 1 again.
    int id = 1;

    for (const auto& shortcut : durationShortcuts())
        menu.addItem (id++, shortcut.label, true, durationValuesMatch (current, shortcut.value));

    return menu;
}

void ChordEditPopover::showDurationMenu (juce::Component& target)
{
    showMenuAt (makeDurationMenu(), target, [] (ChordEditPopover& popover, int chosen)
    {
        if (juce::isPositiveAndBelow (chosen - 1, (int) durationShortcuts().size()))
            popover.setDurationValue (durationShortcuts()[(size_t) chosen - 1].value);
    });
}
