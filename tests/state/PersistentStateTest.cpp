/*
 * Pins the values that a default-constructed PersistentState starts with, and the form of its sync
 * id. Plain fields are gathered into tables of name, actual and expected value, so a failure names
 * its field and the remaining rows are still checked. The id is tested apart from the tables
 * because it differs from one instance to the next.
 */
#include "state/PersistentState.h"

#include <gtest/gtest.h>

using CadrelleState::PersistentState;

TEST (PersistentState, DefaultState)
{
    const PersistentState state;

    // Texts are compared by content. In this table defaultDuration alone starts with a value, the
    // text "1" rather than a number.
    const struct
    {
        const char* field;
        juce::String actual;
        const char* expected;
    } texts[] = {
        { "progression", state.progression, "" },
        { "defaultDuration", state.defaultDuration, "1" },
        { "currentScaleName", state.currentScaleName, "" },
        { "currentRootKey", state.currentRootKey, "" },
        { "songScaleName", state.songScaleName, "" },
        { "songRootKey", state.songRootKey, "" },
        { "currentSuggestedBpm", state.currentSuggestedBpm, "" },
    };

    for (const auto& t : texts)
        EXPECT_EQ (t.actual, t.expected) << t.field;

    // Flags and the playback mode share the integer table: false and true convert to 0 and 1, and
    // the enum is cast to its underlying number.
    const struct
    {
        const char* field;
        int actual;
        int expected;
    } numbers[] = {
        { "inversionType", state.inversionType, 2 },
        { "bassVoicing", state.bassVoicing, 2 },
        { "bodyVoicing", state.bodyVoicing, 2 },
        { "shimmerVoicing", state.shimmerVoicing, 2 },
        { "bassMotion", state.bassMotion, 1 },
        { "baseOctave", state.baseOctave, 3 },
        { "locked", state.locked, false },
        { "arrangeBassAddOctave", state.arrangeBassAddOctave, false },
        { "arrangeBassAddFifth", state.arrangeBassAddFifth, false },
        { "arrangeBodyAddRoot", state.arrangeBodyAddRoot, true },
        { "arrangeBodyAddFifth", state.arrangeBodyAddFifth, true },
        { "arrangeBodyWithShimmer", state.arrangeBodyWithShimmer, false },
        { "arrangeShimmerTopNoteEnabled", state.arrangeShimmerTopNoteEnabled, false },
        { "arrangeShimmerColorNotesEnabled", state.arrangeShimmerColorNotesEnabled, false },
        { "bassOctave", state.bassOctave, 0 },
        { "bodyOctave", state.bodyOctave, 0 },
        { "shimmerOctave", state.shimmerOctave, 1 },
        { "outputLayerMode", state.outputLayerMode, 0 },
        { "selectedArrangementVoiceTab", state.selectedArrangementVoiceTab, 1 },
        { "bassLegato", state.bassLegato, false },
        { "bodyLegato", state.bodyLegato, true },
        { "shimmerLegato", state.shimmerLegato, true },
        { "moodVisible", state.moodVisible, false },
        { "moodId", state.moodId, 1 },
        { "moodKeyId", state.moodKeyId, 1 },
        { "moodFifthOfFifth", state.moodFifthOfFifth, false },
        { "moodTritone", state.moodTritone, false },
        { "moodChromaticMediant", state.moodChromaticMediant, false },
        { "moodSlashChords", state.moodSlashChords, true },
        { "moodBars", state.moodBars, 0 },
        { "currentOwnScale", state.currentOwnScale, false },
        { "selectedSectionViewIndex", state.selectedSectionViewIndex, -1 },
        { "sectionPlaybackMode", static_cast<int> (state.sectionPlaybackMode), 0 },
        { "syncMode", state.syncMode, 0 },
    };

    for (const auto& n : numbers)
        EXPECT_EQ (n.actual, n.expected) << n.field;

    // An invalid tree means that no earlier state is held, which is why a default state is written
    // with Sections as its sole child.
    EXPECT_FALSE (state.preFollowerState.isValid());
    EXPECT_TRUE (state.sections.isEmpty());
}

// Two states built side by side must differ, so the id cannot be a fixed default that copies of
// the plugin would share.
TEST (PersistentState, EachDefaultStateGetsItsOwnSyncId)
{
    const PersistentState first, second;

    for (const auto& id : { first.syncInstanceId, second.syncInstanceId })
    {
        // The length needs its own check, because containsOnly also accepts shorter texts and even
        // an empty one.
        EXPECT_EQ (id.length(), 32) << id;
        EXPECT_TRUE (id.containsOnly ("0123456789abcdef")) << id;
    }

    EXPECT_NE (first.syncInstanceId, second.syncInstanceId);
}
