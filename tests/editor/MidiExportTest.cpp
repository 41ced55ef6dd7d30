/*
 * Drives the MIDI export of a whole editor window by icon, menu, save dialog and drag, and
 * compares the files with the bytes MidiExport::makeExportBytes gives for the same section and
 * layer. Layers are numbered 0 All, 1 Bass, 2 Body and 3 Shimmer; menu item 1 copies, 2 saves to
 * disk and 0 stands for a dismissed menu. Recorders take the place of the system pasteboard and
 * file drag, and a Backend answers the dialogs. Copies and saves may report later through the
 * message loop, so tests wait with settleUntil before reading the status, while refusals are
 * checked at once.
 */
#include "EditorProbe.h"

#include "look/CadrelleUiColours.h"
#include "io/ScopedTemporaryFolder.h"
#include "kit/services/FileClipboard.h"
#include "platform/PlatformRecorders.h"
#include "processor/HostParameterIds.h"
#include "processor/MidiExportFiles.h"
#include "processor/ProductInfo.h"
#include "sync/InstanceSync.h"
#include "views/SimulatedMouse.h"

#include <gtest/gtest.h>

namespace
{
    using LayerMode = CadrelleProcessor::OutputLayerMode;

    // Root and scale are fixed, so sections differ only in name, progression and the Shimmer flag.
    // That flag is the section's own; the stored state has another, which ExportingEditor sets.
    SectionMode::SectionData sectionOf (const juce::String& name, const juce::String& progression, bool shimmerColours = true)
    {
        SectionMode::SectionData section;
        section.shimmerColorNotes = shimmerColours;
        section.name = name;
        section.progression = progression;
        section.rootKey = "A";
        section.scale = "Minor";
        return section;
    }

    // Both sections last four bars but hold different chords, so an export of the wrong section
    // shows up in the bytes.
    SectionMode::SectionChain twoSections()
    {
        SectionMode::SectionChain chain;
        chain.add (sectionOf ("Verse", "Am:1 F:1 C:1 G:1"));
        chain.add (sectionOf ("Chorus", "F:2 G:2"));
        return chain;
    }

    /** The window on two sections with Shimmer colour notes on, TMPDIR in a scratch folder. */
    struct ExportingEditor : ScopedTemporaryFolder, EditorOnSections
    {
        // The scratch folder is the first base, so it exists before the editor is built and is
        // still there while the editor is destroyed.
        explicit ExportingEditor (const SectionMode::SectionChain& chain = twoSections(), bool shimmerLane = true)
            : EditorOnSections (chain, [shimmerLane] (CadrelleProcessor& p)
                                { p.editStoredState ([shimmerLane] (CadrelleProcessor::PersistentState& s) { s.arrangeShimmerColorNotesEnabled = shimmerLane; }); })
        {
        }

        juce::MemoryBlock bytesOf (const juce::File& file) const
        {
            // A file that cannot be read leaves the block empty, and the comparison with
            // expectedBytes then fails.
            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);
            return bytes;
        }

        juce::MemoryBlock expectedBytes (int section, int layer) const
        {
            // Section is a zero-based index into the active bank, so 1 is the Chorus of
            // twoSections(). The bytes come from the bank at the time of the call.
            return MidiExport::makeExportBytes (*processor.getActiveBank()->snapshotFor (section), layer);
        }

        juce::Colour statusColour() { return probe->statusLabel().findColour (juce::Label::textColourId); }

        juce::RangedAudioParameter& parameter (const char* id)
        {
            // Only ranged parameters are compared by id. An unknown id throws, so a wrong name
            // fails the test with that id instead of handing back a bad reference.
            for (auto* p : processor.getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->paramID == id)
                    return *ranged;

            throw std::runtime_error (id);
        }

        juce::File exportsFolder() const { return folder().getChildFile ("Varnik MIDI Exports").getChildFile ("Cadrelle"); }

        // Counts direct subfolders only. Each export that is kept has a folder of its own, so the
        // count grows by one with each.
        int exportFolderCount() const { return exportsFolder().getNumberOfChildFiles (juce::File::findDirectories); }

