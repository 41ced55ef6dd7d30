#include "EditorWindow.h"
#include "editor/EditorChildren.h"
#include "editor/EditorProbe.h"

#include <gtest/gtest.h>

// The hints under the X server's own pointer: resting on a control shows its text in its own
// line, the output hint line for the output pills and the dock tip for the rest, and moving off
// empties it again. A message the user just caused keeps the room it needs beside a hint.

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

TEST (EditorHintsWindow, AMessageTheUserJustCausedReadsWholeWhileThePointerRestsOnTheArrowWhoseHintGivesWay)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    const juce::String message { "Status: Could not create a readable All MIDI file." };
    const juce::String hint { "Drag All MIDI clip | Right-click: copy or save" };

    for (const auto scale : { 1.0, 2.0 })
    {
        EditorWindow open;
        CadrelleEditorProbe probe (*open.editor);
        auto& arrow = probe.exportIcon (0);
        auto& status = probe.statusLabel();
        auto& tip = probe.dockTipLabel();
        const auto where = juce::String (scale) + "x";

        SectionMode::SectionData section;
        section.name = "A - Intro";
        section.progression = "Am7 Fmaj7 C G";
        SectionMode::SectionChain chain;
        chain.add (section);
        open.processor.commitSectionChain (chain, 0, CadrelleProcessor::SelectedSection::apply);
        open.editor->getEditorScaling().applyScale (scale);
        ASSERT_TRUE (EditorWindow::waitUntil ([&] { return arrow.isEnabled() && open.editor->getWidth() == juce::roundToInt (600 * scale); }))
            << where << ": the section's chords make the arrow usable";

        // No export folder can be made under /proc: the drag is refused.
        const ScopedEnvironmentVariable temporaryFolder ("TMPDIR", "/proc");

        // A short drag that stays on the arrow, so the pointer rests on it after the release.
        open.dragFrom (arrow, { juce::roundToInt (4 * scale), 0 });

        ASSERT_TRUE (EditorWindow::waitUntil ([&] { return status.getText() == message && tip.getText() == hint; }))
            << where << ": \"" << status.getText() << "\" beside \"" << tip.getText() << "\"";
        EXPECT_TRUE (status.showsWholeText()) << where << ": " << status.getWidth() << " wide";
        EXPECT_EQ (status.currentFit().lines.size(), 1) << where << ": the hint gives way, so the message keeps one line";

        // Beside the hint at half the line, as before, the message would have been cut.
        const auto line = status.getWidth() + tip.getWidth();
        EXPECT_GT (varnik::oneLineWidth (status, status.getFont()), line / 2) << where;
    }
}
