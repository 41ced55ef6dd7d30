/*
 * Checks the undo history of a chord progression song through its public stacks and its current
 * snapshot. The tests build small songs with one helper, feed them to the history as commits and
 * then read how many steps were stored. A commit that differs from the current snapshot stores the
 * old one as an undo step and empties redo, while an equal one leaves both stacks alone. The
 * history needs a reset or a first commit before there is anything to compare with.
 */
#include "views/ProgressionUndoRedoHistory.h"

#include <gtest/gtest.h>

namespace
{
    // Sections are named A, B, C by position, so two songs built from equal progressions and the
    // same active index match in everything.
    ProgressionUndoRedoSnapshot songOf (std::initializer_list<const char*> progressions, int active = 0)
    {
        ProgressionUndoRedoSnapshot snapshot;
        char name = 'A';

        for (const auto* progression : progressions)
        {
            SectionMode::SectionData section;
            section.name = juce::String::charToString (name++);
            section.progression = progression;
            snapshot.sections.add (section);
        }

        snapshot.activeSectionIndex = active;
        snapshot.songRootKey = "C";
        snapshot.songScaleName = "Major";
        return snapshot;
    }
}

TEST (ProgressionUndoRedoHistory, WhatCountsAsAStep)
{
    const auto base = songOf ({ "C G", "Am F" });

    struct Case
    {
        const char* change;
        std::function<void (ProgressionUndoRedoSnapshot&)> edit;
        bool isStep;
    };

    const Case cases[] = {
        { "nothing", [] (auto&) {}, false },
        { "another progression", [] (auto& s) { s.sections[1].progression = "Am F G"; }, true },
        { "only the selected section", [] (auto& s) { s.activeSectionIndex = 1; }, true },
        { "a name's letter case", [] (auto& s) { s.sections[0].name = "a"; }, true },
        { "a blank in a progression", [] (auto& s) { s.sections[0].progression = "C  G"; }, true },
        { "a switch", [] (auto& s) { s.sections[0].bassAddFifth = true; }, true },
        { "a layer octave", [] (auto& s) { s.sections[1].shimmerOctave = 2; }, true },
        { "the tempo text", [] (auto& s) { s.sections[1].suggestedBpm = "90 BPM"; }, true },
        { "a section more", [] (auto& s) { s.sections.add ({}); }, true },
        { "the song key", [] (auto& s) { s.songRootKey = "D"; }, true },
        { "the song scale", [] (auto& s) { s.songScaleName = "Dorian"; }, true },
    };

    for (const auto& c : cases)
    {
        ProgressionUndoRedoHistory history;
        history.reset (base);
        // Planted by hand, since a freshly reset history has no redo entry whose loss or survival
        // could be seen.
        history.redoStack.push_back (songOf ({ "E" }));

        auto changed = base;
        c.edit (changed);
        history.commitIfChanged (changed);

        EXPECT_EQ (history.undoStack.size(), c.isStep ? 1u : 0u) << c.change;
        EXPECT_EQ (history.redoStack.size(), c.isStep ? 0u : 1u) << c.change << ": a step empties redo, a no-op keeps it";
        EXPECT_TRUE (ProgressionUndoRedoHistory::snapshotsMatch (history.current, changed)) << c.change;
    }
}

TEST (ProgressionUndoRedoHistory, KeepsTheNewest64StepsInOrder)
{
    ProgressionUndoRedoHistory history;
    history.reset (songOf ({ "C" }));

    // Each commit pushes the state before it: C, then 1 to 64. That makes 65 entries, and C is
    // dropped to keep 64. The temporary string lives until the whole call ends, long enough for
    // songOf to copy its text.
    for (int i = 1; i <= 65; ++i)
        history.commitIfChanged (songOf ({ juce::String (i).toRawUTF8() }));

    ASSERT_EQ (history.undoStack.size(), 64u) << "65 commits leave 64 undo steps";
    EXPECT_EQ (history.undoStack.front().sections[0].progression, "1") << "the oldest, the reset state, went";
    EXPECT_EQ (history.undoStack.back().sections[0].progression, "64");
    EXPECT_EQ (history.current.sections[0].progression, "65");
}

TEST (ProgressionUndoRedoHistory, AHistoryNeverResetTakesItsFirstCommitAsCurrent)
{
    ProgressionUndoRedoHistory history;
    // Without a current state there is nothing to go back to, so this stores no undo step; the
    // next commit does.
    history.commitIfChanged (songOf ({ "C" }));

    EXPECT_TRUE (history.hasCurrent);
    EXPECT_TRUE (history.undoStack.empty());

    history.commitIfChanged (songOf ({ "D" }));
    EXPECT_EQ (history.undoStack.size(), 1u);
}

TEST (ProgressionUndoRedoHistory, SectionsMatchIgnoresOnlyTheSelection)
{
    const auto a = songOf ({ "C", "D" }, 0);
    auto b = songOf ({ "C", "D" }, 1);

    EXPECT_TRUE (ProgressionUndoRedoHistory::sectionsMatch (a, b));
    EXPECT_FALSE (ProgressionUndoRedoHistory::snapshotsMatch (a, b));

    b.sections[1].ownScale = true;
    EXPECT_FALSE (ProgressionUndoRedoHistory::sectionsMatch (a, b));
}
