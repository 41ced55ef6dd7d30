/*
 * Each case opens its own window, begins a draft on a chord by index and presses the popover's
 * buttons, then compares three places: what the strip and the roll show, the draft's text, and the
 * progression stored in the processor. The first two follow each edit, while the stored one must
 * stay as it was until the draft is applied. The draft counts its undo and redo steps apart from
 * the song's history, and tests read both through the probe. Handlers are mostly called directly
 * and finish at once; triggered clicks, timers and posted messages need the message loop to run
 * before the result is read.
 */
#include "EditorProbe.h"
#include "engine/ChordSymbols.h"
#include "engine/ProgressionTokens.h"
#include "kit/theme/ThemeTestSupport.h"
#include "processor/PlaybackTestSupport.h"

#include <gtest/gtest.h>

// The chord-edit draft on a real processor: what the timeline shows while a chord is edited,
// the draft's own undo history, removing, applying, cancelling and leaving the draft, and what
// a follower may not do. The popover is driven through its buttons, as a click would.

namespace
{
    /** An open window on a one-section song. */
    struct DraftWindow : EditorOnSections
    {
        // Tests that name no progression rely on these four chords and their positions: index 0 is
        // C, 1 is F, 2 is G and 3 is Am.
        explicit DraftWindow (const char* progression = "C F G Am")
            : EditorOnSections (PlaybackTestSupport::chainOf ({ PlaybackTestSupport::sectionWith ("A", progression) }))
        {
        }

        ChordEditPopover& popover() { return probe->popover(); }

        // Finds the button by its caption and hands it to the popover's click handler, so the edit
        // is finished when this returns. An unknown root marks the test as failed, but the test
        // itself runs on.
        void clickRoot (const juce::String& root)
        {
            for (auto& button : popover().rootButtons)
                if (button.getButtonText() == root)
                    return popover().buttonClicked (&button);

            FAIL() << "no root button " << root;
        }

        void click (juce::Button& button) { popover().buttonClicked (&button); }
        // Undo and redo go in as key presses on the editor, so the key handling is tested too; the
        // result says whether the editor took the key.
        bool undo() { return editor->keyPressed (undoKey); }
        bool redo() { return editor->keyPressed (redoKey); }

        /** The chords the progression strip shows, as progression text. */
        juce::String shown() { return serializeProgressionTokens (probe->progressionStrip().tokens); }
        juce::String stored() const { return processor.copyPersistentState().progression; }
    };
}

TEST (ChordEditDraft, AnEditIsPreviewedAndUndoReopensTheEarlierChord)
{
    DraftWindow window;
    auto& probe = *window.probe;

    probe.beginDraftOnChord (1);
    EXPECT_EQ (window.shown(), "C F G Am");
    EXPECT_EQ (probe.draftUndoSteps(), 0u) << "opening a chord changes no text";
    EXPECT_EQ (probe.progressionStrip().selectedChordIndex, 1);
    EXPECT_EQ (probe.pianoRoll().selectedChordIndex, 1);

    window.clickRoot ("D");
    EXPECT_EQ (window.shown(), "C D G Am");
    EXPECT_EQ (symbolsOf (probe.pianoRoll().chords), juce::StringArray ("C", "D", "G", "Am"));
    // The preview brings its own notes and timings, and their number must match the four chords
    // shown, since the processor has compiled nothing for the draft.
    EXPECT_EQ (probe.pianoRoll().previewLayerNotes.size(), 4u);
    EXPECT_EQ (probe.progressionStrip().chordTimings.size(), 4u);
    EXPECT_EQ (probe.draftUndoSteps(), 1u);
    EXPECT_EQ (window.stored(), "C F G Am") << "a draft reaches the processor only when applied";

    // Undo brings back more than the text: the popover is filled again with the chord that was
    // open, at the same index, so the next root click edits F in place.
    EXPECT_TRUE (window.undo());
    EXPECT_EQ (window.shown(), "C F G Am");
    EXPECT_TRUE (window.popover().isVisible());
    EXPECT_TRUE (window.popover().hasToken);
    EXPECT_EQ (window.popover().editIndex, 1);
    EXPECT_EQ (window.popover().buildToken(), "F") << "the popover is reopened on the earlier chord";
    EXPECT_EQ (window.status(), "Status: Chord edit undone");
    EXPECT_EQ (probe.draftRedoSteps(), 1u);

    EXPECT_TRUE (window.redo());
    EXPECT_EQ (window.shown(), "C D G Am");
    EXPECT_EQ (window.popover().buildToken(), "D");
    EXPECT_EQ (window.status(), "Status: Chord edit redone");
}

