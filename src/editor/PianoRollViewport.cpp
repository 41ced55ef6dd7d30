#include "CadrelleEditor.h"

#include "kit/theme/ThemeState.h"

namespace
{
    constexpr float frameCorner = 5.0f;

    /** The rounded frame; a theme whose surface2 is clear draws no outline, so its frame fills the whole area. */
    juce::Rectangle<float> frameOf (const juce::Component& viewport, bool outlined)
    {
        const auto bounds = viewport.getLocalBounds().toFloat();

        if (! outlined)
            return bounds;

        return { 0.5f, 0.5f, juce::jmax (bounds.getWidth() - 1.0f, 0.0f), juce::jmax (bounds.getHeight() - 1.0f, 0.0f) };
    }
}

void CadrelleEditor::PianoRollViewport::paint (juce::Graphics& g)
{
    g.setColour (varnik::theme::palette().mantle);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), frameCorner);
}

void CadrelleEditor::PianoRollViewport::paintOverChildren (juce::Graphics& g)
{
    const auto& palette = varnik::theme::palette();
    const auto outlined = palette.surface2.getAlpha() != 0;
    const auto frame = frameOf (*this, outlined);

    // The roll is square; the corners outside the frame are painted over in the canvas colour.
    juce::Path corners;
    corners.addRectangle (getLocalBounds().toFloat());
    corners.addRoundedRectangle (frame, frameCorner);
    corners.setUsingNonZeroWinding (false);
    g.setColour (palette.base);
    g.fillPath (corners);

    if (outlined)
    {
        g.setColour (palette.surface2);
        g.drawRoundedRectangle (frame, frameCorner, 1.0f);
    }
}

void CadrelleEditor::PianoRollViewport::visibleAreaChanged (const juce::Rectangle<int>&)
{
    // The roll pins its chord names to the visible top, so all of it moves with the view.
    if (auto* roll = getViewedComponent())
        roll->repaint();
}
