/*
 * Turns progression text into chords laid end to end in ticks, and offers helpers that shift or
 * rotate a finished voicing. parseProgression cuts the text at spaces, separates chord text from
 * length, and uses ChordPattern, splitSlashBass and CHORD_FORMULAS to get the tones it hands to
 * Voicings::voiceChord. A running start time and the last voicing pass from token to token, so one
 * chord's result can depend on those before it. A token that cannot be read still takes up its
 * time.
 */
#include "ChordEngine.h"
#include "ChordPattern.h"
#include "HarmonicMarkers.h"
#include "MusicTheory.h"
#include "VoicingStyles.h"
#include "io/AsciiCase.h"
#include "io/Blanks.h"
#include "io/OutsideNumbers.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace
{
    // Reads a length as bars or, after a T, as ticks: "2" gives 2 * 512 = 1024 and "T96" gives 96.
    // Other text falls back to one bar.
    double lengthInTicks (const juce::String& lengthText)
    {
        const auto trimmed = varnik::blanks::trim (lengthText);

        if (trimmed.isEmpty())
            return Ticks::perBar;

        auto ticks = Ticks::perBar;
        const auto bars = varnik::outside::leadingDecimal (trimmed);

        if (bars > 0.0)
        {
            ticks = bars * Ticks::perBar;
        }
        else if (trimmed[0] == 'T' || trimmed[0] == 't')
        {
            // A tick count is taken as written; a negative one would run later chords
            // backwards in time, so it counts as one bar like a bar count below zero.
            const auto tickCount = varnik::outside::leadingDecimal (trimmed.substring (1));

            // "T0" passes this test and gives a zero length, while a plain "0" means one bar.
            if (tickCount >= 0.0)
                ticks = tickCount;
        }

        // A huge bar count can overflow to infinity, which would then spread to the start of later
        // entries.
        return std::isfinite (ticks) ? ticks : Ticks::perBar;
    }

    struct QualityAndBass
    {
        juce::String quality;
        juce::String slashBass;
    };

    // The whole text is looked up first, so that "6/9" is not cut at its slash. Otherwise the last
    // slash counts: "m7/G" gives "m7" over G, and "6/9/E" gives "6/9" over E.
    QualityAndBass splitSlashBass (const juce::String& qualityText)
    {
        if (ChordEngine::CHORD_FORMULAS.count (qualityText) > 0)
            return { qualityText, {} };

        const auto slash = qualityText.lastIndexOfChar ('/');

        if (slash >= 0)
        {
            const auto bass = qualityText.substring (slash + 1);

            // With an unreadable bass the text stays whole.
            if (MusicTheory::pitchClassForNote (bass) >= 0)
                return { qualityText.substring (0, slash), bass };
        }

        return { qualityText, {} };
    }
}

int ChordEngine::getNoteIndex (const juce::String& name) const
{
    const auto pitchClass = MusicTheory::pitchClassForNote (name);

    if (pitchClass < 0)
        throw std::runtime_error (("Invalid note name: " + name).toStdString());

    return pitchClass;
}

