/*
 * Exercises how typed progressions, key changes and arrangement edits become undo steps, and when
 * typing is sent or dropped. Text reaches the processor either at once through Return or after a
 * delay run by the editor's timer 2, while timer 1 polls the processor for outside changes. Most
 * tests use HistoryEditor, which opens on two sections. The ones that close the window or need
 * other sections build the processor and editor themselves. Stored text is compared with the
 * section chain and the size of the undo stack.
 */
#include "EditorChildren.h"
#include "EditorProbe.h"
#include "look/CadrelleUiColours.h"
#include "engine/ProgressionTokens.h"
#include "kit/theme/ThemeTestSupport.h"
#include "processor/PlaybackTestSupport.h"
#include "state/SongScale.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using PlaybackTestSupport::sectionWith;
    using State = CadrelleProcessor::PersistentState;

    // Parses the text and writes it out again, giving the spelling the editor stores. Comparing
    // against this form keeps a test from failing over mere differences in notation.
    juce::String canonical (const juce::String& progression)
    {
        return serializeProgressionTokens (parseProgressionTokens (progression));
    }

    /** An editor on a processor with sections A and B, A selected; prepare runs on the
        processor before the window opens, so the window's history starts from what it did.
    */
    struct HistoryEditor : EditorOnSections
    {
        explicit HistoryEditor (const std::function<void (CadrelleProcessor&)>& prepare = nullptr)
            : EditorOnSections (PlaybackTestSupport::chainOf ({ sectionWith ("A", "C:1 G:1"), sectionWith ("B", "Am:1 F:1") }), prepare)
        {
        }

        /** Types into the progression field and presses Return. */
        void type (const juce::String& text)
        {
            // Sets the text without telling the listeners and then calls the Return handler
            // directly. The progression is therefore committed before type returns, and no typing
            // delay is left running.
            auto& field = probe->progressionEditor();
            field.setText (text, false);
            editor->textEditorReturnKeyPressed (field);
        }

        // Refreshes the window fully after the selection, so the editor shows the new section at
        // once instead of at its next poll.
        void choose (int index)
        {
            processor.selectSection (index);
            editor->syncFromProcessor (CadrelleEditor::Refresh::full);
        }

        juce::String progressionOf (int section) const { return processor.getSectionChain()[section].progression; }
        size_t undoSteps() { return probe->progressionHistory().undoStack.size(); }
    };
}

TEST (EditorHistory, ChoosingAnotherSectionKeepsTheUndoHistory)
{
    HistoryEditor open;
    // The undone text is expected in canonical form, so the section's original spelling is
    // converted before it is compared.
    const auto original = canonical (open.progressionOf (0));

    open.type ("Dm:1 G:1");
    ASSERT_EQ (open.progressionOf (0), "Dm:1 G:1");

    open.choose (1);
    settle (100);
    ASSERT_EQ (open.processor.copyPersistentState().selectedSectionViewIndex, 1);

    EXPECT_TRUE (open.editor->keyPressed (undoKey));
    EXPECT_EQ (open.progressionOf (0), original) << "the typing in A is undone after B was chosen";
    EXPECT_EQ (open.progressionOf (1), "Am:1 F:1");
}

namespace
{
    /** Chooses another key in the key combo, then undoes it; songKey nullptr keeps the key a
        fresh song has.
    */
    void expectKeyChangeUndone (const char* songKey)
    {
        // The key is written before the window opens, so it belongs to the history's starting
        // point and does not count as a step of its own.
        HistoryEditor open ([songKey] (CadrelleProcessor& processor)
        {
            if (songKey != nullptr)
                processor.editStoredState ([songKey] (State& state)
                {
                    // Sets the song's key and the current one together and then passes them on to
                    // the sections, so that state and sections agree when the window first reads
                    // them.
                    state.songRootKey = state.currentRootKey = songKey;
                    state.songScaleName = state.currentScaleName = "Dorian";
                    SectionMode::applySongScale (state.sections, state.songRootKey, state.songScaleName);
                });
        });

        // Recognises the key menu by its twelve entries and the start of its tooltip.
        auto& keyCombo = dynamic_cast<juce::ComboBox&> (*EditorChildren::find (*open.editor, [] (juce::Component& child)
        {
            auto* box = dynamic_cast<juce::ComboBox*> (&child);
            return box != nullptr && box->getNumItems() == 12 && box->getTooltip().startsWith ("Song key");
        }));

        const auto before = open.processor.copyPersistentState();
        const auto shownBefore = keyCombo.getText();
        const auto steps = open.undoSteps();

        // Picks item 7, or 8 when 7 is already selected. The choice therefore always differs from
        // the current key, and choosing the same one again would produce no change to undo.
        keyCombo.setSelectedItemIndex (keyCombo.getSelectedItemIndex() == 7 ? 8 : 7, juce::sendNotificationSync);
        ASSERT_EQ (open.processor.copyPersistentState().songRootKey, keyCombo.getText());
        EXPECT_EQ (open.undoSteps(), steps + 1);

        EXPECT_TRUE (open.editor->keyPressed (undoKey));
        // The undo changes the processor first. The combo box is compared only after the message
        // loop and a tick have let the window catch up.
        settle();
        open.tick();
        const auto after = open.processor.copyPersistentState();
        EXPECT_EQ (after.songRootKey, before.songRootKey);
        EXPECT_EQ (after.songScaleName, before.songScaleName);
        EXPECT_EQ (after.sections[0].rootKey, before.sections[0].rootKey) << "sections that follow the song follow it back";
        EXPECT_EQ (keyCombo.getText(), shownBefore);
    }
}

