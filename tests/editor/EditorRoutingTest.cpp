/*
 * Works a real editor through its buttons, combos, knobs and keys, and checks that each change
 * reaches the processor's state and shows on the controls. Every test builds its own RoutedEditor,
 * finds controls by tooltip, text or probe, acts on them, runs the message loop where a change
 * arrives late, and then reads a fresh copy of the state. The last test goes the other way, from
 * host parameters set on another thread to the controls. Expectations are mostly relative to a
 * value read beforehand, so they do not hang on defaults.
 */
#include "EditorChildren.h"
#include "EditorProbe.h"
#include "look/CadrelleUiColours.h"
#include "look/EditorColourIds.h"
#include "kit/theme/ThemeTestSupport.h"
#include "processor/CadrelleProcessor.h"
#include "processor/HostParameterIds.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    using EditorChildren::withTooltip;
    using State = CadrelleProcessor::PersistentState;
    using LayerMode = CadrelleProcessor::OutputLayerMode;

    /** The editor on a processor, driven through its controls as a user does. */
    struct RoutedEditor
    {
        RoutedEditor()
        {
            editor->setSize (600, 860);

            // The first poll tick mirrors the state into the controls.
            if (! settleUntil ([this] { return probe.hasPolled(); }))
                ADD_FAILURE() << "the window's first poll never came";
        }

        // Calls the poll's timer callback directly, so a test need not wait for the real timer.
        void tick() { editor->timerCallback (1); }

        // Returns a snapshot. A value kept from an earlier call does not follow later changes,
        // which is what the before and after comparisons rely on.
        State state() const { return processor.copyPersistentState(); }

        // triggerClick only posts the click, so without settle the caller would read the state
        // before the button's handler had run.
        void click (juce::Button& button)
        {
            button.triggerClick();
            settle();
        }

        // Pass text when several buttons share a tooltip, as the output pills do: the last test
        // tells Body from All that way.
        juce::TextButton& button (const juce::String& tooltip, const juce::String& text = {})
        {
            return withTooltip<juce::TextButton> (*editor, tooltip, text);
        }

        juce::Slider& knob (const juce::String& voice) { return withTooltip<juce::Slider> (*editor, "Drag to set " + voice); }

        // Looks a parameter up by its ID, passing over those without a range. The reference stays
        // owned by the processor. A missing ID throws, so the test fails naming it instead of
        // using a null pointer.
        juce::RangedAudioParameter& parameter (const char* id)
        {
            for (auto* p : processor.getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->paramID == id)
                    return *ranged;

            throw std::runtime_error (id);
        }

        // The order of these members matters: settings and theme must exist before the processor,
        // and the editor before the probe that refers to it. They are destroyed in reverse, so the
        // editor never outlives its processor.
        const EditorFixtureSettings settings;
        const ScopedTheme theme;
        CadrelleProcessor processor;
        std::unique_ptr<CadrelleEditor> editor = openEditorOf (processor);
        CadrelleEditorProbe probe { *editor };
    };

    // Makes a mouse event with a position relative to target. The event also gives its own
    // position and time as those of the press, so its drag distance reads zero; a drag comes from
    // sending mouseDown and mouseDrag different positions. offsetMs moves the time forward without
    // sleeping.
    juce::MouseEvent mouseAt (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods, int offsetMs = 0)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto time = juce::Time (juce::Time::currentTimeMillis() + offsetMs);
        return { source, position, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, time, position, time, 1, false };
    }
}

