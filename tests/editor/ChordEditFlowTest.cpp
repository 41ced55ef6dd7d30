/*
 * Drives the chord popover in a real editor window and compares three texts: the popover's own
 * token, the draft on the timeline strip and the progression the processor stores. The draft runs
 * ahead of the stored text while an edit is open, and apply or cancel brings the two together
 * again. Popover buttons are pressed by calling their handlers directly, so results can be read on
 * the next line. For sound, the tests run audio blocks and carry the set of held notes from one
 * block to the next, so what is heard depends on the blocks run before.
 */
#include "EditorProbe.h"
#include "processor/PlaybackTestSupport.h"
#include "sync/InstanceSync.h"
#include "views/SimulatedMouse.h"

#include <set>

#include <gtest/gtest.h>

// The chord edit from the editor's side on a real processor: opening on a chord, at the end
// and beside a chord, the new chord a slot starts with, apply and cancel, hearing a chord
// between its neighbours, and a draft that must not land in another section.

namespace
{
    using PlaybackTestSupport::sectionWith;

    struct FlowWindow : EditorOnSections
    {
        // The default song has four slots, 0 to 3, with a rest at index 2. The expected indexes
        // and texts below count on this, for example 4 for a slot added at the end.
        explicit FlowWindow (std::initializer_list<SectionMode::SectionData> sections = { sectionWith ("A", "C F R G") })
            : EditorOnSections (PlaybackTestSupport::chainOf (sections))
        {
        }

        ChordEditPopover& popover() { return probe->popover(); }

        /** The progression the timeline shows: the draft with the open chord in it. */
        juce::String shown() { return serializeProgressionTokens (probe->progressionStrip().tokens); }
        juce::String stored() const { return processor.copyPersistentState().progression; }

        void clickRoot (const juce::String& note)
        {
            // The note must be one of rootChoices(): indexOf gives -1 for anything else, and the
            // cast would turn that into a huge index.
            popover().buttonClicked (&popover().rootButtons[(size_t) ChordEditPopover::rootChoices().indexOf (note)]);
        }

        /** The notes sounding after the next block, by channel and note. */
        std::set<std::pair<int, int>> heardNext()
        {
            // A held note sends its note-on just once, so the set has to outlive the call: a block
            // without events returns the same notes as the one before. Events are taken in order,
            // so a note that ends and starts again within a block still counts as sounding.
            for (const auto& event : host.block (0.0, 64, false))
            {
                if (event.on)
                    sounding.insert ({ event.channel, event.note });
                else
                    sounding.erase ({ event.channel, event.note });
            }

            return sounding;
        }

        /** What the rendered chord at index plays on channels 2 to 4. */
        std::set<int> notesOfChord (const char* progression, int index)
        {
            // The expected notes come from the processor's own rendering, so a change of voicing
            // does not break the tests. All layers of the chord are merged into one set, and a
            // pitch shared by two layers counts once.
            const auto rendered = processor.makePianoRollRenderDataForProgression (progression);
            std::set<int> notes;

            for (const auto& layer : rendered.channelNotes[(size_t) index])
                notes.insert (layer.begin(), layer.end());

            return notes;
        }

        static std::set<int> notesOn (const std::set<std::pair<int, int>>& heard)
        {
            std::set<int> notes;

            // Drops channel 1 and the channel numbers, which leaves a set that can be compared
            // with notesOfChord.
            for (const auto& [channel, note] : heard)
                if (channel > 1)
                    notes.insert (note);

            return notes;
        }

        // Plays the processor of the base class, which is built before this member and destroyed
        // after it. It does not depend on the editor, so blocks can still run once the window is
        // closed.
        PlaybackTestSupport::TestHost host { processor };
        std::set<std::pair<int, int>> sounding;
    };
}

