/*
 * Opens a window on a prepared section chain, works its controls, and compares what the user would
 * see with what the processor holds. Controls are looked up by component name, then clicked, given
 * hand-made mouse events or driven through the probe. Clicks and processor changes reach the other
 * side through the message loop, so a test runs settle, and sometimes tick, before it reads a
 * result. Results are read from the persistent state, the section chain, the revision counters and
 * the widgets themselves. The sync tests also start a second processor in the same process to act
 * as a competing leader.
 */
#include "EditorProbe.h"
#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeState.h"
#include "platform/PlatformRecorders.h"
#include "processor/HostParameterIds.h"
#include "processor/PlaybackTestSupport.h"
#include "processor/ProcessorTestSupport.h"
#include "sync/InstanceSync.h"

#include <gtest/gtest.h>

// The arrangement, output and sync controls, the hints, the update notice and the tempo hint
// on a real processor: what each control leaves in the state, the sections, the host's
// parameters and the window.

using PlaybackTestSupport::chainOf;
using PlaybackTestSupport::sectionWith;

namespace
{
    using LayerMode = CadrelleProcessor::OutputLayerMode;
    using State = CadrelleProcessor::PersistentState;

    // Sets both Shimmer flags alike, so false gives a section with neither a top note nor color
    // notes. That is the case in which the tests expect the Shimmer controls to be unavailable.
    SectionMode::SectionData sectionWithShimmer (bool shimmerNotes)
    {
        auto section = sectionWith ("A", "Cmaj7 Am7 Fmaj7 G7");
        section.shimmerTopNote = shimmerNotes;
        section.shimmerColorNotes = shimmerNotes;
        return section;
    }

    /** A window on one section of four seventh chords, with or without a Shimmer lane. */
    struct ControlsWindow : EditorOnSections
    {
        explicit ControlsWindow (bool shimmerNotes = true) : EditorOnSections (chainOf ({ sectionWithShimmer (shimmerNotes) })) {}

        // The cast to a reference throws std::bad_cast when the named child is of another kind, so
        // a test stops there instead of going on with the wrong control.
        juce::Button& button (const char* name) { return dynamic_cast<juce::Button&> (*probe->child (name)); }
        juce::Label& label (const char* name) { return dynamic_cast<juce::Label&> (*probe->child (name)); }
        State state() const { return processor.copyPersistentState(); }
        juce::Colour statusColour() { return probe->statusLabel().findColour (juce::Label::textColourId); }

        // triggerClick only posts the click to the message loop. Without the settle that follows,
        // the caller would read the state from before the click.
        void click (const char* name)
        {
            button (name).triggerClick();
            settle (20);
        }

