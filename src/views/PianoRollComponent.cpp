/*
 * Decides which chords the roll shows, which note rows and height they need, and how they read as
 * text. New chords pass through setChords into recalculateSize, which asks layerNotesFor for each
 * chord's notes and fits the rows around them. A draft's notes win over the snapshot's, index by
 * index. The geometry wrappers feed the current chords and size to PianoRollGeometry, so their
 * answers change as soon as either does.
 */
#include "PianoRollComponent.h"
#include "io/AsciiCase.h"
#include "io/NumberText.h"

#include <cmath>

namespace
{
    constexpr int fallbackLowestNote = 46, fallbackHighestNote = 74; // the rows of a roll without notes
    constexpr int defaultRows = 48;
    constexpr int fitTolerance = 7; // a fit height this close to the natural one is taken as it is
}

bool PianoRollComponent::isRest (const ChordData& chord)
{
    return ! chord.valid && varnik::ascii::equalsIgnoreCase (chord.symbol, "R");
}

PianoRollComponent::PianoRollComponent (CadrelleProcessor& processorForPreviewStop)
    : processor (processorForPreviewStop)
{
}

void PianoRollComponent::setChords (const std::vector<ChordData>& newChords)
{
    // Equal chords alone are no reason to leave: while a draft is shown its notes still have to
    // go, and the rows be fitted again.
    if (previewLayerNotes.empty() && newChords == chords)
        return;

    chords = newChords;
    // Cleared before the resize, because layerNotesFor prefers these notes and the rows would
    // otherwise be fitted to the old draft.
    previewLayerNotes.clear();
    recalculateSize();
    repaint();
}

// The spans point into previewLayerNotes or the snapshot and own nothing, so a view must not be
// kept across a change of either.
PianoRollComponent::LayerView PianoRollComponent::layerNotesFor (size_t index) const noexcept
{
    if (index < previewLayerNotes.size())
    {
        const auto& notes = previewLayerNotes[index];
        return { notes[0], notes[1], notes[2] };
    }

    if (shownSnapshot != nullptr && index < shownSnapshot->chords.size())
    {
        const auto& compiled = shownSnapshot->chords[index];
        return { compiled.bassNotes, compiled.bodyNotes, compiled.shimmerNotes };
    }

    return {};
}

void PianoRollComponent::recalculateSize()
{
    // Both start outside the MIDI range, so highest still being -1 after the loop means that no
    // usable note was found.
    int lowest = 128, highest = -1;

    const auto widen = [&] (std::span<const int> notes)
    {
        for (const auto note : notes)
        {
            if (note >= 0 && note <= 127)
            {
                lowest = juce::jmin (lowest, note);
                highest = juce::jmax (highest, note);
            }
        }
    };

    for (size_t index = 0; index < chords.size(); ++index)
    {
        if (! chords[index].valid)
            continue;

        const auto layers = layerNotesFor (index);

        for (const auto& notes : layers)
            widen (notes);

        // Without compiled notes the chord's own voicing still gives the plain all-layers view a range.
        if (outputLayerMode == 0 && layers[0].empty() && layers[1].empty() && layers[2].empty())
            widen (chords[index].voicedNotes);
    }

    auto lo = fallbackLowestNote, hi = fallbackHighestNote;

    if (highest >= 0)
    {
        // Two spare rows go on each side, held within 0 to 127: a lowest note of 60 gives 58, a
        // highest of 126 gives 125 + 2 = 127.
        lo = lowest >= 3 ? lowest - 2 : 0;
        hi = juce::jmin (highest, 125) + 2;
    }

    // The rows that fit below the header, at least one: a fitHeight of 300 gives (300 - 78) / 8 =
    // 27, the remainder dropped.
    const auto minRows = fitHeight > 0 ? (juce::jmax (fitHeight, PianoRollGeometry::gridTop + PianoRollGeometry::rowPixels) - PianoRollGeometry::gridTop)
                                             / PianoRollGeometry::rowPixels
                                       : defaultRows;

    if (hi - lo + 1 < minRows)
    {
        // Missing rows are split between both sides. The fallback range 46 to 74 has 29 rows; to
        // reach 48, lo drops by 19 / 2 = 9 to 37 and hi becomes 84.
        lo = juce::jmax (lo - (minRows - (hi - lo + 1)) / 2, 0);

        if (lo + minRows <= 128)
        {
            hi = lo + minRows - 1;
        }
        else
        {
            // The range would pass note 127, so it slides down to end there; a request for more
            // than 128 rows settles at 0 to 127.
            lo = juce::jmax (128 - minRows, 0);
            hi = 127;
        }
    }

    lowestNote = lo;
    highestNote = hi;

    const auto naturalHeight = (hi - lo + 1) * PianoRollGeometry::rowPixels + PianoRollGeometry::gridTop;
    // Whole rows can fall up to 7 px short of fitHeight: 27 rows make 294 px against 300. Taking
    // fitHeight itself then leaves no strip uncovered.
    const auto fits = fitHeight > 0 && std::abs (naturalHeight - fitHeight) <= fitTolerance;
    setSize (getWidth(), fits ? fitHeight : naturalHeight);

    // Called even when the height came out the same, as the row range may still have moved. A
    // handler that always calls recalculateSize again would recurse without end.
    if (onSizeChanged != nullptr)
        onSizeChanged();
}

