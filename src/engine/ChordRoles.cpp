/*
 * Sorts a chord's tones into musical roles and picks from them the notes for the Bass, Body and
 * Shimmer layers. analyzeChordRoles reads the quality again from the chord's symbol, fetches its
 * row from CHORD_FORMULAS and decides role by role from the interval and from hints in the
 * quality's name. The layer functions then compare these intervals with the voiced notes by pitch
 * class, so the inversion does not matter, or build new notes from the root or slash bass. The
 * public note queries check the root before the analysis, which throws on one it cannot read.
 */
#include "ChordEngine.h"
#include "ChordPattern.h"
#include "MusicTheory.h"
#include "io/AsciiCase.h"
#include "io/Blanks.h"

#include <algorithm>

namespace
{
    // Adding 12 keeps the result in 0..11 for negative values too: -1 % 12 is -1, which becomes
    // 11.
    int pitchClassOf (int note)
    {
        return ((note % 12) + 12) % 12;
    }

    // std::unique removes only neighbouring duplicates, so the sort must come first.
    void sortAndRemoveDuplicates (std::vector<int>& values)
    {
        std::sort (values.begin(), values.end());
        values.erase (std::unique (values.begin(), values.end()), values.end());
    }

    /** The quality text of a chord text (the pattern's rest, trimmed); empty when the text
        does not match.
    */
    juce::String qualityTextOf (const juce::String& chordText)
    {
        const auto match = ChordPattern::match (chordText);
        return match.has_value() ? varnik::blanks::trim (match->rest) : juce::String();
    }

    // tookBass records that a bass was cut from the text, so the analysis knows of it even if the
    // chord's slashBass field is empty.
    struct QualityReading
    {
        juce::String quality;
        bool tookBass = false;
    };

    /** The quality name of a chord text, with a trailing "/bass" taken off when the whole text
        is not a quality name itself (so "6/9" stays whole).
    */
    QualityReading readQuality (const juce::String& chordText)
    {
        QualityReading reading { qualityTextOf (chordText) };

        if (ChordEngine::CHORD_FORMULAS.count (reading.quality) == 0)
        {
            const auto slash = reading.quality.lastIndexOfChar ('/');

            if (slash >= 0)
            {
                // One letter from A to G after the slash is enough here. "m7/G" becomes "m7", and
                // "/G" becomes empty and so ends up as "maj". With a slash at the very end this
                // reads the terminating zero, which is no letter, and the text stays whole.
                const auto bassLetter = varnik::ascii::toUpper (reading.quality[slash + 1]);

                if (bassLetter >= 'A' && bassLetter <= 'G')
                {
                    reading.quality = reading.quality.substring (0, slash);
                    reading.tookBass = true;
                }
            }
        }

        reading.quality = varnik::blanks::trim (reading.quality);

        if (reading.quality.isEmpty())
            reading.quality = "maj";

        return reading;
    }

    /** What the quality's name says about its tones, read by substring so that families of
        names ("m7b5", "m9b5", "dim7"...) share one rule.
    */
    struct NameFlags
    {
        explicit NameFlags (const juce::String& quality)
        {
            // Lower case lets "M7#5" and "maj7#5" meet the same tests; none of the flags depends
            // on major or minor.
            const auto name = varnik::ascii::toLowerCase (quality);
            sixthChord = name.contains ("6") && ! name.contains ("13");
            addedTone = name.contains ("add") || name.contains ("6/9");
            sus2 = name.contains ("sus2");
            sus4 = name.contains ("sus4");
            flatFifthNamed = name.contains ("dim") || name.contains ("b5");
            sharpFifthNamed = name.contains ("aug") || name.contains ("#5") || name.contains ("+");
        }

        bool sixthChord, addedTone, sus2, sus4, flatFifthNamed, sharpFifthNamed;
    };

    // Decides whether a tone is colour or part of the chord's core. The pitch class picks the
    // rule, and the octave or the name settles the unclear cases. Roots, major thirds and perfect
    // fifths fall to the default and are never colour.
    bool isColourTone (int interval, const NameFlags& flags)
    {
        const auto compound = interval >= 12;

        switch (pitchClassOf (interval))
        {
            // Inside the octave these are a suspended or added second or a minor third, which
            // belong to the core; an octave up they are ninths.
            case 1:
            case 2:
            case 3:
                return compound;
            case 5:
                return compound && ! flags.sus4;
            // In "m7b5" the 6 is the chord's fifth; in "7#11" it is a sharp eleventh.
            case 6:
                return ! flags.flatFifthNamed;
            // The 8 of "7#5" is the fifth, while the 8 of "7alt" is colour because that name
            // mentions no raised fifth.
            case 8:
                return compound || ! flags.sharpFifthNamed;
            // The 9 of "6" is a core tone; the 21 of "13" is colour.
            case 9:
                return ! flags.sixthChord;
            case 10:
            case 11:
                return true;
            default:
                return false;
        }
    }

    bool isGuideTone (int interval)
    {
        const auto pitchClass = pitchClassOf (interval);
        return pitchClass == 3 || pitchClass == 4 || pitchClass == 10 || pitchClass == 11;
    }

