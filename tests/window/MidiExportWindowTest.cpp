#include "EditorWindow.h"
#include "XClipboardOwner.h"
#include "XdndDropTarget.h"
#include "editor/EditorProbe.h"
#include "look/CadrelleUiColours.h"
#include "io/ScopedTemporaryFolder.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"
#include "kit/theme/ThemeTestSupport.h"
#include "kit/widgets/PopupMenuPlacement.h"
#include "platform/X11ClipboardOwner.h"
#include "processor/MidiExportFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

// The export icons under the X server's own pointer: a drag onto another application's window
// hands it the file, a right click offers Copy and Save to Disk, Copy puts the file on the X
// clipboard for another client to paste, and Save to Disk goes through JUCE's own file chooser
// and the replace question. And the icons' glyphs, lit and dimmed.

namespace
{
    // Made before main, so before JUCE's message loop looks the atoms up (tests/TestMain.cpp).
    const CadrelleHost::WindowManagerAtoms windowManagerAtoms;

    SectionMode::SectionData sectionOf (const juce::String& name, const juce::String& progression)
    {
        SectionMode::SectionData section;
        section.name = name;
        section.progression = progression;
        section.rootKey = "A";
        section.scale = "Minor";
        section.shimmerTopNote = true;
        return section;
    }

    /** The window on one section, with the temporary folder, the home folder and PATH in a
        scratch folder: exports land there, the save chooser starts there, and no desktop dialog
        program can be found, so JUCE shows its own.
    */
    struct ExportWindow
    {
        explicit ExportWindow (const juce::String& progression = "Am7 Fmaj7 C G", const juce::String& name = "A - Intro")
            : sectionName (name)
        {
            ::setenv ("HOME", temporary.folder().getFullPathName().toRawUTF8(), 1);
            ::setenv ("PATH", temporary.folder().getFullPathName().toRawUTF8(), 1);
            open.processor.editStoredState ([] (CadrelleProcessor::PersistentState& s) { s.arrangeShimmerTopNoteEnabled = true; });
            showSection (progression);
        }

        ~ExportWindow()
        {
            ::setenv ("HOME", home.toRawUTF8(), 1);
            ::setenv ("PATH", path.toRawUTF8(), 1);
        }

        void showSection (const juce::String& progression)
        {
            SectionMode::SectionChain chain;
            chain.add (sectionOf (sectionName, progression));
            open.processor.commitSectionChain (chain, 0, CadrelleProcessor::SelectedSection::apply);

            ASSERT_TRUE (EditorWindow::waitUntil ([this] { return ! open.processor.isRecompilePending(); })) << "the section compiled";
            open.editor->syncFromProcessor (CadrelleEditor::Refresh::full);
            open.handled();
        }

        juce::Component& icon (int layer) { return probe.exportIcon (layer); }

        /** Right-clicks an icon and returns the menu that opens, or nullptr. */
        juce::Component* openExportMenu (int layer)
        {
            open.clickAt (icon (layer), juce::ModifierKeys::rightButtonModifier);

            juce::Component* menu = nullptr;
            EditorWindow::waitUntil ([&]
            {
                auto* host = varnik::PopupMenuPlacement::findHost (icon (layer));
                menu = host != nullptr && host->getNumChildComponents() > 0 ? host->getChildComponent (0) : nullptr;
                return menu != nullptr;
            });
            EditorWindow::waitUntilTheMenuTakesAPick (juce::Time::getMillisecondCounter());
            return menu;
        }

        /** Copy from an icon's menu, as a user chooses it; the status line it changes to (a copy
            from the same icon as the one before it may show no change).
        */
        juce::String copyFromMenu (int layer)
        {
            auto* menu = openExportMenu (layer);

            if (menu == nullptr || menu->getNumChildComponents() != 2)
                return "no menu with Copy and Save to Disk";

            const auto before = probe.statusLabel().getText();
            open.clickAt (*menu->getChildComponent (0));
            EditorWindow::waitUntil ([&] { return probe.statusLabel().getText() != before; });
            return probe.statusLabel().getText();
        }

        /** A click at the middle of a component of any window, as the pointer makes it. */
        void clickOnScreen (juce::Component& target)
        {
            open.input.click (target.getScreenBounds().getCentre(), 1, open.steps());
            open.handled();
        }

        template <typename Type>
        static Type* findChild (juce::Component& parent, const std::function<bool (Type&)>& matches = nullptr)
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* typed = dynamic_cast<Type*> (child); typed != nullptr && (matches == nullptr || matches (*typed)))
                    return typed;

