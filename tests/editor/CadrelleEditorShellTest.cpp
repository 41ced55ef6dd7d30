/*
 * Opens the editor on a processor whose stored state was set beforehand, then reads what its
 * controls show through a probe that reaches the editor's children. The order matters: a test
 * seeds the state, opens the window and then compares, because the controls have taken their first
 * values by the time the window is open. The piano roll's layers are the exception, so the tests
 * that read them let the first poll run as well. The processor, the settings and the theme guard
 * belong to the fixture, while each editor is a local that is gone before them.
 */
#include "EditorProbe.h"
#include "kit/theme/ThemeTestSupport.h"
#include "mood/AmbientGenerator.h"
#include "processor/CadrelleProcessor.h"
#include "processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    /** Counts the progression field's change messages, as the editor's own listener would. */
    struct TextChangeCounter : juce::TextEditor::Listener
    {
        void textEditorTextChanged (juce::TextEditor&) override { ++changes; }
        int changes = 0;
    };

    class CadrelleEditorShell : public ::testing::Test
    {
    protected:
        // Copies the current state, lets the caller change it and loads the result back as a
        // whole, so fields the caller leaves alone keep their earlier values and a second call
        // builds on the first. It returns once the bank is published, so a window opened next
        // finds compiled chords. A failed wait ends just this function: the calling test is marked
        // as failed but runs on.
        void seed (const std::function<void (CadrelleProcessor::PersistentState&)>& change)
        {
            auto state = processor.copyPersistentState();
            change (state);
            processor.resetToPersistentState (state, CadrelleProcessor::RuntimeSyncFields::keep);
            ASSERT_TRUE (ProcessorTestSupport::waitForPublishedBank (processor));
        }

        /** The roll takes the layers to show on the window's first poll. */
        static void runFirstPoll (CadrelleEditor& editor)
        {
            ASSERT_TRUE (settleUntil ([&editor] { return CadrelleEditorProbe (editor).hasPolled(); })) << "the poll's timer ticks";
        }

        // Members are built in this order and destroyed in reverse, so the processor is created
        // after the settings and the theme guard are in place and is gone before they are undone.
        EditorFixtureSettings settings;
        const ScopedTheme restoreTheme;
        CadrelleProcessor processor;
    };
}

TEST_F (CadrelleEditorShell, EveryChildLivesInTheScaledCanvasAndOverlaysStartHidden)
{
    auto editor = openEditorOf (processor);
    ASSERT_NE (editor, nullptr);
    CadrelleEditorProbe probe (*editor);

    // JUCE paints children in index order, so the resize corner at index 1 lies over the canvas
    // and gets the mouse first.
    ASSERT_EQ (editor->getNumChildComponents(), 2);
    EXPECT_EQ (editor->getChildComponent (0), &editor->getContent());
    EXPECT_EQ (editor->getChildComponent (1), &editor->getResizeCorner());

    for (auto* overlay : probe.overlays())
    {
        ASSERT_NE (overlay, nullptr);
        EXPECT_FALSE (overlay->isVisible()) << overlay->getName();
        // isParentOf looks through the whole chain of parents, so an overlay may sit deeper than
        // directly on the canvas.
        EXPECT_TRUE (editor->getContent().isParentOf (overlay));
    }

    // The popup host is the canvas's top child, above everything laid out.
    auto& content = editor->getContent();
    EXPECT_NE (varnik::PopupMenuPlacement::findHost (*probe.child ("key")), nullptr);
    EXPECT_TRUE (content.getChildComponent (content.getNumChildComponents() - 1)->isAlwaysOnTop());
}