TEST (EditorHistory, ASongKeyChangeIsAnUndoStepAndUndoRestoresTheKey)
{
    expectKeyChangeUndone ("E");
}

TEST (EditorHistory, UndoingTheFirstKeyChangeOfAFreshSongRestoresItsKey)
{
    expectKeyChangeUndone (nullptr);
}

// Tries the limits on both sides: 257 chords are refused and 256 accepted. The second case has
// just two chords but 7 + 16384 = 16391 bytes, so it can only fail on length.
TEST (EditorHistory, AProgressionOverTheProjectLimitsIsRefusedAndTheTextStays)
{
    juce::StringArray chords;
    for (int i = 0; i < 257; ++i)
        chords.add ("C");

    juce::StringArray fitting = chords;
    fitting.remove (0);

    struct Case
    {
        const char* name;
        juce::String typed;
        bool refused;
    };

    const Case cases[] {
        { "257 chords", chords.joinIntoString (" "), true },
        { "more than 16384 bytes", "C:1 G:1" + juce::String::repeatedString ("0", 16384), true },
        { "256 chords", fitting.joinIntoString (" "), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new window for each case, so neither a refused text nor an added undo step carries
        // over to the next.
        HistoryEditor open;
        const auto before = open.processor.copyPersistentState();
        const auto steps = open.undoSteps();

        open.type (c.typed);

        if (c.refused)
        {
            EXPECT_EQ (open.status(), "Status: Progression too long");
            EXPECT_EQ (open.probe->statusLabel().findColour (juce::Label::textColourId), CadrelleUiColours::colorWarningText());
            EXPECT_EQ (open.processor.copyPersistentState().progression, before.progression);
            EXPECT_EQ (open.progressionOf (0), before.sections[0].progression);
            EXPECT_EQ (open.probe->progressionEditor().getText(), c.typed) << "the typed text is not thrown away";
            EXPECT_EQ (open.undoSteps(), steps);
        }
        else
        {
            EXPECT_EQ (open.status(), "Status: Progression generated");
            EXPECT_EQ (open.progressionOf (0), c.typed);
            EXPECT_EQ (open.undoSteps(), steps + 1);
        }
    }
}

TEST (EditorHistory, UndoKeysDoNothingWhileAQuestionIsOpen)
{
    HistoryEditor open;
    open.type ("Dm:1 G:1");
    const auto steps = open.undoSteps();
    ASSERT_GT (steps, 0u);

    // The questions are simply made visible, without being opened through their own actions,
    // because the keys have to be blocked by whatever is showing.
    std::vector<std::pair<const char*, juce::Component*>> questions {
        { "confirmation", &open.probe->confirmationDialog() },
        { "section rename", &open.probe->sectionRenameDialog() },
        { "section scale", &open.probe->sectionScalePopover() },
    };

    for (const auto& [name, question] : questions)
    {
        SCOPED_TRACE (name);
        question->setVisible (true);

        for (const auto& key : { undoKey, redoKey })
        {
            EXPECT_TRUE (open.editor->keyPressed (key)) << "taken, so no host acts on it either";
            EXPECT_EQ (open.progressionOf (0), "Dm:1 G:1");
            EXPECT_EQ (open.undoSteps(), steps);
        }

        question->setVisible (false);
    }

    // The same step must still be there to undo. This shows that the keys were held back by the
    // questions and not by an empty history.
    EXPECT_TRUE (open.editor->keyPressed (undoKey));
    EXPECT_EQ (open.progressionOf (0), canonical ("C:1 G:1")) << "with every question closed the key works";
}

TEST (EditorHistory, ARefreshThatFindsAnotherSectionSelectedDropsUnsentTyping)
{
    HistoryEditor open;
    const auto before = open.processor.getSectionChain();
    auto& field = open.probe->progressionEditor();

    // Notifies the listeners as real typing does, which starts timer 2. The notification arrives
    // through the message loop, so the test waits for the timer before it goes on.
    field.setText ("Em:1 Bm:1", true);
    ASSERT_TRUE (settleUntil ([&open] { return open.editor->isTimerRunning (2); })) << "typing waits to be sent";

    // Another selection arrives from outside the window (the host, a follower's leader).
    open.processor.selectSection (1);
    // Runs the poll directly, so the selection change is noticed before the typing delay can end
    // and send the text to the wrong section.
    open.editor->timerCallback (1);
    EXPECT_FALSE (open.editor->isTimerRunning (2)) << "the typing for the section before is not sent";
    // Waits longer than the typing delay, so that a text still due to be sent would have shown up
    // in one of the sections.
    settle (600);

    const auto after = open.processor.getSectionChain();
    EXPECT_EQ (after[0].progression, before[0].progression);
    EXPECT_EQ (after[1].progression, before[1].progression);
    EXPECT_EQ (open.processor.copyPersistentState().progression, before[1].progression);
    EXPECT_EQ (field.getText(), before[1].progression) << "the field shows the section now selected";
}

TEST (EditorHistory, AFollowerTakesUndoKeysAndTypingWithoutChangingAnything)
{
    HistoryEditor open;
    // Leaves a step in the history before the switch. Without it, an undo key that does nothing
    // would prove nothing about followers.
    open.type ("Dm:1 G:1");
    ASSERT_TRUE (open.processor.setSyncMode (InstanceSync::Mode::follower));
    const auto sections = open.processor.getSectionChain();
    const auto progression = open.processor.copyPersistentState().progression;

    // Straight after the switch the window's history still holds the typed step; after a
    // few ticks it holds the leader's song.
    for (const auto* moment : { "before the next tick", "after a few ticks" })
    {
        SCOPED_TRACE (moment);

        for (const auto& key : { undoKey, redoKey })
        {
            EXPECT_TRUE (open.editor->keyPressed (key));
            EXPECT_TRUE (open.processor.getSectionChain() == sections);
            EXPECT_EQ (open.processor.copyPersistentState().progression, progression);
        }

        settle();
        for (int tick = 0; tick < 3; ++tick)
            open.tick();
    }

    open.probe->progressionEditor().setText ("Em:1 Bm:1", true);
    settle (50);
    EXPECT_FALSE (open.editor->isTimerRunning (2)) << "a follower's typing is never sent";
    settle (600);
    EXPECT_TRUE (open.processor.getSectionChain() == sections);
}

// Each change stores the state before it, so 65 changes would leave 65 steps: the original and
// texts 1 to 64. With a limit of 64 the original drops out, and 64 undos lead from text 65 back to
// text 1.
TEST (EditorHistory, SixtyFiveTypedChangesLeaveTheNewestSixtyFourUndoSteps)
{
    HistoryEditor open;
    const auto typed = [] (int i) { return "Am:1 F:" + juce::String (i); };

    for (int i = 1; i <= 65; ++i)
        open.type (typed (i));

    ASSERT_EQ (open.progressionOf (0), typed (65));
    EXPECT_EQ (open.undoSteps(), ProgressionUndoRedoHistory::historyLimit);

    for (int i = 0; i < 64; ++i)
        EXPECT_TRUE (open.editor->keyPressed (undoKey));

    EXPECT_EQ (open.progressionOf (0), typed (1)) << "the step before the first change fell off";
    EXPECT_EQ (open.undoSteps(), 0u);

    // With the stack empty, a further undo must leave the progression as it is, and must not
    // disturb the redo steps used next.
    open.editor->keyPressed (undoKey);
    EXPECT_EQ (open.progressionOf (0), typed (1));

    open.editor->keyPressed (redoKey);
    EXPECT_EQ (open.progressionOf (0), typed (2)) << "and redo walks forward again";
}

TEST (EditorHistory, TextTypedJustBeforeTheWindowClosesIsSent)
{
    // The settings and the theme are declared before the processor and the editor, so they are
    // still in place when those are destroyed. The editor is held separately here because it has
    // to close while the processor lives on.
    const EditorFixtureSettings settings;
    const ScopedTheme theme;
    CadrelleProcessor processor;
    auto editor = openEditorOf (processor);
    CadrelleEditorProbe probe (*editor);
    ASSERT_TRUE (settleUntil ([&probe] { return probe.hasPolled(); })) << "the poll's timer ticks";

    probe.openProgressionTextPanel();
    probe.progressionEditor().setText ("Dm7  G7", true);
    settle (20); // the field tells its listener on the message loop
    ASSERT_TRUE (probe.isTypingPending());

    // Closing the window sends the waiting text at once. The two spaces typed between the chords
    // become one, as in any stored progression. The probe refers to the closed editor and is not
    // used after this.
    editor.reset();
    EXPECT_EQ (processor.copyPersistentState().progression, "Dm7 G7");
}

TEST (EditorHistory, ATypingTimerThatFiresEarlyWaitsOutTheDelayFromTheLastKey)
{
    HistoryEditor open;
    const auto before = open.processor.copyPersistentState().progression;
    auto& field = open.probe->progressionEditor();
    // Sets the text silently and calls the change handler directly, so the typing is pending and
    // its key time recorded without running the message loop, where the real timer could fire.
    field.setText ("Dm:1  G:1", false);
    open.editor->textEditorTextChanged (field);

    // JUCE's timer can fire before its period has run from the key that restarted it. With the
    // key a minute ahead of the clock, any fire comes too early, however late this test runs.
    auto& lastKeyMs = open.probe->lastProgressionKeyMs();
    lastKeyMs += 60000.0;
    open.probe->fireTypingTimer();
    EXPECT_EQ (open.processor.copyPersistentState().progression, before) << "sent early";
    EXPECT_TRUE (open.probe->isTypingPending()) << "the rest of the delay is waited out";

    lastKeyMs -= 60500.0;
    // Together with the minute added above, this puts the last key 500 ms before its real time.
    // The delay then counts as over, and the same timer call now sends the text.
    open.probe->fireTypingTimer();
    EXPECT_EQ (open.processor.copyPersistentState().progression, canonical ("Dm:1  G:1"));
    EXPECT_FALSE (open.probe->isTypingPending());
}

TEST (EditorHistory, AnArrangementEditStaysWithItsSection)
{
    const EditorFixtureSettings settings;
    const ScopedTheme theme;
    CadrelleProcessor processor;
    SectionMode::SectionChain chain;
    chain.add (PlaybackTestSupport::sectionWith ("A", "C"));
    chain.add (PlaybackTestSupport::sectionWith ("B", "F"));
    processor.commitSectionChain (chain, 0, CadrelleProcessor::SelectedSection::apply);
    auto editor = openEditorOf (processor);
    CadrelleEditorProbe probe (*editor);
    ASSERT_TRUE (settleUntil ([&probe] { return probe.hasPolled(); })) << "the poll's timer ticks";

    // Finds the button by how its tooltip begins. The lookup throws when there is no such button,
    // so the test cannot go on without it.
    auto& fifth = EditorChildren::withTooltip<juce::TextButton> (*editor, "Bass: Add the fifth");
    const auto before = fifth.getToggleState();
    fifth.triggerClick();
    settle();
    ASSERT_NE (processor.copyPersistentState().arrangeBassAddFifth, before);

    // Goes to B and back to A. Each selection loads that section's arrangement into the state, so
    // an edit kept only in the state would be lost on the way.
    for (const auto section : { 1, 0 })
    {
        processor.selectSection (section);
        editor->syncFromProcessor (CadrelleEditor::Refresh::full);
    }

    EXPECT_NE (processor.copyPersistentState().arrangeBassAddFifth, before) << "back on A, its edit is still there";
    EXPECT_NE (processor.getSectionChain()[0].bassAddFifth, before);
    EXPECT_EQ (processor.getSectionChain()[1].bassAddFifth, before) << "B never had it";

    // Undo runs after two changes of section and must still find the step that belongs to A.
    editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0));
    EXPECT_EQ (processor.getSectionChain()[0].bassAddFifth, before) << "and it can be undone";
}
