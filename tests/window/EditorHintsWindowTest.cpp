#include "EditorWindow.h"
#include "editor/EditorChildren.h"
#include "editor/EditorProbe.h"

#include <gtest/gtest.h>

// The hints under the X server's own pointer: resting on a control shows its text in its own
// line, the output hint line for the output pills and the dock tip for the rest, and moving off
// empties it again.

namespace
{
    // Made before main, so before JUCE's message loop looks the atoms up (tests/TestMain.cpp).
    const CadrelleHost::WindowManagerAtoms windowManagerAtoms;
}

TEST (EditorHintsWindow, RestingOnAControlShowsItsHintInItsLineAndMovingOffEmptiesIt)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    EditorWindow open;
    CadrelleEditorProbe probe (*open.editor);
    auto& outputLine = probe.outputHintLabel();
    auto& dockTip = probe.dockTipLabel();

    const struct
    {
        const char* control;
        juce::Component& component;
        juce::Label& line;
        juce::Label& otherLine;
        const char* hint;
    } cases[] {
        { "the Bass output pill", EditorChildren::withTooltip<juce::TextButton> (*open.editor, "Choose which arrangement layers", "Bass"),
          outputLine, dockTip, "Bass output voice" },
        { "Projects", EditorChildren::withTooltip<juce::TextButton> (*open.editor, "Save, load, or delete local projects"),
          dockTip, outputLine, "Save, load, or delete local projects" },
        // The Body tab is selected in a new state: its knobs are the ones shown.
        { "the Body octave knob", EditorChildren::withTooltip<juce::Slider> (*open.editor, "Drag to set Body octave"),
          dockTip, outputLine, "Drag to change octave; right-click for exact choices" },
    };

    // The text field placed on the canvas by the fixture has no hint.
    const auto restingOnNothingHinted = open.screenCentreOf (open.label);

    for (const auto& c : cases)
    {
        ASSERT_TRUE (c.component.isShowing()) << c.control;
        open.input.movePointerTo (restingOnNothingHinted);
        open.handled();

        open.input.movePointerTo (open.screenCentreOf (c.component));
        open.handled();
        EXPECT_TRUE (EditorWindow::waitUntil ([&c] { return c.line.getText() == c.hint; }))
            << c.control << " shows \"" << c.line.getText() << "\"";
        EXPECT_EQ (c.otherLine.getText(), "") << c.control << ": the other line stays empty";

        open.input.movePointerTo (restingOnNothingHinted);
        open.handled();
        EXPECT_TRUE (EditorWindow::waitUntil ([&c] { return c.line.getText().isEmpty(); }))
            << c.control << " left \"" << c.line.getText() << "\" behind";
    }
}