        // Builds a left-alone event at position zero that names target as both the event's
        // component and its originator. The editor's mouse handlers are called directly with it,
        // so the target is what tells them which control is meant.
        juce::MouseEvent eventOn (juce::Component& target)
        {
            auto source = juce::Desktop::getInstance().getMainMouseSource();
            const auto now = juce::Time::getCurrentTime();
            return { source, {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, {}, now, 1, false };
        }
    };
}

// Row numbers are cast to LayerMode, so the rows must stay in the enum's numeric order: all, bass,
// body, shimmer, bassBody, bassShimmer, bodyShimmer. From all, a click leaves just the clicked
// layer. From any other mode it adds or removes that layer, and adding the third or removing the
// last one gives all. For example, bass with Body clicked becomes bassBody, and bass with Bass
// clicked becomes all.
TEST (EditorControls, OutputButtonsCombineLayersAndFoldShimmerWhereThereIsNone)
{
    // Rows: the mode before; columns: "Bass", "Body", "Shimmer" clicked.
    const LayerMode transitions[7][3] {
        { LayerMode::bass, LayerMode::body, LayerMode::shimmer },
        { LayerMode::all, LayerMode::bassBody, LayerMode::bassShimmer },
        { LayerMode::bassBody, LayerMode::all, LayerMode::bodyShimmer },
        { LayerMode::bassShimmer, LayerMode::bodyShimmer, LayerMode::all },
        { LayerMode::body, LayerMode::bass, LayerMode::all },
        { LayerMode::shimmer, LayerMode::all, LayerMode::bass },
        { LayerMode::all, LayerMode::shimmer, LayerMode::body },
    };
    // The order matches the table's columns, because the same index picks both the pill to click
    // and the expected mode.
    const char* const pills[] { "pillBass", "pillBody", "pillShimmer" };
    // Without Shimmer notes, a result that contains the Shimmer layer is expected as all. For
    // example, bassShimmer with Bass clicked gives shimmer in the table and so all here, while
    // bassBody with Bass clicked stays body.
    const auto folded = [] (LayerMode m) { return m == LayerMode::shimmer || m == LayerMode::bassShimmer || m == LayerMode::bodyShimmer ? LayerMode::all : m; };

    for (const auto shimmerNotes : { true, false })
    {
        ControlsWindow window (shimmerNotes);
        auto& shimmerPill = window.button ("pillShimmer");
        EXPECT_EQ (shimmerPill.isEnabled(), shimmerNotes);
        // JUCE keeps a component's alpha in eight bits, so 0.45 does not come back exactly. The
        // tolerance of 0.005 is just wider than one step of 1/255.
        EXPECT_NEAR (shimmerPill.getAlpha(), shimmerNotes ? 1.0f : 0.45f, 0.005f);
        EXPECT_EQ (shimmerPill.getTooltip(), shimmerNotes ? "Choose whether MIDI channel 1 includes the Shimmer layer"
                                                          : "Shimmer is unavailable for MIDI channel 1 in this progression");

        for (int from = 0; from < 7; ++from)
        {
            for (int column = 0; column < 3; ++column)
            {
                // Sets the starting mode directly before each click, so one transition does not
                // depend on the result of the one before. The settle lets the window take up the
                // mode first.
                window.processor.setOutputLayerMode ((LayerMode) from);
                settle (40);
                window.click (pills[column]);

                // A disabled button takes no click.
                const auto expected = shimmerNotes ? transitions[from][column] : column == 2 ? (LayerMode) from : folded (transitions[from][column]);
                // With Shimmer disabled, the third column expects the starting mode unchanged,
                // even a stored one that contains Shimmer: the click never arrives, so nothing
                // commits and nothing is folded.
                EXPECT_EQ (window.state().outputLayerMode, (int) expected) << "shimmer " << shimmerNotes << ", from " << from << ", " << pills[column];
            }
        }

        // A stored Shimmer mode shows its other layers until the next commit folds it.
        window.processor.setOutputLayerMode (LayerMode::bassShimmer);
        settle();
        window.tick();
        EXPECT_TRUE (window.button ("pillBass").getToggleState());
        // The stored mode is bassShimmer in both passes, but the Shimmer pill lights only when the
        // section has Shimmer notes. The All pill stays dark either way.
        EXPECT_EQ (window.button ("pillShimmer").getToggleState(), shimmerNotes);
        EXPECT_FALSE (window.button ("pillAll").getToggleState());
    }
}

// Modes run from 0 to 6, so a stored 9 matches none of them. The window must still light a pill
// and place the knob.
TEST (EditorControls, AModeBeyondTheSevenShowsAsAllAsPlaybackTreatsIt)
{
    ControlsWindow window;
    window.processor.setOutputLayerMode (LayerMode::bass);
    settle (80);
    // Writes the atomic itself rather than calling the setter, which takes a LayerMode. Starting
    // from bass makes the later change to All visible, since a window that ignored the value would
    // still show Bass.
    window.processor.activeOutputLayerMode.store (9);
    settle (80);
    window.editor->syncFromProcessor (CadrelleEditor::Refresh::full);

    EXPECT_TRUE (window.button ("pillAll").getToggleState());
    EXPECT_FALSE (window.button ("pillBass").getToggleState());
    EXPECT_EQ (juce::roundToInt (dynamic_cast<juce::Slider&> (*window.probe->child ("outputKnob")).getValue()), 1) << "the Channel 1 knob on All";
}

TEST (EditorControls, HintsShowWhileThePointerRestsOnTheirControl)
{
    // A section without Shimmer is used because the table expects the unavailable wording for
    // exportShimmer and pillShimmer.
    ControlsWindow window (false);
    auto& dockTip = window.probe->dockTipLabel();
    auto& outputHint = window.label ("outputHint");

    // Each row fills one of the two texts and leaves the other empty. The output pills speak
    // through the output hint, the remaining controls through the dock tip, and the empty text
    // checks that a hint does not turn up in both places.
    const struct { const char* control; const char* dockTip; const char* outputHint; } cases[] {
        { "help", "Show Help", "" },
        { "mood", "Open mood-based chord generator", "" },
        { "projects", "Save, load, or delete local projects", "" },
        { "json", "Import/export chord preset as JSON", "" },
        { "autoAdvance", "Auto-Advance: Follow the DAW playhead through Sections; the last returns to the first", "" },
        { "bpm", "Recommended range only; DAW tempo is unchanged", "" },
        { "addOctave", "Bass: Add a lower octave for extra weight", "" },
        { "withShimmer", "Body includes written Shimmer color tones", "" },
        { "bodyVoicingKnob", "Drag to change voicing; right-click for exact choices", "" },
        { "shimmerOctaveKnob", "Drag to change octave; right-click for exact choices", "" },
        { "laneOff", "No separate Shimmer lane", "" },
        { "laneHalo", "Color notes plus an extra shimmer chord anchor.", "" },
        { "syncOff", "Keep this Cadrelle instance independent", "" },
        { "syncLeader", "Publish progression, key, scale, BPM, and sections to followers", "" },
        { "syncFollower", "Follow the shared musical context from the active leader", "" },
        { "tabShimmer", "Show Shimmer arrangement controls", "" },
        { "legato", "Tie common notes for the selected voice", "" },
        { "exportBass", "Drag Bass MIDI clip | Right-click: copy or save", "" },
        { "exportShimmer", "Shimmer MIDI clip is unavailable for this progression", "" },
        { "pillAll", "", "All voices active" },
        { "pillBody", "", "Body output voice" },
        { "pillShimmer", "", "Shimmer unavailable" },
    };

    for (const auto& c : cases)
    {
        auto& control = *window.probe->child (c.control);
        // Calls the editor's handler directly, with the control as the event's component, so no
        // real pointer has to move.
        window.editor->mouseEnter (window.eventOn (control));
        EXPECT_EQ (dockTip.getText(), c.dockTip) << c.control;
        EXPECT_EQ (outputHint.getText(), c.outputHint) << c.control;

        // Leaving must clear both labels. It also gives the next row an empty start, so a hint
        // left over from this control cannot pass for the next one's.
        window.editor->mouseExit (window.eventOn (control));
        EXPECT_TRUE (dockTip.getText().isEmpty()) << c.control << " left";
        EXPECT_TRUE (outputHint.getText().isEmpty()) << c.control << " left";
    }

    // A control without a hint leaves the last one standing until its own control is left.
    auto& projects = *window.probe->child ("projects");
    // The pointer enters sectionName without an exit from projects, which is the order that would
    // wipe the hint if any exit cleared it.
    window.editor->mouseEnter (window.eventOn (projects));
    window.editor->mouseEnter (window.eventOn (*window.probe->child ("sectionName")));
    window.editor->mouseExit (window.eventOn (*window.probe->child ("sectionName")));
    EXPECT_EQ (dockTip.getText(), "Save, load, or delete local projects");
}

TEST (EditorControls, TheTempoHintReducesASuggestedTempoToANumberOrARange)
{
    // The dash cases are written as UTF-8 bytes, with the literal split after the escape so that
    // the digits of 110 are not read as part of the hexadecimal number. The expected hints put the
    // smaller bound first, merge equal bounds, use the first two numbers of three and drop a zero.
    // Thus 110-90 gives 90-110 and 0-120 gives 120. A number too large for a 32-bit int also
    // counts for nothing, so 99999999999-120 gives 120.
    const struct { const char* text; const char* hint; } cases[] {
        { "120 BPM", "120" }, { "120bpm", "120" }, { "BPM", "" }, { "", "" }, { "90-110 BPM", "90-110" },
        { "90\xe2\x80\x93" "110 BPM", "90-110" }, { "90\xe2\x80\x94" "110", "90-110" }, { "90 to 110", "90-110" },
        { "90 TO 110", "90-110" }, { "90 To 110 bpm", "90-110" }, { "110-90", "90-110" }, { "100-100 BPM", "100" },
        { "80-90-100", "80-90" }, { "0", "" }, { "0-120", "120" }, { "-5", "5" }, { "1a2", "12" }, { "fast", "" },
        { "99999999999-120", "120" }, { "99999999999", "" },
    };

    // The text goes through CharPointer_UTF8 because a juce::String made from a plain char pointer
    // expects ASCII, which would spoil the dashes.
    for (const auto& c : cases)
        EXPECT_EQ (recommendedBpmContextText (juce::CharPointer_UTF8 (c.text)), c.hint) << c.text;
}

TEST (EditorControls, KnobMenusTickTheChoiceAndAChoiceOfTheSameWritesNothing)
{
    ControlsWindow window;
    auto& combo = dynamic_cast<juce::ComboBox&> (*window.probe->child ("bodyVoicingCombo"));
    const auto menu = window.probe->arrangementKnobMenu (combo);

    juce::StringArray items, ticked;
    // The iterator stands before the first item until next is called, so next serves as the loop
    // condition and getItem is used only after it has returned true.
    for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
    {
        items.add (item.getItem().text);
        if (item.getItem().isTicked)
            ticked.add (item.getItem().text);
    }

    EXPECT_EQ (items.joinIntoString ("|"), "None|First Inversion|Smooth|Guitarist|Pianist|Bassist|Jazz");
    EXPECT_EQ (ticked.joinIntoString ("|"), combo.getText());

    // The revision is taken after the window has opened, so what opening it wrote does not count
    // against the repeated choice.
    const auto revision = window.processor.getStateRevision();
    window.probe->chooseFromKnobMenu (combo, combo.getSelectedId());
    settle (40);
    EXPECT_EQ (window.processor.getStateRevision(), revision) << "the same choice again changes nothing";

    // Menu ids and the knob count from one, while the stored voicing counts from zero: choosing 7
    // stores 6 and leaves the knob at 7.
    window.probe->chooseFromKnobMenu (combo, 7);
    settle (40);
    EXPECT_EQ (window.state().bodyVoicing, 6);
    EXPECT_EQ (juce::roundToInt (dynamic_cast<juce::Slider&> (*window.probe->child ("bodyVoicingKnob")).getValue()), 7);

    // A disabled knob opens nothing.
    auto& knob = dynamic_cast<juce::Slider&> (*window.probe->child ("bodyVoicingKnob"));
    // A false result from dismissMenus is the evidence here: there was no open menu to dismiss.
    knob.setEnabled (false);
    window.probe->openKnobMenu (knob, combo);
    EXPECT_FALSE (CadrelleEditorProbe::dismissMenus());
}

TEST (EditorControls, AnEmptyOctaveChoiceWritesNothing)
{
    ControlsWindow window;
    auto& combo = window.probe->bassOctaveCombo();
    const auto before = window.state().bassOctave;
    // Id 0 is JUCE's value for a combo box with nothing selected. The synchronous notification
    // runs the listeners before the call returns, so the state can be compared without a settle.
    combo.setSelectedId (0, juce::sendNotificationSync);
    EXPECT_EQ (window.state().bassOctave, before);
}

// Follows one click from the stored state through the section and its compiled notes to the host's
// parameter, then undoes it and checks the section and the notes again.
TEST (EditorControls, LegatoReachesTheSelectedSectionAndWhatItPlays)
{
    auto twice = sectionWithShimmer (true);
    // Two equal chords share their notes, so there are notes to tie across the change. Chords with
    // nothing in common would give no legato notes whether the switch was on or off.
    twice.progression = "Cmaj7 Cmaj7";
    EditorOnSections window (chainOf ({ twice }));
    // Tells whether the compiled playback holds a legato note on channel 4, the channel this test
    // reads as Shimmer. A null snapshot counts as no tied notes.
    const auto tiedShimmerNotes = [&window]
    {
        // Waits for the published bank first. Otherwise the snapshot could still be the one
        // compiled before the latest edit.
        ProcessorTestSupport::waitForPublishedBank (window.processor);
        const auto snapshot = window.processor.getActivePlaybackSnapshot();
        return snapshot != nullptr && std::any_of (snapshot->chords.begin(), snapshot->chords.end(), [] (const auto& chord)
        {
            const auto& notes = chord.outputNotes[0];
            return std::any_of (notes.begin(), notes.end(), [] (const auto& n) { return n.channel == 4 && n.legato; });
        });
    };

    // The one legato button acts on the voice whose tab is shown, so the Shimmer tab has to be
    // chosen before it is clicked.
    dynamic_cast<juce::Button&> (*window.probe->child ("tabShimmer")).triggerClick();
    settle (20);
    const auto before = window.processor.copyPersistentState().shimmerLegato;
    // Legato must be on in the state and audible in the notes at the start. If either were already
    // off, the later checks for false would prove nothing.
    ASSERT_TRUE (before);
    ASSERT_TRUE (tiedShimmerNotes());

    dynamic_cast<juce::Button&> (*window.probe->child ("legato")).triggerClick();
    settle (20);

    EXPECT_FALSE (window.processor.copyPersistentState().shimmerLegato);
    EXPECT_TRUE (window.processor.copyPersistentState().bodyLegato) << "only the Shimmer voice";
    EXPECT_FALSE (window.processor.getSectionChain()[0].shimmerLegato);
    EXPECT_FALSE (tiedShimmerNotes()) << "the compiled section plays it";

    for (auto* p : window.processor.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->paramID == HostParameterIds::shimmerLegato)
        {
            // A host parameter's value runs from 0 to 1, so a switch is read by comparing it with
            // one half.
            EXPECT_FALSE (ranged->getValue() > 0.5f) << "the host sees it";
        }
    }