TEST_F (CadrelleEditorShell, ControlsTakeTheirFirstValuesFromTheStoredState)
{
    // Several of these values lie beyond what the controls offer. Octaves are shown clamped to
    // four either way, 7 as +4 and -9 as -4, and voice tab 5 is shown as the body tab, which is
    // tab 1.
    seed ([] (auto& state)
    {
        state.bassOctave = 7;
        state.bodyOctave = -9;
        state.selectedArrangementVoiceTab = 5;
        state.bodyVoicing = 6;
        state.moodBars = 0;
        state.moodId = 3;
        state.bodyLegato = false;
    });

    auto editor = openEditorOf (processor);
    CadrelleEditorProbe probe (*editor);

    EXPECT_EQ (probe.bassOctaveCombo().getText(), "+4");
    EXPECT_EQ (probe.bassOctaveKnob().getValue(), 4.0);
    EXPECT_EQ (probe.bodyOctaveKnob().getValue(), -4.0);
    EXPECT_EQ (probe.bassOctaveKnob().getTextFromValue (4.0), "+4");

    EXPECT_EQ (probe.selectedVoiceTab(), CadrelleEditor::ArrangementVoiceTab::body);
    EXPECT_TRUE (probe.tab (1).getToggleState());
    EXPECT_FALSE (probe.tab (0).getToggleState());
    EXPECT_FALSE (probe.legatoButton().getToggleState()) << "Legato follows the selected voice's flag";

    EXPECT_EQ (probe.bodyVoicingCombo().getText(), "Jazz");
    EXPECT_EQ (probe.bodyVoicingKnob().getTextFromValue (probe.bodyVoicingKnob().getValue()), "Jazz");

    // With no stored bar count the mood's own suggestion stays.
    AmbientGenerator generator { 1u };
    // The expected count is asked of a separate generator for the mood the combo shows, so the
    // test holds no bar count of its own that would have to follow the moods.
    EXPECT_EQ (probe.moodGenerator().barsCombo.getText().getIntValue(), generator.getSuggestedBars (probe.moodGenerator().moodCombo.getText()));
    EXPECT_EQ (probe.helpPanel().content.instanceId, processor.getMcpBridgeInstanceId());
    EXPECT_TRUE (probe.helpPanel().content.copyIdButton.isEnabled());
}

TEST_F (CadrelleEditorShell, AStoredMoodBarCountOverridesTheSuggestion)
{
    // Whether the mood generator is open is part of the stored state too, so it is visible without
    // a click.
    seed ([] (auto& state) { state.moodBars = 4; state.moodVisible = true; });
    auto editor = openEditorOf (processor);
    CadrelleEditorProbe probe (*editor);

    EXPECT_EQ (probe.moodGenerator().barsCombo.getText().getIntValue(), 4);
    EXPECT_TRUE (probe.moodGenerator().isVisible());
}

TEST_F (CadrelleEditorShell, AVoicingOutsideTheListShowsAsSmoothAndIsNotWritten)
{
    // The knob has seven positions, 1 to 7, for the stored values 0 to 6. So -1 and 7 lie just
    // outside the list on either side, and 42 lies far past it.
    for (const auto stored : { -1, 7, 42 })
    {
        seed ([stored] (auto& state)
        {
            state.bodyVoicing = stored;
            state.inversionType = stored;
            state.shimmerVoicing = stored;
            // The section is made after the three voicings are set, so it carries the same
            // unlisted value as the working state.
            state.sections.add (CadrelleProcessor::makeSectionDataFromState (state));
            state.selectedSectionViewIndex = 0;
        });
        auto editor = openEditorOf (processor);
        CadrelleEditorProbe probe (*editor);

        for (auto* combo : { &probe.bodyVoicingCombo(), &probe.shimmerVoicingCombo() })
        {
            EXPECT_EQ (combo->getSelectedId(), 3) << stored;
            EXPECT_EQ (combo->getText(), "Smooth") << stored;
        }

        for (auto* knob : { &probe.bodyVoicingKnob(), &probe.shimmerVoicingKnob() })
            EXPECT_EQ (knob->getValue(), 3.0) << stored;

        // The window is closed before the state is read, so a write made while closing would be
        // noticed as well as one made while opening.
        editor.reset();
        EXPECT_EQ (processor.copyPersistentState().bodyVoicing, stored) << "opening the window writes nothing";
    }
}