        /** Every folder and file below the exports folder, by its path there. */
        juce::StringArray exportFolderContents() const
        {
            juce::StringArray paths;

            for (const auto& entry : exportsFolder().findChildFiles (juce::File::findFilesAndDirectories, true))
                paths.add (entry.getRelativePathFrom (exportsFolder()));

            // The order in which the folder search returns entries is not fixed, so the list is
            // sorted to let two of them be compared.
            paths.sort (false);
            return paths;
        }
    };

    /** Answers the chooser with a fixed file and the replace question with yes. */
    varnik::MidiFileSaveController::Backend choosing (const juce::File& destination)
    {
        varnik::MidiFileSaveController::Backend backend;
        backend.chooseFile = [destination] (juce::Component&, const juce::File&, const juce::String&, varnik::MidiFileSaveController::OnChosen chosen)
        {
            // The answer comes after chooseFile has returned, as from a real dialog, so a test has
            // to let the message loop run before it looks at the result. The file is captured by
            // value because the backend outlives this call.
            juce::MessageManager::callAsync ([destination, chosen] { chosen (destination); });
        };
        backend.confirmReplace = [] (juce::Component&, const juce::File&, std::function<void (bool)> answer) { answer (true); };
        backend.dismiss = [] {};
        return backend;
    }

    /** Proposes the folder and takes the proposed file as it is. */
    varnik::MidiFileSaveController::Backend choosingTheProposal (const juce::File& folder)
    {
        // Keeps only the replace answer and the empty dismiss from choosing(); the empty file is
        // never used, as chooseFile is replaced below.
        auto backend = choosing ({});
        backend.defaultDirectory = [folder] { return folder; };
        backend.chooseFile = [] (juce::Component&, const juce::File& proposed, const juce::String&, varnik::MidiFileSaveController::OnChosen chosen)
        {
            juce::MessageManager::callAsync ([proposed, chosen] { chosen (proposed); });
        };
        return backend;
    }
}

TEST (MidiExport, EachIconWritesItsFileOfTheSectionOnScreenIntoAFreshFolder)
{
    // The character takes three bytes in UTF-8. A name of 81 is 243 bytes and is expected to come
    // back as 64, which is 192 bytes; one more character would make 195.
    const auto cjk = [] (int count) { return juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 ("\xe6\x9b\xb2")), count); };

    // A leading tilde would make the name a path below the home folder; long names are cut by
    // bytes, so that the save dialog's proposal and its temporary file still fit.
    const struct
    {
        // A name with nothing left once the tilde is gone falls back to its position: index 1
        // gives "Section 2".
        juce::String sectionName, base;
    } cases[] = {
        { "Chorus", "Chorus" },
        { "~", "Section 2" },
        { "~Intro", "Intro" },
        { cjk (81), cjk (64) },
    };

    for (const auto& c : cases)
    {
        auto chain = twoSections();
        chain[1].name = c.sectionName;
        ExportingEditor open (chain);

        // The window shows the second section while the Verse stays the active section.
        open.probe->sectionRow().selectedIndex = 1;
        // With section 0 active and section 1 on screen, the byte checks against section 1 below
        // prove that the export follows the screen.
        ASSERT_EQ (open.processor.getActiveSectionIndex(), 0);

        // Indexed by layer; the All file carries no layer suffix.
        const juce::String names[] { c.base + ".mid", c.base + " - Bass.mid", c.base + " - Body.mid", c.base + " - Shimmer.mid" };

        for (int layer = 0; layer < 4; ++layer)
        {
            // Exports twice, so that the checks can show a new folder for each export but the same
            // name and bytes.
            const auto first = open.probe->exportFile (layer);
            const auto second = open.probe->exportFile (layer);

            ASSERT_TRUE (first.existsAsFile()) << names[layer];
            EXPECT_EQ (first.getFileName(), names[layer]);
            // Two levels up is the exports folder, since each file lies in a folder of its own.
            EXPECT_EQ (first.getParentDirectory().getParentDirectory(), open.exportsFolder());
            EXPECT_NE (first.getParentDirectory(), second.getParentDirectory()) << names[layer];
            EXPECT_EQ (open.bytesOf (first), open.expectedBytes (1, layer)) << names[layer];
            EXPECT_EQ (open.bytesOf (first), open.bytesOf (second)) << names[layer];
        }

        // The save dialog's proposal, taken as it is, saves.
        const auto destination = open.folder().getChildFile ("saved");
        ASSERT_TRUE (destination.createDirectory());
        open.probe->useSaveDialogs (choosingTheProposal (destination));
        open.probe->chooseFromExportMenu (3, 2);
        // Waits for failure as well as success, so a failed save is reported as the wrong text
        // below and not as a wait that ran out.
        ASSERT_TRUE (settleUntil ([&] { return open.status().startsWith ("Status: Shimmer MIDI saved") || open.status().startsWith ("Status: Could not"); }));
        // The proposal puts "Cadrelle-" before the export's name. For the longest case that is 9 +
        // 192 + 14 = 215 bytes, within the usual limit of 255 for a file name.
        const auto saved = destination.getChildFile ("Cadrelle-" + names[3]);
        EXPECT_EQ (open.status(), "Status: Shimmer MIDI saved to " + saved.getFullPathName());
        EXPECT_EQ (open.bytesOf (saved), open.expectedBytes (1, 3));
    }

    // Anything but an icon exports nothing.
    ExportingEditor open;
    juce::Component other;
    EXPECT_EQ (open.probe->exportFileFor (&other), juce::File());
    EXPECT_EQ (open.probe->exportFileFor (nullptr), juce::File());
}

