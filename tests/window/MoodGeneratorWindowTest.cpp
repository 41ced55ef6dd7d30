#include "EditorWindow.h"
#include "editor/EditorProbe.h"
#include "kit/theme/ThemeTestSupport.h"
#include "panels/MoodTableZones.h"
#include "processor/PlaybackTestSupport.h"
#include "state/SectionChainNames.h"
#include "views/PianoRollGeometry.h"

#include <gtest/gtest.h>

// The mood generator under the X server's own pointer and keyboard: opened by the header's Mood
// button, a key of the reference table chosen, "Generate 5" answered with "Replace", and the
// song put back by Ctrl+Z; its colours under catppuccin mocha.

namespace
{
    // Made before main, so before JUCE's message loop looks the atoms up (tests/TestMain.cpp).
    const CadrelleHost::WindowManagerAtoms windowManagerAtoms;

    constexpr juce::Point<int> moodButtonCentre { 309, 27 };
    constexpr juce::Point<int> panelOrigin { 60, 94 };

    struct MoodWindow
    {
        MoodWindow()
        {
            using PlaybackTestSupport::sectionWith;
            open.processor.commitSectionChain (PlaybackTestSupport::chainOf ({ sectionWith ("Verse", "C:1 G:1"), sectionWith ("Chorus", "Am:1 F:1") }), 0, CadrelleProcessor::SelectedSection::apply);
            open.editor->syncFromProcessor (CadrelleEditor::Refresh::full);
            open.handled();
        }

        void openPanel()
        {
            open.clickAtPoint (open.editor->getContent(), moodButtonCentre);
            ASSERT_TRUE (EditorWindow::waitUntil ([this] { return panel.isShowing(); }));
            // The zones the pointer hits are those the panel last painted.
            ASSERT_TRUE (EditorWindow::waitUntil ([this] { return ! panel.getRowZones().empty(); })) << "the panel painted its table";
        }

        /** The picture's pixel at a point of the panel. */
        juce::Colour pixelAt (const juce::Image& image, juce::Point<int> onPanel) const
        {
            const auto inEditor = open.editor->getLocalPoint (&open.editor->getContent(), panelOrigin + onPanel);
            return image.getPixelAt (inEditor.x, inEditor.y);
        }

        const ScopedTheme theme { ScopedTheme::selectionOf ("catppuccin-mocha") };
        EditorWindow open;
        CadrelleEditorProbe probe { *open.editor };
        MoodGeneratorComponent& panel = probe.moodGenerator();
    };
}

TEST (MoodGeneratorWindow, AKeyGenerateAndReplaceGiveFiveSectionsThatOneUndoTakesBack)
{
    MoodWindow window;
    ASSERT_NO_FATAL_FAILURE (window.openPanel());
    ASSERT_EQ (window.panel.getBounds(), juce::Rectangle<int> (60, 94, 480, 672));

    window.open.clickAtPoint (window.panel, MoodTableZones::keyZone (window.panel, "Noir", "A#").getCentre());
    EXPECT_EQ (window.panel.moodCombo.getText(), "Noir");
    EXPECT_EQ (window.panel.keyCombo.getText(), "A#");
    EXPECT_EQ (window.open.processor.copyPersistentState().moodId, 15);
    EXPECT_EQ (window.open.processor.copyPersistentState().moodKeyId, 11);

    window.open.clickAt (window.panel.generateButton);
    auto& dialog = window.probe.confirmationDialog();
    ASSERT_TRUE (EditorWindow::waitUntil ([&dialog] { return dialog.isShowing(); }));
    EXPECT_EQ (dialog.title, "Replace All Sections");
    EXPECT_EQ (namesOf (window.open.processor.getSectionChain()), juce::StringArray ("Verse", "Chorus"));

    window.open.clickAt (dialog.confirmButton);
    ASSERT_TRUE (EditorWindow::waitUntil ([&window] { return window.open.processor.getSectionChain().size() == 5; }));

    const juce::StringArray generated { "A", "B", "C", "D", "E" };
    EXPECT_EQ (namesOf (window.probe.sectionRow().sections), generated);
    EXPECT_EQ (window.probe.sectionRow().selectedIndex, 0);
    EXPECT_FALSE (window.panel.isVisible());
    EXPECT_FALSE (window.open.processor.copyPersistentState().moodVisible);
    EXPECT_EQ (window.open.processor.getSectionChain()[0].scale, AmbientGenerator (1u).getProfiles().at ("Noir").scaleName);
    EXPECT_EQ (window.open.processor.getSectionChain()[0].rootKey, "A#");

    window.open.pressKey (CadrelleHost::KeyCombo { "z", false, true, false });
    EXPECT_EQ (namesOf (window.open.processor.getSectionChain()), juce::StringArray ("Verse", "Chorus"));
    EXPECT_EQ (namesOf (window.probe.sectionRow().sections), juce::StringArray ("Verse", "Chorus"));
}

