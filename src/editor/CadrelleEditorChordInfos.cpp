/*
 * Builds one ChordInfo for each token, in token order, and hands the whole list to the roll. The
 * stored root and scale are resolved once into a Key, which the chords are then judged against. A
 * marker's text is set before the fit is judged, so judgeFit fills in a numeral only where no
 * marker text stands.
 */
#include "CadrelleEditor.h"

#include "engine/MusicTheory.h"
#include "engine/ScaleLens.h"
#include "io/AsciiCase.h"
#include "io/Blanks.h"

#include <algorithm>

// The texts above each chord of the piano roll: its name, its degree in the key (or the
// harmonic function its marker names), its written length, and whether it fits the key.

namespace
{
    // A marker not listed here gives an empty text, which leaves room for a numeral.
    juce::String markerDegree (const juce::String& marker)
    {
        if (marker == "{V/V}")
            return "V/V";

        if (marker == "{TT}")
            return "TT";

        return marker == "{CM}" ? juce::String ("CM") : juce::String();
    }

    /** The key and scale the chords are judged in; no intervals when the scale is unknown. */
    struct Key
    {
        juce::String root;
        juce::String scale;
        int pitchClass = 0;
        const std::vector<int>* intervals = nullptr;

        /** The scale degree (0-based) of a note, or -1 when the note is no scale tone. */
        int degreeOf (int notePitchClass) const
        {
            // The second remainder lifts negative distances into 0 to 11: note 2 in key 9 gives
            // -7, then 5. The intervals pointer must not be null, which judgeFit checks first.
            const auto distance = ((notePitchClass - pitchClass) % 12 + 12) % 12;
            const auto found = std::find (intervals->begin(), intervals->end(), distance);
            return found != intervals->end() ? (int) (found - intervals->begin()) : -1;
        }
    };

    // A rest, a raw-text chord or an unknown scale leaves scaleFit at its default. A slash bass
    // outside the scale gives 2 before the root is looked at; a root or quality that does not fit
    // gives 2 as well, and a full fit gives 1.
    void judgeFit (PianoRollComponent::ChordInfo& info, const EditableProgressionToken& token, const Key& key)
    {
        if (key.intervals == nullptr || ! token.structured || token.isRest)
            return;

        const auto bass = varnik::blanks::trim (token.bass);

        if (bass.isNotEmpty() && ! varnik::ascii::equalsIgnoreCase (bass, "None"))
        {
            const auto bassPitchClass = MusicTheory::pitchClassForNote (bass);

            if (bassPitchClass < 0 || key.degreeOf (bassPitchClass) < 0)
            {
                info.scaleFit = 2;
                return;
            }
        }

        const auto rootPitchClass = MusicTheory::pitchClassForNote (token.root);

        if (rootPitchClass < 0 || ! ScaleLens::qualityFitsScale (key.root, key.scale, token.root, token.quality))
        {
            info.scaleFit = 2;
            return;
        }

        info.scaleFit = 1;

        if (info.romanNumeral.isNotEmpty())
            return;

        if (const auto degree = key.degreeOf (rootPitchClass); degree >= 0)
        {
            // Major is passed as an empty quality, other chords by their canonical name.
            const auto quality = ScaleLens::canonicalQualityName (token.quality);
            info.romanNumeral = ScaleLens::romanNumeralForDegree (degree, quality == "major" ? juce::String() : quality);
        }
    }
}

void CadrelleEditor::refreshPianoRollChordInfos (const std::vector<EditableProgressionToken>& tokens)
{
    Key key;
    processorRef.readStoredState ([&key] (const CadrelleProcessor::PersistentState& state)
    {
        key.root = varnik::blanks::trim (state.currentRootKey);
        key.scale = state.currentScaleName;
    });

    // An unreadable root falls back to C before its pitch class is taken below, so degrees are
    // counted from a real note.
    if (MusicTheory::pitchClassForNote (key.root) < 0)
        key.root = "C";

    key.scale = MusicTheory::normaliseScaleName (key.scale);
    key.pitchClass = MusicTheory::pitchClassForNote (key.root);

    if (const auto* scale = MusicTheory::findScaleExact (key.scale))
        key.intervals = &scale->intervals;

    std::vector<PianoRollComponent::ChordInfo> infos;
    infos.reserve (tokens.size());

    for (const auto& token : tokens)
    {
        PianoRollComponent::ChordInfo info;
        info.label = token.isRest ? juce::String ("Rest") : chordSymbolForToken (token);
        info.romanNumeral = markerDegree (token.marker);
        info.duration = PianoRollComponent::formatBarsForDisplay (ProgressionStripComponent::barsForDuration (token.duration));
        judgeFit (info, token, key);
        infos.push_back (std::move (info));
    }

    pianoRoll.chordInfos = std::move (infos);
    pianoRoll.repaint();
}