TEST (MidiExport, CopyAndSaveToDiskReportOnTheStatusLineInSuccessOrDangerColours)
{
    ExportingEditor open;
    const auto success = CadrelleUiColours::colorStatusSuccess();
    const auto danger = CadrelleUiColours::colorDangerText();
    const auto saved = open.folder().getChildFile ("saved.mid");

    {
        RecordingPasteboard pasteboard;
        open.probe->chooseFromExportMenu (1, 1);
        ASSERT_TRUE (settleUntil ([&] { return open.status() != "Status: Ready"; }));
        EXPECT_EQ (open.status(), "Status: Bass MIDI file copied to clipboard.");
        EXPECT_EQ (open.statusColour(), success);
        ASSERT_EQ (pasteboard.urls.size(), 1);

        // Turns the URL on the pasteboard back into a file, to show that what was copied can still
        // be opened.
        const auto pasted = juce::URL (pasteboard.urls[0]).getLocalFile();
        EXPECT_EQ (pasted.getFileName(), "Verse - Bass.mid");
        EXPECT_EQ (open.bytesOf (pasted), open.expectedBytes (0, 1)) << "the copied file stays for the paste";

        pasteboard.accepts = false;
        open.probe->chooseFromExportMenu (2, 1);
        // Waits for the word "Body" because the status still holds the Bass message, so waiting
        // for any text but Ready would end at once.
        ASSERT_TRUE (settleUntil ([&] { return open.status().contains ("Body"); }));
        EXPECT_EQ (open.status(), "Status: Could not copy Body MIDI file. The system pasteboard refused the MIDI file URL. Use Save to Disk.");
        EXPECT_EQ (open.statusColour(), danger);
    }

    open.probe->useSaveDialogs (choosing (saved));
    // Counted after the copies, whose folders stay, so that only a folder left by the saves below
    // would change it.
    const auto foldersBefore = open.exportFolderCount();
    open.probe->chooseFromExportMenu (3, 2);
    ASSERT_TRUE (settleUntil ([&] { return open.status().contains ("saved"); }));
    EXPECT_EQ (open.status(), "Status: Shimmer MIDI saved to " + saved.getFullPathName());
    EXPECT_EQ (open.statusColour(), success);
    EXPECT_EQ (open.bytesOf (saved), open.expectedBytes (0, 3));
    EXPECT_EQ (open.exportFolderCount(), foldersBefore) << "Save to Disk keeps no export folder";

    // The parent folder does not exist, so the file cannot be written there.
    const auto unwritable = open.folder().getChildFile ("missing").getChildFile ("x.mid");
    open.probe->useSaveDialogs (choosing (unwritable));
    open.probe->chooseFromExportMenu (0, 2);
    ASSERT_TRUE (settleUntil ([&] { return open.status().startsWith ("Status: Could not save"); }));
    // Only the start is compared; the reason that follows the path is left open and printed if the
    // check fails.
    EXPECT_TRUE (open.status().startsWith ("Status: Could not save All MIDI to " + unwritable.getFullPathName() + ". ")) << open.status();
    EXPECT_EQ (open.statusColour(), danger);

    // A dismissed menu does nothing at all.
    const auto statusBefore = open.status();
    open.probe->chooseFromExportMenu (1, 0);
    // Nothing announces that no work was done, so the loop runs for a while to let any late
    // message show itself.
    settle (50);
    EXPECT_EQ (open.status(), statusBefore);
    EXPECT_EQ (open.exportFolderCount(), foldersBefore);
}

