/*
 * Works out which chords belong to a key and scale, and how to name them. Notes become pitch
 * classes 0 to 11, and scale membership is tested on semitone offsets from the key. Suggestions
 * walk the scale's degrees: qualityForScaleDegree picks a chord from the intervals,
 * romanNumeralForDegree labels it, and skipMarker drops degrees without one. Chords outside the
 * scale get their numeral and spelling from chromaticChordName instead. The functions share
 * constant tables and keep no state between calls.
 */
#include "ScaleLens.h"
#include "ChordEngine.h"
#include "ScaleAbbreviations.h"
#include "MusicTheory.h"
#include "QualitySynonyms.h"
#include "io/AsciiCase.h"
#include "io/Blanks.h"

#include <algorithm>
#include <array>
#include <optional>

namespace
{
    // The second step is for negative differences, where % keeps the sign: -5 gives -5, then 7.
    int modulo12 (int value) { return ((value % 12) + 12) % 12; }

    bool contains (const std::vector<int>& values, int value)
    {
        return std::find (values.begin(), values.end(), value) != values.end();
    }

    constexpr std::array<const char*, 7> romanNumerals { "I", "II", "III", "IV", "V", "VI", "VII" };

    bool isMinorLikeQuality (const juce::String& quality)
    {
        // The test is case-sensitive, so "m7" counts as minor and "M7" does not; "maj7" is
        // excluded because it also starts with "m".
        return (quality.startsWith ("m") && ! quality.startsWith ("maj")) || quality.contains ("dim");
    }

    /** -1, 0 or 1 when the pitch class lies within a semitone of the reference; else none. */
    std::optional<int> accidentalFrom (int reference, int pitchClass)
    {
        // Adding 6 puts the reference in the middle of the range, so neighbours across the octave
        // stay adjacent: reference 11 and pitch class 0 give 7, a sharp.
        const auto d = modulo12 (pitchClass - reference + 6);

        if (d < 5 || d > 7)
            return std::nullopt;

        return d - 6;
    }

    juce::String accidentalText (int accidental)
    {
        return accidental < 0 ? "b" : accidental > 0 ? "#" : "";
    }

    const std::vector<int>& intervalsOfScale (const juce::String& scaleName)
    {
        // normaliseScaleName only ever returns a name of the table.
        return MusicTheory::findScaleExact (MusicTheory::normaliseScaleName (scaleName))->intervals;
    }
}

juce::String ScaleLens::canonicalQualityName (juce::String quality)
{
    return canonicalQualitySpelling (quality, "major");
}

std::vector<int> ScaleLens::intervalsForQuality (const juce::String& quality)
{
    auto canonical = canonicalQualityName (quality);

    // The major triad is the empty quality in this namespace, so the canonical word is turned back
    // before the lookup.
    if (canonical == "major")
        canonical = {};

    std::vector<int> pitchClasses;

    // Extensions fold into one octave, so a ninth (14) is kept as 2, and dropped if 2 is already
    // there.
    for (const auto interval : ChordEngine::getQualityIntervals (canonical))
        if (! contains (pitchClasses, modulo12 (interval)))
            pitchClasses.push_back (modulo12 (interval));

    return pitchClasses;
}

bool ScaleLens::qualityFitsScale (const juce::String& keyRoot,
                                  const juce::String& scaleName,
                                  const juce::String& chordRoot,
                                  const juce::String& quality)
{
    const auto chordPitchClass = MusicTheory::pitchClassForNote (chordRoot);

    if (chordPitchClass < 0)
        return false;

    const auto tones = intervalsForQuality (quality);

    // Without this check a quality with no tones would pass the loop below and count as fitting.
    if (tones.empty())
        return false;

    const auto keyPitchClass = MusicTheory::pitchClassForNote (keyRoot);

    if (keyPitchClass < 0)
        return false;

    // In minor keys the dominant may take its major third (the raised leading tone).
    const auto majorThirdOnMinorDominant = MusicTheory::normaliseScaleName (scaleName) == "Minor"
                                           && modulo12 (chordPitchClass - keyPitchClass) == 7
                                           && contains (tones, 4);

    const auto& scaleIntervals = intervalsOfScale (scaleName);

    for (const auto tone : tones)
    {
        // E major in A minor: the third gives 4 + 4 - 9 = -1, so 11, which Minor lacks. The
        // dominant exception lets that tone through, while the chord's other tones must still be
        // in the scale.
        const auto fits = contains (scaleIntervals, modulo12 (chordPitchClass + tone - keyPitchClass));

        if (! fits && ! (tone == 4 && majorThirdOnMinorDominant))
            return false;
    }

    return true;
}