TEST (ChordEditDraft, TheHistoryKeepsTheLatest64StepsAndANewEditEmptiesRedo)
{
    DraftWindow window;
    auto& probe = *window.probe;
    probe.beginDraftOnChord (0);

    // Even edits set D and odd ones E, so the first edit and the last, number 64 counted from 0,
    // both give D. With 65 edits and room for 64 steps, the state before the first edit, the one
    // with C, is pushed out.
    for (int edit = 0; edit < 65; ++edit)
        window.clickRoot (edit % 2 == 0 ? "D" : "E");

    EXPECT_EQ (window.shown(), "D F G Am");
    EXPECT_EQ (probe.draftUndoSteps(), 64u);

    for (int step = 0; step < 64; ++step)
        window.undo();

    EXPECT_EQ (window.shown(), "D F G Am") << "the way back ends at the first edit: the opening state was dropped";
    // The chords look the same at both ends of the history, so it is this count that shows the 64
    // steps were really taken.
    EXPECT_EQ (probe.draftRedoSteps(), 64u);

    // With no step left, one more undo must change neither the chords nor the redo steps.
    window.undo();
    EXPECT_EQ (window.shown(), "D F G Am");
    EXPECT_EQ (probe.draftRedoSteps(), 64u);

    // One redo from the oldest kept state leads to the second edit, which was E. The remaining 63
    // redo steps are then dropped by the new edit.
    window.redo();
    EXPECT_EQ (window.shown(), "E F G Am");
    window.clickRoot ("B");
    EXPECT_EQ (probe.draftRedoSteps(), 0u);
    EXPECT_EQ (window.shown(), "B F G Am");
}

TEST (ChordEditDraft, UndoToWhatIsShownAlreadyLeavesNoRedoStep)
{
    DraftWindow window;
    auto& probe = *window.probe;
    probe.beginDraftOnChord (0);
    window.clickRoot ("D");
    ASSERT_EQ (probe.draftUndoSteps(), 1u);

    // The popover shows the earlier chord again without having reported it.
    ChordEditPopover::setComboText (window.popover().rootCombo, "C");
    // The step leads back to C F G Am, which the popover's combo already stands for. Nothing
    // differs from what is left behind, so there is nothing to keep for redo.
    window.undo();

    EXPECT_EQ (window.shown(), "C F G Am");
    EXPECT_EQ (probe.draftRedoSteps(), 0u);
}

TEST (ChordEditDraft, RemovingTheLastChordLeavesAnEmptyDraftThatApplyCommits)
{
    DraftWindow window ("C");
    auto& probe = *window.probe;
    probe.beginDraftOnChord (0);

    window.click (window.popover().removeChip);
    EXPECT_EQ (window.status(), "Status: Chord removed from draft");
    // An empty text is still a draft: whether one is active can't be told from the text, and
    // applying it must be able to clear the song.
    EXPECT_TRUE (probe.draftActive());
    EXPECT_EQ (probe.draftText(), "");
    EXPECT_TRUE (probe.progressionStrip().tokens.empty());
    EXPECT_TRUE (probe.pianoRoll().chords.empty());
    EXPECT_TRUE (window.popover().isVisible());
    EXPECT_FALSE (window.popover().hasToken) << "the popover shows its empty state";
    EXPECT_EQ (window.popover().editIndex, -1);
    EXPECT_EQ (probe.draftUndoSteps(), 1u);
    EXPECT_EQ (window.stored(), "C");

    window.click (window.popover().applyButton);
    EXPECT_EQ (window.stored(), "");
    EXPECT_EQ (window.status(), "Status: Chord updated");
    EXPECT_FALSE (window.popover().isVisible());
    EXPECT_FALSE (probe.draftActive());
    EXPECT_EQ (probe.progressionHistory().undoStack.size(), 1u) << "applying is one step of the song's history";
}