TEST (MidiExport, TheMenuOffersCopyAndSaveAndAFailedExportSaysSo)
{
    ExportingEditor open;

    juce::StringArray items;

    // The iterator refers to the menu's items, so the menu has to be held in a variable for as
    // long as the loop runs.
    const auto menu = open.probe->exportMenu();

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        EXPECT_TRUE (it.getItem().isEnabled);
        EXPECT_FALSE (it.getItem().isTicked);
        items.add (juce::String (it.getItem().itemID) + " " + it.getItem().text);
    }

    // These numbers are the item ids that the other tests pass to chooseFromExportMenu.
    EXPECT_EQ (items, juce::StringArray ("1 Copy", "2 Save to Disk"));

    // A temporary folder that cannot hold folders: no export folder, no file.
    ASSERT_TRUE (open.folder().getChildFile ("plain-file").replaceWithText ("x"));
    ::setenv ("TMPDIR", open.folder().getChildFile ("plain-file").getFullPathName().toRawUTF8(), 1);

    RecordingPasteboard pasteboard;
    // The refusal is expected before this call returns, so the status is read without a wait; the
    // later settle only gives a stray copy time to reach the pasteboard.
    open.probe->chooseFromExportMenu (0, 1);
    EXPECT_EQ (open.status(), "Status: Could not create MIDI file.");
    EXPECT_EQ (open.statusColour(), CadrelleUiColours::colorDangerText());
    settle (50);
    EXPECT_TRUE (pasteboard.urls.isEmpty());
}

TEST (MidiExport, ASectionBeyondWhatAMidiFileHoldsIsExportedOnNoRoad)
{
    // Ten million bars: the chord's note-off lies more than 2^28 ticks after its note-on, past
    // what a file's delta time holds.
    SectionMode::SectionChain chain;
    // 2^28 is 268,435,456, so ten million bars pass it at any resolution of 27 ticks a bar or
    // more. The second chord is of ordinary length.
    chain.add (sectionOf ("Drone", "Am7:10000000 Fmaj7:1"));
    ExportingEditor open (chain);
    settle (120);

    const auto danger = CadrelleUiColours::colorDangerText();
    RecordingPasteboard pasteboard;
    RecordingFileDrag drags;
    auto chooserAsked = false;
    auto backend = choosing (open.folder().getChildFile ("saved.mid"));
    // Only notes that it was asked and never answers, so a chooser opened by mistake is caught
    // without a file being saved.
    backend.chooseFile = [&chooserAsked] (juce::Component&, const juce::File&, const juce::String&, varnik::MidiFileSaveController::OnChosen) { chooserAsked = true; };
    open.probe->useSaveDialogs (std::move (backend));

    // An earlier export's folder stays where it is; a refused one adds nothing beside it.
    const auto earlier = varnik::FileClipboard::createExportDirectory (ProductInfo::productName);
    ASSERT_TRUE (earlier.isDirectory());
    // Taken with the earlier folder already in it, so the comparisons below notice both an added
    // entry and a removed one.
    const auto contentsBefore = open.exportFolderContents();

    for (int layer = 0; layer < 4; ++layer)
    {
        const auto text = MidiExport::layerText (layer);
        // The icon must be enabled, or the refusals below could come from a disabled icon and not
        // from the export itself.
        ASSERT_TRUE (open.probe->exportIcon (layer).isEnabled()) << text;
        EXPECT_EQ (open.probe->exportFile (layer), juce::File()) << text;
        EXPECT_EQ (open.exportFolderContents(), contentsBefore) << text << ", the file alone";

        // Item 1 copies and item 2 saves; both have to stop at the same message before they reach
        // the pasteboard or the chooser.
        for (const auto item : { 1, 2 })
        {
            open.probe->chooseFromExportMenu (layer, item);
            EXPECT_EQ (open.status(), "Status: Could not create MIDI file.") << text << ", item " << item;
            EXPECT_EQ (open.statusColour(), danger) << text << ", item " << item;
            EXPECT_EQ (open.exportFolderContents(), contentsBefore) << text << ", item " << item;
        }

        auto& icon = open.probe->exportIcon (layer);
        // A drag needs its press first. This way out has its own wording, which names the layer,
        // unlike the menu's message.
        open.editor->mouseDown (pressOn (icon, juce::ModifierKeys::leftButtonModifier));
        open.editor->mouseDrag (pressOn (icon, juce::ModifierKeys::leftButtonModifier, { 20.0f, 5.0f }));
        EXPECT_EQ (open.status(), "Status: Could not create a readable " + text + " MIDI file.") << text;
        EXPECT_EQ (open.statusColour(), danger) << text;
        EXPECT_EQ (open.exportFolderContents(), contentsBefore) << text << ", drag";
    }

    // Lets queued work run before checking that nothing reached the pasteboard, the drag recorder
    // or the chooser.
    settle (50);
    EXPECT_TRUE (pasteboard.urls.isEmpty());
    EXPECT_TRUE (drags.drags.empty());
    EXPECT_FALSE (chooserAsked);
    EXPECT_FALSE (open.folder().getChildFile ("saved.mid").exists());
    EXPECT_EQ (open.exportFolderContents(), contentsBefore) << "nothing is left for anyone to find";
    EXPECT_TRUE (earlier.isDirectory());
}