TEST (ChordEditFlow, OpeningTheChordAlreadyOpenChangesNothingAndAnotherFoldsTheEditIn)
{
    FlowWindow window;
    auto& probe = *window.probe;

    probe.openChordEditor (1);
    window.clickRoot ("D");
    // Loading the chord from the stored song again would bring back F here and lose the D.
    probe.openChordEditor (1);
    EXPECT_EQ (window.popover().buildToken(), "D") << "the open edit stays";

    probe.openChordEditor (3);
    EXPECT_EQ (probe.draftText(), "C D R G");
    EXPECT_EQ (window.popover().editIndex, 3);
    EXPECT_EQ (window.popover().buildToken(), "G");

    // A single undo moves the popover from index 3 back to 1 and turns D into F, so moving to
    // another chord takes no undo step of its own.
    window.editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0));
    EXPECT_EQ (window.popover().editIndex, 1) << "one history runs across both chords";
    EXPECT_EQ (window.popover().buildToken(), "F") << "back before the first edit";
}

TEST (ChordEditFlow, ANewSlotStartsWithTheKeysFirstChord)
{
    // The H row expects C, not a chord on H: a root that gives no usable key still has to yield a
    // starting chord.
    const struct { const char* root; const char* scale; const char* chord; } cases[] {
        { "C", "Major", "C" }, { "A", "Minor", "Am" }, { "H", "Major", "C" }, { "D", "Dorian", "Dm" },
    };

    for (const auto& c : cases)
    {
        FlowWindow window;
        // The key is set before the slot opens, because the starting chord is chosen at that
        // moment.
        window.processor.editStoredState ([&c] (CadrelleProcessor::PersistentState& state)
        {
            state.currentRootKey = c.root;
            state.currentScaleName = c.scale;
        });

        window.probe->openChordEditorAtEnd();
        EXPECT_EQ (window.popover().buildToken(), c.chord) << c.root << " " << c.scale;
        EXPECT_EQ (window.popover().editIndex, 4);
        EXPECT_EQ (window.shown(), juce::String ("C F R G ") + c.chord);
    }
}

TEST (ChordEditFlow, InsertsLandBesideTheirChordAndPastTheEndAppend)
{
    // With C new in each case, index 1 after puts it at slot 2, giving C F C R G. Index 9 lies
    // past the last slot, so the chord goes to the end even though before is set.
    const struct { int index; bool before; const char* draft; } cases[] {
        { 0, true, "C C F R G" }, { 3, false, "C F R G C" }, { 1, false, "C F C R G" }, { 9, true, "C F R G C" },
    };

    for (const auto& c : cases)
    {
        FlowWindow window;
        window.probe->openChordEditorBeside (c.index, c.before);
        EXPECT_EQ (window.shown(), c.draft) << c.index << (c.before ? " before" : " after");
        // Just the row with index 9 passes 4: an appended slot does show Remove, while the three
        // real inserts do not.
        EXPECT_EQ (window.popover().removeChip.isVisible(), c.index >= 4) << "an insert offers no Remove";
    }
}

TEST (ChordEditFlow, ApplyCommitsOneStepAndCancelShowsTheSongAgain)
{
    FlowWindow window;
    auto& probe = *window.probe;
    // Later counts are compared with this one, so steps left from building the window do not
    // matter.
    const auto steps = probe.progressionHistory().undoStack.size();

    probe.openChordEditor (0);
    window.popover().buttonClicked (&window.popover().applyButton);
    EXPECT_EQ (window.status(), "Status: Chord updated");
    EXPECT_EQ (probe.progressionHistory().undoStack.size(), steps) << "an unchanged draft is no step";
    EXPECT_FALSE (window.popover().isVisible());

    probe.openChordEditor (0);
    window.clickRoot ("E");
    window.popover().buttonClicked (&window.popover().applyButton);
    EXPECT_EQ (window.stored(), "E F R G");
    EXPECT_EQ (probe.progressionHistory().undoStack.size(), steps + 1);

    // The draft reads E A R G at this point; cancelling has to drop the A but keep the E applied
    // earlier.
    probe.openChordEditor (1);
    window.clickRoot ("A");
    window.popover().buttonClicked (&window.popover().cancelButton);
    EXPECT_EQ (window.status(), "Status: Chord edit cancelled");
    EXPECT_EQ (window.stored(), "E F R G");
    EXPECT_EQ (serializeProgressionTokens (probe.progressionStrip().tokens), "E F R G");
    EXPECT_FALSE (probe.draftActive());
}

