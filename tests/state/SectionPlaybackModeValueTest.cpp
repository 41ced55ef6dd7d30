/*
 * Checks a reader that takes a playback mode from a juce::var, returns whether it accepted the
 * value and writes the mode through a reference. Void and undefined count as absent and are
 * accepted as loopSection; wrong letter case, padding, empty text and numbers are refused.
 */
#include "state/SectionPlaybackModeValue.h"

#include <gtest/gtest.h>

using namespace SectionMode;

TEST (SectionPlaybackModeValue, AcceptsTheExactTextsAndAbsentValues)
{
    // No enumerator has this value, so finding it after a refused read proves that the output was
    // not written.
    constexpr auto untouched = static_cast<SectionPlaybackMode> (7);

    const struct
    {
        const char* label;
        juce::var value;
        bool accepted;
        SectionPlaybackMode expected;
    } cases[] = {
        { "void", juce::var(), true, SectionPlaybackMode::loopSection },
        { "undefined", juce::var::undefined(), true, SectionPlaybackMode::loopSection },
        { "loopSection", "loopSection", true, SectionPlaybackMode::loopSection },
        { "advanceSections", "advanceSections", true, SectionPlaybackMode::advanceSections },
        { "other letter case", "AdvanceSections", false, untouched },
        { "padded", " loopSection", false, untouched },
        { "empty text", "", false, untouched },
        { "number", 1, false, untouched },
    };

    for (const auto& c : cases)
    {
        auto mode = untouched;
        EXPECT_EQ (parseSectionPlaybackMode (c.value, mode), c.accepted) << c.label;
        EXPECT_EQ (mode, c.expected) << c.label;
    }
}