    /** Colour tones written inside the octave are named an octave up (a sharp eleventh is 18),
        except the sevenths, which keep their place.
    */
    int compoundForm (int interval)
    {
        // An 8 becomes 20 and a 6 becomes 18, while 10, 11 and tones already above the octave stay
        // as they are.
        const auto pitchClass = pitchClassOf (interval);
        return interval > 11 || pitchClass >= 10 ? interval : pitchClass + 12;
    }

    /** A perfect fifth wins; otherwise the first altered fifth in the given order; otherwise 7. */
    int fifthAmong (const std::vector<int>& intervals)
    {
        const auto isPerfectFifth = [] (int interval)
        { return pitchClassOf (interval) == 7; };

        // This keeps the 6 of "7#11" (0, 4, 7, 10, 6) from being taken for the fifth. "m7b5" has
        // no 7 and gives 6.
        if (std::any_of (intervals.begin(), intervals.end(), isPerfectFifth))
            return 7;

        for (const auto interval : intervals)
        {
            const auto pitchClass = pitchClassOf (interval);

            if (pitchClass == 6 || pitchClass == 8)
                return pitchClass;
        }

        return 7;
    }

    // Uses the same octave numbering as the parser, so C in octave 1 is 36 here too.
    int noteInOctave (int pitchClass, int octave)
    {
        return pitchClass + 12 * octave + 24;
    }

    bool isMidiNote (int note)
    {
        return note >= 0 && note <= 127;
    }

    // Builds the bass from the octave instead of taking it from the voicing. C/G in octave 1 gives
    // 7 + 12 + 24 = 43, and with the fifth also 50.
    std::vector<int> bassLayerNotes (const ChordData& chord,
                                     const ChordEngine::ChordRoleAnalysis& analysis,
                                     int rootPitchClass,
                                     int octave,
                                     bool addFifth)
    {
        const auto hasSlashBass = chord.slashBass.isNotEmpty();
        const auto bassPitchClass = hasSlashBass ? MusicTheory::pitchClassForNote (chord.slashBass) : rootPitchClass;

        // The parser only ever takes a readable slash bass; a hand-made chord with an
        // unreadable one has no bass to play.
        if (bassPitchClass < 0)
            return {};

        const auto bass = noteInOctave (bassPitchClass, octave);

        if (! isMidiNote (bass))
            return {};

        std::vector<int> notes { bass };

        if (addFifth)
        {
            auto fifth = 7;

            if (analysis.valid)
            {
                fifth = analysis.fifthInterval;
            }
            else if (! hasSlashBass)
            {
                // Without an analysis the fifth is taken from the voiced notes: 48, 51, 54 over C
                // give 0, 3, 6 and so a fifth of 6. Over a slash bass it stays 7, since the voiced
                // notes describe the root's chord.
                std::vector<int> voicedIntervals;

                for (const auto note : chord.voicedNotes)
                    voicedIntervals.push_back (pitchClassOf (note - rootPitchClass));

                fifth = fifthAmong (voicedIntervals);
            }

            // A fifth above the MIDI range is left out and the bass still plays.
            if (bass + fifth <= 127)
                notes.push_back (bass + fifth);
        }

        return notes;
    }

    // Filters the voiced notes and adds none, so addRoot and addFifth let through a root or fifth
    // that is already voiced. For Cm7b5 with both off and no colour roles, C, Eb, Gb, Bb leaves
    // Eb: Gb is the chord's fifth and Bb is a colour tone.
    std::vector<int> bodyLayerNotes (const ChordData& chord,
                                     const ChordEngine::ChordRoleAnalysis& analysis,
                                     bool addRoot,
                                     bool addFifth)
    {
        const auto fifthPitchClass = pitchClassOf (analysis.rootPitchClass + analysis.fifthInterval);
        std::vector<int> notes;

        for (const auto note : chord.voicedNotes)
        {
            const auto pitchClass = pitchClassOf (note);

            if (! addRoot && pitchClass == analysis.rootPitchClass)
                continue;

            if (! addFifth && pitchClass == fifthPitchClass)
                continue;

            // Compound intervals match as well, since 18 and 6 land on the same pitch class.
            const auto landsOnThisPitchClass = [&] (int interval)
            { return pitchClassOf (analysis.rootPitchClass + interval) == pitchClass; };

            if (std::any_of (analysis.bodyIntervals.begin(), analysis.bodyIntervals.end(), landsOnThisPitchClass))
                notes.push_back (note);
        }

        return notes;
    }
}