                if (auto* nested = findChild<Type> (*child, matches))
                    return nested;
            }

            return nullptr;
        }

        template <typename Type>
        static Type* topModal()
        {
            auto* modals = juce::ModalComponentManager::getInstance();
            return modals->getNumModalComponents() > 0 ? dynamic_cast<Type*> (modals->getModalComponent (0)) : nullptr;
        }

        juce::MemoryBlock expectedBytes (int layer) const
        {
            return MidiExport::makeExportBytes (*open.processor.getActiveBank()->snapshotFor (0), layer);
        }

        const juce::String sectionName;
        const juce::String home = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        const juce::String path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        const ScopedTemporaryFolder temporary;
        EditorWindow open;
        CadrelleEditorProbe probe { *open.editor };
    };

    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    /** Found before a test points PATH elsewhere. */
    const juce::File xclip = []
    {
        for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
            if (juce::File::isAbsolutePath (folder) && juce::File (folder).getChildFile ("xclip").existsAsFile())
                return juce::File (folder).getChildFile ("xclip");

        return juce::File();
    }();

    /** What another X client gets when it pastes the clipboard in one form, as xclip, a separate
        process, asks for it; nothing when the clipboard has no owner or refuses the form. The
        message thread is not pumped meanwhile: the owner answers without it.
    */
    std::optional<juce::String> pasteAs (const juce::String& target)
    {
        juce::ChildProcess paste;

        if (! paste.start (juce::StringArray { xclip.getFullPathName(), "-o", "-selection", "clipboard", "-t", target },
                           juce::ChildProcess::wantStdOut))
            return std::nullopt;

        if (! paste.waitForProcessToFinish (EditorWindow::timeoutMs))
        {
            paste.kill();
            return std::nullopt;
        }

        const auto text = paste.readAllProcessOutput();
        return paste.getExitCode() == 0 ? std::optional<juce::String> (text) : std::nullopt;
    }

    /** How many of the process's threads run under a name. */
    int threadsNamed (const std::string& name)
    {
        int count = 0;

        for (const auto& task : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*", juce::File::findDirectories))
        {
            std::string comm;
            std::getline (std::ifstream (task.getFile().getChildFile ("comm").getFullPathName().toStdString()), comm);
            count += comm == name ? 1 : 0;
        }

        return count;
    }

    bool clipboardHasAnOwner() { return pasteAs ("TARGETS").has_value(); }

    /** Waits for the condition as EditorWindow::waitUntil does, without handling any message. */
    bool waitWithoutMessages (const std::function<bool()>& condition)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) EditorWindow::timeoutMs;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return condition();

            juce::Thread::sleep (5);
        }

        return true;
    }
}

TEST (MidiExportWindow, ADragFromTheBassIconHandsAnotherApplicationAReadableBassFile)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    ExportWindow window;

    auto& bass = window.icon (1);
    ASSERT_TRUE (bass.isEnabled());
    const auto from = bass.getScreenBounds().getCentre();
    const auto editorArea = window.open.editor->getScreenBounds();
    XdndDropTarget target ({ editorArea.getRight() + 40, juce::jmax (0, from.y - 100), 200, 200 });
    ASSERT_TRUE (target.isReady());
    window.open.handled();

    // The message is held for two seconds; a loaded machine can take longer to finish the drop.
    auto sawStarted = false;
    const auto noteStatus = [&] { sawStarted = sawStarted || window.probe.statusLabel().getText() == "Status: Bass MIDI drag started"; };
    // A drag released before the window heard the target accept it drops nothing, as for a hand.
    const auto handledAndNoted = [&]
    {
        window.open.handled();

        if (target.enterCount() > 0)
        {
            ASSERT_TRUE (EditorWindow::waitUntil ([&] { return target.acceptedPositionCount() > 0; })) << "the target accepted the drag";
            window.open.handled();
        }

        noteStatus();
    };
    window.open.input.drag (from, { editorArea.getRight() + 140, juce::jmax (0, from.y - 100) + 100 }, { handledAndNoted, handledAndNoted });

    ASSERT_TRUE (EditorWindow::waitUntil ([&]
    {
        noteStatus();
        return target.receivedUriList().isNotEmpty();
    })) << "entered " << target.enterCount() << " times";

    juce::StringArray uris;
    uris.addLines (target.receivedUriList());
    uris.removeEmptyStrings();
    ASSERT_EQ (uris.size(), 1) << target.receivedUriList();
    ASSERT_TRUE (uris[0].startsWith ("file://")) << uris[0];

    const juce::File dropped (juce::URL::removeEscapeChars (uris[0].fromFirstOccurrenceOf ("file://", false, false)));
    EXPECT_EQ (dropped.getFileName(), "A - Intro - Bass.mid");
    EXPECT_EQ (bytesOf (dropped), window.expectedBytes (1));

    juce::FileInputStream in (dropped);
    juce::MidiFile midi;
    ASSERT_TRUE (in.openedOk() && midi.readFrom (in));
    ASSERT_NE (midi.getTrack (0), nullptr);
    const auto& track = *midi.getTrack (0);
    ASSERT_GT (track.getNumEvents(), 0);
    EXPECT_EQ (track.getEventPointer (0)->message.getTextFromTextMetaEvent(), "Bass");

    for (int i = 0; i < track.getNumEvents(); ++i)
    {
        if (const auto& m = track.getEventPointer (i)->message; m.isNoteOnOrOff())
        {
            EXPECT_EQ (m.getChannel(), 2);
        }
    }

    EXPECT_TRUE (sawStarted) << window.probe.statusLabel().getText();
}