TEST_F (CadrelleEditorShell, AShimmerOutputWithoutShimmerNotesShowsAllInThePianoRoll)
{
    seed ([] (auto& state) { state.progression = "C:1 F:1"; });
    // Without chords no layer would have notes, and the fallback to all layers would prove nothing
    // about Shimmer.
    ASSERT_FALSE (processor.getChords().empty());

    // Plain triads give Shimmer no notes, so the two modes with Shimmer are expected as 0 in the
    // roll, which means all layers. The roll alone falls back: the knob still stands at the stored
    // mode plus one, since its positions start at 1.
    const struct { CadrelleProcessor::OutputLayerMode stored; int shown; } cases[] {
        { CadrelleProcessor::OutputLayerMode::shimmer, 0 },
        { CadrelleProcessor::OutputLayerMode::bodyShimmer, 0 },
        { CadrelleProcessor::OutputLayerMode::bass, 1 },
        { CadrelleProcessor::OutputLayerMode::bassBody, 4 },
    };

    for (const auto& c : cases)
    {
        processor.setOutputLayerMode (c.stored);
        ASSERT_TRUE (ProcessorTestSupport::waitForPublishedBank (processor));
        auto editor = openEditorOf (processor);
        CadrelleEditorProbe probe (*editor);
        runFirstPoll (*editor);
        EXPECT_EQ (probe.pianoRoll().outputLayerMode, c.shown) << (int) c.stored;
        EXPECT_EQ (probe.outputLayerKnob().getValue(), (int) c.stored + 1) << (int) c.stored;
    }

    // A written colour tone gives the Shimmer layer notes, so the stored mode is shown.
    seed ([] (auto& state)
    {
        state.progression = "Cmaj9:1 F6/9:1";
        state.arrangeShimmerColorNotesEnabled = true;
        state.sections = {}; // the window makes the working state its first section
    });
    // The mode is set after the seed and the wait repeated, so the window opens on a bank
    // published after both changes.
    processor.setOutputLayerMode (CadrelleProcessor::OutputLayerMode::shimmer);
    ASSERT_TRUE (ProcessorTestSupport::waitForPublishedBank (processor));
    auto editor = openEditorOf (processor);
    runFirstPoll (*editor);
    EXPECT_EQ (CadrelleEditorProbe (*editor).pianoRoll().outputLayerMode, 3);
}

// Playback and the pills take a stored mode beyond the seven for All; the knob must say the same.
TEST_F (CadrelleEditorShell, TheChannelOneKnobShowsAStoredModeBeyondTheSevenAsAll)
{
    // Gives the text of the first ticked entry, or an empty string when none is ticked, which
    // matches none of the expected names.
    const auto tickedText = [] (const juce::PopupMenu& menu)
    {
        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            if (items.getItem().isTicked)
                return items.getItem().text;

        return juce::String();
    };

    // All first: its colour is the one the others are compared with.
    const struct { int stored; const char* shown; int knob; } cases[] {
        { 0, "All", 1 }, { 9, "All", 1 }, { 7, "All", 1 }, { 6, "Body + Shimmer", 7 }, { 1, "Bass", 2 },
    };

    std::optional<juce::Colour> allColour;

    for (const auto& c : cases)
    {
        // The mode goes in as a plain number through the state, which is how a value without a
        // named mode gets there.
        seed ([&c] (auto& state)
        {
            state.progression = "Cmaj9:1 F6/9:1";
            state.arrangeShimmerColorNotesEnabled = true; // Shimmer notes, so no mode folds to All
            state.sections = {};
            state.outputLayerMode = c.stored;
        });

        auto editor = openEditorOf (processor);
        CadrelleEditorProbe probe (*editor);
        runFirstPoll (*editor);

        auto& knob = probe.outputLayerKnob();
        EXPECT_EQ (tickedText (probe.outputLayerKnobMenu()), c.shown) << c.stored;
        EXPECT_EQ (knob.getValue(), c.knob) << c.stored;

        const auto colour = knob.findColour (juce::Slider::rotarySliderFillColourId);
        // The first pass has nothing stored yet and keeps its own colour; later passes keep that
        // one.
        allColour = allColour.value_or (colour);
        // This is checked both ways: a stray mode must have the colour of All, and a real single
        // or paired mode must differ from it.
        EXPECT_EQ (colour == *allColour, juce::String (c.shown) == "All") << c.stored << ": the knob's colour";
    }
}