    // One step back, and the section with it.
    ASSERT_TRUE (window.editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    // The section is checked straight after the key press, with no settle between, so undo has to
    // restore it before keyPressed returns. The compiled notes may come later, and
    // tiedShimmerNotes waits for them.
    EXPECT_TRUE (window.processor.getSectionChain()[0].shimmerLegato);
    EXPECT_TRUE (tiedShimmerNotes());
}

// Turning a lane on or off changes two flags, the top note and the color notes, and each write is
// expected to ask for its own compile.
TEST (EditorControls, EachShimmerLaneSwitchIsAWriteWithACompileOfItsOwn)
{
    ControlsWindow window (false);

    // The order matters: the window starts without Shimmer, so laneHalo turns both flags on, and
    // laneOff then finds both on and turns them off. Had laneOff come first, there would have been
    // no flag to change.
    for (const auto& [lane, top, colour] : { std::tuple { "laneHalo", true, true }, std::tuple { "laneOff", false, false } })
    {
        const auto revision = window.processor.getRecompileRevision();
        window.button (lane).triggerClick();
        settle (20);
        // Two writes raise the revision by at least two. The comparison is not exact, so further
        // compile requests do not fail the test.
        EXPECT_GE (window.processor.getRecompileRevision(), revision + 2) << lane;
        EXPECT_EQ (window.state().arrangeShimmerTopNoteEnabled, top) << lane;
        EXPECT_EQ (window.state().arrangeShimmerColorNotesEnabled, colour) << lane;
        EXPECT_EQ (window.processor.getSectionChain()[0].shimmerTopNote, top) << lane;
        EXPECT_TRUE (window.button (lane).getToggleState()) << lane;
    }
}

// The tab decides which voice the controls show, not what is played, so storing it must leave the
// compile revision alone.
TEST (EditorControls, AVoiceTabIsStoredWithoutACompile)
{
    ControlsWindow window;
    const auto revision = window.processor.getRecompileRevision();

    window.click ("tabBass");
    EXPECT_EQ (window.state().selectedArrangementVoiceTab, 0);
    EXPECT_EQ (window.processor.getRecompileRevision(), revision);

    // Taken after the first click, so that only the repeated click on the same tab is measured.
    const auto stateRevision = window.processor.getStateRevision();
    window.click ("tabBass");
    EXPECT_EQ (window.processor.getStateRevision(), stateRevision) << "the tab already shown changes nothing";
}

TEST (EditorControls, ASongKeyBetweenUnicodeBlanksFromTheHostShowsAsItsNote)
{
    // No-break and figure spaces are blanks in every locale.
    EditorOnSections window (chainOf ({ sectionWith ("A", "C F") }), [] (CadrelleProcessor& p)
    {
        p.editStoredState ([] (State& state) { state.songRootKey = juce::CharPointer_UTF8 ("\u00a0D\u2007"); });
    });

    const auto& key = dynamic_cast<juce::ComboBox&> (*window.probe->child ("key"));
    EXPECT_EQ (key.getText(), "D");
    // A combo box reports id 0 for text that matches none of its items, so a non-zero id shows
    // that the blanks were trimmed and the real menu entry was selected.
    EXPECT_NE (key.getSelectedId(), 0) << "the menu's own D";
}

TEST (EditorControls, ASongKeyReachesEveryFollowingSectionAndKeepsTheirTempos)
{
    auto own = sectionWith ("B", "Dm G");
    // This flag is what separates the two sections: B keeps its own key and scale, while A takes
    // over the song's.
    own.ownScale = true;
    own.rootKey = "D";
    own.scale = "Dorian";
    own.suggestedBpm = "70 BPM";
    auto follows = sectionWith ("A", "C F");
    follows.suggestedBpm = "120 BPM";

    EditorOnSections window (chainOf ({ follows, own }), [] (CadrelleProcessor& p)
    {
        // Auto-Advance is turned on before the window opens, so the test can show that a key
        // change does not switch it off.
        p.setSectionPlaybackModeFromUi (SectionMode::SectionPlaybackMode::advanceSections);
    });
    ASSERT_TRUE (window.processor.isAutoAdvanceParameterSelected());

    auto& key = dynamic_cast<juce::ComboBox&> (*window.probe->child ("key"));
    // Sets the text without a notification and then calls the listener directly, so the change is
    // handled exactly once and before the next line runs. H is not among the note names used here,
    // and the song key is expected to end up as C.
    key.setText ("H", juce::dontSendNotification);
    window.editor->comboBoxChanged (&key);

    const auto state = window.processor.copyPersistentState();
    const auto chain = window.processor.getSectionChain();
    EXPECT_EQ (state.songRootKey, "C") << "a key that is no note name";
    EXPECT_EQ (chain[0].rootKey, "C");
    EXPECT_EQ (chain[1].rootKey, "D") << "a section with its own scale keeps it";
    EXPECT_EQ (chain[1].scale, "Dorian");
    EXPECT_EQ (chain[0].suggestedBpm, "120 BPM");
    EXPECT_EQ (chain[1].suggestedBpm, "70 BPM");
    EXPECT_TRUE (window.processor.isAutoAdvanceParameterSelected()) << "Auto-Advance stays";
    EXPECT_EQ (window.status(), "Status: Song scale updated");
    EXPECT_EQ (window.probe->statusLabel().findColour (juce::Label::textColourId), CadrelleUiColours::colorStatusSuccess());
}

TEST (EditorControls, AnUpdateShowsOnTheHelpButtonAndOnAFreeStatusLineThatOpensItsPage)
{
    ControlsWindow window;
    // Records the pages the window asks to open, so the test can check them by list and count.
    RecordingBrowser browser;
    auto& help = window.button ("help");
    auto& status = window.probe->statusLabel();
    auto& updates = window.processor.getUpdateChecker();

    // A held message is never cut short.
    window.probe->showHeldStatus ("Status: Project saved - Demo");
    // Hands the checker a finished result directly, so no request has to be made. The help button
    // changes at once, while the status line waits for the held message to end.
    updates.setSnapshot ({ varnik::UpdateChecker::updateAvailable, "1.4.0", "https://example.com/download", {} });
    settle (60);
    EXPECT_EQ (help.getButtonText(), "!");
    EXPECT_EQ (help.getTooltip(), "Update available - show details");
    EXPECT_EQ (status.getText(), "Status: Project saved - Demo");

    // A deadline of zero lies in the past, so the next tick finds the status line free and shows
    // the notice.
    window.probe->statusHoldUntilMs() = 0;
    window.tick();
    EXPECT_EQ (status.getText(), "Update available: v1.4.0");
    EXPECT_EQ (status.findColour (juce::Label::textColourId), CadrelleUiColours::colorAccentText());
    EXPECT_EQ (status.getTooltip(), "Open Cadrelle download page");

    window.editor->mouseDown (window.eventOn (status));
    EXPECT_EQ (browser.opened, juce::StringArray ({ "https://example.com/download" }));

    // Only an https link counts: a feed cannot make the window open anything else.
    for (const auto* link : { "http://example.com/download", "file:///etc/passwd", "javascript:alert(1)", "" })
    {
        // The state and version stay those of a real update and only the link differs. The help
        // button's return to its normal face therefore shows that the link alone decides whether
        // there is a notice.
        updates.setSnapshot ({ varnik::UpdateChecker::updateAvailable, "1.4.0", link, {} });
        settle (60);
        EXPECT_EQ (help.getButtonText(), "?") << link;
        EXPECT_EQ (help.getTooltip(), "Show help, privacy & tips") << link;
        EXPECT_TRUE (status.getTooltip().isEmpty()) << link;
        window.editor->mouseDown (window.eventOn (status));
    }

    // The single entry is from the https click above, so none of the four clicks in the loop
    // opened a page.
    EXPECT_EQ (browser.opened.size(), 1);
}

TEST (EditorControls, TakingOverALiveLeaderAsksFirstAndKickOffLeads)
{
    ControlsWindow window;
    CadrelleProcessor other;
    // The second processor has to lead before the click and stay alive through the test, because
    // the question is asked only when another leader is active.
    ASSERT_TRUE (other.setSyncMode (InstanceSync::Mode::leader));

    window.click ("syncLeader");
    auto& question = window.probe->confirmationDialog();
    ASSERT_TRUE (question.isVisible());
    EXPECT_EQ (question.title, "Take Over Leader");
    EXPECT_EQ (window.processor.getSyncMode(), InstanceSync::Mode::off) << "nothing changes before the answer";
    EXPECT_EQ (window.probe->dockTipLabel().getText(), "Another Cadrelle leader is already active somewhere");

    // The hold's exact start is not known, so the clock is read before and after the answer. If
    // the readings were 10000 and 10150, the deadline would have to lie between 12000 and 12150.
    const auto answeredFrom = (juce::int64) juce::Time::getMillisecondCounter();
    question.confirmButton.triggerClick();
    settle();
    const auto answeredBy = (juce::int64) juce::Time::getMillisecondCounter();

    EXPECT_EQ (window.processor.getSyncMode(), InstanceSync::Mode::leader);
    EXPECT_EQ (window.status(), "Status: Sync Leader");
    EXPECT_EQ (window.statusColour(), CadrelleUiColours::colorStatusSuccess());
    EXPECT_TRUE (window.button ("syncLeader").getToggleState());
    EXPECT_GE ((juce::int64) window.probe->statusHoldUntilMs(), answeredFrom + 2000) << "the message holds the line for two seconds";
    EXPECT_LE ((juce::int64) window.probe->statusHoldUntilMs(), answeredBy + 2000);

    window.click ("syncOff");
    EXPECT_EQ (window.status(), "Status: Sync Off");
    EXPECT_EQ (window.statusColour(), varnik::theme::palette().subtext1);
}

TEST (EditorControls, ARefusedLeaderSaysAnotherLeadsAndStaysOff)
{
    ControlsWindow window;

    // No lease can be written where a folder stands: no leader to ask about, and no leadership.
    const auto leaderFile = InstanceSync::CadrelleInstanceSync::defaultLeaderFile();
    // Removes any lease file first, since a folder cannot be made under a path that a file
    // occupies. Creating the inner file makes its parent folder as well.
    leaderFile.deleteFile();
    ASSERT_TRUE (leaderFile.getChildFile ("inside").create().wasOk());

    window.click ("syncLeader");
    // The attempt is over once click has settled, so the folder is removed before the checks and
    // does not block leadership for later tests.
    leaderFile.deleteRecursively();

    EXPECT_FALSE (window.probe->confirmationDialog().isVisible());
    EXPECT_EQ (window.processor.getSyncMode(), InstanceSync::Mode::off);
    EXPECT_EQ (window.status(), "Status: Another Cadrelle leader is already active somewhere");
    EXPECT_EQ (window.statusColour(), CadrelleUiColours::colorWarningText());
    EXPECT_TRUE (window.button ("syncOff").getToggleState());
}

TEST (EditorControls, AFollowersWindowIsReadOnlyButItsSegmentsStayLive)
{
    ControlsWindow window;
    auto& json = window.probe->chordJsonOverlay();
    json.setVisible (true);
    // Stops timer 1, the poll, by hand while the overlay is showing. The later check that it runs
    // again then proves that becoming a follower restarted it.
    window.editor->stopTimer (1);
    window.probe->openProgressionTextPanel();

    window.click ("syncFollower");
    ASSERT_EQ (window.processor.getSyncMode(), InstanceSync::Mode::follower);

    EXPECT_FALSE (json.isVisible());
    EXPECT_TRUE (window.probe->isPollRunning()) << "the poll runs again once the overlay is gone";
    EXPECT_FALSE (window.probe->progressionPanel().isVisible());
    EXPECT_TRUE (window.probe->progressionEditor().isReadOnly());

    for (const auto* name : { "key", "scale", "addOctave", "laneHalo", "legato", "mood", "json", "projects", "bodyVoicingKnob",
                              "shimmerOctaveKnob", "exportAll", "exportShimmer" })
        EXPECT_FALSE (window.probe->child (name)->isEnabled()) << name;

    // The three sync segments must stay usable, since they are the way out of follower mode.
    for (const auto* name : { "syncOff", "syncLeader", "syncFollower" })
    {
        EXPECT_TRUE (window.probe->child (name)->isEnabled()) << name;
        EXPECT_EQ (window.probe->child (name)->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor)) << name;
    }