double PianoRollComponent::getTotalBars() const noexcept
{
    double ticks = 0.0;
    for (const auto& chord : chords)
        ticks += chord.lengthTicks;

    return ticks / Ticks::perBar;
}

PianoRollGeometry::Horizontal PianoRollComponent::horizontal() const noexcept
{
    return PianoRollGeometry::horizontalOf (chords, getWidth(), showAddChordColumn);
}

juce::Rectangle<float> PianoRollComponent::addChordColumnArea() const noexcept
{
    return PianoRollGeometry::addChordColumnArea (getWidth(), getHeight(), showAddChordColumn, ! chords.empty());
}

bool PianoRollComponent::inAddChordColumn (juce::Point<int> point) const noexcept
{
    return PianoRollGeometry::containsPoint (addChordColumnArea(), point);
}

int PianoRollComponent::chordAt (juce::Point<int> point) const noexcept
{
    return chords.empty() ? -1 : PianoRollGeometry::chordAt (chords, horizontal(), point);
}

PianoRollComponent::ChordInfo PianoRollComponent::getChordInfoForIndex (size_t index, const ChordData& chord) const
{
    // A copy is completed, so derived texts are not stored in chordInfos and follow the chord when
    // it changes. A missing entry leaves scaleFit at 0, unknown.
    auto info = index < chordInfos.size() ? chordInfos[index] : ChordInfo();

    if (info.label.isEmpty())
        info.label = isRest (chord) ? juce::String ("Rest") : chord.symbol;

    if (info.duration.isEmpty())
        info.duration = formatBarsForDisplay (chord.lengthTicks / Ticks::perBar);

    if (info.romanNumeral.isEmpty())
    {
        switch (chord.functionTag)
        {
            case 1: info.romanNumeral = "V/V"; break;
            case 2: info.romanNumeral = "TT"; break;
            case 3: info.romanNumeral = "CM"; break;
            default: break;
        }
    }

    return info;
}

juce::String PianoRollComponent::getHoveredChordTip() const
{
    // Covers -1 as well as an index left over from a longer chord list.
    if (! juce::isPositiveAndBelow (hoveredChordIndex, chords.size()))
        return {};

    const auto index = (size_t) hoveredChordIndex;

    if (isRest (chords[index]))
        return "Rest";

    const auto info = getChordInfoForIndex (index, chords[index]);
    auto tip = info.label;

    if (info.romanNumeral.isNotEmpty())
        tip << " | " << info.romanNumeral;

    if (info.scaleFit == 2)
        tip << " | Outside selected scale";

    return tip;
}

juce::String PianoRollComponent::formatBarsForDisplay (double bars)
{
    if (bars <= 0.0)
        return "0 bars";

    // A count a hair above a whole number keeps its digits (1.0004), as far as six significant
    // digits reach; from a million on they would turn to an exponent, so the whole number is
    // written as it is. Any other fraction is rounded to hundredths, so 3.999 reads as 4.
    constexpr double exponentFrom = 1.0e6;
    const auto nearlyWhole = bars - std::floor (bars) < 0.001;

    auto number = ! nearlyWhole         ? varnik::numberText (bars, std::chars_format::fixed, 2)
                  : bars < exponentFrom ? varnik::numberText (bars, std::chars_format::general, 6)
                                        : varnik::numberText (std::round (bars), std::chars_format::fixed, 0);

    // Only a number with a decimal point is trimmed: "2.50" becomes "2.5", while "100" would lose
    // its zeros and read "1".
    if (number.containsChar ('.'))
        number = number.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    // The tolerance keeps the unit in step with the rounding: 0.9995 is written as "1" and so
    // takes "bar".
    return number + (std::abs (bars - 1.0) < 0.001 ? " bar" : " bars");
}