TEST (ChordEditDraft, CancelShowsTheCompiledChordsAgain)
{
    DraftWindow window;
    auto& probe = *window.probe;
    // Taken before the first edit, so the chords after cancelling are compared with what the
    // processor had compiled.
    const auto compiled = window.processor.getChords();

    probe.beginDraftOnChord (1);
    window.clickRoot ("D");
    // Opening another chord carries the draft on rather than starting afresh: the D at index 1 is
    // still there when Am is removed, which gives C D G.
    probe.beginDraftOnChord (3);
    window.click (window.popover().removeChip);
    ASSERT_EQ (window.shown(), "C D G");

    window.click (window.popover().cancelButton);

    EXPECT_FALSE (probe.draftActive());
    EXPECT_EQ (window.shown(), "C F G Am");
    EXPECT_EQ (symbolsOf (probe.pianoRoll().chords), symbolsOf (compiled));
    EXPECT_TRUE (probe.pianoRoll().previewLayerNotes.empty());
    EXPECT_EQ (probe.progressionStrip().chordTimings.size(), compiled.size());
    EXPECT_EQ (window.stored(), "C F G Am");
    EXPECT_EQ (probe.draftUndoSteps(), 0u) << "the next draft starts a history of its own";
}

TEST (ChordEditDraft, AnOutsideCloseEndsPreviewsAndDropsTheDraftWithoutAsking)
{
    DraftWindow window;
    auto& probe = *window.probe;
    PlaybackTestSupport::TestHost host (window.processor);

    window.processor.publishPreviewCommand ({ { 1, 60 } }, 100, CadrelleProcessor::PreviewNotes::sound);
    // The first block plays the preview's note, so that the lone note-off in the next block can
    // come from the close.
    ASSERT_EQ (host.block (0.0, 64, false).size(), 1u);

    probe.beginDraftOnChord (1);
    window.clickRoot ("D");
    // The text panel is shown by hand so that the close has it to hide as well, next to the
    // popover and the scrim.
    probe.progressionPanel().setVisible (true);
    probe.closeDraftForReplacedSong();

    const auto events = host.block (0.0, 64, false);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_FALSE (events[0].on);
    EXPECT_EQ (events[0].note, 60);

    EXPECT_FALSE (probe.draftActive());
    EXPECT_FALSE (window.popover().isVisible());
    EXPECT_FALSE (probe.scrim().isVisible());
    EXPECT_FALSE (probe.progressionPanel().isVisible());
    EXPECT_FALSE (probe.confirmationDialog().isVisible());
    EXPECT_EQ (window.shown(), "C F G Am");
    EXPECT_EQ (probe.progressionStrip().selectedChordIndex, -1);
    EXPECT_EQ (probe.pianoRoll().selectedChordIndex, -1);
}