TEST (EditorRouting, AddSwitchesAndLanesWriteTheirStateOnClick)
{
    RoutedEditor open;

    struct Switch
    {
        const char* tooltip;
        // A pointer to member lets one loop check a different flag for each switch.
        bool State::* field;
    };

    // Each switch is clicked twice, so it must flip and return whatever its default was, and it
    // leaves the state as found for the next one.
    for (const auto& s : { Switch { "Bass: Add a lower octave", &State::arrangeBassAddOctave },
                           Switch { "Bass: Add the fifth", &State::arrangeBassAddFifth },
                           Switch { "Body: Include the root", &State::arrangeBodyAddRoot },
                           Switch { "Body: Include the fifth", &State::arrangeBodyAddFifth },
                           Switch { "Body: Include written Shimmer", &State::arrangeBodyWithShimmer } })
    {
        auto& toggle = open.button (s.tooltip);
        const auto before = open.state().*s.field;
        open.click (toggle);
        EXPECT_EQ (open.state().*s.field, ! before) << s.tooltip;
        EXPECT_EQ (toggle.getToggleState(), ! before) << s.tooltip;
        open.click (toggle);
        EXPECT_EQ (open.state().*s.field, before) << s.tooltip << " back";
    }

    struct Lane
    {
        const char* tooltip;
        // The two flags together encode the lane: both, top note only, colour notes only, or
        // neither.
        bool topNote, colourNotes;
    };

    // The lanes are clicked in turn without a reset, so each click must clear flags as well as set
    // them. Going from "Color notes plus" (true, true) to "One high note" (true, false) has to
    // switch colour notes off, and "Written 7ths" (false, true) then has to swap both.
    for (const auto& lane : { Lane { "Color notes plus", true, true }, Lane { "One high note", true, false },
                              Lane { "Written 7ths", false, true }, Lane { "No separate Shimmer", false, false } })
    {
        auto& button = open.button (lane.tooltip);
        open.click (button);
        EXPECT_EQ (open.state().arrangeShimmerTopNoteEnabled, lane.topNote) << lane.tooltip;
        EXPECT_EQ (open.state().arrangeShimmerColorNotesEnabled, lane.colourNotes) << lane.tooltip;
        EXPECT_TRUE (button.getToggleState()) << lane.tooltip << " shows as the chosen lane";
    }
}

TEST (EditorRouting, VoiceTabsSelectTheVoiceAndLegatoFollowsIt)
{
    RoutedEditor open;
    auto& legato = open.button ("Tie common notes");
    // Reads the chain and the selected index afresh on each call. An index outside the chain gives
    // false instead of an invalid access.
    const auto selectedSectionLegato = [&open]
    {
        const auto chain = open.processor.getSectionChain();
        const auto selected = open.state().selectedSectionViewIndex;
        return juce::isPositiveAndBelow (selected, chain.size()) && chain[selected].shimmerLegato;
    };

    open.click (open.button ("Show Shimmer arrangement"));
    EXPECT_EQ (open.state().selectedArrangementVoiceTab, 2);
    EXPECT_TRUE (open.button ("Show Shimmer arrangement").getToggleState());
    EXPECT_FALSE (open.button ("Show Body arrangement").getToggleState());

    // Both voices are read before the click: one must flip and the other must stay, which shows
    // that the shared switch writes to the selected tab's voice alone.
    const auto shimmerBefore = open.state().shimmerLegato;
    const auto bodyBefore = open.state().bodyLegato;
    open.click (legato);
    EXPECT_EQ (open.state().shimmerLegato, ! shimmerBefore);
    EXPECT_EQ (open.state().bodyLegato, bodyBefore) << "only the selected voice";
    // getValue is normalised to 0..1, so a switch counts as on above one half.
    EXPECT_EQ (open.parameter (HostParameterIds::shimmerLegato).getValue() > 0.5f, ! shimmerBefore) << "the host sees it";
    EXPECT_EQ (selectedSectionLegato(), ! shimmerBefore) << "sections play their own legato: the click reaches the selected one";

    open.click (open.button ("Show Bass arrangement"));
    EXPECT_EQ (open.state().selectedArrangementVoiceTab, 0);
    EXPECT_EQ (legato.getToggleState(), open.state().bassLegato) << "the switch shows the Bass voice now";
    EXPECT_EQ (legato.findColour (pillAccentColourId), CadrelleUiColours::colorVoiceBass()) << "and wears its colour";
}