// For "C7" this gives guide tones 4, 10, extensions 10 and colours 10, 14, 21. The body is 0, 4,
// 7, or 0, 4, 7, 10, 14, 21 with colour.
ChordEngine::ChordRoleAnalysis ChordEngine::analyzeChordRoles (const ChordData& chord,
                                                               int octave,
                                                               BodyRoles bodyRoles) const
{
    ChordRoleAnalysis analysis;

    if (! chord.valid || chord.root.isEmpty())
        return analysis;

    const auto [quality, tookBass] = readQuality (chord.symbol);
    const auto formula = CHORD_FORMULAS.find (quality);

    // Returning before the root is read means an unknown quality gives an invalid analysis even if
    // the root is unreadable.
    if (formula == CHORD_FORMULAS.end())
        return analysis;

    const auto rootPitchClass = getNoteIndex (chord.root);

    analysis.intervals = formula->second;
    analysis.rootMidiNote = noteInOctave (rootPitchClass, octave);
    analysis.rootPitchClass = pitchClassOf (rootPitchClass + 24);

    // Over a slash bass the fifth belongs to the bass note, which is a plain fifth.
    analysis.fifthInterval = (chord.slashBass.isNotEmpty() || tookBass) ? 7 : fifthAmong (analysis.intervals);

    const NameFlags flags (quality);

    // Feeds written and default colour tones alike, so withColour also lets the default ninth and
    // thirteenth into the body's roles.
    auto addColour = [&] (int interval)
    {
        analysis.colorIntervals.push_back (interval);

        if (bodyRoles == BodyRoles::withColour)
            analysis.bodyIntervals.push_back (interval);
    };

    for (const auto interval : analysis.intervals)
    {
        // Being a guide tone excludes nothing: a third goes on into the body and a seventh into
        // the extensions.
        if (isGuideTone (interval))
            analysis.guideIntervals.push_back (interval);

        if (! isColourTone (interval, flags))
        {
            analysis.bodyIntervals.push_back (interval);
            continue;
        }

        const auto compound = compoundForm (interval);
        analysis.extensionIntervals.push_back (compound);
        addColour (compound);
    }

    std::erase_if (analysis.bodyIntervals, [] (int interval)
                   { return interval < 0; });

    constexpr auto defaultNinth = 14;
    constexpr auto defaultThirteenth = 21;

    // The defaults go into the colours but not into extensionIntervals, which keeps to tones the
    // quality's row contains.
    if (! flags.addedTone && ! flags.sus2)
        addColour (defaultNinth);

    if (! flags.sixthChord)
        addColour (defaultThirteenth);

    // Duplicates do arise: the written 14 of "9" meets the default ninth in the colours.
    sortAndRemoveDuplicates (analysis.guideIntervals);
    sortAndRemoveDuplicates (analysis.bodyIntervals);
    sortAndRemoveDuplicates (analysis.extensionIntervals);
    sortAndRemoveDuplicates (analysis.colorIntervals);
    // Set last, so that the early returns above leave the analysis invalid.
    analysis.valid = true;
    return analysis;
}

std::vector<int> ChordEngine::getArrangementNotesForChord (const ChordData& chord,
                                                           int layer,
                                                           int octave,
                                                           bool bassAddFifth,
                                                           bool bodyAddRoot,
                                                           bool bodyAddFifth,
                                                           bool bodyWithShimmer) const
{
    if (! chord.valid)
        return {};

    // This uses the same lookup as getNoteIndex, so a root that passes here cannot make the
    // analysis throw.
    const auto rootPitchClass = MusicTheory::pitchClassForNote (chord.root);

    if (rootPitchClass < 0)
        return {};

    const auto analysis = analyzeChordRoles (chord, octave, bodyWithShimmer ? BodyRoles::withColour : BodyRoles::withoutColour);
    std::vector<int> notes;

    // Bass comes before the validity test because it can work from the root or slash bass alone;
    // the other layers need a known quality.
    if (layer == bassLayer)
        notes = bassLayerNotes (chord, analysis, rootPitchClass, octave, bassAddFifth);
    else if (! analysis.valid)
        return {};
    else if (layer == bodyLayer)
        notes = bodyLayerNotes (chord, analysis, bodyAddRoot, bodyAddFifth);
    else if (! chord.voicedNotes.empty())
        notes = { *std::max_element (chord.voicedNotes.begin(), chord.voicedNotes.end()) };

    // Body and Shimmer notes come from the chord as given, so the range is enforced here for all
    // layers.
    std::erase_if (notes, [] (int note)
                   { return ! isMidiNote (note); });
    sortAndRemoveDuplicates (notes);
    return notes;
}

std::vector<int> ChordEngine::getExplicitExtensionNotesForChord (const ChordData& chord, int octave) const
{
    // The analysis would throw on an unreadable root; this operation reports no errors.
    if (! chord.valid || MusicTheory::pitchClassForNote (chord.root) < 0)
        return {};

    const auto analysis = analyzeChordRoles (chord, octave, BodyRoles::withoutColour);
    std::vector<int> notes;

    if (! analysis.valid)
        return notes;

    // For "C9" in octave 1 the root is 36 and the extensions 10 and 14 give 46 and 50. A note
    // outside the MIDI range is dropped, not moved by an octave.
    for (const auto interval : analysis.extensionIntervals)
        if (isMidiNote (analysis.rootMidiNote + interval))
            notes.push_back (analysis.rootMidiNote + interval);

    sortAndRemoveDuplicates (notes);
    return notes;
}
