#include "CadrelleEditor.h"

#include "look/CadrelleUiColours.h"
#include "io/JsonText.h"

// The chord preset JSON overlay behind "{}" and the channel-routing card behind the "Outputs"
// caption. An applied preset or palette replaces every section of the song as one undo step;
// the overlay itself checks the text, so what reaches the window is always sound.

namespace
{
    constexpr int pollIntervalMs = 33;

    /** A click on a caption, with the release inside it, as a button takes one. */
    class CaptionClick : public juce::MouseListener
    {
    public:
        explicit CaptionClick (std::function<void()> action) : onClick (std::move (action)) {}

        void mouseUp (const juce::MouseEvent& e) override
        {
            if (e.mods.isLeftButtonDown() && e.eventComponent->getLocalBounds().contains (e.getPosition()) && onClick != nullptr)
                onClick();
        }

    private:
        std::function<void()> onClick;
    };
}

void CadrelleEditor::connectChordJsonCallbacks()
{
    chordJsonOverlay->onApplyPreset = [this] (const ChordPreset& preset)
    {
        SectionMode::SectionChain chain;
        chain.add (chordPresetToSection (preset));
        applyImportedSections (chain, "Status: JSON preset applied");
    };

    chordJsonOverlay->onApplyPalette = [this] (const ChordPalette& palette)
    {
        SectionMode::SectionChain chain;

        for (const auto& preset : palette)
            if (chain.size() < SectionMode::SectionChain::maxSections)
                chain.add (chordPresetToSection (preset));

        applyImportedSections (chain, "Status: Section Palette imported");
    };

    // The window stopped following the processor while the overlay was open.
    chordJsonOverlay->onClosed = [this] { startTimer (1, pollIntervalMs); };

    // The card explains what the Output pills beside the caption choose; it changes nothing, so
    // a follower may read it too.
    outputsCaptionClick = std::make_unique<CaptionClick> ([this] { openOverlay (arrangementHelp); });
    outputsLabel.addMouseListener (outputsCaptionClick.get(), false);
    outputsLabel.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    outputsLabel.setTooltip ("Show MIDI channel routing");
}

void CadrelleEditor::openChordJsonOverlay()
{
    // A follower shows its leader's song and changes nothing of it.
    if (isFollower())
        return;

    const auto chain = processorRef.getSectionChain();
    juce::var json;

    if (chain.size() < 2)
    {
        const auto selected = sectionRow.selectedIndex;
        json = (juce::isPositiveAndBelow (selected, chain.size()) ? chain[selected] : processorRef.captureCurrentState()).toJson();
    }
    else
    {
        juce::Array<juce::var> sections;

        for (const auto& section : chain)
            sections.add (section.toJson());

        json = sections;
    }

    stopTimer (1);
    chordJsonOverlay->setBounds (0, 0, logicalWidth, logicalHeight);
    chordJsonOverlay->showText (varnik::json::write (json, varnik::json::Layout::multiLine));
}

void CadrelleEditor::applyImportedSections (const SectionMode::SectionChain& chain, const juce::String& statusText)
{
    // The overlay refuses an empty palette; a song without sections could not be saved.
    if (isFollower() || chain.isEmpty())
        return;

    // The poll was stopped while the overlay was open: the song as it stands now is what the
    // undo step goes back to.
    progressionHistory.current = captureProgressionHistorySnapshot();
    progressionHistory.hasCurrent = true;

    processorRef.commitImportedSectionChain (chain, 0);

    if (sectionRow.dragMoved)
    {
        sectionRow.dragIndex = -1;
        sectionRow.dragMoved = false;
    }

    sectionRow.sections = processorRef.getSectionChain();
    sectionRow.repaint();

    if (sectionRow.selectedIndex != 0)
    {
        sectionRow.selectedIndex = 0;
        sectionRow.repaint();
    }

    closeChordProgressionEditorForAcceptedState();
    syncFromProcessorAsOneUndoStep();
    showStatus (statusText, CadrelleUiColours::colorStatusSuccess());
}
