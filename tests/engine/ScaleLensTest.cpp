/*
 * Checks how chords relate to a scale: whether a quality fits, which quality belongs on a degree,
 * and how numerals and roots are written for chords inside and outside the scale. The numeral and
 * chromatic tables sit in plain functions so that the same expectations run both normally and
 * under the InATurkishHost fixture. Further tests pin the suggested chords with their labels, the
 * canonical quality names and their pitch classes. The short-name table has to follow
 * MusicTheory::scales() in length and order.
 */
#include "HostLocale.h"
#include "engine/MusicTheory.h"
#include "engine/ScaleLens.h"

#include <gtest/gtest.h>

namespace
{
    // The name must be one that findScaleExact knows, because its result is dereferenced straight
    // away.
    const std::vector<int>& scaleIntervals (const char* name)
    {
        return MusicTheory::findScaleExact (name)->intervals;
    }

    // Keeps the order, so comparing labels also checks the sequence and number of the suggestions.
    juce::StringArray labelsOf (const std::vector<ScaleLens::ChordSuggestion>& suggestions)
    {
        juce::StringArray labels;

        for (const auto& s : suggestions)
            labels.add (s.label);

        return labels;
    }
}

TEST (ScaleLens, QualityFitsScale)
{
    // E major has a G#, which lies outside A minor, yet it fits because E is the fifth degree. D
    // major with its F# does not, and Dorian gets no such exception. An unreadable key, chord root
    // or quality counts as not fitting.
    const struct
    {
        const char* key;
        const char* scale;
        const char* chordRoot;
        const char* quality;
        bool fits;
    } cases[] = {
        { "C", "Major", "G", "7", true },
        { "C", "Major", "C", "maj7#11", false },
        { "C", "Major", "D", "m7", true },
        { "C", "Major", "F", "", true },
        { "C", "Unknown Scale", "D", "m7", true },       // unknown scales count as Major
        { "A", "Minor", "E", "", true },                 // the dominant may take its major third
        { "A", "Minor", "E", "7", true },
        { "A", "Natural Minor", "E", "7", true },
        { "A", "Minor", "E", "7b9", true },
        { "A", "Minor", "D", "", false },                // only on the dominant
        { "A", "Dorian", "E", "", false },
        { "H", "Major", "C", "", false },
        { "C", "Major", "H", "", false },
        { "C", "Major", "C", "dom7", false },
        { "C", "Major", "C", "Major", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ScaleLens::qualityFitsScale (c.key, c.scale, c.chordRoot, c.quality), c.fits)
            << c.key << " " << c.scale << ": " << c.chordRoot << c.quality;
}

TEST (ScaleLens, QualityForScaleDegree)
{
    // Marks a degree without a usable chord. It must differ from the empty quality, which stands
    // for a major triad and is a valid answer.
    const juce::String skip = ScaleLens::skipMarker;

    // In C, the major pentatonic is C D E G A. D has G and A above it but no third, hence sus4; E
    // has a G but no B for its fifth, hence skip.
    const struct
    {
        const char* scale;
        juce::StringArray expected;
    } cases[] = {
        { "Major", { "", "m", "m", "", "", "m", "dim" } },
        { "Harm. Minor", { "m", "dim", "aug", "m", "", "", "dim" } },
        { "Whole Tone", { "aug", "aug", "aug", "aug", "aug", "aug" } },
        { "Pent. Major", { "", "sus4", skip, "sus4", "m" } },
        { "Hirajoshi", { "m", skip, skip, "sus4", "" } },
    };

    for (const auto& c : cases)
    {
        juce::StringArray actual;
        const auto& intervals = scaleIntervals (c.scale);

        // Runs over the scale's own length, so a five-note scale must yield five entries and a
        // six-note one six.
        for (int degree = 0; degree < (int) intervals.size(); ++degree)
            actual.add (ScaleLens::qualityForScaleDegree (intervals, degree));

        EXPECT_EQ (actual, c.expected) << c.scale;
    }

    // Degrees count from 0, so 7 is one past the end of a seven-note scale. That, a negative
    // degree and an empty scale all give the marker.
    EXPECT_EQ (ScaleLens::qualityForScaleDegree ({}, 0), skip);
    EXPECT_EQ (ScaleLens::qualityForScaleDegree (scaleIntervals ("Major"), 7), skip);
    EXPECT_EQ (ScaleLens::qualityForScaleDegree (scaleIntervals ("Major"), -1), skip);
}

namespace
{
    using ScaleLensInATurkishHost = InATurkishHost<>;

    void expectRomanNumerals()
    {
        // The quality decides the case: minor and diminished chords are lower case, while major,
        // augmented and suspended ones are upper case. The suffix is added for "dim" but not for
        // "dim7". Degrees out of range are pulled to the nearest end, so 9 reads VII and -1 reads
        // I.
        const struct
        {
            int degree;
            const char* quality;
            const char* numeral;
        } cases[] = {
            { 0, "", "I" }, { 1, "m", "ii" }, { 6, "dim", "viidim" }, { 0, "dim7", "i" }, { 0, "m(maj7)", "i" },
            { 0, "maj7", "I" }, { 2, "aug", "III" }, { 3, "sus4", "IV" }, { 9, "", "VII" }, { -1, "", "I" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (ScaleLens::romanNumeralForDegree (c.degree, c.quality), c.numeral) << c.degree << c.quality;
    }

    void expectChromaticChordNames()
    {
        // The accidental is relative to the scale's own degree. In C major offset 3 lies a
        // semitone under the third and is biii when diminished; in A minor the third itself sits
        // at 3, so offset 4 is #iii.
        const struct
        {
            const char* key;
            const char* scale;
            // Semitones above the key's root, so 10 and -2 name the same chord.
            int rootOffset;
            const char* quality;
            const char* numeral;
            // Empty when the key cannot be read. The numeral is still given in that row, since it
            // needs only the scale, the offset and the quality.
            const char* root;
        } cases[] = {
            { "F", "Major", 10, "", "bVII", "Eb" },           // a flat seven, not a sharp six
            { "F", "Major", -2, "", "bVII", "Eb" },           // offsets wrap upwards
            { " f ", "Major", 10, "", "bVII", "Eb" },
            { "C", "Major", 1, "", "bII", "Db" },
            { "C", "Major", 6, "", "#IV", "F#" },
            { "C", "Major", 10, "maj7", "bVII", "Bb" },
            { "C", "Major", 8, "m7b5", "bvi", "Ab" },
            { "C", "Major", 3, "dim", "biii", "Eb" },
            { "A", "Minor", 1, "", "bII", "Bb" },
            { "A", "Minor", 4, "m", "#iii", "C#" },           // raised against the scale's own third
            { "C", "Minor", 4, "", "#III", "E" },
            { "C", "Pent. Minor", 4, "", "III", "E" },        // only seven-note scales re-read the degree
            { "Bb", "Major", 8, "", "bVI", "Gb" },
            { "Cb", "Major", 10, "", "bVII", "A" },           // B double flat has no spelling: the sharp name
            { "H", "Major", 10, "", "bVII", "" },
        };

        for (const auto& c : cases)
        {
            const auto name = ScaleLens::chromaticChordName (c.key, scaleIntervals (c.scale), c.rootOffset, c.quality);
            EXPECT_EQ (name.numeral, c.numeral) << c.key << " " << c.scale << " +" << c.rootOffset << c.quality;
            EXPECT_EQ (name.root, c.root) << c.key << " " << c.scale << " +" << c.rootOffset << c.quality;
        }
    }
}

TEST (ScaleLens, RomanNumeralForDegree)
{
    expectRomanNumerals();
}

TEST (ScaleLens, ChromaticChordsAreNumberedFromTheScaleAndSpeltFromTheKey)
{
    expectChromaticChordNames();
}

TEST_F (ScaleLensInATurkishHost, NumeralsAreRomanLettersAndKeysAreReadAsInTheCLocale)
{
    expectRomanNumerals();
    expectChromaticChordNames();
}

TEST (ScaleLens, DiatonicSuggestions)
{
    const auto cMajor = ScaleLens::makeChordSuggestions ("C", "Major", 7);
    EXPECT_EQ (labelsOf (cMajor), juce::StringArray ({ "I C", "ii Dm", "iii Em", "IV F", "V G", "vi Am", "viidim Bdim" }));
    // Stops the test on a shorter list, since the lines below index element 6.
    ASSERT_EQ (cMajor.size(), 7u);
    EXPECT_EQ (cMajor[6].root, "B");
    EXPECT_EQ (cMajor[6].quality, "dim");
    EXPECT_EQ (cMajor[0].quality, "");

    EXPECT_EQ (labelsOf (ScaleLens::makeChordSuggestions ("C", "Major", 3)), juce::StringArray ({ "I C", "ii Dm", "iii Em" }));
    // C#, the third note, has no usable chord and is left out, so asking for seven gives four. The
    // numerals still count it, which is why IV follows II.
    EXPECT_EQ (labelsOf (ScaleLens::makeChordSuggestions ("A", "Pent. Major", 7)),
               juce::StringArray ({ "I A", "II Bsus4", "IV Esus4", "v F#m" }));
    // Roots in suggestions are written with sharps, so Bb comes back as A#. chromaticChordName
    // differs here and spells from the key.
    EXPECT_EQ (labelsOf (ScaleLens::makeChordSuggestions ("Bb", "Major", 2)), juce::StringArray ({ "I A#", "ii Cm" }));

    // An unreadable key and a count of zero or less all give an empty list.
    EXPECT_TRUE (ScaleLens::makeChordSuggestions ("H", "Major", 7).empty());
    EXPECT_TRUE (ScaleLens::makeChordSuggestions ("C", "Major", 0).empty());
    EXPECT_TRUE (ScaleLens::makeChordSuggestions ("C", "Major", -3).empty());
}

TEST (ScaleLens, CanonicalQualityNameAndIntervals)
{
    // Here "maj" becomes "major", whereas canonicalChordQuality reduces it to an empty string. An
    // empty name stays empty.
    EXPECT_EQ (ScaleLens::canonicalQualityName (" maj "), "major");
    EXPECT_EQ (ScaleLens::canonicalQualityName (""), "");
    EXPECT_EQ (ScaleLens::canonicalQualityName ("Maj7"), "Maj7");
    EXPECT_EQ (ScaleLens::canonicalQualityName ("mMaj9"), "m(maj9)");

    // The order is part of the check: "13" lists its ninth and thirteenth, 2 and 9, after the
    // seventh, and has no eleventh. An unknown quality such as "dom7" gives an empty list, not a
    // major triad.
    const struct
    {
        const char* quality;
        std::vector<int> pitchClasses;
    } cases[] = {
        { "Major", { 0, 4, 7 } }, { "", { 0, 4, 7 } }, { "13", { 0, 4, 7, 10, 2, 9 } },
        { "m9", { 0, 3, 7, 10, 2 } }, { "7#11", { 0, 4, 7, 10, 6 } }, { "add9", { 0, 4, 7, 2 } },
        { "min7", { 0, 3, 7, 10 } }, { "dom7", {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ScaleLens::intervalsForQuality (c.quality), c.pitchClasses) << c.quality;
}

TEST (ScaleLens, ShortScaleNamesCoverEveryScaleAndLeaveOtherNamesAlone)
{
    // Rows must stand in the same order as MusicTheory::scales(), because the loop below pairs the
    // two by index.
    const struct
    {
        const char* scale;
        const char* shortName;
    } table[] = {
        { "Major", "Maj" }, { "Minor", "Min" }, { "Dorian", "Dor" }, { "Mixolydian", "Mix" }, { "Lydian", "Lyd" },
        { "Phrygian", "Phr" }, { "Hirajoshi", "Hira" }, { "Pent. Minor", "Pent m" }, { "Pent. Major", "Pent M" },
        { "Blues", "Blues" }, { "Egyptian", "Egypt" }, { "Lydian Ext.", "Lyd Ext" }, { "Dorian Ext.", "Dor Ext" },
        { "Ionian Sus", "Ion Sus" }, { "Harm. Minor", "Harm m" }, { "Melodic Min.", "Mel m" },
        { "Lydian Dom.", "Lyd Dom" }, { "Locrian", "Loc" }, { "Whole Tone", "Whole" }, { "Hungarian Min.", "Hung m" },
    };

    const auto& scales = MusicTheory::scales();
    // Has to be an ASSERT: the loop runs to scales.size(), so with a longer scale list it would
    // read past the end of table.
    ASSERT_EQ (scales.size(), std::size (table)) << "a new scale needs its short name";

    for (size_t i = 0; i < scales.size(); ++i)
    {
        EXPECT_EQ (scales[i].name, table[i].scale);
        EXPECT_EQ (ScaleLens::shortScaleName (table[i].scale), table[i].shortName) << table[i].scale;
    }

    // Only the table's exact spellings shorten; the badge normalises long names before asking.
    for (const auto* other : { "Harmonic Minor", "major", " Dorian", "Dorian ", "Bebop", "" })
        EXPECT_EQ (ScaleLens::shortScaleName (other), other) << '"' << other << '"';
}