TEST (ChordEditDraft, TheAbandonQuestionRunsTheActionOnlyAfterClosingTheEdit)
{
    // The answer none stands for a case in which no question may appear and the action runs
    // straight away.
    enum class Open { draft, textPanel, nothing };
    enum class Answer { confirm, cancel, none };

    const struct
    {
        const char* name;
        Open open;
        Answer answer;
        bool runs;
    } cases[] {
        { "a draft, confirmed", Open::draft, Answer::confirm, true },
        { "a draft, cancelled", Open::draft, Answer::cancel, false },
        { "the text panel, confirmed", Open::textPanel, Answer::confirm, true },
        { "nothing open", Open::nothing, Answer::none, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DraftWindow window;
        auto& probe = *window.probe;
        auto& question = probe.confirmationDialog();

        if (c.open == Open::draft)
        {
            probe.beginDraftOnChord (1);
            window.clickRoot ("D");
        }
        else if (c.open == Open::textPanel)
        {
            probe.openProgressionTextPanel();
        }

        // The second flag is taken inside the action, because afterwards nobody could tell whether
        // the edit closed before the action or after it.
        auto ran = false, editClosedFirst = false;
        probe.confirmAbandonThen ([&]
        {
            ran = true;
            editClosedFirst = ! probe.draftActive() && ! window.popover().isVisible() && ! probe.progressionPanel().isVisible();
        });

        EXPECT_EQ (question.isVisible(), c.answer != Answer::none);

        if (c.answer != Answer::none)
        {
            EXPECT_EQ (question.title, "Abandon Chord Edit");
            EXPECT_EQ (question.message, "Opening this dialog will abandon your current chord editor changes.");
            EXPECT_EQ (question.confirmButton.getButtonText(), "Abandon");
            EXPECT_FALSE (ran) << "nothing runs before the answer";
            (c.answer == Answer::confirm ? question.confirmButton : question.cancelButton).triggerClick();
            // A triggered click is delivered as a posted message in JUCE, so the answer takes
            // effect only while the message loop runs.
            settle();
        }

        EXPECT_EQ (ran, c.runs);
        // With nothing open, the edit counts as closed already, so this flag too equals whether
        // the action ran.
        EXPECT_EQ (editClosedFirst, c.runs);

        if (c.open == Open::draft && ! c.runs)
        {
            EXPECT_TRUE (probe.draftActive());
            EXPECT_EQ (window.shown(), "C D G Am") << "the kept draft is still shown";
        }
    }
}

TEST (ChordEditDraft, TheMoodButtonAsksFirstWhileTheTextPanelIsOpen)
{
    DraftWindow window;
    auto& probe = *window.probe;
    probe.openProgressionTextPanel();

    // The question holds the click back: the generator stays hidden until the answer, and
    // confirming closes the text panel and then carries out what the button asked for.
    window.editor->buttonClicked (dynamic_cast<juce::Button*> (probe.child ("mood")));
    EXPECT_TRUE (probe.confirmationDialog().isVisible());
    EXPECT_FALSE (probe.moodGenerator().isVisible());

    probe.confirmationDialog().confirmButton.triggerClick();
    settle();
    EXPECT_FALSE (probe.progressionPanel().isVisible());
    EXPECT_TRUE (probe.moodGenerator().isVisible());
}

TEST (ChordEditDraft, AnAnswerAfterTheWindowClosedDoesNothing)
{
    DraftWindow window;
    auto& probe = *window.probe;
    probe.beginDraftOnChord (1);

    auto ran = false;
    probe.confirmAbandonThen ([&ran] { ran = true; });
    // The answer is moved out of the dialog because it has to outlive it: the dialog goes with the
    // window.
    auto answer = std::move (probe.confirmationDialog().onConfirm);
    // The probe refers to the editor, so it is released first.
    window.probe.reset();
    window.editor.reset();

    // The answer now runs without its window. It must notice that the editor is gone and leave the
    // action alone.
    answer();
    EXPECT_FALSE (ran);
}

TEST (ChordEditDraft, AFollowerChangesNothingOfTheDraft)
{
    const struct
    {
        const char* name;
        std::function<void (DraftWindow&)> act;
    } cases[] {
        { "a root click", [] (DraftWindow& w) { w.clickRoot ("E"); } },
        { "remove", [] (DraftWindow& w) { w.click (w.popover().removeChip); } },
        { "undo", [] (DraftWindow& w) { w.undo(); } },
        { "apply", [] (DraftWindow& w) { w.click (w.popover().applyButton); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DraftWindow window;
        auto& probe = *window.probe;
        probe.beginDraftOnChord (1);
        // One edit is made before the instance becomes a follower, so there is a changed chord, an
        // undo step and a pending apply that the actions could affect.
        window.clickRoot ("D");
        const auto draft = probe.draftText();
        ASSERT_TRUE (window.processor.setSyncMode (InstanceSync::Mode::follower));

        c.act (window);

        // A root click would otherwise give C E G Am and a second step, undo would bring back F,
        // and apply would store the D.
        EXPECT_EQ (window.shown(), "C D G Am");
        EXPECT_EQ (probe.draftText(), draft);
        EXPECT_EQ (probe.draftUndoSteps(), 1u);
        EXPECT_EQ (window.stored(), "C F G Am");
    }
}

// Applies a history step directly with its three parts: the text, the index of the chord that was
// open, and whether one was open. Index 3 is past the end of three chords, and H7:2 is kept as
// text rather than as a chord, so neither can be opened. The text is taken over in each case.
TEST (ChordEditDraft, AHistoryStepOpensItsChordOnlyWhenThereIsOneToOpen)
{
    const struct
    {
        const char* name;
        const char* text;
        int index;
        bool open;
        bool reopens;
    } cases[] {
        { "a chord of the list", "C F G", 1, true, true },
        { "no chord was open", "C F G", 1, false, false },
        { "the chord is gone", "C F G", 3, true, false },
        { "the chord is raw text", "C H7:2 G", 1, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DraftWindow window;
        auto& probe = *window.probe;
        // A chord is open before the step, so the cases that reopen nothing show that the popover
        // is emptied and the selection is taken back to -1.
        probe.beginDraftOnChord (0);

        probe.applyDraftStep (c.text, c.index, c.open);

        EXPECT_EQ (probe.draftText(), c.text);
        EXPECT_EQ (window.shown(), c.text);
        EXPECT_TRUE (window.popover().isVisible());
        EXPECT_EQ (window.popover().hasToken, c.reopens);
        EXPECT_EQ (window.popover().editIndex, c.reopens ? c.index : -1);
        EXPECT_EQ (probe.progressionStrip().selectedChordIndex, c.reopens ? c.index : -1);
        EXPECT_EQ (probe.draftUndoSteps(), 0u) << "applying a step records none";
    }
}

// The raw text H7:2 takes up a place like a chord does, so in C H7:2 F G the G is index 3. If a
// step dropped the text or skipped it while counting, the edits after it would hit the wrong
// chord.
TEST (ChordEditDraft, AChordTheGrammarLeavesAsTextSurvivesEveryStep)
{
    DraftWindow window ("C H7:2 F G");
    auto& probe = *window.probe;
    const auto keepsRawChord = [&window] (const char* step, const juce::String& expected)
    {
        SCOPED_TRACE (step);
        EXPECT_EQ (window.shown(), expected);
    };

    probe.beginDraftOnChord (0);
    window.clickRoot ("D");
    keepsRawChord ("edit", "D H7:2 F G");

    probe.beginDraftOnChord (3);
    window.click (window.popover().removeChip);
    keepsRawChord ("remove", "D H7:2 F");

    // The steps go back one at a time: first the removed G returns, then the D turns back into C.
    window.undo();
    keepsRawChord ("undo", "D H7:2 F G");
    window.undo();
    keepsRawChord ("second undo", "C H7:2 F G");
    window.redo();
    keepsRawChord ("redo", "D H7:2 F G");

    window.click (window.popover().applyButton);
    EXPECT_EQ (window.stored(), "D H7:2 F G");
}

TEST (ChordEditDraft, APopoverWithoutAChordMergesNothing)
{
    for (const auto insert : { false, true })
    {
        SCOPED_TRACE (insert ? "inserting" : "replacing");
        DraftWindow window;
        auto& probe = *window.probe;
        probe.beginDraftOnChord (1);

        // Setting the anchor by hand makes the open edit an insertion; -1 means there is none.
        if (insert)
            probe.draftInsertAnchor() = 1;

        // An empty token would be invisible in the text and move every later chord.
        window.popover().hasToken = false;
        // Merging is asked for while the popover holds no chord, so the draft must come out with
        // the same four chords, neither replacing F nor adding a place.
        probe.materializeDraft();

        EXPECT_EQ (probe.draftText(), "C F G Am");
        EXPECT_EQ (window.shown(), "C F G Am");
        EXPECT_EQ (probe.draftInsertAnchor(), -1) << "the dropped chord's place goes with it";

        window.click (window.popover().applyButton);
        EXPECT_EQ (window.stored(), "C F G Am");
    }
}

TEST (ChordEditDraft, OnlyReturnInTheProgressionFieldSubmits)
{
    DraftWindow window;
    auto& field = window.probe->progressionEditor();
    juce::TextEditor otherField;

    // The text is set without a change message, so no typing delay is started that could submit
    // it. What reaches the processor must then come from the return key.
    field.setText ("Am F", false);
    window.editor->textEditorReturnKeyPressed (otherField);
    // The popover's duration field also belongs to the editor, yet return there must not submit
    // the progression.
    window.editor->textEditorReturnKeyPressed (window.popover().durationEditor);
    EXPECT_EQ (window.stored(), "C F G Am");

    window.editor->textEditorReturnKeyPressed (field);
    EXPECT_EQ (window.stored(), "Am F");
}

TEST (ChordEditDraft, LosingFocusNeitherSubmitsNorRevertsTheTypedText)
{
    DraftWindow window;
    auto& field = window.probe->progressionEditor();

    field.setText ("Am F", false);
    // Setting the text sent no change message, so the handler is called by hand, which starts the
    // typing delay. Focus is lost while that delay still runs.
    window.editor->textEditorTextChanged (field);
    window.editor->textEditorFocusLost (field);

    EXPECT_EQ (window.stored(), "C F G Am");
    EXPECT_EQ (field.getText(), "Am F");
    EXPECT_TRUE (window.probe->isTypingPending()) << "the typing delay still submits";
    // The stored text is first checked as unchanged and the delay as pending, so the change that
    // arrives here can be put down to the delay and not to the lost focus.
    EXPECT_TRUE (settleUntil ([&window] { return window.stored() == "Am F"; }));
}
