/*
 * Turns a chord's tones into sounding notes according to the chosen style. voiceChord handles the
 * simple styles itself, sends smooth voicing to a search over inversions and octaves, and passes
 * the player styles to their models. The smooth search scores its candidates with
 * smoothVoicingCost against the previous chord, so the result depends on the order in which chords
 * are voiced. Nothing is stored here; the caller carries the previous voicing from chord to chord.
 */
#include "VoicingStyles.h"
#include "ChordEngine.h"
#include "PlayerVoicings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace
{
    // Needs at least one note, since an empty list would divide by zero.
    double meanOf (const std::vector<int>& notes)
    {
        return std::accumulate (notes.begin(), notes.end(), 0.0) / (double) notes.size();
    }

    // Halves round away from zero, as std::round does.
    int roundToInt (double value) { return (int) std::round (value); }

    std::vector<int> firstInversion (std::vector<int> tones)
    {
        if (tones.size() >= 2)
        {
            // The lowest tone moves up an octave, so 60 64 67 becomes 64 67 72. In a chord wider
            // than an octave it lands among the others, hence the sort.
            tones.front() += 12;
            std::sort (tones.begin(), tones.end());
        }

        return tones;
    }

    // When the piano model finds nothing, a drop-two spread of the plain tones stands in.
    std::vector<int> dropTwoFallback (std::vector<int> tones, int octave)
    {
        // The second tone from the top drops an octave: in 60 64 67 71 the 67 becomes 55, below
        // the root.
        if (tones.size() >= 2)
            tones[tones.size() - 2] -= 12;

        return ChordEngine::adjustVoicingToTargetOctave (tones, octave);
    }

    // When the jazz model finds nothing, the chord keeps its root and gains the ninth.
    std::vector<int> addedNinthFallback (std::vector<int> tones, int rootNote, int octave)
    {
        const auto ninth = rootNote + 14;
        // A second or ninth in any octave counts, also below the ninth: with root 60, a 62 gives
        // -12, whose remainder is 0.
        const auto hasNinth = std::any_of (tones.begin(), tones.end(),
                                           [ninth] (int note) { return ((note - ninth) % 12) == 0; });

        if (! hasNinth)
            tones.push_back (ninth);

        return ChordEngine::adjustVoicingToTargetOctave (tones, octave);
    }
}

// Notes are paired by index, which is why both lists must be sorted. Moving 60 64 67 to 60 65 69
// costs 0 + 1 + 2 for the pairs and 4 more for the top, 7 in all.
int Voicings::smoothVoicingCost (const std::vector<int>& previous, const std::vector<int>& candidate)
{
    const auto np = (int) previous.size();
    const auto nc = (int) candidate.size();
    const auto m = std::min (np, nc);
    const auto M = std::max (np, nc);

    int cost = 0;

    if (m == 0)
    {
        cost += 10 * M;
    }
    else
    {
        for (int i = 0; i < m; ++i)
        {
            const auto d = std::abs (previous[(size_t) i] - candidate[(size_t) i]);
            cost += d;

            // The surcharges make large leaps grow steeply: a move of 5 costs 5, a move of 6 costs
            // 12, and a move of 10 costs 10 + 30 + 10 = 50.
            if (d >= 6)
                cost += 6 * d - 30;

            if (d >= 10)
                cost += 10 * d - 90;
        }

        cost += 10 * (M - m);

        // The outer pairs were already counted in the loop and are charged again, the top at
        // double weight, so a moving bass or melody costs more than an inner voice.
        const auto bass = std::abs (previous.front() - candidate.front());
        cost += bass;

        if (bass >= 8)
            cost += 5 * bass - 35;

        // With unequal sizes this is the highest paired note, not necessarily the highest note of
        // either chord.
        const auto top = std::abs (previous[(size_t) m - 1] - candidate[(size_t) m - 1]);
        cost += 2 * top;

        if (top >= 5)
            cost += 9 * top - 36;
    }

    // From here on the candidate is judged by itself: semitones low in the register, wide gaps and
    // notes far from the centre add to the cost whatever came before.
    for (size_t i = 1; i < candidate.size(); ++i)
    {
        const auto lower = candidate[i - 1];
        const auto gap = candidate[i] - lower;

        if (gap == 1 && lower < 48)
            cost += 15;

        if (gap >= 15)
            cost += 4 * gap - 56;
    }

    if (! candidate.empty())
    {
        const auto centre = meanOf (candidate);

        for (const auto note : candidate)
        {
            const auto distance = std::abs ((double) note - centre);

            if (distance > 18.0)
                cost += 120;
            else if (distance > 12.0)
                cost += 50;
        }
    }

    return cost;
}