TEST_F (CadrelleEditorShell, OpeningTheWindowSendsNoTextChange)
{
    seed ([] (auto& state) { state.progression = "Am7:1 D7:1"; });

    // Anyone listening to the field from its creation would hear the text arrive; the editor
    // itself must not, so it listens only afterwards.
    auto editor = openEditorOf (processor);
    CadrelleEditorProbe probe (*editor);
    EXPECT_EQ (probe.progressionEditor().getText(), "Am7:1 D7:1");
    EXPECT_EQ (editor->getSyncCount(), 0);

    TextChangeCounter counter;
    probe.progressionEditor().addListener (&counter);
    // JUCE's text field reports a change through a posted message, so a counter added now would
    // still hear of one queued earlier. Settling with the counter attached gives such a message
    // its chance to arrive.
    settle();
    EXPECT_EQ (counter.changes, 0) << "no change message was left queued by the construction";
    // The counter is destroyed before the editor, whose field would otherwise keep a pointer to
    // it.
    probe.progressionEditor().removeListener (&counter);
}

TEST_F (CadrelleEditorShell, KnobTextsFollowTheirRanges)
{
    auto editor = openEditorOf (processor);
    CadrelleEditorProbe probe (*editor);

    // Values outside a knob's list read as its fallback: voicing 0 and 9 as Smooth, layer 8 as
    // All. Values between positions are rounded, with halves going to the even one: 2.5 becomes 2,
    // Bass, and 3.5 becomes 4, Shimmer. -0.4 must read as 0 without a minus sign.
    const struct { juce::Slider* knob; double value; const char* text; } cases[] {
        { &probe.bassOctaveKnob(), 1.0, "+1" }, { &probe.bassOctaveKnob(), 0.0, "0" }, { &probe.bassOctaveKnob(), -1.0, "-1" },
        { &probe.bassOctaveKnob(), -0.4, "0" },
        { &probe.bodyVoicingKnob(), 2.0, "1st Inv" }, { &probe.bodyVoicingKnob(), 4.0, "Guitar" }, { &probe.bodyVoicingKnob(), 9.0, "Smooth" },
        { &probe.bodyVoicingKnob(), 0.0, "Smooth" },
        { &probe.outputLayerKnob(), 1.0, "All" }, { &probe.outputLayerKnob(), 6.0, "Bass+Shimmer" }, { &probe.outputLayerKnob(), 8.0, "All" },
        { &probe.outputLayerKnob(), 2.5, "Bass" }, { &probe.outputLayerKnob(), 3.5, "Shimmer" },
    };

    // The text is asked for directly rather than by moving the knob, because a slider would first
    // pull 9 or 0 back into its range.
    for (const auto& c : cases)
        EXPECT_EQ (c.knob->getTextFromValue (c.value), c.text) << c.value;

    EXPECT_EQ (probe.bodyVoicingKnob().getMinimum(), 1.0);
    EXPECT_EQ (probe.bodyVoicingKnob().getMaximum(), 7.0);
    EXPECT_EQ (probe.bodyVoicingKnob().getInterval(), 1.0);
    EXPECT_EQ (probe.bodyVoicingKnob().getTextBoxPosition(), juce::Slider::NoTextBox);
}
