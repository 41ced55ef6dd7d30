/*
 * Drives the popover through its own click, key and mouse handlers and records what its callbacks
 * report. OpenPopover installs the callbacks, opens a chord at index 3 and keeps three logs:
 * applied chords, draft changes, and the order of preview, add, remove and undo events. Tests make
 * an edit, then compare the logs with buildToken(), which gives the current draft as text. Undo
 * has two modes: if onUndoRedo is set the keys go to the owner, otherwise the popover steps
 * through its own two stacks. Changes typed into the length field arrive as posted messages, so
 * those tests must run the message queue before they look.
 */
#include "views/ChordEditPopover.h"
#include "SimulatedMouse.h"
#include "TestWaits.h"

#include <gtest/gtest.h>

// The popover as its owner sees it: what each key and click reports, the popover's own draft
// history, Rest, the ideas' pages, the empty state and the length field as it is typed into.

namespace
{
    const auto undoKey = juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0);
    const auto redoKey = juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0);

    /** A popover open in C major on one chord, every report written down. */
    struct OpenPopover
    {
        // The callbacks are installed before open(), so a report made while opening would show up
        // in the logs. They capture this, so the object must stay at one address for as long as
        // the popover may call them.
        explicit OpenPopover (const juce::String& token = "C", bool withUndoRedo = false)
        {
            popover.setScaleLensDefaults ("C", "Major");
            popover.onApply = [this] (int index, const juce::String& text) { applied.push_back ({ index, text }); };
            popover.onDraftChanged = [this] (int index, const juce::String& text) { drafts.push_back ({ index, text }); };
            popover.onAuditionInContext = [this] (int, const juce::String& text) { events.add ("audition " + text); };
            popover.onAuditionStop = [this] { events.add ("audition stop"); };
            popover.onPreviewStart = [this] { events.add ("preview start"); };
            popover.onPreviewStop = [this] { events.add ("preview stop"); };
            popover.onAddAt = [this] (int index, bool before) { events.add ("add " + juce::String (index) + (before ? " before" : " after")); };
            popover.onRemove = [this] (int index) { events.add ("remove " + juce::String (index)); };

            // Left unset by default, which is what makes the undo keys work on the popover's own
            // history.
            if (withUndoRedo)
                popover.onUndoRedo = [this] (bool redo) { events.add (redo ? "redo" : "undo"); };

            popover.open (3, parseProgressionToken (token), ChordEditPopover::Opening::inPlace);
        }

        void clickRoot (const juce::String& note)
        {
            // The note must be spelled as in rootChoices(). For any other text indexOf gives -1,
            // and the cast would turn that into an index far past the end.
            popover.buttonClicked (&popover.rootButtons[(size_t) ChordEditPopover::rootChoices().indexOf (note)]);
        }

        struct Report
        {
            int index;
            juce::String text;
        };

        ChordEditPopover popover;
        std::vector<Report> applied, drafts;
        juce::StringArray events;
    };

    // Each idea has a different root, so the token after a click tells which entry was used.
    std::vector<ChordEditPopover::ContextualChordSuggestion> sevenIdeas()
    {
        std::vector<ChordEditPopover::ContextualChordSuggestion> ideas;

        for (const auto* root : { "C", "D", "E", "F", "G", "A", "B" })
            ideas.push_back ({ "I", root, root, "", "", false });

        return ideas;
    }

    void pumpMessages()
    {
        TestWaits::runPostedMessages();
    }
}