    EXPECT_NEAR (window.probe->child ("exportAll")->getAlpha(), 0.3f, 0.005f);
    EXPECT_NEAR (window.probe->sectionRow().getAlpha(), 0.55f, 0.005f);

    // Leaving follower mode has to enable the controls again, checked on a sample of those that
    // were disabled above.
    window.click ("syncOff");
    for (const auto* name : { "key", "addOctave", "legato", "projects", "exportAll" })
        EXPECT_TRUE (window.probe->child (name)->isEnabled()) << name << " after leaving";
}

TEST (EditorControls, BecomingAFollowerKeepsTheTakeOverQuestionOpen)
{
    ControlsWindow window;
    CadrelleProcessor other;
    ASSERT_TRUE (other.setSyncMode (InstanceSync::Mode::leader));
    window.click ("syncLeader");
    ASSERT_TRUE (window.probe->confirmationDialog().isVisible());

    // Changes the mode on the processor rather than by a button, so the window learns of it from
    // the tick, as it would from a change made outside.
    ASSERT_TRUE (window.processor.setSyncMode (InstanceSync::Mode::follower));
    settle();
    window.tick();

    EXPECT_TRUE (window.probe->confirmationDialog().isVisible()) << "the question is how a follower becomes the leader";

    // Any other question closes for a follower.
    window.probe->confirmationDialog().cancelButton.triggerClick();
    settle (20);
    // The dialog is reused for an ordinary question with an empty action. followSyncMode is then
    // called directly, while the processor is still a follower, and must close it.
    window.probe->confirmationDialog().open ("Delete Section", "Delete?", "Delete", [] {});
    window.probe->followSyncMode();
    EXPECT_FALSE (window.probe->confirmationDialog().isVisible());
}
