/*
 * Presses, drags, releases and menu choices are played through a probe on an editor window whose
 * processor is real, and the outcome is read back from three places: the popover and labels, the
 * stored or draft progression, and the note events of the processor's next block. A gesture runs
 * as press, optional move or hold, then release, with the hold fired by the test instead of waited
 * for. Reading a block also uses up its events, so tests read one before a step whose own events
 * they want to see. Chord indices count from 0, and -1 stands for no chord.
 */
#include "EditorProbe.h"
#include "engine/ScaleLens.h"
#include "processor/PlaybackTestSupport.h"
#include "sync/InstanceSync.h"

#include <gtest/gtest.h>

#include <set>

// What the editor makes of the timeline views' gestures on a real processor: the shared
// hover, click or hold on a chord, the chord's preview, the timeline menu, and the texts
// above each chord.

namespace
{
    using PlaybackTestSupport::sectionWith;

    /** The window on one section, C F R G, with a host to read the previews from. */
    struct TimelineWindow : EditorOnSections
    {
        // The progression becomes the single section "A" of the chain. With the default text,
        // chord 0 is C, 1 is F, 2 is the rest and 3 is G, which the indices in the tests rely on.
        explicit TimelineWindow (const char* progression = "C F R G")
            : EditorOnSections (PlaybackTestSupport::chainOf ({ sectionWith ("A", progression) }))
        {
            // The roll gets a fixed size, so that press positions such as (100, 100) lie inside
            // it.
            probe->pianoRoll().setBounds (0, 0, 580, 400);
        }

        juce::Component& roll() { return probe->pianoRoll(); }
        juce::Component& strip() { return probe->progressionStrip(); }

        /** The note events the processor sends in its next block. */
        std::vector<PlaybackTestSupport::Event> nextBlock() { return host.block (0.0, 64, false); }

        // The processor belongs to the base class, so it is already built when the host binds to
        // it and outlives the host.
        PlaybackTestSupport::TestHost host { processor };
    };

    // Collects the channels of either the note-ons or the note-offs, one entry per channel. An
    // empty result means the block held no event of that kind, which is how the tests show that
    // nothing new started to sound.
    juce::Array<int> channelsOf (const std::vector<PlaybackTestSupport::Event>& events, bool on)
    {
        juce::Array<int> channels;

        for (const auto& event : events)
            if (event.on == on)
                channels.addIfNotAlreadyThere (event.channel);

        // Sorted, so that the result does not depend on the order of events within the block.
        channels.sort();
        return channels;
    }

    // Turns a menu into lines that check id, text and order at once: item 3 with the text "Edit
    // chord" becomes "3 Edit chord", a separator "-". The iterator stays on the top level and does
    // not enter submenus.
    juce::StringArray itemsOf (const juce::PopupMenu& menu)
    {
        juce::StringArray items;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.add (it.getItem().isSeparator ? "-" : juce::String (it.getItem().itemID) + " " + it.getItem().text);

        return items;
    }
}

TEST (ChordTimeline, HoverIsSharedByBothViewsAndItsHintLeavesOtherHintsAlone)
{
    TimelineWindow window;
    auto& probe = *window.probe;

    probe.hoverChord (1, 1);
    EXPECT_EQ (probe.pianoRoll().hoveredChordIndex, 1);
    EXPECT_EQ (probe.progressionStrip().hoveredChordIndex, 1);
    // The label joins the chord's name and its degree: chord 1 is F, the fourth degree in C.
    EXPECT_EQ (probe.hoveredChordLabel().getText(), "F | IV");
    EXPECT_EQ (probe.dockTipLabel().getText(), "Click to edit; hold to preview");

    probe.hoverChord (-1, 0);
    EXPECT_EQ (probe.progressionStrip().hoveredChordIndex, -1);
    EXPECT_EQ (probe.hoveredChordLabel().getText(), "");
    EXPECT_EQ (probe.dockTipLabel().getText(), "");

    // The hover sets its hint, then another control's text replaces it. Ending the hover may clear
    // the label only while it still shows the hover's own hint, or it would wipe a text it did not
    // write.
    probe.hoverChord (1, 2);
    probe.dockTipLabel().setText ("Add chord at end", juce::dontSendNotification);
    probe.hoverChord (-1, 0);
    EXPECT_EQ (probe.dockTipLabel().getText(), "Add chord at end") << "another control's hint stays";
}