TEST (MidiExportWindow, ARightClickOffersCopyAndSaveToDiskAndSaveReplacesThroughJucesOwnDialogs)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    ExportWindow window;
    const auto destination = window.temporary.folder().getChildFile ("saved.mid");
    ASSERT_TRUE (destination.replaceWithText ("old"));

    auto* menu = window.openExportMenu (0);
    ASSERT_NE (menu, nullptr) << "a menu opened";
    ASSERT_EQ (menu->getNumChildComponents(), 2) << "Copy and Save to Disk";

    window.open.clickAt (*menu->getChildComponent (1));

    juce::FileChooserDialogBox* chooser = nullptr;
    ASSERT_TRUE (EditorWindow::waitUntil ([&] { return (chooser = ExportWindow::topModal<juce::FileChooserDialogBox>()) != nullptr; }))
        << "JUCE's own save chooser opened";

    auto* nameBox = ExportWindow::findChild<juce::TextEditor> (*chooser);
    ASSERT_NE (nameBox, nullptr);
    EXPECT_EQ (nameBox->getText(), "Cadrelle-A - Intro.mid");
    window.clickOnScreen (*nameBox);
    window.open.input.pressKey (CadrelleHost::KeyCombo { "a", false, true, false });
    window.open.input.typeText ("saved");
    window.open.input.pressKey (CadrelleHost::KeyCombo { "Return" });

    juce::AlertWindow* alert = nullptr;
    ASSERT_TRUE (EditorWindow::waitUntil ([&] { return (alert = ExportWindow::topModal<juce::AlertWindow>()) != nullptr; })) << "it asks first";
    EXPECT_EQ (alert->getName(), "Replace MIDI file?");
    EXPECT_EQ (bytesOf (destination).toString(), "old") << "nothing written before the answer";

    auto* replace = ExportWindow::findChild<juce::TextButton> (*alert, [] (juce::TextButton& b) { return b.getButtonText() == "Replace"; });
    ASSERT_NE (replace, nullptr);
    window.clickOnScreen (*replace);

    const auto expectedStatus = "Status: All MIDI saved to " + destination.getFullPathName();
    ASSERT_TRUE (EditorWindow::waitUntil ([&] { return window.probe.statusLabel().getText() == expectedStatus; })) << window.probe.statusLabel().getText();
    EXPECT_EQ (bytesOf (destination), window.expectedBytes (0));
    EXPECT_EQ (window.probe.statusLabel().findColour (juce::Label::textColourId), CadrelleUiColours::colorStatusSuccess());
}