TEST (EditorRouting, CombosAndKnobsSetVoicingsAndOctaves)
{
    RoutedEditor open;
    auto& probe = open.probe;

    // Synchronous notification runs the combo's listeners before the call returns, so no settle is
    // needed. Combo IDs start at 1 because JUCE keeps 0 for no selection, while the state counts
    // from 0: ID 5 is stored as 4, and the knob shows the ID, 5.
    probe.bodyVoicingCombo().setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (open.state().bodyVoicing, 4);
    EXPECT_EQ (open.state().inversionType, 4);
    EXPECT_EQ (probe.bodyVoicingKnob().getValue(), 5.0) << "the knob follows its combo";

    // Octaves map differently from voicings: ID 7 is stored as octave 2, and the knob shows the
    // octave itself, not the ID.
    probe.bassOctaveCombo().setSelectedId (7, juce::sendNotificationSync);
    EXPECT_EQ (open.state().bassOctave, 2);
    EXPECT_EQ (probe.bassOctaveKnob().getValue(), 2.0);

    // The wheel on a knob moves it one step and the state with it.
    auto& knob = probe.bodyOctaveKnob();
    const auto before = open.state().bodyOctave;
    // One step of vertical wheel movement, neither reversed, smooth nor inertial. The checks below
    // ask only that the octave changed and that knob and state agree, not which way it went.
    juce::MouseWheelDetails wheel { 0.0f, 1.0f, false, false, false };
    knob.mouseWheelMove (mouseAt (knob, knob.getLocalBounds().getCentre().toFloat(), {}), wheel);
    settle(); // the combo box hands its change on asynchronously
    EXPECT_NE (open.state().bodyOctave, before);
    EXPECT_EQ (open.state().bodyOctave, juce::roundToInt (knob.getValue()));

    // A drag on the Shimmer voicing knob ends with the voicing stored.
    auto& shimmer = probe.shimmerVoicingKnob();
    const auto centre = shimmer.getLocalBounds().getCentre().toFloat();
    shimmer.mouseDown (mouseAt (shimmer, centre, juce::ModifierKeys::leftButtonModifier));
    // y grows downwards, so this drags 120 pixels up. The times of 50 and 60 ms keep press, drag
    // and release in order.
    shimmer.mouseDrag (mouseAt (shimmer, centre.translated (0.0f, -120.0f), juce::ModifierKeys::leftButtonModifier, 50));
    shimmer.mouseUp (mouseAt (shimmer, centre.translated (0.0f, -120.0f), {}, 60));
    settle();
    // Which voicing the drag reaches is left open; state, combo and knob only have to agree, with
    // the state one below the other two.
    EXPECT_EQ (open.state().shimmerVoicing + 1, probe.shimmerVoicingCombo().getSelectedId());
    EXPECT_EQ (probe.shimmerVoicingCombo().getSelectedId(), juce::roundToInt (shimmer.getValue()));
}

TEST (EditorRouting, OutputPillsCombineLayers)
{
    RoutedEditor open;
    // Every output button's tooltip names MIDI channel 1; Shimmer's also says whether it can.
    auto pill = [&open] (const char* text) -> juce::TextButton&
    {
        // Both text and tooltip must match, so another button with the same word on it is passed
        // over. Only a TextButton is accepted, so the reference cast at the end cannot fail.
        auto* found = EditorChildren::find (*open.editor, [text] (juce::Component& c)
        {
            auto* button = dynamic_cast<juce::TextButton*> (&c);
            return button != nullptr && button->getButtonText() == text && button->getTooltip().containsIgnoreCase ("MIDI channel 1");
        });

        if (found == nullptr)
            throw std::runtime_error (text);

        return dynamic_cast<juce::TextButton&> (*found);
    };

    // Steps build on each other and expect to start from All. Bass stands alone, Body joins it,
    // the second Bass click leaves Body, and the second Body click empties the set, which reads as
    // All again.
    struct Step
    {
        const char* click;
        LayerMode expected;
    };

    // From All a layer stands alone; later clicks flip layers in the set; none left is All.
    for (const auto& step : { Step { "Bass", LayerMode::bass }, Step { "Body", LayerMode::bassBody }, Step { "Bass", LayerMode::body },
                              Step { "Body", LayerMode::all }, Step { "Body", LayerMode::body }, Step { "All", LayerMode::all } })
    {
        open.click (pill (step.click));
        EXPECT_EQ (open.state().outputLayerMode, (int) step.expected) << "after " << step.click;
        EXPECT_EQ (pill ("All").getToggleState(), step.expected == LayerMode::all) << "after " << step.click;
        // The host's value is normalised, so the expected mode goes through the parameter's own
        // conversion before the two are compared.
        EXPECT_EQ (open.parameter (HostParameterIds::outputLayerMode).getValue(),
                   open.parameter (HostParameterIds::outputLayerMode).convertTo0to1 ((float) step.expected)) << step.click;
    }

    // The Channel 1 knob picks modes by number.
    auto& knob = open.knob ("Channel 1");
    knob.setValue (5.0, juce::sendNotificationSync);
    EXPECT_EQ (open.state().outputLayerMode, (int) LayerMode::bassBody);
}

