#pragma once

#include "TestSeed.h"
#include "engine/ChordEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

/** Chords for sweeping a player voicing model against its reference implementation. */
namespace VoicingModelTestChords
{
    struct Chord
    {
        std::string name;
        int rootNote;
        std::vector<int> notes; // plain notes, ascending, root first
    };

    inline std::vector<int> plainNotes (int rootNote, const std::vector<int>& intervals)
    {
        std::vector<int> notes;

        for (const auto interval : intervals)
            notes.push_back (rootNote + interval);

        std::sort (notes.begin(), notes.end());
        return notes;
    }

    /** Every distinct quality row of the chord table at each root pitch class and octave. */
    inline std::vector<Chord> everyQuality (std::initializer_list<int> rootPitchClasses, std::initializer_list<int> octaves)
    {
        std::vector<std::vector<int>> rows;
        std::vector<std::string> names;

        for (const auto& [name, intervals] : ChordEngine::CHORD_FORMULAS)
        {
            if (std::find (rows.begin(), rows.end(), intervals) == rows.end())
            {
                rows.push_back (intervals);
                names.push_back (name.toStdString());
            }
        }

        std::vector<Chord> chords;

        for (size_t i = 0; i < rows.size(); ++i)
        {
            for (const auto pitchClass : rootPitchClasses)
            {
                for (const auto octave : octaves)
                {
                    const auto rootNote = pitchClass + 12 * octave + 24;
                    chords.push_back ({ names[i] + " root " + std::to_string (rootNote), rootNote, plainNotes (rootNote, rows[i]) });
                }
            }
        }

        return chords;
    }

    using TestSeed::randomSeed;

    /** The references' own distance from a note to the nearest previous note (128 with none). */
    inline int nearestDistance (int note, const std::vector<int>& previous)
    {
        int nearest = 128;

        for (const auto p : previous)
            nearest = std::min (nearest, std::abs (p - note));

        return nearest;
    }

    /** A chord of 1..7 distinct pitch classes above a random root, with its root anywhere in 0..131. */
    inline Chord randomChord (std::mt19937& random)
    {
        const auto rootNote = std::uniform_int_distribution<int> (0, 131) (random);
        std::vector<int> intervals { 0 };
        const auto toneCount = std::uniform_int_distribution<int> (1, 7) (random);

        while ((int) intervals.size() < toneCount)
        {
            const auto interval = std::uniform_int_distribution<int> (1, 23) (random);

            if (std::none_of (intervals.begin(), intervals.end(), [interval] (int i) { return i % 12 == interval % 12; }))
                intervals.push_back (interval);
        }

        return { "random root " + std::to_string (rootNote), rootNote, plainNotes (rootNote, intervals) };
    }

    /** 1..5 distinct notes between low and high, ascending. */
    inline std::vector<int> randomVoicing (std::mt19937& random, int low, int high)
    {
        std::vector<int> notes;
        const auto size = std::uniform_int_distribution<int> (1, 5) (random);

        while ((int) notes.size() < size)
        {
            const auto note = std::uniform_int_distribution<int> (low, high) (random);

            if (std::find (notes.begin(), notes.end(), note) == notes.end())
                notes.push_back (note);
        }

        std::sort (notes.begin(), notes.end());
        return notes;
    }

    /** A player model or its reference: plain notes, root note, previous voicing or nullptr. */
    using VoicingModel = std::vector<int> (*) (const std::vector<int>&, int, const std::vector<int>*);

    /** Expects the model to choose what its reference chooses for the chord alone and after each
        previous voicing.
    */
    inline void expectSameVoicings (VoicingModel model, VoicingModel reference, const Chord& chord,
                                    const std::vector<std::vector<int>>& previousVoicings)
    {
        EXPECT_EQ (model (chord.notes, chord.rootNote, nullptr), reference (chord.notes, chord.rootNote, nullptr)) << chord.name;

        for (const auto& previous : previousVoicings)
            EXPECT_EQ (model (chord.notes, chord.rootNote, &previous), reference (chord.notes, chord.rootNote, &previous))
                << chord.name << " after " << ::testing::PrintToString (previous);
    }

    /** The model against its reference over every quality row, each chord also following the
        model's own previous voicing as in a progression.
    */
    inline void expectSameVoicingsForEveryQuality (VoicingModel model, VoicingModel reference,
                                                   std::initializer_list<int> rootPitchClasses, std::initializer_list<int> octaves,
                                                   const std::vector<std::vector<int>>& previousVoicings)
    {
        std::vector<int> chained;

        for (const auto& chord : everyQuality (rootPitchClasses, octaves))
        {
            auto previous = previousVoicings;
            previous.push_back (chained);
            expectSameVoicings (model, reference, chord, previous);
            chained = model (chord.notes, chord.rootNote, nullptr);
        }
    }

    /** The model against its reference for random chords, alone and after a random voicing. */
    template <typename VoicingRange>
    void expectSameVoicingsForRandomChords (VoicingModel model, VoicingModel reference, int count, VoicingRange&& previousRange)
    {
        const auto seed = randomSeed();
        SCOPED_TRACE ("replay with CADRELLE_TEST_SEED=" + std::to_string (seed));
        std::mt19937 random (seed);

        for (int i = 0; i < count; ++i)
        {
            const auto chord = randomChord (random);
            const auto [low, high] = previousRange (chord);
            expectSameVoicings (model, reference, chord, { randomVoicing (random, low, high) });
        }
    }
}