TEST (MidiExportWindow, CopyPutsTheFileOnTheClipboardForAnotherClientToPasteUnderItsEscapedName)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    ASSERT_TRUE (xclip.existsAsFile()) << "needs xclip (scripts/setup installs it)";
    ExportWindow window ("Am7 Fmaj7 C G", juce::CharPointer_UTF8 ("\u00c9t\u00e9 100% \u00dcber"));

    ASSERT_EQ (window.copyFromMenu (1), "Status: Bass MIDI file copied to clipboard.");
    EXPECT_EQ (window.probe.statusLabel().findColour (juce::Label::textColourId), CadrelleUiColours::colorStatusSuccess());

    juce::StringArray targets;
    targets.addLines (pasteAs ("TARGETS").value_or ("refused"));
    targets.removeEmptyStrings();
    EXPECT_EQ (targets, juce::StringArray ({ "TARGETS", "TIMESTAMP", "text/uri-list", "x-special/gnome-copied-files", "UTF8_STRING", "text/plain" }));

    const auto uriList = pasteAs ("text/uri-list").value_or ("refused");
    ASSERT_TRUE (uriList.startsWith ("file:///") && uriList.endsWith ("\r\n") && uriList.indexOf ("\n") == uriList.length() - 1) << uriList;
    const auto uri = uriList.trimEnd();
    EXPECT_TRUE (uri.endsWith ("/%C3%89t%C3%A9%20100%25%20%C3%9Cber%20-%20Bass.mid")) << uri;

    const auto pasted = juce::URL (uri).getLocalFile();
    EXPECT_EQ (pasted.getFileName(), juce::String (juce::CharPointer_UTF8 ("\u00c9t\u00e9 100% \u00dcber - Bass.mid")));
    EXPECT_EQ (bytesOf (pasted), window.expectedBytes (1));

    juce::FileInputStream in (pasted);
    juce::MidiFile midi;
    ASSERT_TRUE (in.openedOk() && midi.readFrom (in));
    ASSERT_NE (midi.getTrack (0), nullptr);
    ASSERT_GT (midi.getTrack (0)->getNumEvents(), 0);
    EXPECT_EQ (midi.getTrack (0)->getEventPointer (0)->message.getTextFromTextMetaEvent(), "Bass");

    EXPECT_EQ (pasteAs ("x-special/gnome-copied-files"), "copy\n" + uri);
    EXPECT_EQ (pasteAs ("UTF8_STRING"), pasted.getFullPathName());
    EXPECT_EQ (pasteAs ("text/plain"), pasted.getFullPathName());
    EXPECT_FALSE (pasteAs ("image/png").has_value()) << "a form not offered is refused";

    // A second copy replaces the first.
    ASSERT_EQ (window.copyFromMenu (2), "Status: Body MIDI file copied to clipboard.");
    EXPECT_TRUE (pasteAs ("text/uri-list").value_or (juce::String()).endsWith ("%20-%20Body.mid\r\n"));
    EXPECT_TRUE (EditorWindow::waitUntil ([] { return threadsNamed (varnik::platform::X11ClipboardOwner::threadName) == 1; }))
        << "the first offer's thread ended";
}

TEST (MidiExportWindow, TheCopiedFileStaysOnTheClipboardUntilAnotherClientCopiesOrTheWindowCloses)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    ASSERT_TRUE (xclip.existsAsFile()) << "needs xclip (scripts/setup installs it)";
    // A thread names itself once it runs, and one just joined can still be listed a moment.
    const auto answering = [] { return threadsNamed (varnik::platform::X11ClipboardOwner::threadName); };
    const auto ownsTheClipboard = [] (const juce::String& layer)
    {
        return pasteAs ("text/uri-list").value_or (juce::String()).endsWith ("%20-%20" + layer + ".mid\r\n");
    };

    {
        ExportWindow window;
        ASSERT_EQ (window.copyFromMenu (1), "Status: Bass MIDI file copied to clipboard.");
        ASSERT_TRUE (ownsTheClipboard ("Bass"));
        EXPECT_TRUE (EditorWindow::waitUntil ([&] { return answering() == 1; }));

        {
            const XClipboardOwner textEditor ("copied elsewhere");
            ASSERT_TRUE (textEditor.isReady());
            EXPECT_EQ (pasteAs ("UTF8_STRING"), "copied elsewhere");
            EXPECT_TRUE (EditorWindow::waitUntil ([&] { return answering() == 0; })) << "the offer ended with the selection";
        }

        EXPECT_FALSE (clipboardHasAnOwner()) << "nothing of ours came back when the other client left";

        // A host closes the plug-in's window just before it deletes the editor; the X server
        // ends the offer with the window. The message loop stays still meanwhile, as in the
        // host's call: JUCE would hand X events of the editor's OpenGL window to the gone peer.
        ASSERT_EQ (window.copyFromMenu (2), "Status: Body MIDI file copied to clipboard.");
        ASSERT_TRUE (ownsTheClipboard ("Body"));
        window.open.editor->removeFromDesktop();
        EXPECT_TRUE (waitWithoutMessages ([] { return ! clipboardHasAnOwner(); })) << "the window took the ownership with it";
        EXPECT_TRUE (waitWithoutMessages ([&] { return answering() == 0; }));
    }

    // Deleting the editor while it still shows ends the offer at once, without waiting.
    {
        ExportWindow window;
        ASSERT_EQ (window.copyFromMenu (3), "Status: Shimmer MIDI file copied to clipboard.");
        ASSERT_TRUE (EditorWindow::waitUntil ([&] { return answering() == 1; })) << "the offer is answered";
    }

    EXPECT_TRUE (EditorWindow::waitUntil ([&] { return answering() == 0; }));
    EXPECT_TRUE (EditorWindow::waitUntil ([] { return ! clipboardHasAnOwner(); }));
}

