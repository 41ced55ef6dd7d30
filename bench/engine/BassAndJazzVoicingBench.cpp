#include "engine/PlayerVoicings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <initializer_list>

namespace
{
    using Notes = std::vector<int>;
    using VoicingModel = Notes (*) (const Notes&, int, const Notes*);

    struct Chord
    {
        Notes notes;
        int rootNote;
    };

    Chord chordOf (int rootNote, std::initializer_list<int> intervals)
    {
        Notes notes;

        for (const auto interval : intervals)
            notes.push_back (rootNote + interval);

        std::sort (notes.begin(), notes.end());
        return { notes, rootNote };
    }

    // Of the seven-tone chords at all twelve roots, the ones whose searches visit the most shapes
    // and sets: each string then offers a note on most frets, and the jazz window the most notes.
    const Chord worstForBass = chordOf (70, { 0, 4, 7, 11, 14, 6, 21 }); // Bbmaj13(#11)
    const Chord worstForJazz = chordOf (60, { 0, 3, 7, 10, 14, 17, 21 }); // Cm13add11
    const Notes bassPrevious { 36, 43 }, jazzPrevious { 52, 58, 62, 69 };

    void voiceOneChord (benchmark::State& state, VoicingModel model, const Chord& chord, const Notes* previous)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize (model (chord.notes, chord.rootNote, previous));
    }

    // C Am7 Dm7 G7 Cmaj7 A7 Dm G7 Em7 A7 Dm7 G7 Cmaj7 Fmaj7 Bm7b5 E7 at octave 3.
    const std::vector<Chord> commonSection {
        chordOf (60, { 0, 4, 7 }), chordOf (69, { 0, 3, 7, 10 }), chordOf (62, { 0, 3, 7, 10 }), chordOf (67, { 0, 4, 7, 10 }),
        chordOf (60, { 0, 4, 7, 11 }), chordOf (69, { 0, 4, 7, 10 }), chordOf (62, { 0, 3, 7 }), chordOf (67, { 0, 4, 7, 10 }),
        chordOf (64, { 0, 3, 7, 10 }), chordOf (69, { 0, 4, 7, 10 }), chordOf (62, { 0, 3, 7, 10 }), chordOf (67, { 0, 4, 7, 10 }),
        chordOf (60, { 0, 4, 7, 11 }), chordOf (65, { 0, 4, 7, 11 }), chordOf (71, { 0, 3, 6, 10 }), chordOf (64, { 0, 4, 7, 10 }),
    };

    // Each chord follows the voicing of the one before, as in a parse.
    void voiceSection (benchmark::State& state, VoicingModel model)
    {
        for (auto _ : state)
        {
            Notes previous;
            bool hasPrevious = false;

            for (const auto& chord : commonSection)
            {
                previous = model (chord.notes, chord.rootNote, hasPrevious ? &previous : nullptr);
                hasPrevious = true;
            }

            benchmark::DoNotOptimize (previous.data());
        }

        state.counters["per_chord"] = benchmark::Counter ((double) commonSection.size(),
                                                          benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

BENCHMARK_CAPTURE (voiceOneChord, BassWorstSevenToneChord, Voicings::choosePlayableBassVoicing, worstForBass, nullptr)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (voiceOneChord, BassWorstSevenToneChordAfterPrevious, Voicings::choosePlayableBassVoicing, worstForBass, &bassPrevious)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (voiceSection, BassSixteenCommonChords, Voicings::choosePlayableBassVoicing)->Unit (benchmark::kMicrosecond);

BENCHMARK_CAPTURE (voiceOneChord, JazzWorstSevenToneChord, Voicings::chooseRootlessJazzVoicing, worstForJazz, nullptr)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (voiceOneChord, JazzWorstSevenToneChordAfterPrevious, Voicings::chooseRootlessJazzVoicing, worstForJazz, &jazzPrevious)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (voiceSection, JazzSixteenCommonChords, Voicings::chooseRootlessJazzVoicing)->Unit (benchmark::kMicrosecond);
