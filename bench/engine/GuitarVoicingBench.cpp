#include "engine/PlayerVoicings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
    using Notes = std::vector<int>;

    struct Chord
    {
        int rootNote;
        Notes notes;
    };

    Chord chordOf (int rootNote, const Notes& intervals)
    {
        Chord chord { rootNote, {} };

        for (const auto interval : intervals)
            chord.notes.push_back (rootNote + interval);

        std::sort (chord.notes.begin(), chord.notes.end());
        return chord;
    }

    // The seven-tone qualities: m13add11, 13(#11), maj13(#11), m13(#11). They allow the most
    // shapes, up to about 80 thousand.
    const std::vector<Notes> sevenToneQualities {
        { 0, 3, 7, 10, 14, 17, 21 },
        { 0, 4, 7, 10, 14, 6, 21 },
        { 0, 4, 7, 11, 14, 6, 21 },
        { 0, 3, 7, 10, 14, 6, 21 },
    };

    std::vector<Chord> everySevenToneChord()
    {
        std::vector<Chord> chords;

        for (const auto& intervals : sevenToneQualities)
            for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
                chords.push_back (chordOf (48 + pitchClass, intervals));

        return chords;
    }

    // An open E-major shape: a previous voicing low on the neck, under which the search prunes least.
    const Notes openEShape { 40, 47, 52, 55, 59, 64 };

    /** One chord per iteration, cycling through all 48 seven-tone chords: time per chord. */
    void BM_GuitarEverySevenToneChord (benchmark::State& state)
    {
        const auto chords = everySevenToneChord();
        const auto* previous = state.range (0) != 0 ? &openEShape : nullptr;
        size_t next = 0;

        for (auto _ : state)
        {
            const auto& chord = chords[next];
            benchmark::DoNotOptimize (Voicings::choosePlayableGuitarVoicing (chord.notes, chord.rootNote, previous));
            next = (next + 1) % chords.size();
        }
    }

    /** The slowest seven-tone chords, found by timing all 48: Abmaj13(#11) with no previous
        voicing, Gm13(#11) after the open E shape.
    */
    void BM_GuitarWorstSevenToneChord (benchmark::State& state)
    {
        const auto withPrevious = state.range (0) != 0;
        const auto chord = withPrevious ? chordOf (55, sevenToneQualities[3]) : chordOf (56, sevenToneQualities[2]);
        const auto* previous = withPrevious ? &openEShape : nullptr;

        for (auto _ : state)
            benchmark::DoNotOptimize (Voicings::choosePlayableGuitarVoicing (chord.notes, chord.rootNote, previous));
    }

    /** A 16-chord section of triads and sevenths, voiced in sequence as a progression is: each
        chord's previous voicing is the result before it. Time per section.
    */
    void BM_GuitarCommonSection (benchmark::State& state)
    {
        const Notes major { 0, 4, 7 }, minor { 0, 3, 7 }, dominant7 { 0, 4, 7, 10 }, major7 { 0, 4, 7, 11 }, minor7 { 0, 3, 7, 10 };

        // C Am F G7 | Cmaj7 Am7 Dm7 G7 | Em Am Dm G | Fmaj7 Em7 Dm7 C
        const std::vector<Chord> section {
            chordOf (60, major),
            chordOf (57, minor),
            chordOf (53, major),
            chordOf (55, dominant7),
            chordOf (60, major7),
            chordOf (57, minor7),
            chordOf (62, minor7),
            chordOf (55, dominant7),
            chordOf (64, minor),
            chordOf (57, minor),
            chordOf (62, minor),
            chordOf (55, major),
            chordOf (53, major7),
            chordOf (64, minor7),
            chordOf (62, minor7),
            chordOf (60, major),
        };

        for (auto _ : state)
        {
            Notes previous;
            bool hasPrevious = false;

            for (const auto& chord : section)
            {
                previous = Voicings::choosePlayableGuitarVoicing (chord.notes, chord.rootNote, hasPrevious ? &previous : nullptr);
                hasPrevious = true;
            }

            benchmark::DoNotOptimize (previous);
        }

        state.SetItemsProcessed (state.iterations() * (int64_t) section.size());
    }
}

BENCHMARK (BM_GuitarEverySevenToneChord)->ArgName ("previous")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_GuitarWorstSevenToneChord)->ArgName ("previous")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_GuitarCommonSection)->Unit (benchmark::kMicrosecond);
