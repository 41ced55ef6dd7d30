/*
 * Builds a MIDI file from the viewed section when an export icon is used, and reports how it went
 * in the status line. A press either opens the copy and save menu or arms a drag, and the drag
 * itself starts from later mouse moves. Both ways meet in createMidiExportFileForButton(), which
 * turns the icon into a layer number and returns an empty File on failure. Copying and dragging
 * work with that file, while saving reads it into memory and deletes its folder. The enabled state
 * set by updateMidiExportIconStates() is what the press and drag handlers check before they act.
 */
#include "CadrelleEditor.h"

#include "look/CadrelleUiColours.h"
#include "kit/services/FileClipboard.h"
#include "kit/theme/ThemeState.h"
#include "kit/widgets/PopupMenuPlacement.h"
#include "processor/MidiExportFiles.h"
#include "processor/MidiExportNames.h"
#include "processor/ProductInfo.h"

#include <algorithm>

// The section on screen as a MIDI file: dragged out of the window from one of the four export
// icons, or copied or saved from an icon's menu. Every route writes a fresh file into a fresh
// private folder first. An export never changes what the plug-in plays: the All file's channel
// 1 is always the mix of all layers, whatever the output pills say.

namespace
{
    // The ids start at 1 because JUCE reports 0 when a menu is dismissed without a choice.
    enum MidiExportMenuItem
    {
        copyItem = 1,
        saveItem = 2
    };

    constexpr float disabledExportIconAlpha = 0.3f;
}

// Matches by pointer, not by name or id. The number goes on to the byte maker, the file name and
// the layer text, so all of them must agree on this order: the Body icon gives 2 everywhere, and
// -1 means the component is no export icon.
int CadrelleEditor::midiExportLayerOf (const juce::Component* component) const noexcept
{
    // This has to come first: an icon that was not created has a null get(), so a null component
    // would otherwise match it and pass for a real layer.
    if (component == nullptr)
        return -1;

    // The All icon first, then the layers in their order.
    if (component == allExportButton.get()) return 0;
    if (component == bassExportButton.get()) return 1;
    if (component == bodyExportButton.get()) return 2;
    if (component == shimmerExportButton.get()) return 3;
    return -1;
}

// Each step that fails returns an empty File, which callers must test for. The bytes are made
// before the folder and the file is written last.
juce::File CadrelleEditor::createMidiExportFileForButton (juce::Component* button)
{
    const auto layer = midiExportLayerOf (button);
    const auto snapshot = viewedSectionSnapshot();

    if (layer < 0 || snapshot == nullptr)
        return {};

    // A section whose notes lie beyond what a MIDI file can hold gives no bytes: no file is
    // better than a broken one that looks exported, and no folder is made for none.
    const auto bytes = MidiExport::makeExportBytes (*snapshot, layer);

    if (bytes.isEmpty())
        return {};

    const auto folder = varnik::FileClipboard::createExportDirectory (ProductInfo::productName);

    if (folder == juce::File())
        return {};

    const auto file = folder.getChildFile (makeMidiExportFileName (makeSectionMidiExportBaseName (processorRef.getSectionChain(), sectionRow.selectedIndex),
                                                                   layer));

    // getChildFile() follows separators and ".." in a name, so a name holding them could resolve
    // outside the new folder. The parent is compared first, and a mismatch stops the write.
    if (file.getParentDirectory() != folder || ! MidiExport::writeExportFile (file, bytes))
        return {};

    return file;
}

// Shimmer is handled apart from the other three because its text also depends on the progression.
void CadrelleEditor::refreshMidiExportTooltips()
{
    const auto dragTip = [] (const juce::String& layer) { return "Drag " + layer + " MIDI clip | Right-click: copy or save"; };

    for (auto* icon : { allExportButton.get(), bassExportButton.get(), bodyExportButton.get() })
        if (icon != nullptr)
            icon->setTooltip (dragTip (MidiExport::layerText (midiExportLayerOf (icon))));

    if (shimmerExportButton != nullptr)
        shimmerExportButton->setTooltip (currentProgressionHasShimmerOutput() ? dragTip ("Shimmer")
                                                                              : "Shimmer MIDI clip is unavailable for this progression");
}

