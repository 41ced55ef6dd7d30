/*
 * Finds the chords a few neo-Riemannian moves away from a source chord and rates how well each
 * colours a mood. neoRiemannianShifts reduces the source to a root and a mode, runs each move on
 * it, then takes a quality from the profile and a weight from the scale for each result. The
 * pitch-class helpers below supply the note comparisons, which the candidate ranking uses too.
 */
#include "MoodGeneratorInternals.h"

#include "engine/ChordEngine.h"

#include <algorithm>

namespace
{
    struct Triad
    {
        int root = 0;
        bool minor = false;
    };

    // Letters apply left to right, each to the result of the one before, so order matters: from
    // root 0 major, "LP" ends on 4 major and "PL" on 8 major. Other characters are skipped. The
    // root must come in non-negative for % 12 to keep it in 0..11.
    Triad applyMove (Triad chord, const char* operations)
    {
        for (auto* letter = operations; *letter != 0; ++letter)
        {
            if (*letter == 'L')
                chord = { (chord.root + (chord.minor ? 8 : 4)) % 12, ! chord.minor };
            else if (*letter == 'R')
                chord = { (chord.root + (chord.minor ? 3 : 9)) % 12, ! chord.minor };
            else if (*letter == 'P')
                chord.minor = ! chord.minor;
        }

        return chord;
    }

    // A chord on a root outside the scale is the strongest colour, a borrowed third on a scale
    // root the next; a chord the scale already holds is played down, and landing on the tonic
    // most of all.
    float shiftWeight (const std::vector<int>& scale, Triad target, float moveWeight)
    {
        const auto third = target.minor ? 3 : 4;
        const auto factor = ! Mood::contains (scale, target.root)                ? 1.5f
                            : Mood::contains (scale, (target.root + third) % 12) ? 0.3f
                                                                                 : 1.0f;
        auto weight = factor * moveWeight;

        // The factors multiply, so a tonic chord the scale already holds ends at 0.3 * 0.2 = 0.06
        // of the move's weight.
        if (target.root == 0)
            weight *= 0.2f;

        return weight;
    }

    juce::String bestMoodQuality (const AmbientMoodProfile& profile, Triad target, const std::vector<int>& sourceNotes)
    {
        const auto third = target.minor ? 3 : 4;
        const auto otherThird = target.minor ? 4 : 3;
        juce::String best;
        // Lower than the worst possible fit, 0 - 0.5, so the first quality to pass the filter is
        // taken even if it shares no notes.
        auto bestFit = -1.0f;

        for (const auto& [degree, names] : profile.qualitiesByDegree)
        {
            for (const auto& name : names)
            {
                const auto intervals = ChordEngine::getQualityIntervals (name);
                const auto flatFifthAlone = Mood::contains (intervals, 6) && ! Mood::contains (intervals, 7);

                if (! Mood::contains (intervals, third) || Mood::contains (intervals, otherThird) || flatFifthAlone)
                    continue;

                auto fit = Mood::sharedFraction (Mood::chordPitchClasses (target.root, name), sourceNotes);

                // A major third with a 10 is marked down: sharing 0.75 of the notes leaves 0.25,
                // which loses to a quality without the 10 that shares half.
                if (! target.minor && Mood::contains (intervals, 10))
                    fit -= 0.5f;

                if (fit > bestFit)
                {
                    bestFit = fit;
                    best = name;
                }
            }
        }

        if (best.isEmpty())
            return target.minor ? "m7" : "maj7";

        return best;
    }
}

int Mood::wrap (int value, int modulus)
{
    // % keeps the sign of the dividend, so -1 % 12 is -1; adding 12 and reducing again gives 11.
    // The modulus must not be 0.
    return ((value % modulus) + modulus) % modulus;
}

std::vector<int> Mood::chordPitchClasses (int root, const juce::String& quality)
{
    std::vector<int> pitchClasses;

    // Each pitch class is kept once, so that shared counts don't depend on argument order and
    // sharedFraction can't exceed 1.
    for (auto interval : ChordEngine::getQualityIntervals (quality))
        if (const auto pitchClass = wrap (root + interval, 12); ! contains (pitchClasses, pitchClass))
            pitchClasses.push_back (pitchClass);

    return pitchClasses;
}

int Mood::countShared (const std::vector<int>& a, const std::vector<int>& b)
{
    return static_cast<int> (std::count_if (b.begin(), b.end(), [&a] (int value)
                                            { return contains (a, value); }));
}

float Mood::sharedFraction (const std::vector<int>& a, const std::vector<int>& b)
{
    if (a.empty() || b.empty())
        return 0.0f;

    // Dividing by the smaller chord gives a triad wholly inside a four-note chord 3 / 3, not 3 /
    // 4.
    return static_cast<float> (countShared (a, b)) / static_cast<float> (std::min (a.size(), b.size()));
}

std::vector<Mood::ColourShift> Mood::neoRiemannianShifts (const AmbientMoodProfile& profile, int root, const juce::String& quality)
{
    const auto intervals = ChordEngine::getQualityIntervals (quality);
    // Chords with no third at all count as major here.
    const Triad source { wrap (root, 12), contains (intervals, 3) && ! contains (intervals, 4) };
    const auto sourceNotes = chordPitchClasses (root, quality);

    std::vector<ColourShift> shifts;
    shifts.reserve (kMoves.size());

    for (const auto& move : kMoves)
    {
        const auto target = applyMove (source, move.operations);
        shifts.push_back ({ target.root,
                            bestMoodQuality (profile, target, sourceNotes),
                            shiftWeight (profile.scaleIntervals, target, move.weight) });
    }

    return shifts;
}
