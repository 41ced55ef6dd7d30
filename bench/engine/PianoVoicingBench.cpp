/*
 * Times Voicings::choosePlayablePianoVoicing in two settings: one seven-tone chord, alone or after
 * a previous voicing, and a sixteen-chord section in which each result is handed to the next call.
 * Both make their chords with makeChord before the timed loop, so building them is not measured.
 */
#include "engine/ChordEngine.h"
#include "engine/PlayerVoicings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
    struct Chord
    {
        std::vector<int> notes;
        int rootNote;
    };

    Chord makeChord (int rootPitchClass, const char* quality, int octave = 3)
    {
        // At the default octave 3, pitch class 0 gives 0 + 36 + 24 = 60 and pitch class 11 gives
        // 71.
        const auto rootNote = rootPitchClass + 12 * octave + 24;
        auto notes = ChordEngine::getQualityIntervals (quality);

        for (auto& note : notes)
            note += rootNote;

        // Hands the search ascending notes, whatever order the quality lists its intervals in.
        std::sort (notes.begin(), notes.end());
        return { notes, rootNote };
    }

    // Seven pitch classes give the widest search; arg 0 picks the chord, arg 1 whether a
    // previous voicing is followed.
    void choosePianoVoicingForSevenToneChord (benchmark::State& state)
    {
        const char* qualities[] = { "13(#11)", "m13add11" };
        const auto chord = makeChord (0, qualities[state.range (0)]);
        const auto previousChord = makeChord (5, "maj7");
        // Fmaj7 is voiced once, with nothing before it, as the voicing to follow.
        const auto previous = Voicings::choosePlayablePianoVoicing (previousChord.notes, previousChord.rootNote, nullptr);
        const auto* previousVoicing = state.range (1) != 0 ? &previous : nullptr;

        for (auto _ : state)
            benchmark::DoNotOptimize (Voicings::choosePlayablePianoVoicing (chord.notes, chord.rootNote, previousVoicing));

        state.SetLabel (std::string ("C") + qualities[state.range (0)] + (previousVoicing != nullptr ? " after Fmaj7" : " alone"));
    }

    // A section of common triads and sevenths, each chord following the one before it.
    void choosePianoVoicingsForCommonSection (benchmark::State& state)
    {
        const std::vector<Chord> section {
            makeChord (0, "maj7"),
            makeChord (9, "m7"),
            makeChord (2, "m7"),
            makeChord (7, "7"),
            makeChord (4, "m7"),
            makeChord (9, "7"),
            makeChord (2, "m7"),
            makeChord (7, "7"),
            makeChord (0, "maj"),
            makeChord (9, "m"),
            makeChord (5, "maj"),
            makeChord (7, "maj"),
            makeChord (5, "maj7"),
            makeChord (11, "m7b5"),
            makeChord (4, "7"),
            makeChord (9, "m"),
        };

        for (auto _ : state)
        {
            // Each iteration starts the section with no previous voicing, so all of them repeat
            // the same work.
            std::vector<int> previous;
            bool hasPrevious = false;

            for (const auto& chord : section)
            {
                previous = Voicings::choosePlayablePianoVoicing (chord.notes, chord.rootNote, hasPrevious ? &previous : nullptr);
                // An empty result is not passed on: the next chord is then voiced as if it were
                // the first.
                hasPrevious = ! previous.empty();
            }

            benchmark::DoNotOptimize (previous);
        }

        // The inverted rate is the time of one iteration divided by 16, so a section that takes
        // 160 us shows as 10 us per chord.
        state.counters["perChord"] = benchmark::Counter ((double) section.size(),
                                                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

BENCHMARK (choosePianoVoicingForSevenToneChord)->ArgsProduct ({ { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (choosePianoVoicingsForCommonSection)->Unit (benchmark::kMicrosecond);