TEST (ChordTimeline, AClickOpensTheChordAndAMoveOfSixPixelsCancelsIt)
{
    // The limit is a straight-line distance: (3, 4) is 5 pixels away and still a click, though its
    // sides add up to 7, while (4, 5) is about 6.4 away and cancels, though neither side reaches
    // 6. Exactly 6 already cancels.
    const struct { int moveX, moveY; bool opens; } cases[] {
        { 0, 0, true }, { 5, 0, true }, { 3, 4, true }, { 6, 0, false }, { 4, 5, false },
    };

    for (const auto& c : cases)
    {
        // A new window per case keeps an open popover or a selection from carrying over into the
        // next one.
        TimelineWindow window;
        auto& probe = *window.probe;
        probe.pressChord (2, window.roll(), { 100, 100 });
        // The press alone selects the chord, before it is known whether it becomes a click. Chord
        // 2 is the rest, so rests can be selected and opened too.
        EXPECT_EQ (probe.progressionStrip().selectedChordIndex, 2);
        probe.dragChord (window.roll(), { 100 + c.moveX, 100 + c.moveY });
        probe.releaseChord (window.roll());

        EXPECT_EQ (probe.popover().isVisible(), c.opens) << c.moveX << ", " << c.moveY;
        // The release ends the wait for a hold whether or not the click went through.
        EXPECT_FALSE (probe.isChordHoldPending());

        if (c.opens)
        {
            EXPECT_EQ (probe.popover().editIndex, 2);
        }
    }
}

TEST (ChordTimeline, AHeldChordSoundsOnEveryChannelUntilTheReleaseAndOpensNothing)
{
    TimelineWindow window;
    auto& probe = *window.probe;

    probe.pressChord (0, window.strip(), { 10, 10 });
    ASSERT_TRUE (probe.isChordHoldPending());
    // Stands in for the timer once the delay has passed, so the test does not have to wait.
    probe.fireChordHold();

    // The chord's layers on channels 2 to 4, and on channel 1 those the output mode plays.
    const auto& compiled = window.processor.getActiveBank()->snapshotFor (0)->chords.front();
    const auto sounding = window.nextBlock();
    // A set, because two layers may share a note and would then ask for the same pair on channel 1
    // twice. The comparison also becomes independent of the order in which the notes are sent.
    std::set<std::pair<int, int>> expected;

    for (const auto& [channel, notes] : { std::pair { 2, compiled.bassNotes }, std::pair { 3, compiled.bodyNotes }, std::pair { 4, compiled.shimmerNotes } })
        for (const auto note : notes)
        {
            // A body note 60, for example, is expected as (3, 60) and again as (1, 60).
            expected.insert ({ channel, note });
            expected.insert ({ 1, note });
        }

    std::set<std::pair<int, int>> heard;

    for (const auto& event : sounding)
    {
        EXPECT_TRUE (event.on);
        EXPECT_EQ (event.velocity, 100);
        heard.insert ({ event.channel, event.note });
    }

    EXPECT_EQ (heard, expected);

    // A move after the chord sounds keeps it sounding.
    probe.dragChord (window.strip(), { 40, 10 });
    // An empty block shows both halves: the move neither starts the notes again nor sends their
    // note-offs. At 30 pixels it would have cancelled a hold that was still pending.
    EXPECT_TRUE (window.nextBlock().empty());

    probe.releaseChord (window.strip());
    const auto released = window.nextBlock();
    // As many events as at the start and no note-on among them: the release sends one note-off for
    // each note-on.
    EXPECT_EQ (released.size(), sounding.size());
    EXPECT_TRUE (channelsOf (released, true).isEmpty());
    EXPECT_FALSE (probe.popover().isVisible());
}

TEST (ChordTimeline, AHoldTimerThatFiresEarlyLeavesAClickAClick)
{
    TimelineWindow window;
    auto& probe = *window.probe;

    // JUCE's timer counts its first period from its thread's last pass, so it may fire right
    // after the press; the hold then waits out the rest of its delay.
    probe.pressChord (1, window.roll(), { 100, 100 });
    probe.fireChordHoldAtOnce();
    EXPECT_TRUE (probe.isChordHoldPending());
    EXPECT_TRUE (window.nextBlock().empty()) << "nothing sounds before the delay";

    // The release comes while the hold is still pending, and that is what makes the press a click.
    probe.releaseChord (window.roll());
    ASSERT_TRUE (probe.popover().isVisible()) << "the press was a click";
    EXPECT_EQ (probe.popover().editIndex, 1);
}