std::vector<ChordData> ChordEngine::parseProgression (const juce::String& text,
                                                      int octave,
                                                      InversionType inversionType,
                                                      const juce::String& defaultDuration,
                                                      BassMotionMode /*bassMotion: no field of the result depends on it*/)
{
    // Cleared before the early return, so that an empty text does not leave the previous parse's
    // rejects behind.
    rejectedChords.clearQuick();
    std::vector<ChordData> chords;

    const auto trimmed = varnik::blanks::trim (text);

    if (trimmed.isEmpty())
        return chords;

    auto runningStart = 0.0;
    std::vector<int> previousVoicing;
    auto hasPreviousVoicing = false;

    // Shared by rests and rejected tokens: they move the clock on and break the voice leading, so
    // the next chord is voiced without a predecessor.
    auto appendUnvoiced = [&] (ChordData entry)
    {
        hasPreviousVoicing = false;
        runningStart += entry.lengthTicks;
        chords.push_back (std::move (entry));
    };

    auto appendRejected = [&] (ChordData entry)
    {
        rejectedChords.add (entry.symbol);
        appendUnvoiced (std::move (entry));
    };

    for (const auto& token : juce::StringArray::fromTokens (trimmed, " ", {}))
    {
        // Two spaces in a row produce an empty token, which takes no time.
        if (token.isEmpty())
            continue;

        const auto firstColon = token.indexOfChar (':');
        auto chordText = firstColon >= 0 ? token.substring (0, firstColon) : token;
        juce::String lengthText = defaultDuration;

        if (firstColon >= 0)
        {
            // A second colon ends the length, so "Am7:2:x" reads "2". Nothing after the first
            // colon means one bar, not defaultDuration.
            const auto afterColon = token.substring (firstColon + 1);
            const auto secondColon = afterColon.indexOfChar (':');
            lengthText = secondColon >= 0 ? afterColon.substring (0, secondColon) : afterColon;
        }

        ChordData entry;
        // The marker has to come off before the symbol is stored and matched, because the symbol
        // is kept without it.
        entry.functionTag = HarmonicMarkers::takeMarker (chordText);
        entry.symbol = chordText;
        entry.startTick = runningStart;
        entry.lengthTicks = lengthInTicks (lengthText);

        if (varnik::ascii::equalsIgnoreCase (chordText, "R"))
        {
            entry.symbol = "R";
            entry.functionTag = 0;
            appendUnvoiced (std::move (entry));
            continue;
        }

        const auto match = ChordPattern::match (chordText);

        if (! match.has_value())
        {
            appendRejected (std::move (entry));
            continue;
        }

        // The slash bass is only recorded in the entry; the voicing below is built from the root
        // and the formula.
        const auto [quality, slashBass] = splitSlashBass (varnik::blanks::trim (match->rest));
        entry.root = match->root;
        entry.slashBass = slashBass;

        try
        {
            const auto rootPitchClass = getNoteIndex (entry.root);
            const auto formula = CHORD_FORMULAS.find (quality.isEmpty() ? juce::String ("maj") : quality);

            if (formula == CHORD_FORMULAS.end())
            {
                appendRejected (std::move (entry));
                continue;
            }

            // C in octave 1 is 0 + 12 + 24 = 36.
            const auto rootNote = rootPitchClass + 12 * octave + 24;

            std::vector<int> tones;
            tones.reserve (formula->second.size());

            for (const auto interval : formula->second)
                tones.push_back (rootNote + interval);

            // Formula rows need not ascend: "add2" is written 0, 4, 7, 2.
            std::sort (tones.begin(), tones.end());

            auto voicing = Voicings::voiceChord (tones, rootNote, octave, inversionType, hasPreviousVoicing ? &previousVoicing : nullptr);

            entry.notes = voicing;
            entry.voicedNotes = voicing;
            entry.valid = true;
            previousVoicing = std::move (voicing);
            hasPreviousVoicing = true;
            runningStart += entry.lengthTicks;
            chords.push_back (std::move (entry));
        }
        catch (const std::exception&)
        {
            // An unreadable root throws in getNoteIndex and ends here, so it costs one invalid
            // entry and not the whole parse.
            entry.notes.clear();
            entry.voicedNotes.clear();
            entry.valid = false;
            appendRejected (std::move (entry));
        }
    }

    return chords;
}

// Compares the mean with the octave's C. For octave 2 the target is 48: 72, 76, 79 has a mean near
// 75.7, about 27.7 too high, which rounds to two octaves and gives 48, 52, 55.
std::vector<int> ChordEngine::adjustVoicingToTargetOctave (const std::vector<int>& voicing, int octave)
{
    auto result = voicing;
    std::sort (result.begin(), result.end());

    if (result.empty())
        return result;

    const auto target = 12 * octave + 24;
    const auto mean = std::accumulate (result.begin(), result.end(), 0.0) / (double) result.size();
    const auto distance = mean - (double) target;

    if (std::abs (distance) > 6.0)
    {
        const auto octaves = (int) std::round (distance / 12.0);

        // The notes are sorted, so checking the two ends covers the rest. If either would leave
        // the MIDI range, nothing moves.
        if (octaves != 0
            && result.front() - 12 * octaves >= 0
            && result.back() - 12 * octaves <= 127)
        {
            for (auto& note : result)
                note -= 12 * octaves;
        }
    }

    return result;
}

// Gives as many lists as there are notes by lifting the lowest note an octave between lists: 60,
// 64, 67, then 64, 67, 72, then 67, 72, 76.
std::vector<std::vector<int>> ChordEngine::generateInversions (const std::vector<int>& voicing)
{
    if (voicing.size() < 2)
        return { voicing };

    std::vector<std::vector<int>> inversions;
    auto current = voicing;

    for (size_t i = 0; i < voicing.size(); ++i)
    {
        // Sorting again is needed for wide voicings: lifting 60 out of 60, 64, 67, 74 appends 72
        // after 74.
        std::sort (current.begin(), current.end());
        inversions.push_back (current);

        if (i + 1 < voicing.size())
        {
            const auto lowest = current.front();
            current.erase (current.begin());
            current.push_back (lowest + 12);
        }
    }

    return inversions;
}
