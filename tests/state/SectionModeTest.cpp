/*
 * Pins the plain values that section state rests on: what a default-constructed section holds, how
 * two shimmer switches become one mode, and how voicings, bass motions and playback modes convert
 * between text, number and enum. Most checks are tables walked by a loop, with the row's key
 * streamed into the message so that a failure can be traced to its row. Input that matches nothing
 * is expected to give a fallback instead of an error: Smooth or 2 for voicings, Balanced or 1 for
 * bass motions, loopSection for playback.
 */
#include "state/SectionData.h"
#include "state/SectionNames.h"
#include "state/SectionPlaybackMode.h"

#include <gtest/gtest.h>

using namespace SectionMode;

TEST (SectionData, DefaultSection)
{
    const SectionData section;

    const struct
    {
        const char* field;
        juce::String actual;
        const char* expected;
    } texts[] = {
        { "name", section.name, "A" },
        { "progression", section.progression, "" },
        { "voicing", section.voicing, "Smooth" },
        { "bassVoicing", section.bassVoicing, "Smooth" },
        { "bodyVoicing", section.bodyVoicing, "Smooth" },
        { "shimmerVoicing", section.shimmerVoicing, "Smooth" },
        { "bassMotion", section.bassMotion, "Balanced" },
        { "scale", section.scale, "" },
        { "rootKey", section.rootKey, "" },
        { "suggestedBpm", section.suggestedBpm, "" },
    };

    for (const auto& t : texts)
        EXPECT_EQ (t.actual, t.expected) << t.field;

    // Switches and octaves share one int table because false and true convert to 0 and 1, so a
    // switch expected to be on is compared as 1 with 1.
    const struct
    {
        const char* field;
        int actual;
        int expected;
    } numbers[] = {
        { "baseOctave", section.baseOctave, 3 },
        { "bassLegato", section.bassLegato, false },
        { "bodyLegato", section.bodyLegato, true },
        { "shimmerLegato", section.shimmerLegato, true },
        { "bassAddOctave", section.bassAddOctave, false },
        { "bassAddFifth", section.bassAddFifth, false },
        { "bodyAddRoot", section.bodyAddRoot, true },
        { "bodyAddFifth", section.bodyAddFifth, true },
        { "bodyWithShimmer", section.bodyWithShimmer, false },
        { "shimmerTopNote", section.shimmerTopNote, false },
        { "shimmerColorNotes", section.shimmerColorNotes, false },
        { "bassOctave", section.bassOctave, 0 },
        { "bodyOctave", section.bodyOctave, 0 },
        { "shimmerOctave", section.shimmerOctave, 1 },
        { "ownScale", section.ownScale, false },
    };

    for (const auto& n : numbers)
        EXPECT_EQ (n.actual, n.expected) << n.field;
}

TEST (SectionData, ShimmerModeFromTheTwoSwitches)
{
    EXPECT_EQ (shimmerModeFor (false, false), ShimmerMode::off);
    EXPECT_EQ (shimmerModeFor (true, false), ShimmerMode::top);
    EXPECT_EQ (shimmerModeFor (false, true), ShimmerMode::color);
    EXPECT_EQ (shimmerModeFor (true, true), ShimmerMode::halo);
    // Pins the number behind the name: inserting or reordering enumerators so that halo moves away
    // from 3 fails here, even though the four mappings above would still hold.
    EXPECT_EQ (static_cast<int> (ShimmerMode::halo), 3);
}

// A name's position is the number the conversions below use, so the joined text pins spelling and
// order together: Jazz is last of seven and therefore 6, Moving is last of three and therefore 2.
TEST (SectionNames, ListsInNumberOrder)
{
    EXPECT_EQ (kVoicingNames.joinIntoString ("|"), "None|First Inversion|Smooth|Guitarist|Pianist|Bassist|Jazz");
    EXPECT_EQ (kBassMotionNames.joinIntoString ("|"), "Strict|Balanced|Moving");
}

// Each text is looked up in both lists, so a name known to one list also shows the fallback of the
// other: "jazz" gives voicing 6 but bass motion 1. "Pian" shows that a prefix is not enough.
TEST (SectionNames, NameToNumberMatchesWholeTextIgnoringCase)
{
    const struct
    {
        const char* name;
        int voicing;
        int bassMotion;
    } cases[] = {
        { "jazz", 6, 1 },
        { "FIRST INVERSION", 1, 1 },
        { "None", 0, 1 },
        { "Smooth ", 2, 1 }, // no trimming: matches nothing, so the fallback
        { "Pian", 2, 1 },
        { "", 2, 1 },
        { "moving", 2, 2 },
        { "Walking", 2, 1 },
        { "strict", 2, 0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (voicingIndexForName (c.name), c.voicing) << c.name;
        EXPECT_EQ (bassMotionIndexForName (c.name), c.bassMotion) << c.name;
    }
}

// One number goes to both lists, whose lengths differ: 3 is Guitarist among the voicings but one
// past the end of the bass motions, hence Balanced. The values -1 and 7 sit just outside the
// voicing range.
TEST (SectionNames, NumberToNameFallsBackOutsideTheList)
{
    const struct
    {
        int number;
        const char* voicing;
        const char* bassMotion;
    } cases[] = {
        { -1, "Smooth", "Balanced" },
        { 0, "None", "Strict" },
        { 2, "Smooth", "Moving" },
        { 3, "Guitarist", "Balanced" },
        { 6, "Jazz", "Balanced" },
        { 7, "Smooth", "Balanced" },
        { std::numeric_limits<int>::min(), "Smooth", "Balanced" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (voicingNameForIndex (c.number), c.voicing) << c.number;
        EXPECT_EQ (bassMotionNameForIndex (c.number), c.bassMotion) << c.number;
    }
}

TEST (SectionPlaybackMode, TextForm)
{
    EXPECT_EQ (playbackModeToText (SectionPlaybackMode::advanceSections), "advanceSections");
    EXPECT_EQ (playbackModeToText (SectionPlaybackMode::loopSection), "loopSection");
    // No enumerator has the value 7, yet writing it must still give a text that the reader below
    // accepts.
    EXPECT_EQ (playbackModeToText (static_cast<SectionPlaybackMode> (7)), "loopSection");

    // Unlike the voicing names, these texts must match in letter case too. The number 1 written as
    // text is not taken as an enum value either.
    const struct
    {
        const char* text;
        SectionPlaybackMode expected;
    } cases[] = {
        { "advanceSections", SectionPlaybackMode::advanceSections },
        { "loopSection", SectionPlaybackMode::loopSection },
        { "AdvanceSections", SectionPlaybackMode::loopSection },
        { "advanceSections ", SectionPlaybackMode::loopSection },
        { "1", SectionPlaybackMode::loopSection },
        { "", SectionPlaybackMode::loopSection },
    };

    for (const auto& c : cases)
        EXPECT_EQ (playbackModeFromText (c.text), c.expected) << c.text;
}