TEST (MoodGeneratorWindow, ThePanelsColoursUnderMocha)
{
    MoodWindow window;
    ASSERT_NO_FATAL_FAILURE (window.openPanel());
    const auto& palette = varnik::theme::palette();
    const auto image = window.open.capture();

    EXPECT_EQ (palette.mantle, juce::Colour (0xFF181825));
    EXPECT_EQ (palette.base, juce::Colour (0xFF1E1E2E));
    EXPECT_EQ (palette.overlay2, juce::Colour (0xFF9399B2));

    expectColourNear (window.pixelAt (image, { 10, 300 }), palette.mantle, "the panel's body");
    expectColourNear (window.pixelAt (image, { 240, 50 }), palette.base, "the header band");
    expectColourNear (window.pixelAt (image, { 1, 336 }), palette.overlay2, "the frame");

    // Space is the selected mood: its row is surface1 at alpha 138 over the mantle.
    ASSERT_FALSE (window.panel.getRowZones().empty());
    const auto spaceRow = window.panel.getRowZones().front().first;
    expectColourNear (window.pixelAt (image, { spaceRow.getX() + 2, spaceRow.getCentreY() }),
                palette.mantle.overlaidWith (palette.surface1.withAlpha ((juce::uint8) 138)), "the selected row");
    expectColourNear (window.pixelAt (image, { spaceRow.getX() + 2, spaceRow.getCentreY() + 20 }), palette.mantle, "a row not selected");
}

TEST (MoodGeneratorWindow, TheReplacedSongShowsNoHoverLeftFromTheSongBefore)
{
    MoodWindow window;
    ASSERT_NO_FATAL_FAILURE (window.openPanel());
    window.open.clickAt (window.panel.generateButton);
    auto& dialog = window.probe.confirmationDialog();
    ASSERT_TRUE (EditorWindow::waitUntil ([&dialog] { return dialog.isShowing(); }));

    // The pointer stays on Replace, which the closing dialog leaves over the piano roll.
    window.open.clickAt (dialog.confirmButton);
    auto& roll = window.probe.pianoRoll();
    const auto pointer = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
    ASSERT_TRUE (roll.getScreenBounds().contains (pointer)) << pointer.toString() << " off the roll " << roll.getScreenBounds().toString();

    const auto newSongShown = [&]
    {
        const auto chain = window.open.processor.getSectionChain();
        return chain.size() == 5 && roll.shownSnapshot != nullptr && roll.shownSnapshot->section.progression == chain[0].progression;
    };
    ASSERT_TRUE (EditorWindow::waitUntil (newSongShown));
    window.open.handled();

    // The pointer rests over the roll, so a move the system sends may rightly light the new
    // song's chord beneath it; the fault is a chord of the song before, or one it is not over.
    const auto hovered = roll.hoveredChordIndex;
    const auto underPointer = PianoRollGeometry::chordAt (roll.chords, PianoRollGeometry::horizontalOf (roll.chords, roll.getWidth(), roll.showAddChordColumn),
                                                          roll.getLocalPoint (nullptr, pointer));
    EXPECT_TRUE (hovered == -1 || hovered == underPointer) << "hovered " << hovered << ", under the pointer " << underPointer;
    EXPECT_EQ (window.probe.progressionStrip().hoveredChordIndex, hovered);
    EXPECT_EQ (window.probe.hoveredChordLabel().getText(), hovered == -1 ? juce::String() : roll.getHoveredChordTip());
}