// With valid chords but both Shimmer flags off, the first three icons are enabled and Shimmer is
// dimmed. A follower gets all four dimmed.
void CadrelleEditor::updateMidiExportIconStates()
{
    const auto follower = isFollower();
    const auto snapshot = viewedSectionSnapshot();
    // One valid chord is enough. An empty chord list counts as not valid, since any_of is false
    // for an empty range.
    const auto chordsValid = snapshot != nullptr
                          && std::any_of (snapshot->parsedChords.begin(), snapshot->parsedChords.end(), [] (const ChordData& c) { return c.valid; });

    // Either flag turns the lane on. The local is captured by reference and read below, so the
    // callback must have run by the time readStoredState() returns.
    auto shimmerLane = false;
    processorRef.readStoredState ([&shimmerLane] (const CadrelleProcessor::PersistentState& state)
    {
        shimmerLane = state.arrangeShimmerTopNoteEnabled || state.arrangeShimmerColorNotesEnabled;
    });

    const auto usable = ! follower && chordsValid;

    const auto apply = [] (juce::Component* icon, bool enabled)
    {
        if (icon == nullptr)
            return;

        icon->setEnabled (enabled);
        icon->setAlpha (enabled ? 1.0f : disabledExportIconAlpha);

        const auto wanted = enabled ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor;

        // The cursor is set only when it differs, so repeated refreshes leave it alone.
        if (icon->getMouseCursor() != juce::MouseCursor (wanted))
            icon->setMouseCursor (wanted);
    };

    apply (allExportButton.get(), usable);
    apply (bassExportButton.get(), usable);
    apply (bodyExportButton.get(), usable);
    apply (shimmerExportButton.get(), usable && shimmerLane && currentProgressionHasShimmerOutput());

    // Whether the section has Shimmer notes changes with its chords, not only with the mode.
    refreshMidiExportTooltips();
}

void CadrelleEditor::showMidiExportStatus (const juce::String& text, ExportOutcome outcome)
{
    showStatus ("Status: " + text, outcome == ExportOutcome::succeeded ? CadrelleUiColours::colorStatusSuccess() : CadrelleUiColours::colorDangerText(),
                defaultStatusHoldMs);
}

// The layer test also covers null, since it fails before isEnabled() is reached. isFollower() is
// asked afresh because the enabled flag is only as recent as its last update.
bool CadrelleEditor::isUsableMidiExportIcon (const juce::Component* component) const
{
    // JUCE hands a disabled component's mouse events to its listeners all the same.
    return midiExportLayerOf (component) >= 0 && component->isEnabled() && ! isFollower();
}

// The result tells whether the press landed on an export icon, not whether anything began: a
// dimmed icon still returns true.
bool CadrelleEditor::handleMidiExportPress (const juce::MouseEvent& e)
{
    if (midiExportLayerOf (e.eventComponent) < 0)
        return false;

    if (! isUsableMidiExportIcon (e.eventComponent))
        return true;

    // Ctrl with the left button counts as a right-click, as is usual on macOS.
    if (e.mods.isRightButtonDown() || e.mods.isCtrlDown())
        showMidiExportOptionsMenu (e.eventComponent);
    else
        fileDragController.beginGesture();

    return true;
}

// JUCE calls this repeatedly as the mouse moves, so the icon and buttons are checked again each
// time.
void CadrelleEditor::handleMidiExportDrag (const juce::MouseEvent& e)
{
    auto* icon = e.eventComponent;

    if (! isUsableMidiExportIcon (icon) || ! e.mods.isLeftButtonDown() || e.mods.isRightButtonDown() || e.mods.isCtrlDown())
        return;

    const auto layerText = MidiExport::layerText (midiExportLayerOf (icon));
    // File creation is passed as a callback, leaving it to the controller when to run it instead
    // of writing a file here on every move.
    const auto result = fileDragController.start (*icon, [this, icon] { return createMidiExportFileForButton (icon); },
                                                  ProductInfo::productName + " " + ProductInfo::version + " " + layerText, {});

    // An empty message leaves the status line as it was.
    if (const auto text = varnik::FileDragController::message (result, layerText); text.isNotEmpty())
        showMidiExportStatus (text, result == varnik::FileDragController::started ? ExportOutcome::succeeded : ExportOutcome::failed);
}