TEST (EditorRouting, SyncKeyScaleAndAutoAdvanceReachTheProcessor)
{
    RoutedEditor open;

    open.click (open.button ("Publish progression"));
    EXPECT_EQ (open.processor.getSyncMode(), InstanceSync::Mode::leader);
    EXPECT_TRUE (open.button ("Publish progression").getToggleState());
    open.click (open.button ("Keep this Cadrelle instance"));
    EXPECT_EQ (open.processor.getSyncMode(), InstanceSync::Mode::off);

    // Twelve entries and the start of the tooltip pick out the key combo. The predicate accepts
    // only a ComboBox, so the cast below holds.
    auto& key = *EditorChildren::find (*open.editor, [] (juce::Component& c)
    {
        auto* box = dynamic_cast<juce::ComboBox*> (&c);
        return box != nullptr && box->getNumItems() == 12 && box->getTooltip().startsWith ("Song key");
    });
    auto& keyCombo = dynamic_cast<juce::ComboBox&> (key);
    // The song's scale as the scale combo shows it after a tick.
    open.processor.editStoredState ([] (State& s) { s.songScaleName = "Dorian"; });
    settle();
    // The scale was edited in the state, behind the controls' back. The tick lets the window pick
    // it up before a key is chosen.
    open.tick();
    // Read back after the tick, so the check compares the scale just before and just after the key
    // choice.
    const auto songScale = open.state().songScaleName;
    keyCombo.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (open.state().songScaleName, songScale) << "choosing a key keeps the song's scale";
    // Taken from the combo, so the test need not know which key ID 3 stands for.
    const auto chosen = keyCombo.getText();
    EXPECT_EQ (open.state().songRootKey, chosen);
    // The song's key is expected only where no own scale is set; the same condition guards each
    // section below.
    if (! open.state().currentOwnScale)
    {
        EXPECT_EQ (open.state().currentRootKey, chosen);
    }
    // The loop keeps the temporary state alive because sections is a data member of it. Behind an
    // accessor call that returned a reference, the copy could be gone before the first pass.
    for (const auto& section : open.state().sections)
    {
        if (! section.ownScale)
        {
            EXPECT_EQ (section.rootKey, chosen) << section.name;
        }
    }

    auto& autoAdvance = *EditorChildren::find (*open.editor, [] (juce::Component& c)
    {
        auto* button = dynamic_cast<juce::TextButton*> (&c);
        return button != nullptr && button->getButtonText() == "Auto-Advance";
    });
    const auto before = open.state().sectionPlaybackMode;
    open.click (dynamic_cast<juce::Button&> (autoAdvance));
    EXPECT_NE (open.state().sectionPlaybackMode, before);
}

TEST (EditorRouting, TypingAProgressionAndReturnSubmitsIt)
{
    RoutedEditor open;
    auto& field = open.probe.progressionEditor();
    // With everything selected, the first typed character replaces the existing text; otherwise
    // the chords would be added to it.
    field.selectAll();

    // The key code is 0 and the character travels as the key press's text, which is what the text
    // field inserts.
    for (auto c : juce::String ("Dm7 G7 Cmaj7"))
        field.keyPressed (juce::KeyPress (0, juce::ModifierKeys(), c));

    EXPECT_NE (open.state().progression, "Dm7 G7 Cmaj7") << "typing alone does not submit";
    field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    settle();
    EXPECT_EQ (open.state().progression, "Dm7 G7 Cmaj7");
}

TEST (EditorRouting, HostParameterChangesShowWithinAFewTicks)
{
    RoutedEditor open;
    auto& voicing = open.parameter (HostParameterIds::bodyVoicing);
    auto& legato = open.parameter (HostParameterIds::bodyLegato);
    auto& output = open.parameter (HostParameterIds::outputLayerMode);
    // Read before the thread starts, since the thread sets the opposite value and the wait below
    // looks for the change.
    const auto wasLegato = open.state().bodyLegato;

    // As a host does it: from its own thread, while the window is open.
    std::thread host ([&]
    {
        // setValueNotifyingHost takes a normalised value, so the voicing and the layer mode are
        // converted from their own ranges first.
        voicing.setValueNotifyingHost (voicing.convertTo0to1 (5.0f));
        legato.setValueNotifyingHost (wasLegato ? 0.0f : 1.0f);
        output.setValueNotifyingHost (output.convertTo0to1 ((float) LayerMode::body));
    });
    // Joining first means all three writes are done before the message loop runs. This thread
    // handles no messages while it waits, so a write that needed one handled would hang here.
    host.join();

    // The combo is compared with the state, and those two may agree before anything has arrived.
    // The legato and pill conditions are what make the wait depend on the host's changes.
    const auto shown = [&]
    {
        return open.probe.bodyVoicingCombo().getSelectedId() == open.state().bodyVoicing + 1 && open.state().bodyLegato != wasLegato
            && open.button ("Choose which arrangement layers", "Body").getToggleState()
            && ! open.button ("Choose which arrangement layers", "All").getToggleState()
            && open.probe.legatoButton().getToggleState() != wasLegato;
    };

    EXPECT_TRUE (settleUntil (shown));
    EXPECT_EQ (open.probe.bodyVoicingKnob().getValue(), open.probe.bodyVoicingCombo().getSelectedId());
}