TEST (MidiExportWindow, CopyWithoutAConnectionToTheXServerSaysItCouldNotCopy)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    ExportWindow window;
    auto* menu = window.openExportMenu (1);
    ASSERT_NE (menu, nullptr);
    ASSERT_EQ (menu->getNumChildComponents(), 2) << "Copy and Save to Disk";
    window.open.input.movePointerTo (window.open.screenCentreOf (*menu->getChildComponent (0)));
    window.open.handled();
    window.open.input.setButton (1, true);
    window.open.handled();
    EditorWindow::holdAsAHand();

    const auto& status = window.probe.statusLabel();
    const auto before = status.getText();

    {
        // JUCE keeps the connection it has; a new one finds no server. The wait for the window to
        // handle an input needs a new one too: the release is waited for by what it changes.
        const ScopedEnvironmentVariable display ("DISPLAY", ":4095");
        window.open.input.setButton (1, false);
        ASSERT_TRUE (EditorWindow::waitUntil ([&] { return status.getText() != before; })) << "Copy was chosen";
    }

    EXPECT_EQ (status.getText(), "Status: Could not copy Bass MIDI file. The system pasteboard refused the MIDI file URL. Use Save to Disk.");
    EXPECT_EQ (window.probe.statusLabel().findColour (juce::Label::textColourId), CadrelleUiColours::colorDangerText());
    EXPECT_EQ (threadsNamed (varnik::platform::X11ClipboardOwner::threadName), 0);
}

TEST (MidiExportWindow, EachGlyphIsDrawnInItsTintOrDimmedOverThePanel)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    const ScopedTheme mocha { ScopedTheme::selectionOf ("catppuccin-mocha") };
    ExportWindow window;

    // At twice the size the glyph's strokes cover whole pixels.
    window.open.scaleTo (2.0);

    const auto& p = varnik::theme::palette();
    const juce::Colour tints[] { p[varnik::theme::familySlot (varnik::theme::Slot::lavender)], CadrelleUiColours::colorVoiceBass(),
                                 CadrelleUiColours::colorVoiceBody(), p.mauve };

    const auto distance = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
    };

    const struct
    {
        const char* face;
        bool enabled;
        std::function<void()> arrange;
    } faces[] {
        { "lit", true, nullptr },
        // A follower edits nothing of the shared song, its section's chords notwithstanding.
        { "a follower's", false, [&window] { window.open.processor.setSyncMode (InstanceSync::Mode::follower); } },
        { "without chords", false, [&window]
          {
              window.open.processor.setSyncMode (InstanceSync::Mode::off);
              window.showSection ({});
          } },
    };

    for (const auto& [face, enabled, arrange] : faces)
    {
        if (arrange != nullptr)
            arrange();

        ASSERT_TRUE (EditorWindow::waitUntil ([&, enabled = enabled] { return window.icon (0).isEnabled() == enabled; })) << face;
        const auto image = window.open.capture();

        for (int layer = 0; layer < 4; ++layer)
        {
            auto& icon = window.icon (layer);
            ASSERT_EQ (icon.isEnabled(), enabled) << face << " icon " << layer;

            const auto area = window.open.editor->getLocalArea (&icon, icon.getLocalBounds()).getIntersection (image.getBounds());
            const auto tint = varnik::theme::ink (tints[layer], p.surface0, 3.0f);
            const auto panel = image.getPixelAt (area.getX(), area.getY());
            const auto expected = enabled ? tint : panel.interpolatedWith (tint, 0.3f);

            auto best = 1000, nearFullTint = 1000;

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    best = std::min (best, distance (image.getPixelAt (x, y), expected));
                    nearFullTint = std::min (nearFullTint, distance (image.getPixelAt (x, y), tint));
                }

            EXPECT_LE (best, 6) << face << " icon " << layer;

            if (! enabled)
            {
                EXPECT_GT (nearFullTint, 30) << face << " icon " << layer << " still shows its full tint";
            }
        }
    }
}