TEST (ChordTimeline, AGestureEndedElsewhereOrCancelledOpensNothingAndLeavesNothingSounding)
{
    TimelineWindow window;
    auto& probe = *window.probe;

    // Pressed in the roll, let go over the strip.
    probe.pressChord (1, window.roll(), { 100, 100 });
    probe.fireChordHold();
    // Takes the note-ons out of the processor, so that the block after the release shows just what
    // the release caused.
    ASSERT_FALSE (window.nextBlock().empty());
    // The press came from the roll and the release from the strip, so the gesture has to be shared
    // by both views. Kept per view, it would leave the chord sounding.
    probe.releaseChord (window.strip());
    EXPECT_TRUE (channelsOf (window.nextBlock(), true).isEmpty());
    EXPECT_FALSE (probe.popover().isVisible());

    // Moved away before the hold: no hold either.
    probe.pressChord (1, window.roll(), { 100, 100 });
    // Ten pixels is past the click limit, so the pending hold is dropped and the release has
    // nothing to open.
    probe.dragChord (window.roll(), { 110, 100 });
    EXPECT_FALSE (probe.isChordHoldPending());
    probe.releaseChord (window.roll());
    EXPECT_FALSE (probe.popover().isVisible());
}

TEST (ChordTimeline, ARestOrAnIndexPastTheChordsPreviewsSilence)
{
    TimelineWindow window;
    auto& probe = *window.probe;

    // One note, 48 on channel 2, is set sounding directly on the processor. It gives exactly one
    // event, which makes the single note-off below easy to recognise.
    window.processor.publishPreviewCommand ({ { 2, 48 } }, 100, CadrelleProcessor::PreviewNotes::sound);
    ASSERT_EQ (window.nextBlock().size(), 1u);

    // Index 2 is the rest in C F R G, 9 lies past the last chord and -1 before the first.
    for (const auto index : { 2, 9, -1 })
    {
        // The note is started again in each round, as the round before silenced it and a preview
        // of nothing would have no note to end. The block after it takes the note-on away.
        window.processor.publishPreviewCommand ({ { 2, 48 } }, 100, CadrelleProcessor::PreviewNotes::sound);
        window.nextBlock();
        probe.previewChord (index);
        const auto events = window.nextBlock();
        ASSERT_EQ (events.size(), 1u) << index;
        EXPECT_FALSE (events[0].on) << index;
    }
}

TEST (ChordTimeline, AFollowerStartsNoGestureAndOpensNoMenu)
{
    TimelineWindow window;
    auto& probe = *window.probe;
    ASSERT_TRUE (window.processor.setSyncMode (InstanceSync::Mode::follower));

    probe.hoverChord (1, 1);
    EXPECT_EQ (probe.hoveredChordLabel().getText(), "");
    probe.pressChord (1, window.roll(), { 100, 100 });
    EXPECT_FALSE (probe.isChordHoldPending());
    probe.releaseChord (window.roll());
    EXPECT_FALSE (probe.popover().isVisible());
    // The menu is asked for on a real chord, so it is the follower mode that keeps it shut. The
    // false below means there was no menu to dismiss.
    probe.openChordTimelineMenu (1);
    EXPECT_FALSE (probe.dismissMenus());
}

TEST (ChordTimeline, TheMenuOffersWhatTheDraftAllows)
{
    TimelineWindow window;
    auto& probe = *window.probe;

    // Without a draft the menu offers just ways to start editing, and a click beside the chords
    // (-1) leaves out the item that needs a chord.
    EXPECT_EQ (itemsOf (probe.chordTimelineMenu (1)), juce::StringArray ({ "3 Edit chord", "7 Edit progression" }));
    EXPECT_EQ (itemsOf (probe.chordTimelineMenu (-1)), juce::StringArray ({ "7 Edit progression" }));

    probe.beginDraftOnChord (1);
    EXPECT_EQ (itemsOf (probe.chordTimelineMenu (1)),
               juce::StringArray ({ "1 Add chord before", "2 Add chord after", "3 Edit chord", "5 Delete chord", "-", "6 Remove all chords" }));
    EXPECT_EQ (itemsOf (probe.chordTimelineMenu (-1)), juce::StringArray ({ "4 Add chord", "-", "6 Remove all chords" }));

    // Item 6 empties the draft. With no chord left to remove, that item goes from the menu
    // together with its separator.
    probe.chooseFromChordTimelineMenu (-1, 6);
    EXPECT_EQ (itemsOf (probe.chordTimelineMenu (-1)), juce::StringArray ({ "4 Add chord" }));
}