// With an owner listening, the popover only translates the keys. The command modifier is required,
// Alt rules the key out, the letter's case does not matter, and Shift selects redo. Return applies
// only without Shift, and Escape is left unconsumed for someone else to handle.
TEST (ChordEditPopover, UndoKeysGoToTheOwnerWhenItListensAndReturnApplies)
{
    OpenPopover open ("C", true);
    // One edit leaves one step on the popover's own stack. If an undo key also stepped that
    // history, the size check after the loop would no longer find 1.
    open.clickRoot ("D");

    const struct { juce::KeyPress key; bool consumed; const char* event; } cases[] {
        { undoKey, true, "undo" },
        { redoKey, true, "redo" },
        { juce::KeyPress ('Z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::ctrlModifier, 0), true, "undo" },
        { juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::altModifier, 0), false, nullptr },
        { juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0), false, nullptr },
        { juce::KeyPress (juce::KeyPress::escapeKey), false, nullptr },
        { juce::KeyPress ('z'), false, nullptr },
    };

    for (const auto& c : cases)
    {
        open.events.clear();
        EXPECT_EQ (open.popover.keyPressed (c.key), c.consumed) << c.key.getTextDescription();
        // A null event in the table means that nothing may be reported. It is turned into an empty
        // text first so the comparison never builds a string from a null pointer.
        EXPECT_EQ (open.events.joinIntoString (","), juce::String (c.event == nullptr ? "" : c.event)) << c.key.getTextDescription();
    }

    EXPECT_EQ (open.popover.draftUndoStack.size(), 1u) << "the owner's history steps, not the popover's";
    EXPECT_TRUE (open.applied.empty());

    EXPECT_TRUE (open.popover.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_EQ (open.applied.size(), 1u);
    EXPECT_EQ (open.applied[0].index, 3);
    EXPECT_EQ (open.applied[0].text, "D");
}

TEST (ChordEditPopover, ItsOwnHistoryWalksBackAndForthAndANewEditDropsTheRedoSteps)
{
    OpenPopover open ("C");

    for (const auto* note : { "D", "E", "F" })
        open.clickRoot (note);

    // Returns the draft after the key, not whether the key was consumed, so each line below checks
    // the result of one step.
    const auto press = [&open] (const juce::KeyPress& key)
    {
        open.popover.keyPressed (key);
        return open.popover.buildToken();
    };

    EXPECT_EQ (press (undoKey), "E");
    EXPECT_EQ (press (undoKey), "D");
    EXPECT_EQ (press (undoKey), "C");
    // Emptied here so the next check can tell that an undo with no steps left reports nothing,
    // besides leaving the chord alone.
    open.drafts.clear();
    EXPECT_EQ (press (undoKey), "C") << "nothing left to undo";
    EXPECT_TRUE (open.drafts.empty());

    EXPECT_EQ (press (redoKey), "D");
    ASSERT_EQ (open.drafts.size(), 1u) << "every step is reported";
    EXPECT_EQ (open.drafts[0].text, "D");
    EXPECT_EQ (press (redoKey), "E");

    // At this point the draft is E, with C and D behind it and F ahead. The click on A stores E
    // and drops F, so redo has nowhere to go and undo returns to E.
    open.clickRoot ("A");
    EXPECT_TRUE (open.popover.draftRedoStack.empty());
    EXPECT_EQ (press (redoKey), "A");
    EXPECT_EQ (press (undoKey), "E");
}

TEST (ChordEditPopover, ItsOwnHistoryRestoresEveryPartOfTheChord)
{
    OpenPopover open ("Am7/G{V/V}:2");
    // A real click flips the chip and then calls the handler. The test does the two steps itself,
    // and the flip sends no notification so that the handler runs once.
    open.popover.restChip.setToggleState (true, juce::dontSendNotification);
    open.popover.buttonClicked (&open.popover.restChip);
    // Rest keeps the length but leaves the chord, bass and marker out of the token. Undo must
    // therefore bring back parts that the current draft text no longer contains.
    ASSERT_EQ (open.popover.buildToken(), "R:2");

    open.popover.keyPressed (undoKey);
    EXPECT_EQ (open.popover.buildToken(), "Am7/G{V/V}:2");
    EXPECT_FALSE (open.popover.restChip.getToggleState());
    // The button's text has bass and marker but no length; that part appears in the length field
    // instead.
    EXPECT_EQ (open.popover.holdToPreviewButton.chordText, "Am7/G{V/V}") << "the chord button follows the step";
    EXPECT_EQ (open.popover.durationEditor.getText(), "2 bars");
}

TEST (ChordEditPopover, SixtyFiveEditsKeepTheLatestSixtyFourAndAnUnchangedTextRecordsNothing)
{
    OpenPopover open ("C");

    // Each click stores the draft it replaces: C first, then D and E in turn. The 65th click would
    // make 65 entries, so the oldest, C, is dropped and D becomes the front. The last click is a
    // D, with E stored just before it.
    for (int edit = 0; edit < 65; ++edit)
        open.clickRoot (edit % 2 == 0 ? "D" : "E");

    EXPECT_EQ (open.popover.draftUndoStack.size(), 64u);
    EXPECT_EQ (open.popover.draftUndoStack.front(), "D") << "the opening's C is gone";

    const auto drafts = open.drafts.size();
    open.clickRoot ("D");
    EXPECT_EQ (open.popover.draftUndoStack.size(), 64u);
    open.clickRoot ("D");
    // The stack is full, so its size would stay at 64 even if a step were added. The last entry is
    // the real check: a recorded repeat would have put D there instead of E.
    EXPECT_EQ (open.popover.draftUndoStack.back(), "E") << "the same text twice is one step";
    EXPECT_EQ (open.drafts.size(), drafts + 2) << "but both edits are reported";
}

TEST (ChordEditPopover, RestSilencesTheChordControlsAndEndsAHeldPreview)
{
    OpenPopover open ("G7");
    auto& popover = open.popover;
    // Pressed without a release, so the audition is still running when Rest is switched on.
    popover.holdToPreviewButton.mouseDown (pressOn (popover.holdToPreviewButton, juce::ModifierKeys::leftButtonModifier));
    ASSERT_EQ (open.events.joinIntoString (","), "audition G7");

    popover.restChip.setToggleState (true, juce::dontSendNotification);
    popover.buttonClicked (&popover.restChip);

    // Rest has to end the held preview itself, because the button is disabled while the mouse is
    // still down. The in-context audition stops before the preview does.
    EXPECT_EQ (open.events.joinIntoString (","), "audition G7,audition stop,preview stop");
    EXPECT_FALSE (popover.holdToPreviewButton.pressing);
    EXPECT_EQ (popover.buildToken(), "R");

    const auto enabledState = [&popover]
    {
        // Ten flags in a fixed order: the five controls named here, then the five bass chips. A
        // new chip changes the length that the comparisons below expect.
        std::vector<bool> states { popover.rootCombo.isEnabled(), popover.qualityCombo.isEnabled(), popover.extensionCombo.isEnabled(),
                                   popover.bassCombo.isEnabled(), popover.holdToPreviewButton.isEnabled() };
        for (auto& chip : popover.bassChips)
            states.push_back (chip.isEnabled());
        return states;
    };

    EXPECT_EQ (enabledState(), std::vector<bool> (10, false));

    popover.restChip.setToggleState (false, juce::dontSendNotification);
    popover.buttonClicked (&popover.restChip);
    EXPECT_EQ (enabledState(), std::vector<bool> (10, true));
    // The chord survives underneath Rest, so switching Rest off brings back G7 without an undo.
    EXPECT_EQ (popover.buildToken(), "G7");

    // An idea is a chord: using one turns Rest off.
    popover.restChip.setToggleState (true, juce::dontSendNotification);
    popover.buttonClicked (&popover.restChip);
    popover.contextualSuggestions = sevenIdeas();
    // Button 1 takes the second idea, D. The idea has to clear Rest as well as set the chord, or
    // the token would still be R.
    popover.buttonClicked (&popover.suggestionButtons[1]);
    EXPECT_FALSE (popover.restChip.getToggleState());
    EXPECT_EQ (popover.buildToken(), "D");
}

TEST (ChordEditPopover, MoreIdeasPagesRoundTheListAndEachButtonUsesItsEntryOnThePage)
{
    OpenPopover open ("C");
    auto& popover = open.popover;
    popover.contextualSuggestions = sevenIdeas();
    const juce::String roots[] { "C", "D", "E", "F", "G", "A", "B" };

    // Each press moves on by five entries and wraps at seven: 0 + 5 is 5, 5 + 5 is 10 and gives 3,
    // 3 + 5 is 8 and gives 1.
    for (const auto expectedOffset : { 5u, 3u, 1u })
    {
        popover.buttonClicked (&popover.moreIdeasButton);
        ASSERT_EQ (popover.suggestionOffset, expectedOffset);

        for (size_t i = 0; i < popover.suggestionButtons.size(); ++i)
        {
            // At offset 5 the buttons give A, B, C, D and E, since the index wraps past the end of
            // the list. Using an idea must change neither the offset nor the list, or the next
            // button would give the wrong chord.
            popover.buttonClicked (&popover.suggestionButtons[i]);
            EXPECT_EQ (popover.buildToken(), roots[(expectedOffset + i) % 7]) << "offset " << expectedOffset << ", button " << i;
        }
    }

    popover.contextualSuggestions.resize (2);
    popover.suggestionOffset = 0;
    // A is in neither of the two remaining ideas. If button 3 wrapped round a list of two it would
    // pick entry 1 and show D, so an unchanged A proves that short lists do not wrap.
    open.clickRoot ("A");
    popover.buttonClicked (&popover.suggestionButtons[3]);
    EXPECT_EQ (popover.buildToken(), "A") << "a button beyond the list does nothing";

    // An empty list has no length to wrap by, so the press must leave the offset at 0.
    popover.contextualSuggestions.clear();
    popover.buttonClicked (&popover.moreIdeasButton);
    EXPECT_EQ (popover.suggestionOffset, 0u);
}

TEST (ChordEditPopover, HeldButtonsAuditionInContextAndEndInOrder)
{
    OpenPopover open ("F:2");
    auto& popover = open.popover;
    auto& hold = popover.holdToPreviewButton;

    // The audition text includes the length, F:2, so the owner learns how long the chord lasts.
    // Release sends both stops, in the same order as Rest does.
    hold.mouseDown (pressOn (hold, juce::ModifierKeys::leftButtonModifier));
    hold.mouseUp (pressOn (hold, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (open.events.joinIntoString (","), "audition F:2,audition stop,preview stop");

    // Without an in-context audition the press is a plain preview.
    open.events.clear();
    popover.onAuditionInContext = nullptr;
    hold.mouseDown (pressOn (hold, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (open.events.joinIntoString (","), "preview start");

    // Apply, add and remove end the preview before they report.
    for (auto* button : std::initializer_list<juce::Button*> { &popover.addBeforeChip, &popover.addAfterChip, &popover.removeChip })
    {
        open.events.clear();
        hold.mouseDown (pressOn (hold, juce::ModifierKeys::leftButtonModifier));
        // Clears the start event, so the log holds only what the click causes: the two stops
        // first, then the owner's report at position 2. The audition stop is sent even though no
        // in-context audition is installed.
        open.events.clear();
        popover.buttonClicked (button);
        EXPECT_EQ (open.events[0], "audition stop");
        EXPECT_EQ (open.events[1], "preview stop");
    }

    // The log still holds the last round of the loop, which was the Remove button.
    EXPECT_EQ (open.events[2], "remove 3");
    open.events.clear();
    // Nothing is held now, so no stops come before the reports. The index is still 3 after the
    // remove report: the popover leaves its own position alone and only tells the owner.
    popover.buttonClicked (&popover.addBeforeChip);
    popover.buttonClicked (&popover.addAfterChip);
    EXPECT_EQ (open.events.joinIntoString (","), "add 3 before,add 3 after");
}

TEST (ChordEditPopover, TheEmptyStateAppliesNothingAndRecordsNothing)
{
    OpenPopover open ("C");
    // Called on a popover that already has a chord open, so it must clear the earlier index and
    // token rather than rely on a fresh object.
    open.popover.openEmptyState();

    EXPECT_FALSE (open.popover.hasToken);
    EXPECT_EQ (open.popover.editIndex, -1);
    EXPECT_FALSE (open.popover.holdToPreviewButton.isVisible());
    EXPECT_TRUE (open.popover.applyButton.isVisible());

    open.drafts.clear();
    // With no token, neither a direct notification nor an undo key may produce a draft report.
    open.popover.notifyDraftChanged();
    open.popover.keyPressed (undoKey);
    EXPECT_TRUE (open.drafts.empty());

    // Apply still calls the owner, with index -1, so an owner must check the index before using it
    // to find a chord.
    open.popover.buttonClicked (&open.popover.applyButton);
    ASSERT_EQ (open.applied.size(), 1u);
    EXPECT_EQ (open.applied[0].index, -1);
    EXPECT_EQ (open.applied[0].text, "");
}

TEST (ChordEditPopover, OpeningFillsTheControlsWithoutReportingADraft)
{
    OpenPopover open ("Bbmaj7/D{TT}:T256");
    auto& popover = open.popover;

    EXPECT_TRUE (open.drafts.empty());
    EXPECT_TRUE (popover.draftUndoStack.empty());
    // The opening chord becomes the baseline at once. The first edit can then store it as the step
    // to go back to, although opening records no step itself.
    EXPECT_EQ (popover.lastDraftToken, popover.buildToken());
    EXPECT_TRUE (popover.hasDraftBaseline);
    // A length in T form is shown as it is written, while a plain number gets its unit, as in "2
    // bars".
    EXPECT_EQ (popover.durationEditor.getText(), "T256");
    EXPECT_EQ (popover.markerText, "{TT}");
    EXPECT_EQ (popover.title, "Chord Progression Editor");

    // Inserting: neither "+" chip nor Remove.
    popover.open (0, parseProgressionToken ("C"), ChordEditPopover::Opening::insertion);
    EXPECT_FALSE (popover.removeChip.isVisible());
    EXPECT_FALSE (popover.addBeforeChip.isVisible());
    popover.open (0, parseProgressionToken ("C"), ChordEditPopover::Opening::inPlace);
    EXPECT_TRUE (popover.removeChip.isVisible());
}

TEST (ChordEditPopover, TheLengthFieldTakesValidTypingAndShowsTheLengthWhenLeft)
{
    OpenPopover open ("C");
    auto& field = open.popover.durationEditor;

    // The rows build on each other. "0" and "T" are refused, so the length stays at the 2 accepted
    // in the first row and nothing is reported.
    const struct { const char* typed; const char* length; bool reported; } cases[] {
        { "2", "2", true }, { "0", "2", false }, { "T", "2", false }, { "0.5", "0.5", true }, { "T480", "T480", true },
    };

    for (const auto& c : cases)
    {
        open.drafts.clear();
        field.setText (c.typed, true);
        // JUCE's text editor posts its change notice instead of calling back at once, so without
        // this the length would still be the one from the row before.
        pumpMessages();
        EXPECT_EQ (open.popover.durationValue, c.length) << c.typed;
        EXPECT_EQ (! open.drafts.empty(), c.reported) << c.typed;
    }

    field.setText ("2", true);
    pumpMessages();
    // Set without a notice, so the field reads "0" while the stored length is still 2. The commit
    // has to refuse the text on its own and write the stored length back into the field.
    field.setText ("0", false);
    open.popover.commitDurationEditorText();
    EXPECT_EQ (field.getText(), "2 bars") << "the last valid length comes back";
    EXPECT_EQ (open.popover.buildToken(), "C:2");

    // Return in the field commits and applies.
    field.setText ("4", false);
    field.onReturnKey();
    ASSERT_EQ (open.applied.size(), 1u);
    EXPECT_EQ (open.applied[0].text, "C:4");
    EXPECT_EQ (field.getText(), "4 bars");
}

TEST (ChordEditPopover, CancelHidesThenReports)
{
    OpenPopover open ("C");
    // Starts as true so that the test also fails if onCancel is not called at all.
    bool visibleWhenReported = true;
    open.popover.onCancel = [&] { visibleWhenReported = open.popover.isVisible(); };
    open.popover.setVisible (true);

    open.popover.buttonClicked (&open.popover.cancelButton);
    EXPECT_FALSE (visibleWhenReported);
}

TEST (ChordEditPopover, AMenuAnswerCountsOnlyForAChoiceWhileThePopoverLives)
{
    // Held by pointer so that the test can destroy the popover while a handler for it still
    // exists.
    auto popover = std::make_unique<ChordEditPopover>();
    juce::Array<int> applied;
    const auto record = [&applied] (ChordEditPopover&, int result) { applied.add (result); };

    auto handler = popover->menuResultHandler (record);
    // JUCE menus answer 0 when they are dismissed without a choice, so 0 must not reach the
    // callback.
    handler (0);
    handler (3);
    EXPECT_EQ (applied, juce::Array<int> ({ 3 })) << "a dismissed menu does nothing";

    // The handler is made while the popover lives and called after it is gone, as when a menu
    // stays open longer than its owner. It must notice this and skip the callback, which would
    // otherwise get a dangling reference.
    handler = popover->menuResultHandler (record);
    popover.reset();
    handler (2);
    EXPECT_EQ (applied.size(), 1) << "the popover is gone";
}