TEST (MidiExport, AnAllExportLeavesTheOutputLayerModeAlone)
{
    ExportingEditor open;
    open.processor.setOutputLayerMode (LayerMode::bass);
    settle();
    // The mode change has to reach the window and the host parameter before the value to compare
    // with is read below.
    open.tick();

    auto& parameter = open.parameter (HostParameterIds::outputLayerMode);
    const auto parameterBefore = parameter.getValue();

    RecordingPasteboard pasteboard;
    open.probe->chooseFromExportMenu (0, 1);
    settle (80);

    ASSERT_EQ (pasteboard.urls.size(), 1);
    // The mode is checked everywhere it can be seen: the live value, the stored state, the host
    // parameter and the pills. A switch to All that is not fully undone would show in one of them.
    EXPECT_EQ (open.processor.activeOutputLayerMode.load(), (int) LayerMode::bass);
    EXPECT_EQ (open.processor.copyPersistentState().outputLayerMode, (int) LayerMode::bass);
    EXPECT_EQ (parameter.getValue(), parameterBefore);
    EXPECT_TRUE (dynamic_cast<juce::Button*> (open.probe->child ("pillBass"))->getToggleState());
    EXPECT_FALSE (dynamic_cast<juce::Button*> (open.probe->child ("pillAll"))->getToggleState());

    // Channel 1 of the file is the mix of all three layers all the same.
    EXPECT_EQ (open.bytesOf (juce::URL (pasteboard.urls[0]).getLocalFile()), open.expectedBytes (0, 0));
}