TEST (ChordTimeline, RemovingAllChordsIsOneDraftStepThatUndoTakesBack)
{
    TimelineWindow window;
    auto& probe = *window.probe;
    probe.beginDraftOnChord (1);

    // The menu was opened on chord 3 while the popover edits chord 1. The clicked index makes no
    // difference to removing all chords, and the popover loses its token because its chord is
    // gone.
    probe.chooseFromChordTimelineMenu (3, 6);
    EXPECT_EQ (probe.draftText(), "");
    EXPECT_FALSE (probe.popover().hasToken);
    EXPECT_EQ (window.status(), "Status: All chords removed from draft");
    EXPECT_EQ (window.processor.copyPersistentState().progression, "C F R G") << "nothing reaches the processor";

    // commandModifier is Cmd on macOS and Ctrl elsewhere. A single undo brings back all four
    // chords, so the removal was stored as one step and not as four.
    window.editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0));
    EXPECT_EQ (probe.draftText(), "C F R G");
    EXPECT_TRUE (probe.popover().hasToken) << "the chord open before is open again";
    EXPECT_EQ (probe.popover().editIndex, 1);
}

TEST (ChordTimeline, MenuChoicesFollowTheDraftAsItIsWhenTheyArrive)
{
    TimelineWindow window;
    auto& probe = *window.probe;

    // No draft is open here, as when a menu outlives its draft. Item 5 must neither delete from
    // the stored progression nor begin a draft.
    probe.chooseFromChordTimelineMenu (1, 5);
    EXPECT_FALSE (probe.draftActive()) << "a draft item after the draft ended does nothing";

    probe.chooseFromChordTimelineMenu (-1, 7);
    EXPECT_TRUE (probe.progressionPanel().isVisible());
    probe.progressionPanel().setVisible (false);

    // Item 3 needs no open draft: it opens the popover on the clicked chord, and the draft it
    // leaves open is the one the next choice works on.
    probe.chooseFromChordTimelineMenu (3, 3);
    EXPECT_TRUE (probe.popover().isVisible());
    EXPECT_EQ (probe.popover().editIndex, 3);

    // With the draft open, "Delete chord" removes the clicked chord of the draft as it stands.
    probe.chooseFromChordTimelineMenu (0, 5);
    // Chord 0 goes, the one clicked, although the popover stands on chord 3.
    EXPECT_EQ (probe.draftText(), "F R G");
}

