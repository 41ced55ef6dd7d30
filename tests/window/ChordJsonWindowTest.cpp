#include "EditorWindow.h"
#include "XClipboardOwner.h"
#include "editor/EditorChildren.h"
#include "editor/EditorProbe.h"
#include "kit/theme/ThemeTestSupport.h"
#include "processor/PlaybackTestSupport.h"
#include "state/SectionChainNames.h"

#include <gtest/gtest.h>

// The "{}" overlay and the MIDI routing card under the X server's own pointer and keyboard,
// under catppuccin mocha: opening with the focus in the text, typing and APPLY, a paste from
// another X client's clipboard, a text too long to edit pasted with the keys into part of the
// text and over all of it and with the paste button, the paste hint, Escape, the card from the "Outputs" caption, and the colours they show.

namespace
{
    // Made before main, so before JUCE's message loop looks the atoms up (tests/TestMain.cpp).
    const CadrelleHost::WindowManagerAtoms windowManagerAtoms;

    constexpr juce::Point<int> jsonButtonCentre { 516, 27 };

    struct JsonWindow
    {
        JsonWindow()
        {
            using PlaybackTestSupport::sectionWith;
            open.processor.commitSectionChain (PlaybackTestSupport::chainOf ({ sectionWith ("A", "Am7 Fmaj7 C G"), sectionWith ("B", "Am7 Fmaj7 C G") }),
                                               0, CadrelleProcessor::SelectedSection::apply);
            open.handled();
        }

        void openOverlay()
        {
            open.clickAtPoint (open.editor->getContent(), jsonButtonCentre);
            ASSERT_TRUE (EditorWindow::waitUntil ([this] { return overlay.isShowing(); }));
        }

        const ScopedTheme theme { ScopedTheme::selectionOf ("catppuccin-mocha") };
        EditorWindow open;
        CadrelleEditorProbe probe { *open.editor };
        ChordJsonOverlay& overlay = probe.chordJsonOverlay();
    };
}

TEST (ChordJsonWindow, TypedJsonAndAClickOnApplyReachTheStatusLine)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    JsonWindow window;
    window.openOverlay();
    ASSERT_TRUE (EditorWindow::waitUntil ([&window] { return window.overlay.jsonEditor.hasKeyboardFocus (false); }))
        << "the text has the focus as the overlay opens";

    window.open.pressKey (CadrelleHost::KeyCombo { "a", false, true, false });
    window.open.type (R"({"name": "Typed", "progression": "Dm7 G7"})");
    window.open.pressKey ("Return");
    EXPECT_TRUE (window.overlay.isVisible()) << "Return only starts a new line";

    window.open.clickAt (window.overlay.applyButton);

    EXPECT_FALSE (window.overlay.isVisible());
    EXPECT_EQ (namesOf (window.open.processor.getSectionChain()), juce::StringArray ("Typed"));
    EXPECT_EQ (window.probe.statusLabel().getText(), "Status: JSON preset applied");
}

TEST (ChordJsonWindow, PasteTakesTheTextAnotherClientCopiedAndTheHintFollowsThePointer)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    JsonWindow window;
    window.openOverlay();

    const juce::String copied { R"([{"name": "Verse", "progression": "C G"}, {"name": "Chorus", "progression": "F C"}])" };
    const XClipboardOwner clipboard (copied);
    ASSERT_TRUE (clipboard.isReady());

    auto& input = window.open.input;
    input.movePointerTo (window.open.screenCentreOf (window.overlay.pasteButton));
    ASSERT_TRUE (EditorWindow::waitUntil ([&window] { return window.overlay.pasteHintLabel.isVisible(); }));
    EXPECT_EQ (window.overlay.pasteHintLabel.getText(), "Paste from clipboard");

    // JUCE gives the owner of the clipboard 200 ms to answer; on a loaded machine its answer can
    // come later, and the user, seeing nothing pasted, presses Paste again.
    ASSERT_TRUE (EditorWindow::waitUntil ([&]
    {
        window.open.clickAt (window.overlay.pasteButton);
        return window.overlay.jsonEditor.getText() == copied;
    })) << window.overlay.jsonEditor.getText();
    EXPECT_GE (clipboard.answeredCount(), 1);
    EXPECT_TRUE (window.overlay.errorLabel.getText().isEmpty());
    EXPECT_EQ (namesOf (window.open.processor.getSectionChain()), juce::StringArray ("A", "B")) << "nothing applied yet";

    input.movePointerTo (window.open.screenCentreOf (window.overlay.applyButton));
    EXPECT_TRUE (EditorWindow::waitUntil ([&window] { return ! window.overlay.pasteHintLabel.isVisible(); }));
}