TEST (MidiExport, ADragStartsOncePerPressAndNeverForAFollower)
{
    ExportingEditor open;
    RecordingFileDrag drags;
    auto& bass = open.probe->exportIcon (1);
    const auto left = juce::ModifierKeys::leftButtonModifier;

    open.editor->mouseDown (pressOn (bass, left));
    open.editor->mouseDrag (pressOn (bass, left, { 20.0f, 5.0f }));
    // A second move within the same press must not start another drag.
    open.editor->mouseDrag (pressOn (bass, left, { 30.0f, 5.0f }));

    ASSERT_EQ (drags.drags.size(), 1u);
    EXPECT_EQ (juce::File (drags.drags[0].files[0]).getFileName(), "Verse - Bass.mid");
    EXPECT_FALSE (drags.drags[0].canMoveFiles);
    EXPECT_EQ (open.status(), "Status: Bass MIDI drag started");
    EXPECT_EQ (open.statusColour(), CadrelleUiColours::colorStatusSuccess());
    // Ends the first drag by hand, as the platform would when the file is dropped, before the next
    // press.
    drags.drags[0].onEnded();

    // A right press, or a drag with control held, opens or starts nothing here.
    open.editor->mouseDown (pressOn (bass, left));
    // A new press would normally allow a new drag, so the unchanged count shows that the control
    // key is what holds it back.
    open.editor->mouseDrag (pressOn (bass, left | juce::ModifierKeys::ctrlModifier, { 20.0f, 5.0f }));
    EXPECT_EQ (drags.drags.size(), 1u);

    // A refused drag says so in the danger colour.
    drags.starts = false;
    open.editor->mouseDown (pressOn (bass, left));
    open.editor->mouseDrag (pressOn (bass, left, { 20.0f, 5.0f }));
    EXPECT_EQ (open.status(), "Status: Could not start Bass MIDI drag. Try again or use Save to Disk.");
    EXPECT_EQ (open.statusColour(), CadrelleUiColours::colorDangerText());
    // Lets the recorder accept drags again, so that the missing drag below is due to follower mode
    // and not to a refusal.
    drags.starts = true;

    ASSERT_TRUE (open.processor.setSyncMode (InstanceSync::Mode::follower));
    settle();
    open.tick();
    const auto statusBefore = open.status();
    open.editor->mouseDown (pressOn (bass, left));
    open.editor->mouseDrag (pressOn (bass, left, { 20.0f, 5.0f }));
    // Two are the first drag and the refused one, which the recorder also counts; the follower's
    // attempt adds none.
    EXPECT_EQ (drags.drags.size(), 2u);
    EXPECT_EQ (open.status(), statusBefore);
}

TEST (MidiExport, IconsAreUsableOnlyWhereTheSectionHasWhatTheyExport)
{
    // Each case gives the expected state of the four icons by layer number. With the Shimmer lanes
    // off only the Shimmer icon goes, as All still has Bass and Body to export.
    const struct
    {
        const char* name;
        juce::String progression;
        bool shimmerLane;
        bool follower;
        std::array<bool, 4> enabled; // All, Bass, Body, Shimmer
    } cases[] = {
        { "chords with Shimmer notes", "Am7:1 Fmaj7:1", true, false, { true, true, true, true } },
        { "no chords", "", true, false, { false, false, false, false } },
        { "Shimmer lanes off", "Am7:1 Fmaj7:1", false, false, { true, true, true, false } },
        { "a follower", "Am7:1 Fmaj7:1", true, true, { false, false, false, false } },
    };

    for (const auto& c : cases)
    {
        SectionMode::SectionChain chain;
        // The lane flag goes both into the section and into the stored state, so the two agree in
        // each case.
        chain.add (sectionOf ("A", c.progression, c.shimmerLane));
        ExportingEditor open (chain, c.shimmerLane);

        if (c.follower)
        {
            ASSERT_TRUE (open.processor.setSyncMode (InstanceSync::Mode::follower));
        }

        settle();
        // The icons are read only after the window has had a tick to take up the section and the
        // sync mode.
        open.tick();

        for (int layer = 0; layer < 4; ++layer)
        {
            auto& icon = open.probe->exportIcon (layer);
            EXPECT_EQ (icon.isEnabled(), c.enabled[(size_t) layer]) << c.name << ", icon " << layer;
            // JUCE keeps a component's alpha in 8 bits. 0.3 of 255 is 76.5, which has to be stored
            // as a whole step, so the value read back may be off by half a step, the tolerance
            // used here.
            EXPECT_NEAR (icon.getAlpha(), c.enabled[(size_t) layer] ? 1.0f : 0.3f, 0.5f / 255.0f) << c.name << ", icon " << layer;
            // The dragging hand is shown only where a drag could start, so it has to match the
            // enabled state both ways.
            EXPECT_EQ (icon.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::DraggingHandCursor), c.enabled[(size_t) layer]) << c.name;
        }

        // Checked in each case, so the tooltip stays the same on an icon that is disabled.
        EXPECT_EQ (dynamic_cast<juce::SettableTooltipClient&> (open.probe->exportIcon (2)).getTooltip(), "Drag Body MIDI clip | Right-click: copy or save");
    }
}