juce::String ScaleLens::qualityForScaleDegree (const std::vector<int>& scaleIntervals, int degree)
{
    const auto size = (int) scaleIntervals.size();

    if (size == 0 || degree < 0 || degree >= size)
        return skipMarker;

    // Differences are taken from this degree's own offset, so the results below are intervals
    // above the chord's root.
    const auto r = scaleIntervals[(size_t) degree];

    // With seven notes, the third and fifth are found by position, two and four degrees up,
    // wrapping past the octave. A degree whose stack matches no triad goes on to the search below.
    if (size == 7)
    {
        const auto third = modulo12 (scaleIntervals[(size_t) ((degree + 2) % 7)] - r);
        const auto fifth = modulo12 (scaleIntervals[(size_t) ((degree + 4) % 7)] - r);

        if (third == 4 && fifth == 7)
            return {};
        if (third == 3 && fifth == 7)
            return "m";
        if (third == 3 && fifth == 6)
            return "dim";
        if (third == 4 && fifth == 8)
            return "aug";
    }

    // Other scales have no reliable thirds by position, so the whole scale is searched for usable
    // intervals. The order of the tests sets the preference: triads come first, then suspensions,
    // then the bare fifth. In Pent. Minor the degree at 5 has a fifth (0) and a fourth (10) but no
    // third, so it becomes "sus4".
    auto has = [&] (int difference)
    {
        return std::any_of (scaleIntervals.begin(), scaleIntervals.end(), [&] (int interval)
                            { return modulo12 (interval - r) == difference; });
    };

    if (has (4) && has (7))
        return {};
    if (has (4) && has (8))
        return "aug";
    if (has (3) && has (7))
        return "m";
    if (has (7) && has (5))
        return "sus4";
    if (has (7) && has (2))
        return "sus2";
    if (has (7))
        return "5";

    return skipMarker;
}

juce::String ScaleLens::romanNumeralForDegree (int degree, const juce::String& quality)
{
    juce::String numeral (romanNumerals[(size_t) juce::jlimit (0, 6, degree)]);

    if (isMinorLikeQuality (quality))
        numeral = varnik::ascii::toLowerCase (numeral);

    if (quality == "dim")
        numeral << "dim";

    return numeral;
}

ScaleLens::ChromaticChordName ScaleLens::chromaticChordName (const juce::String& keyRoot,
                                                             const std::vector<int>& scaleIntervals,
                                                             int rootOffset,
                                                             const juce::String& quality)
{
    // Both tables are indexed by semitones above the key. Offsets 1, 3, 8 and 10 read as flats of
    // the next degree, while 6 reads as a raised fourth, "#IV".
    static constexpr std::array<int, 12> majorDegree { 0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6 };
    static constexpr std::array<int, 12> majorAccidental { 0, -1, 0, -1, 0, 0, 1, 0, -1, 0, -1, 0 };
    static constexpr std::array<int, 7> naturalOfLetter { 9, 11, 0, 2, 4, 5, 7 }; // A to G

    const auto s = modulo12 (rootOffset);
    const auto degree = majorDegree[(size_t) s];
    auto accidental = majorAccidental[(size_t) s];

    // In a seven-note scale the degree's own note is the reference: in A minor, C# is #III.
    if (scaleIntervals.size() == 7)
        if (const auto own = accidentalFrom (scaleIntervals[(size_t) degree], s))
            accidental = *own;

    juce::String numeral (romanNumerals[(size_t) degree]);

    if (isMinorLikeQuality (quality))
        numeral = varnik::ascii::toLowerCase (numeral);

    ChromaticChordName name { accidentalText (accidental) + numeral, {} };
    const auto keyPitchClass = MusicTheory::pitchClassForNote (keyRoot);

    if (keyPitchClass < 0)
        return name;

    const auto rootPitchClass = modulo12 (keyPitchClass + s);
    // The root's letter is counted up from the key's letter. In F at offset 10 the degree index is
    // 6, so the letter is (5 + 6) % 7 = 4, E; the pitch class is 3, one below E's 4, which gives
    // "Eb".
    const auto keyLetter = varnik::ascii::toUpper (varnik::blanks::trim (keyRoot)[0]) - 'A';
    const auto letter = (keyLetter + degree) % 7;
    const auto spelling = accidentalFrom (naturalOfLetter[(size_t) letter], rootPitchClass);

    // In Gb at offset 1 the letter is A, but the pitch class 7 is two semitones below it, so the
    // table's "G" is used.
    name.root = spelling ? juce::String::charToString ((juce::juce_wchar) ('A' + letter)) + accidentalText (*spelling)
                         : MusicTheory::noteNames()[rootPitchClass];
    return name;
}

std::vector<ScaleLens::ChordSuggestion> ScaleLens::makeChordSuggestions (const juce::String& keyRoot,
                                                                         const juce::String& scaleName,
                                                                         int maximum)
{
    std::vector<ChordSuggestion> suggestions;
    const auto keyPitchClass = MusicTheory::pitchClassForNote (keyRoot);

    if (keyPitchClass < 0)
        return suggestions;

    const auto& intervals = intervalsOfScale (scaleName);
    // The maximum limits the degrees tried, so skipped ones are not made up for: Pent. Minor with
    // a maximum of 5 gives four suggestions.
    const auto count = std::min (maximum, (int) intervals.size());

    for (int degree = 0; degree < count; ++degree)
    {
        const auto quality = qualityForScaleDegree (intervals, degree);

        if (quality == skipMarker)
            continue;

        const auto root = MusicTheory::noteNames()[modulo12 (keyPitchClass + intervals[(size_t) degree])];
        suggestions.push_back ({ romanNumeralForDegree (degree, quality) + " " + root + quality, root, quality });
    }

    return suggestions;
}

juce::String ScaleLens::shortScaleName (const juce::String& scaleName)
{
    // The name is compared exactly and without normalising, so a different case or spelling is
    // returned as it came.
    for (const auto& row : scaleAbbreviations)
        if (scaleName == row.scale)
            return row.shortName;

    return scaleName;
}