TEST (ChordEditFlow, AFollowersApplyOnlyCloses)
{
    FlowWindow window;
    auto& probe = *window.probe;
    probe.openChordEditor (0);
    window.clickRoot ("E");
    // The mode changes after the popover is open, so apply itself has to check it; a check at
    // opening would come too early.
    ASSERT_TRUE (window.processor.setSyncMode (InstanceSync::Mode::follower));

    window.popover().buttonClicked (&window.popover().applyButton);
    EXPECT_FALSE (window.popover().isVisible());
    EXPECT_EQ (window.stored(), "C F R G");
}

TEST (ChordEditFlow, AChordIsHeardBetweenItsNeighboursAndRestsAreLeftOut)
{
    // A step is a chord's index in C F R G and its length in milliseconds: 1500 for the chord
    // being edited, 800 for a neighbour.
    const struct { int index; std::vector<std::pair<int, int>> steps; } cases[] {
        { 0, { { 0, 1500 }, { 1, 800 } } },          // the first: no chord before
        { 1, { { 0, 800 }, { 1, 1500 } } },          // the rest after it is left out
        { 3, { { 3, 1500 } } },                      // the last, after a rest
    };

    for (const auto& c : cases)
    {
        FlowWindow window;
        auto& probe = *window.probe;
        probe.openChordEditor (c.index);
        window.popover().holdToPreviewButton.onPressStart();

        for (size_t step = 0; step < c.steps.size(); ++step)
        {
            const auto [chord, durationMs] = c.steps[step];
            // The block has to run before the audition advances. It also carries the note-offs of
            // the step before; were they missing, the old chord's notes would stay in the set and
            // the comparison would fail.
            EXPECT_EQ (FlowWindow::notesOn (window.heardNext()), window.notesOfChord ("C F R G", chord)) << c.index << ", step " << step;
            EXPECT_EQ (probe.auditionStepDurationMs(), durationMs) << c.index << ", step " << step;
            // Steps by hand instead of waiting out the 800 or 1500 ms.
            probe.advanceAudition();
        }

        EXPECT_TRUE (window.heardNext().empty()) << "the last step ends in silence";
        EXPECT_FALSE (probe.isAuditionRunning());
    }
}

TEST (ChordEditFlow, ReleasingOrClosingTheWindowLeavesNothingSounding)
{
    FlowWindow window;
    auto& probe = *window.probe;
    probe.openChordEditor (1);
    window.popover().holdToPreviewButton.mouseDown (pressOn (window.popover().holdToPreviewButton, juce::ModifierKeys::leftButtonModifier));
    // Proves that something sounds first; otherwise the silence checked afterwards would prove
    // nothing.
    ASSERT_FALSE (window.heardNext().empty());

    window.popover().holdToPreviewButton.mouseUp (pressOn (window.popover().holdToPreviewButton, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (window.heardNext().empty());

    window.popover().holdToPreviewButton.mouseDown (pressOn (window.popover().holdToPreviewButton, juce::ModifierKeys::leftButtonModifier));
    ASSERT_FALSE (window.heardNext().empty());
    // The probe goes before the editor whose parts it reaches. The processor and host stay, so the
    // next block can show whether the held notes were released.
    window.probe.reset();
    window.editor.reset();
    EXPECT_TRUE (window.heardNext().empty()) << "the window closed while the chord was held";
}

TEST (ChordEditFlow, ADraftNeverLandsInAnotherSection)
{
    FlowWindow window ({ sectionWith ("A", "C F"), sectionWith ("B", "Am G") });
    auto& probe = *window.probe;
    probe.openChordEditor (0);
    window.clickRoot ("E");

    // The host moves the section on screen while the chord is open.
    window.processor.selectSection (1);
    // Called by hand to let the editor notice the new section at once, without waiting for its
    // poll.
    window.editor->syncFromProcessor (CadrelleEditor::Refresh::full);
    EXPECT_FALSE (window.popover().isVisible());
    EXPECT_FALSE (probe.draftActive());

    // A click arriving after the popover has closed. A draft that survived could put its E into
    // either section, so both are checked.
    window.popover().buttonClicked (&window.popover().applyButton);
    EXPECT_EQ (window.processor.getSectionChain()[0].progression, "C F");
    EXPECT_EQ (window.processor.getSectionChain()[1].progression, "Am G");
}
