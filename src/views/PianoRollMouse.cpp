#include "PianoRollComponent.h"
#include "MenuClick.h"

#include "processor/CadrelleProcessor.h"

namespace
{
    constexpr int previewVelocity = 100;
}

void PianoRollComponent::setAddChordColumnHovered (bool hovered)
{
    if (addChordColumnHovered == hovered)
        return;

    addChordColumnHovered = hovered;

    if (onAddChordHoverChanged != nullptr)
        onAddChordHoverChanged (hovered);

    repaint();
}

void PianoRollComponent::reportHover (int chordIndex)
{
    // With a handler the editor owns the hovered index and writes it back, mirrored into the strip.
    if (onHoverChanged != nullptr)
    {
        onHoverChanged (chordIndex);
        return;
    }

    hoveredChordIndex = chordIndex;
    repaint();
}

void PianoRollComponent::mouseMove (const juce::MouseEvent& e)
{
    if (! editingEnabled)
        return;

    const auto point = e.getPosition();

    if (inAddChordColumn (point))
    {
        setAddChordColumnHovered (true);

        if (hoveredChordIndex != -1)
            reportHover (-1);

        return;
    }

    setAddChordColumnHovered (false);

    if (const auto index = chordAt (point); index != hoveredChordIndex)
        reportHover (index);
}

void PianoRollComponent::mouseExit (const juce::MouseEvent&)
{
    // Runs for a follower too, so a hover left over from before the sync change still ends.
    setAddChordColumnHovered (false);

    // The handler hears every exit: the editor may show this roll's hover through the strip.
    if (onHoverChanged != nullptr || hoveredChordIndex != -1)
        reportHover (-1);
}

void PianoRollComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! editingEnabled || hostPlaying)
        return;

    const auto point = e.getPosition();
    const auto index = chordAt (point);

    if (isMenuClick (e.mods))
    {
        if (onContextMenuRequested != nullptr)
            onContextMenuRequested (index, this, e.getScreenPosition());
    }
    else if (inAddChordColumn (point))
    {
        if (onAddChordClicked != nullptr)
            onAddChordClicked();
    }
    else if (chords.empty())
    {
        if (onEmptyRollClicked != nullptr)
            onEmptyRollClicked();
    }
    else if (index >= 0 && onChordPressed != nullptr)
    {
        onChordPressed (index, this, point);
    }
}

void PianoRollComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (editingEnabled && ! hostPlaying && onChordDragged != nullptr)
        onChordDragged (chordAt (e.getPosition()), this, e.getPosition());
}

void PianoRollComponent::mouseUp (const juce::MouseEvent& e)
{
    // A release while the host plays still ends a hold that began before the transport started.
    const auto point = e.getPosition();

    if (! editingEnabled || inAddChordColumn (point))
        return;

    if (onChordReleased != nullptr)
        onChordReleased (chordAt (point), this, point);
    else
        processor.publishPreviewCommand ({}, previewVelocity, CadrelleProcessor::PreviewNotes::allOff);
}

juce::MouseCursor PianoRollComponent::getMouseCursor()
{
    return editingEnabled && ! hostPlaying ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
}