juce::PopupMenu CadrelleEditor::makeMidiExportOptionsMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (copyItem, "Copy");
    menu.addItem (saveItem, "Save to Disk");
    return menu;
}

void CadrelleEditor::showMidiExportOptionsMenu (juce::Component* button)
{
    // The choice arrives later, when the editor or the icon may already be gone, so both are held
    // weakly and checked before use.
    juce::Component::SafePointer<CadrelleEditor> safeEditor (this);
    juce::Component::SafePointer<juce::Component> safeIcon (button);

    varnik::PopupMenuPlacement::showWithinEditor (makeMidiExportOptionsMenu(), juce::PopupMenu::Options().withTargetComponent (button),
                                                  [safeEditor, safeIcon] (int chosen)
                                                  {
                                                      if (safeEditor != nullptr && safeIcon != nullptr)
                                                          safeEditor->handleMidiExportMenuChoice (safeIcon, chosen);
                                                  });
}

// The file is built only after a real choice, so a dismissed menu creates no folder, and the
// section exported is the one viewed at that moment.
void CadrelleEditor::handleMidiExportMenuChoice (juce::Component* button, int choice)
{
    if (choice != copyItem && choice != saveItem)
        return;

    const auto layer = midiExportLayerOf (button);

    if (layer < 0)
        return;

    const auto layerText = MidiExport::layerText (layer);
    const auto file = createMidiExportFileForButton (button);

    if (file == juce::File() || ! file.existsAsFile())
        return showMidiExportStatus ("Could not create MIDI file.", ExportOutcome::failed);

    if (choice == copyItem)
        copyMidiExportToClipboard (file, layerText);
    else
        saveMidiExportToDrive (file, layerText);
}

// The folder is left in place here, because copyFile() is given the file and not its bytes.
void CadrelleEditor::copyMidiExportToClipboard (const juce::File& file, const juce::String& layerText)
{
    juce::Component::SafePointer<CadrelleEditor> safeEditor (this);

    varnik::FileClipboard::copyFile (file, this, [safeEditor, layerText] (varnik::FileClipboard::Result result)
    {
        if (safeEditor != nullptr)
            safeEditor->showMidiExportStatus (result.message (layerText), result.ok ? ExportOutcome::succeeded : ExportOutcome::failed);
    });
}

void CadrelleEditor::saveMidiExportToDrive (const juce::File& file, const juce::String& layerText)
{
    juce::MemoryBlock bytes;
    // The result is kept and tested after the folder is removed, so a failed read leaves no folder
    // behind either.
    const auto read = file.loadFileAsData (bytes);

    // The bytes travel in memory from here on: the folder would only pile up.
    varnik::FileClipboard::removeExportDirectory (file.getParentDirectory());

    if (! read)
        return showMidiExportStatus ("Could not prepare " + layerText + " MIDI clip for saving.", ExportOutcome::failed);

    const auto& p = varnik::theme::palette();
    // The colours are matched by position, so their order must follow the Presentation type.
    varnik::MidiFileSaveController::Presentation presentation {
        "Cadrelle / " + layerText,
        { p.mantle, p.base, p.surface0, p.text, p.subtext1, p.overlay2, p.mauve, CadrelleUiColours::colorDangerText(), p.base, p.surface0,
          CadrelleUiColours::colorButtonPrimaryText() }
    };

    juce::Component::SafePointer<CadrelleEditor> safeEditor (this);
    // Only the name is taken from the file here, which still works with its folder removed.
    midiFileSaveController->save (*this, std::move (bytes), makeMidiExportSaveName (file.getFileName()), layerText, std::move (presentation),
                                 [safeEditor, layerText] (varnik::MidiFileSaveController::Result result)
                                 {
                                     const auto text = result.message (layerText);
                                     const auto saved = result.status == varnik::MidiFileSaveController::Result::Status::saved;

                                     if (safeEditor != nullptr && text.isNotEmpty())
                                         safeEditor->showMidiExportStatus (text, saved ? ExportOutcome::succeeded : ExportOutcome::failed);
                                 });
}
