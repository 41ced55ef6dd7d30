/*
 * Drives knobs, tabs, switches and pills through an open editor window and checks that the
 * processor, and not just the widget, ends up in the expected state. Each test opens its own
 * EditorWindow and finds its controls by tooltip or through the probe. Input goes first, and the
 * outcome is read afterwards from widgets, from a copy of the processor's state or, for the faded
 * pill, from pixels of the captured window. Menus opened on the way are dismissed within the same
 * test.
 */
#include "EditorWindow.h"
#include "editor/EditorChildren.h"
#include "editor/EditorProbe.h"
#include "kit/widgets/PopupMenuPlacement.h"
#include "processor/ProcessorTestSupport.h"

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
        // Read before the clicks, so the check holds whatever value a new state gives the knob.
        const auto value = knob.getValue();

        for (auto buttons : { juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                              juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier) })
        {
            open.clickAt (knob, buttons);
            EXPECT_EQ (knob.getValue(), value) << tooltip;
            // The return value proves that a menu was open, and the call closes it, so the next
            // click starts without one.
            EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << tooltip << ": its menu opened";
            open.handled();
        }
    }
}

// JUCE takes a menu's look when it builds the menu's window, before the window has a parent: a
// menu naming none would be drawn square by the default look, its tick against its text.
TEST (EditorControlsWindow, AKnobsMenuIsDrawnWithTheEditorsLook)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    EditorWindow open;
    auto& knob = withTooltip<juce::Slider> (*open.editor, "Drag to set Body voicing");

    open.clickAt (knob, juce::ModifierKeys::rightButtonModifier);
    // The menu is added to this host as a child component, so a child count above zero is the sign
    // that it has opened.
    auto* host = varnik::PopupMenuPlacement::findHost (knob);
    ASSERT_NE (host, nullptr);
    ASSERT_TRUE (EditorWindow::waitUntil ([host] { return host->getNumChildComponents() > 0; })) << "the menu opens inside the window";

    // Child 0 exists because of the wait above. The looks are compared by address: the menu must
    // use the editor's own object, not merely one that draws alike.
    auto& menuLook = host->getChildComponent (0)->getLookAndFeel();
    EXPECT_EQ (&menuLook, &open.editor->getLookAndFeel());
    EXPECT_NE (&menuLook, &juce::Desktop::getInstance().getDefaultLookAndFeel());
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
}

TEST (EditorControlsWindow, ClicksOnTabsSwitchesAndPillsMoveTheProcessor)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    EditorWindow open;
    // Copies the state anew on every call, so each check sees what the click before it changed.
    const auto state = [&open] { return open.processor.copyPersistentState(); };

    open.clickAt (withTooltip<juce::TextButton> (*open.editor, "Show Bass arrangement"));
    EXPECT_EQ (state().selectedArrangementVoiceTab, 0);

    auto& octave = withTooltip<juce::TextButton> (*open.editor, "Bass: Add a lower octave");
    // The switch is checked against its earlier value, so the test does not depend on whether the
    // octave starts on or off.
    const auto before = state().arrangeBassAddOctave;
    open.clickAt (octave);
    EXPECT_EQ (state().arrangeBassAddOctave, ! before);

    // The tooltip text is shared by several pills, so the button text \"Body\" picks the one that
    // is meant.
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
    // Screen y grows downwards, so -80 is a drag of 80 pixels up.
    open.dragFrom (octave, { 0, -80 });
    EXPECT_GT (state().bodyOctave, octaveBefore) << "dragging up raises the octave";
    // The slider holds a double and the state a whole octave, hence the rounding.
    EXPECT_EQ (state().bodyOctave, juce::roundToInt (octave.getValue()));

    auto& voicing = withTooltip<juce::Slider> (*open.editor, "Drag to set Body voicing");
    const auto voicingBefore = state().bodyVoicing;
    open.wheelAt (voicing, -3);
    EXPECT_NE (state().bodyVoicing, voicingBefore);
    // The knob counts voicings from 1 and the state from 0: a knob at 3 goes with a stored 2. The
    // octave above has no such offset.
    EXPECT_EQ (state().bodyVoicing + 1, juce::roundToInt (voicing.getValue()));
}

