/*
 * Paints the notes of one chord column. The chord's layers are first gathered into bit masks per
 * pitch, then compared with the neighbouring chords to find ties, and each sounding pitch is drawn
 * as one cell, split into a stripe per layer. The notes come from layerNotesFor and the rows from
 * the range recalculateSize wrote, so a stale range leaves out notes that lie beyond it.
 */
#include "PianoRollComponent.h"

#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeState.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace
{
    // Layer bits, in the order of the layer lists: Bass, Body, Shimmer.
    constexpr int numLayers = 3;
    // Bass is 1, Body 2 and Shimmer 4, so a pitch shared by Bass and Shimmer has the mask 5.
    constexpr unsigned layerBit (int layer) { return 1u << layer; }

    using PitchMasks = std::array<juce::uint8, 128>;

    // Stripes run from the top: Shimmer above Body above Bass, as the voices sound.
    constexpr int stripeOrder[numLayers] { 2, 1, 0 };

    // A layer drawn alone keeps its own weight; stripes that share a cell are all strong; layers
    // the output mode does not play are faint.
    constexpr juce::uint8 soloAlpha[numLayers] { 204, 178, 230 };
    constexpr juce::uint8 sharedAlpha = 242, mutedAlpha = 41;

    constexpr float cellCorner = 2.0f;

    bool holds (std::span<const int> notes, int pitch)
    {
        return std::find (notes.begin(), notes.end(), pitch) != notes.end();
    }

    struct Corners
    {
        bool left, right, top, bottom;
    };

    /** Square corners take the quick rectangle fill; rounded ones need a path. */
    void fillCell (juce::Graphics& g, juce::Rectangle<float> area, Corners rounded)
    {
        // A corner is rounded only when both sides that meet there are, so a tie on the left
        // squares both left corners.
        const auto topLeft = rounded.left && rounded.top, topRight = rounded.right && rounded.top;
        const auto bottomLeft = rounded.left && rounded.bottom, bottomRight = rounded.right && rounded.bottom;

        if (! (topLeft || topRight || bottomLeft || bottomRight))
        {
            g.fillRect (area);
            return;
        }

        juce::Path path;
        path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), cellCorner, cellCorner,
                                  topLeft, topRight, bottomLeft, bottomRight);
        g.fillPath (path);
    }
}

void PianoRollComponent::paintNoteCells (juce::Graphics& g, const PaintFrame& frame, size_t index) const
{
    const auto layers = layerNotesFor (index);
    const auto mode = outputLayerMode;
    // One mask holds every layer that has the pitch, the other only those the output mode plays. A
    // note listed twice in a layer sets the same bit and is drawn once.
    PitchMasks all {}, active {};

    for (int layer = 0; layer < numLayers; ++layer)
    {
        // The count is tested first, so channelOneCarriesLayer is asked only about modes below it.
        const auto plays = mode >= Compiled::numOutputLayerModes || Compiled::channelOneCarriesLayer (mode, layer);

        for (const auto note : layers[(size_t) layer])
        {
            // The masks have 128 entries; any other pitch would index outside them.
            if (note < 0 || note > 127)
                continue;

            all[(size_t) note] |= (juce::uint8) layerBit (layer);

            if (plays)
                active[(size_t) note] |= (juce::uint8) layerBit (layer);
        }
    }

    const bool legato[numLayers] { bassLegato, bodyLegato, shimmerLegato };

    // A rest, a rejected chord or the end of the list gives no neighbour, so no tie crosses it.
    const auto neighbour = [this] (size_t other) -> std::optional<LayerView>
    {
        if (other >= chords.size() || ! chords[other].valid)
            return std::nullopt;

        return layerNotesFor (other);
    };

    // A pitch is tied when one of its legato layers sounds it in the neighbour too.
    const auto tied = [&legato] (const std::optional<LayerView>& other, int pitch, unsigned mask)
    {
        if (! other)
            return false;

        for (int layer = 0; layer < numLayers; ++layer)
            if ((mask & layerBit (layer)) != 0 && legato[layer] && holds ((*other)[(size_t) layer], pitch))
                return true;

        return false;
    };

    // The index is unsigned, so subtracting one at the first chord would wrap around.
    const auto previous = index > 0 ? neighbour (index - 1) : std::nullopt;
    const auto next = neighbour (index + 1);

    const auto& palette = varnik::theme::palette();
    const juce::Colour colours[numLayers] { CadrelleUiColours::colorVoiceBass(), CadrelleUiColours::colorVoiceBody(), palette.mauve };

    const auto x = frame.horizontal.xOf (chords[index]);
    const auto width = frame.horizontal.widthOf (chords[index]);
    const auto cellHeight = frame.rowHeight - 1.0f; // a 1 px gap between rows

    for (auto pitch = juce::jmax (lowestNote, 0); pitch <= juce::jmin (highestNote, 127); ++pitch)
    {
        const auto mask = all[(size_t) pitch];

        if (mask == 0)
            continue;

        // Ties are judged on all layers, muted ones included. Both chords of a pair apply the same
        // test to the same layers, so the left cell's open end meets an open start on the right.
        const auto continuesNext = tied (next, pitch, mask);
        const auto tiedFromPrevious = tied (previous, pitch, mask);
        const auto cellWidth = continuesNext ? width : width - 1.0f; // a tie meets the next column

        // An untied column of 1 px or less has nothing left after its gap and is skipped.
        if (cellWidth <= 0.0f || cellHeight <= 0.0f)
            continue;

        const auto isActive = active[(size_t) pitch] != 0;
        // Faint layers show only where no playing layer has the pitch. With Bass and Body on one
        // note and only Body playing, the mask 3 shrinks to 2, and Body fills the cell alone at
        // alpha 178.
        const unsigned drawMask = isActive ? active[(size_t) pitch] : mask;
        const auto count = std::popcount (drawMask);

        // The lowest note sits on the bottom row. With 8 px rows, a pitch two semitones above it
        // starts 24 px over gridBottom.
        const juce::Rectangle<float> cell { x, frame.gridBottom - (float) (pitch - lowestNote + 1) * frame.rowHeight, cellWidth, cellHeight };
        // Stripes are parted only if each keeps at least 1 px: three need 3 + 2 = 5 px. Lower
        // cells stack them without gaps.
        const auto gap = count >= 2 && cellHeight >= (float) (2 * count - 1) ? 1.0f : 0.0f;
        const auto roundLeft = ! tiedFromPrevious, roundRight = ! continuesNext;

        // Gaps between stripes show the background, not the column's tint.
        if (gap > 0.0f)
        {
            g.setColour (palette.mantle);
            fillCell (g, cell, { roundLeft, roundRight, true, true });
        }

        // In a 7 px cell, two stripes with one gap get 3 px each.
        const auto stripeHeight = (cellHeight - (float) (count - 1) * gap) / (float) count;
        auto y = cell.getY();
        auto drawn = 0;

        for (const auto layer : stripeOrder)
        {
            if ((drawMask & layerBit (layer)) == 0)
                continue;

            const auto alpha = ! isActive ? mutedAlpha : count == 1 ? soloAlpha[layer] : sharedAlpha;
            g.setColour (colours[layer].withAlpha (alpha));
            // Only the first stripe drawn may round its top corners and only the last its bottom
            // ones, so the stack has the outline of one cell. Skipped layers must not advance
            // drawn, or the last stripe would miss its turn.
            fillCell (g, { x, y, cellWidth, stripeHeight }, { roundLeft, roundRight, drawn == 0, drawn == count - 1 });

            y += stripeHeight + gap;
            ++drawn;
        }
    }
}