std::vector<int> Voicings::chooseSmoothVoicing (const std::vector<int>& chordTones, const std::vector<int>& previous)
{
    // The cost function pairs by index, so a sorted copy is used. The previous voicing must not be
    // empty, as its mean is needed.
    auto sortedPrevious = previous;
    std::sort (sortedPrevious.begin(), sortedPrevious.end());
    const auto previousMean = meanOf (sortedPrevious);

    // The plain tones remain the answer if there are no inversions to try.
    auto best = chordTones;
    auto bestCost = std::numeric_limits<int>::max();

    for (const auto& inversion : ChordEngine::generateInversions (chordTones))
    {
        // Whole octaves bring the inversion's mean as near as possible to the previous one: means
        // of 64 and 40 give a shift of 2. The octaves on either side are tried as well, because
        // the nearest mean need not have the lowest cost.
        const auto shift = roundToInt ((previousMean - meanOf (inversion)) / 12.0);

        for (const auto k : { -1, 0, 1 })
        {
            auto candidate = inversion;

            for (auto& note : candidate)
                note += 12 * (shift + k);

            const auto cost = smoothVoicingCost (sortedPrevious, candidate);

            // On equal cost the earlier candidate stays, so the result is repeatable.
            if (cost < bestCost)
            {
                best = std::move (candidate);
                bestCost = cost;
            }
        }
    }

    std::sort (best.begin(), best.end());
    return best;
}

namespace
{
    // The models choose their register themselves: their results are never octave-adjusted.
    std::vector<int> voiceWithPlayerModel (const std::vector<int>& chordTones,
                                           int rootNote,
                                           int octave,
                                           InversionType style,
                                           const std::vector<int>* previous)
    {
        // Guitar and bass results are passed on as they come, while an empty piano or jazz result
        // is replaced by a fallback, which does use the octave.
        switch (style)
        {
            case InversionType::guitarist:
                return Voicings::choosePlayableGuitarVoicing (chordTones, rootNote, previous);

            case InversionType::bassist:
                return Voicings::choosePlayableBassVoicing (chordTones, rootNote, previous);

            case InversionType::pianist:
            {
                auto voicing = Voicings::choosePlayablePianoVoicing (chordTones, rootNote, previous);
                return voicing.empty() ? dropTwoFallback (chordTones, octave) : voicing;
            }

            case InversionType::jazz:
            default:
            {
                auto voicing = Voicings::chooseRootlessJazzVoicing (chordTones, rootNote, previous);
                return voicing.empty() ? addedNinthFallback (chordTones, rootNote, octave) : voicing;
            }
        }
    }
}

std::vector<int> Voicings::voiceChord (const std::vector<int>& chordTones,
                                       int rootNote,
                                       int octave,
                                       InversionType style,
                                       const std::vector<int>* previous)
{
    switch (style)
    {
        case InversionType::firstInversion:
            return firstInversion (chordTones);

        case InversionType::smooth:
            // The first chord has no predecessor, so it is placed by octave and can serve as the
            // starting point for the next.
            if (previous != nullptr && ! previous->empty() && chordTones.size() >= 2)
                return chooseSmoothVoicing (chordTones, *previous);

            return ChordEngine::adjustVoicingToTargetOctave (chordTones, octave);

        case InversionType::guitarist:
        case InversionType::pianist:
        case InversionType::bassist:
        case InversionType::jazz:
            return chordTones.size() < 2 ? chordTones
                                         : voiceWithPlayerModel (chordTones, rootNote, octave, style, previous);

        case InversionType::none:
        default:
            return ChordEngine::adjustVoicingToTargetOctave (chordTones, octave);
    }
}
