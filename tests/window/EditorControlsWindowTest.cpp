#include "EditorWindow.h"
#include "editor/EditorChildren.h"

#include "XWindowCapture.h"

#include <gtest/gtest.h>

namespace
{
    // Made before main, so before JUCE's message loop looks the atoms up (tests/TestMain.cpp).
    const CadrelleHost::WindowManagerAtoms windowManagerAtoms;

    using EditorChildren::withTooltip;
}

TEST (EditorControlsWindow, MenuClicksOnAKnobOpenItsMenuAndLeaveItsValue)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    EditorWindow open;

    // The Body tab is selected in a new state: its knobs are the ones shown.
    for (const auto* tooltip : { "Drag to set Body octave", "Drag to set Body voicing" })
    {
        auto& knob = withTooltip<juce::Slider> (*open.editor, tooltip);
        const auto value = knob.getValue();

        for (auto buttons : { juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                              juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier) })
        {
            open.clickAt (knob, buttons);
            EXPECT_EQ (knob.getValue(), value) << tooltip;
            EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << tooltip << ": its menu opened";
            open.settle();
        }
    }
}


TEST (EditorControlsWindow, ClicksOnTabsSwitchesAndPillsMoveTheProcessor)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    EditorWindow open;
    const auto state = [&open] { return open.processor.copyPersistentState(); };

    open.clickAt (withTooltip<juce::TextButton> (*open.editor, "Show Bass arrangement"));
    EXPECT_EQ (state().selectedArrangementVoiceTab, 0);

    auto& octave = withTooltip<juce::TextButton> (*open.editor, "Bass: Add a lower octave");
    const auto before = state().arrangeBassAddOctave;
    open.clickAt (octave);
    EXPECT_EQ (state().arrangeBassAddOctave, ! before);

    auto& bodyPill = withTooltip<juce::TextButton> (*open.editor, "Choose which arrangement layers", "Body");
    open.clickAt (bodyPill);
    EXPECT_EQ (state().outputLayerMode, (int) CadrelleProcessor::OutputLayerMode::body);
    EXPECT_TRUE (bodyPill.getToggleState());

    open.clickAt (withTooltip<juce::TextButton> (*open.editor, "Publish progression"));
    EXPECT_EQ (open.processor.getSyncMode(), InstanceSync::Mode::leader);
}

TEST (EditorControlsWindow, DragsAndTheWheelOnKnobsMoveTheProcessor)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    EditorWindow open;
    const auto state = [&open] { return open.processor.copyPersistentState(); };

    auto& octave = withTooltip<juce::Slider> (*open.editor, "Drag to set Body octave");
    const auto octaveBefore = state().bodyOctave;
    open.dragFrom (octave, { 0, -80 });
    EXPECT_GT (state().bodyOctave, octaveBefore) << "dragging up raises the octave";
    EXPECT_EQ (state().bodyOctave, juce::roundToInt (octave.getValue()));

    auto& voicing = withTooltip<juce::Slider> (*open.editor, "Drag to set Body voicing");
    const auto voicingBefore = state().bodyVoicing;
    open.wheelAt (voicing, -3);
    EXPECT_NE (state().bodyVoicing, voicingBefore);
    EXPECT_EQ (state().bodyVoicing + 1, juce::roundToInt (voicing.getValue()));
}