// Presses, moves and releases as separate steps, so the state can be checked in the middle of the
// drag. While the button is down only the knob may move; the combo, the processor and the section
// change together on release, through a single combo change.
TEST (EditorControlsWindow, AHeldDragMovesOnlyTheKnobAndTheReleaseCommitsOnce)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    EditorWindow open;
    CadrelleEditorProbe probe (*open.editor);
    const auto state = [&open] { return open.processor.copyPersistentState(); };
    // The section keeps its own octave beside the working state, so both are watched: a commit
    // that reached only one of them would show up here.
    const auto sectionOctave = [&open] { return open.processor.getSectionChain()[0].bodyOctave; };

    struct ChangeCounter : juce::ComboBox::Listener
    {
        void comboBoxChanged (juce::ComboBox*) override { ++changes; }
        int changes = 0;
    } counter;

    auto& knob = probe.bodyOctaveKnob();
    auto& combo = probe.bodyOctaveCombo();
    combo.addListener (&counter);

    const auto octaveBefore = state().bodyOctave;
    const auto sectionBefore = sectionOctave();
    const auto start = open.screenCentreOf (knob);
    open.input.movePointerTo (start);
    open.handled();
    open.input.setButton (1, true);

    for (int step = 1; step <= 10; ++step)
    {
        // Each position is measured from the start, not from the last step: step 1 is 8 pixels up,
        // step 10 is 80. Handling every step before the next keeps the moves from being taken as
        // one jump.
        open.input.movePointerTo (start - juce::Point<int> (0, 8 * step));
        // Also delivers an asynchronous combo change, had a step sent one.
        open.handled();
    }

    EXPECT_GT (knob.getValue(), octaveBefore) << "the knob follows the hand";
    // Item ids are the octave plus 5, so octave 0 has id 5 and octave -2 has id 3. JUCE keeps id 0
    // for \"nothing selected\", which an unshifted octave 0 would collide with.
    EXPECT_EQ (combo.getSelectedId(), octaveBefore + 5);
    EXPECT_EQ (state().bodyOctave, octaveBefore) << "nothing is written while the button is held";
    EXPECT_EQ (sectionOctave(), sectionBefore);
    EXPECT_EQ (counter.changes, 0);

    open.input.setButton (1, false);
    open.handled();
    // The release may take effect after its event is handled, so the state is polled rather than
    // read once.
    EXPECT_TRUE (EditorWindow::waitUntil ([&] { return state().bodyOctave == juce::roundToInt (knob.getValue()); }));
    // What the commit posted, a second combo change among it, has arrived.
    ASSERT_TRUE (waitForMessagesHandled (EditorWindow::timeoutMs));
    EXPECT_EQ (counter.changes, 1) << "one commit for the whole drag";
    EXPECT_EQ (sectionOctave(), state().bodyOctave) << "the section keeps what the drag chose";

    // The counter is destroyed before the window that owns the combo, which would otherwise be
    // left with a dangling listener.
    combo.removeListener (&counter);
}

TEST (EditorControlsWindow, TheShimmerPillFadesToAlpha045WhereTheSectionHasNoShimmerNotes)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    // The expected colours come from the palette in force, so the theme is fixed before the editor
    // opens and before the palette is read.
    const ScopedTheme mocha { ScopedTheme::selectionOf ("catppuccin-mocha") };
    EditorWindow open;
    CadrelleEditorProbe probe (*open.editor);
    auto& pill = probe.outputShimmerPill();

    // Sets the shimmer top note in both the stored state and a one-section chain, then waits for
    // the processor to publish its bank before the full refresh, so the editor is not synced from
    // the previous section's results.
    const auto showSection = [&open] (bool withShimmer)
    {
        open.processor.editStoredState ([withShimmer] (CadrelleProcessor::PersistentState& s)
        {
            s.arrangeShimmerTopNoteEnabled = withShimmer;
            s.arrangeShimmerColorNotesEnabled = false;
        });

        SectionMode::SectionData section;
        section.progression = "Am7 Fmaj7 C G";
        section.shimmerTopNote = withShimmer;
        SectionMode::SectionChain chain;
        chain.add (section);
        open.processor.commitSectionChain (chain, 0, CadrelleProcessor::SelectedSection::apply);
        ASSERT_TRUE (ProcessorTestSupport::waitForPublishedBank (open.processor));
        open.editor->syncFromProcessor (CadrelleEditor::Refresh::full);
    };

    // An unlit pill is filled with the panel's own colour, so its alpha shows in its outline:
    // the top edge, a one-pixel line of overlay2 at 0xb2, over the panel.
    const auto& p = varnik::theme::palette();
    // 0xb2 is 178, so the outline is about 0.70 opaque. Faded by 0.45 it drops to about 0.31,
    // which leaves the expected pixel much closer to surface0.
    const auto outline = (float) 0xb2 / 255.0f;

    const struct
    {
        bool withShimmer;
        float alpha;
        juce::Colour expected;
    } faces[] {
        { true, 1.0f, p.surface0.interpolatedWith (p.overlay2, outline) },
        { false, 0.45f, p.surface0.interpolatedWith (p.overlay2, outline * 0.45f) },
    };

    for (const auto& face : faces)
    {
        showSection (face.withShimmer);
        ASSERT_TRUE (EditorWindow::waitUntil ([&] { return pill.isEnabled() == face.withShimmer; })) << face.withShimmer;
        // JUCE keeps a component's alpha in 8 bits: 0.45 comes back as 115/255, about 0.451, so an
        // exact comparison would fail.
        EXPECT_NEAR (pill.getAlpha(), face.alpha, 0.005f) << face.withShimmer;

        // Off every pill, so none is drawn hovered.
        open.input.movePointerTo (open.screenCentreOf (open.label));
        open.handled();
        const auto shot = open.capture();
        // The capture covers the whole editor, so the pill's bounds are converted to editor
        // coordinates. The top row at the centre lies on the outline, away from the rounded
        // corners.
        const auto area = open.editor->getLocalArea (&pill, pill.getLocalBounds());
        const auto pixel = shot.getPixelAt (area.getCentreX(), area.getY());

        // Blending rounds each channel, so a difference of up to 2 steps out of 255 counts as
        // equal.
        const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 2; };
        EXPECT_TRUE (near (pixel.getRed(), face.expected.getRed()) && near (pixel.getGreen(), face.expected.getGreen())
                     && near (pixel.getBlue(), face.expected.getBlue()))
            << (face.withShimmer ? "enabled" : "faded") << " pill: " << pixel.toDisplayString (false) << " where "
            << face.expected.toDisplayString (false) << " was expected";
    }
}