TEST (ChordJsonWindow, ATextTooLongToEditIsRefusedInPartAndTakenWholeOverAllOfTheTextOrByThePasteButton)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    JsonWindow window;
    window.openOverlay();
    const auto shown = window.overlay.jsonEditor.getText();
    const auto onlyItsStart = juce::String ("Too long to edit; only its start shows. APPLY reads it all.");

    // A palette as a program writes it without blanks: one word of some 10,000 characters.
    juce::StringArray presets;
    for (int i = 1; i <= 32; ++i)
        presets.add (R"({"name":"Part)" + juce::String (i) + R"(","progression":"Dm7:2","bass_voicing":"Bassist","body_voicing":"Pianist",)"
                     R"("arrangement":{"bass_octave":-1,"body_octave":0,"bass_legato":true,"body_legato":true,"shimmer_legato":true,)"
                     R"("bass_add_octave":false,"bass_add_fifth":true,"body_add_root":true,"body_add_fifth":true,"shimmer_mode":"Halo"}})");

    const XClipboardOwner clipboard ("[" + presets.joinIntoString (",") + "]");
    ASSERT_TRUE (clipboard.isReady());

    // Ctrl+End, Ctrl+V: into the end of the text. JUCE gives the clipboard's owner 200 ms to
    // answer; on a loaded machine the answer can come later, and the user, seeing nothing
    // happen, presses again.
    window.open.pressKey (CadrelleHost::KeyCombo { "End", false, true, false });
    ASSERT_TRUE (EditorWindow::waitUntil ([&]
    {
        window.open.pressKey (CadrelleHost::KeyCombo { "v", false, true, false });
        return window.overlay.errorLabel.getText().isNotEmpty();
    }));
    EXPECT_EQ (window.overlay.errorLabel.getText(), "Too long to edit; the paste button takes a long preset whole.");
    EXPECT_EQ (window.overlay.jsonEditor.getText(), shown) << "nothing of it is taken, and nothing of the text lost";

    // Ctrl+A, Ctrl+V: over all of it, taken whole.
    window.open.pressKey (CadrelleHost::KeyCombo { "a", false, true, false });
    ASSERT_TRUE (EditorWindow::waitUntil ([&]
    {
        window.open.pressKey (CadrelleHost::KeyCombo { "v", false, true, false });
        return window.overlay.jsonEditor.showsStartOnly();
    }));
    EXPECT_TRUE (EditorWindow::waitUntil ([&] { return window.overlay.errorLabel.getText() == onlyItsStart; }));

    // Typed over, and taken again by the paste button.
    window.open.pressKey (CadrelleHost::KeyCombo { "a", false, true, false });
    window.open.type ("x");
    ASSERT_EQ (window.overlay.jsonEditor.getText(), "x");

    ASSERT_TRUE (EditorWindow::waitUntil ([&]
    {
        window.open.clickAt (window.overlay.pasteButton);
        return window.overlay.jsonEditor.showsStartOnly();
    }));
    EXPECT_EQ (window.overlay.errorLabel.getText(), onlyItsStart);
    EXPECT_TRUE (window.overlay.jsonEditor.getText().startsWith (R"([{"name":"Part1")"));

    window.open.clickAt (window.overlay.applyButton);
    EXPECT_FALSE (window.overlay.isVisible());
    const auto chain = window.open.processor.getSectionChain();
    ASSERT_EQ (chain.size(), 32);
    EXPECT_EQ (chain[31].name, "Part32");
    EXPECT_EQ (chain[31].bassVoicing, "Bassist");
    EXPECT_EQ (window.probe.statusLabel().getText(), "Status: Section Palette imported");
}