TEST (ChordTimeline, ChordInfosNameLengthDegreeAndFit)
{
    TimelineWindow window;
    auto& probe = *window.probe;
    // Degree and fit depend on the key, so it is fixed to C major before the table is read.
    window.processor.editStoredState ([] (CadrelleProcessor::PersistentState& state)
    {
        state.currentRootKey = "C";
        state.currentScaleName = "Major";
    });

    // In these cases the fit is 1 for chords inside C major, 2 for chords with a note outside it,
    // such as the G# of "Am/G#", and 0 for a rest or the unreadable "H7". A text in braces
    // replaces the degree, so "G7{V/V}" gives V/V. T256 and t256 read alike; T64 gives 0.25 bars,
    // not the 0.125 that T256 would suggest in proportion; and a length of 0 counts as 1 bar.
    const struct { const char* token; const char* label; juce::String degree; const char* duration; int fit; } cases[] {
        { "C:T256", "C", ScaleLens::romanNumeralForDegree (0, {}), "0.5 bars", 1 },
        { "Dm:t256", "Dm", ScaleLens::romanNumeralForDegree (1, "m"), "0.5 bars", 1 },
        { "F:T64", "F", ScaleLens::romanNumeralForDegree (3, {}), "0.25 bars", 1 },
        { "G:2", "G", ScaleLens::romanNumeralForDegree (4, {}), "2 bars", 1 },
        { "C:10", "C", ScaleLens::romanNumeralForDegree (0, {}), "10 bars", 1 },
        { "C:1.50", "C", ScaleLens::romanNumeralForDegree (0, {}), "1.5 bars", 1 },
        { "C:10000002", "C", ScaleLens::romanNumeralForDegree (0, {}), "10000002 bars", 1 },
        { "C:1180591620717411303424", "C", ScaleLens::romanNumeralForDegree (0, {}), "1180591620717411303424 bars", 1 }, // past every int64
        { "C:0", "C", ScaleLens::romanNumeralForDegree (0, {}), "1 bar", 1 },
        // Written as the roll's title and the strip's chips write a count: a hair above a whole
        // count keeps its digits, a hair below rounds to it.
        { "C:2.0004", "C", ScaleLens::romanNumeralForDegree (0, {}), "2.0004 bars", 1 },
        { "C:1.0004", "C", ScaleLens::romanNumeralForDegree (0, {}), "1.0004 bar", 1 },
        { "C:1.9996", "C", ScaleLens::romanNumeralForDegree (0, {}), "2 bars", 1 },
        { "Am/G#", "Am/G#", "", "1 bar", 2 },
        { "Eb", "Eb", "", "1 bar", 2 },
        { "F#dim{TT}", "F#dim{TT}", "TT", "1 bar", 2 },
        { "G7{V/V}", "G7{V/V}", "V/V", "1 bar", 1 },
        { "R:2", "Rest", "", "2 bars", 0 },
        { "H7:2", "H7", "", "2 bars", 0 },
    };

    for (const auto& c : cases)
    {
        probe.refreshChordInfos ({ parseProgressionToken (c.token) });
        // Stops the test here on an empty list, since front() below needs an entry.
        ASSERT_EQ (probe.pianoRoll().chordInfos.size(), 1u) << c.token;
        const auto& info = probe.pianoRoll().chordInfos.front();
        EXPECT_EQ (info.label, c.label) << c.token;
        EXPECT_EQ (info.romanNumeral, c.degree) << c.token;
        EXPECT_EQ (info.duration, c.duration) << c.token;
        EXPECT_EQ (info.scaleFit, c.fit) << c.token;
    }

    // A key that names no note counts as C.
    window.processor.editStoredState ([] (CadrelleProcessor::PersistentState& state) { state.currentRootKey = "H"; });
    // F must come out as the fourth degree (index 3) and inside the scale, just as it does with
    // the key set to C.
    probe.refreshChordInfos (parseProgressionTokens ("C F"));
    ASSERT_EQ (probe.pianoRoll().chordInfos.size(), 2u);
    EXPECT_EQ (probe.pianoRoll().chordInfos[1].scaleFit, 1);
    EXPECT_EQ (probe.pianoRoll().chordInfos[1].romanNumeral, ScaleLens::romanNumeralForDegree (3, {}));

    // An empty progression has to clear the infos, or the texts of the former chords would stay.
    probe.refreshChordInfos ({});
    EXPECT_TRUE (probe.pianoRoll().chordInfos.empty());
}

TEST (ChordTimeline, TheRollsTitleWritesItsBarCountAsTheChordCellsDo)
{
    // The title adds up the lengths: four chords of 1 bar, the rest included, give 4, and 0.5 +
    // 0.25 gives 0.75. In the last case 10000000 + 1 + 1 must be written out to the last digit,
    // which a rounded or exponent form would lose.
    const struct { const char* progression; const char* title; const char* firstCell; } cases[] {
        { "C F R G", "Piano Roll | 4 bars", "1 bar" },
        { "C:T256 F:0.25", "Piano Roll | 0.75 bars", "0.5 bars" },
        { "C:10000000 F G", "Piano Roll | 10000002 bars", "10000000 bars" },
    };

    for (const auto& c : cases)
    {
        TimelineWindow window (c.progression);
        auto& probe = *window.probe;
        probe.feedTimelineViews();
        probe.refreshChordInfos (parseProgressionTokens (c.progression));

        EXPECT_EQ (probe.pianoRollTitleLabel().getText(), c.title) << c.progression;
        ASSERT_FALSE (probe.pianoRoll().chordInfos.empty()) << c.progression;
        EXPECT_EQ (probe.pianoRoll().chordInfos.front().duration, c.firstCell) << c.progression;
    }
}
