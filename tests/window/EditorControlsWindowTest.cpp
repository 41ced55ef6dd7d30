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