TEST (ChordJsonWindow, EscapeClosesWithoutApplying)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    JsonWindow window;
    window.openOverlay();
    window.open.type ("garbage");
    window.open.pressKey ("Escape");

    EXPECT_FALSE (window.overlay.isVisible());
    EXPECT_TRUE (window.probe.isPollRunning());
    EXPECT_EQ (namesOf (window.open.processor.getSectionChain()), juce::StringArray ("A", "B"));
}

TEST (ChordJsonWindow, ThePanelAndTheOutlineOfAFaultInTheirColours)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    JsonWindow window;
    window.openOverlay();
    const auto& palette = varnik::theme::palette();

    const auto showsFault = [&] { return window.overlay.jsonEditor.findColour (juce::TextEditor::outlineColourId) == palette.red; };

    window.open.pressKey (CadrelleHost::KeyCombo { "a", false, true, false });
    window.open.type ("nope");
    auto fault = juce::Time::getMillisecondCounter();
    window.open.clickAt (window.overlay.applyButton);

    // Red for half a second after each fault. Still red once the picture is taken, it was red
    // throughout; a loaded machine that ran late after the click or took longer than that to
    // take the picture takes it again after a new fault.
    juce::Image shot;
    ASSERT_TRUE (EditorWindow::waitUntil ([&]
    {
        shot = window.open.capture();

        if (showsFault())
            return true;

        fault = juce::Time::getMillisecondCounter();
        window.open.clickAt (window.overlay.applyButton);
        return false;
    })) << "a picture while the outline showed the fault";

    expectColourNear (window.open.pixelOnCanvas (shot, { 40, 500 }), palette.mantle, "panel");
    expectColourNear (window.open.pixelOnCanvas (shot, { 30, 500 }), palette.overlay2, "panel border");
    expectColourNear (window.open.pixelOnCanvas (shot, { 300, 40 }), palette.base, "header");
    expectColourNear (window.open.pixelOnCanvas (shot, { 50, 400 }), palette.red, "outline just after the fault");
    EXPECT_EQ (window.overlay.errorLabel.getText(), "Invalid JSON syntax.");

    ASSERT_TRUE (EditorWindow::waitUntil ([&] { return ! showsFault(); })) << "the outline goes back";
    EXPECT_GE (juce::Time::getMillisecondCounter() - fault, 500u) << "not before half a second";
    expectColourNear (window.open.pixelOnCanvas (window.open.capture(), { 50, 400 }), palette.surface2, "outline 500 ms later");
}

TEST (ChordJsonWindow, TheOutputsCaptionOpensTheRoutingCardAndCloseHidesIt)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    JsonWindow window;
    auto& card = window.probe.arrangementHelp();
    // Found by its tooltip, as a user finds it by pointing at it.
    auto& caption = EditorChildren::withTooltip<juce::Label> (*window.open.editor, "Show MIDI channel routing");
    EXPECT_EQ (caption.getText(), "Outputs");

    window.open.clickAt (caption);
    ASSERT_TRUE (EditorWindow::waitUntil ([&card] { return card.isShowing(); }));
    EXPECT_EQ (card.getBounds(), juce::Rectangle<int> (90, 240, 420, 380));

    const auto shot = window.open.capture();
    expectColourNear (window.open.pixelOnCanvas (shot, { 300, 246 }), varnik::theme::palette().base, "the card's header band");
    expectColourNear (window.open.pixelOnCanvas (shot, { 300, 600 }), varnik::theme::palette().mantle, "the card's body");

    window.open.clickAt (card.closeButton);
    EXPECT_FALSE (card.isVisible());

    // The card explains; a follower may read it too.
    window.open.processor.setSyncMode (InstanceSync::Mode::follower);
    window.open.handled();
    window.open.clickAt (caption);
    EXPECT_TRUE (EditorWindow::waitUntil ([&card] { return card.isShowing(); }));
}
