/*
 * Rates a planned chord progression as a single number, higher being better. The score adds up how
 * well the degrees follow each other, shared notes, variety, the ending and the movement of the
 * voiced notes, then subtracts for likeness to remembered plans. Progressions are treated as
 * loops, so the last chord is also compared with the first. Plans are remembered as signatures,
 * one integer per chord, which serve both the variety count and the history comparison.
 */
#include "MoodGeneratorInternals.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace
{
    using Plan = std::vector<PlannedChord>;

    // Chords from a cadence use fixed weights instead of the mood's transition lists. The from
    // side is tested first, so a step between two cadence chords still earns 0.8 when it lands on
    // degree 0.
    float loopTransition (const AmbientMoodProfile& profile, const PlannedChord& from, const PlannedChord& to)
    {
        if (from.fromCadence)
            return to.degree == 0 ? 0.8f : 0.5f;

        if (to.fromCadence)
            return 0.5f;

        return Mood::transitionWeight (profile, from.degree, to.degree);
    }

    // An ending on degree 0 earns nothing here; another degree earns its weight for moving to 0.
    float endingStrength (const AmbientMoodProfile& profile, const PlannedChord& last)
    {
        if (last.fromCadence)
            return 0.7f;

        if (last.degree == 0)
            return 0.0f;

        return Mood::transitionWeight (profile, last.degree, 0);
    }

    // How far the voices of one chord move to the next: matched note for note when the counts
    // agree, otherwise each note of the smaller chord to its nearest, plus 2 per extra note.
    int voiceDistance (std::vector<int> a, std::vector<int> b)
    {
        std::sort (a.begin(), a.end());
        std::sort (b.begin(), b.end());
        auto distance = 0;

        if (a.size() == b.size())
        {
            for (size_t k = 0; k < a.size(); ++k)
                distance += std::abs (a[k] - b[k]);

            return distance;
        }

        const auto& shorter = a.size() < b.size() ? a : b;
        const auto& longer = a.size() < b.size() ? b : a;
        distance = 2 * static_cast<int> (longer.size() - shorter.size());

        for (auto note : shorter)
        {
            auto nearest = std::numeric_limits<int>::max();

            for (auto other : longer)
                nearest = std::min (nearest, std::abs (note - other));

            distance += nearest;
        }

        return distance;
    }

    // Returns 0 when there is no pair to compare or when the parsed chords do not match the plan
    // one for one, since both are indexed together.
    float voiceLeading (const Plan& plan, const std::vector<ChordData>& parsed, int cadenceMode)
    {
        const auto m = parsed.size();

        if (m < 2 || m != plan.size())
            return 0.0f;

        auto distanceSum = 0;
        auto noteCount = 0;
        auto smallTopMoves = 0;
        auto topLeaps = 0;

        for (size_t i = 0; i < m; ++i)
        {
            const auto& first = parsed[i].voicedNotes;
            const auto& second = parsed[(i + 1) % m].voicedNotes;

            // Skipping is required because max_element on an empty chord has nothing to point at.
            if (first.empty() || second.empty())
                continue;

            distanceSum += voiceDistance (first, second);
            noteCount += static_cast<int> (std::min (first.size(), second.size()));

            // Top-note moves of 3 or 4 semitones count neither as small nor as leaps.
            const auto topMove = std::abs (*std::max_element (second.begin(), second.end()) - *std::max_element (first.begin(), first.end()));

            if (topMove <= 2)
                ++smallTopMoves;
            else if (topMove >= 5)
                ++topLeaps;
        }

        auto sameBass = 0;
        auto stepBass = 0;
        const auto bassOf = [] (const PlannedChord& chord)
        { return chord.bassOffset >= 0 ? chord.bassOffset : chord.rootOffset; };

        // A bass of -1 falls back to the chord's root. Steps down wrap to the top of the octave:
        // from 2 to 0 is -2, which becomes 10, so 10 and 11 count as steps like 1 and 2.
        for (size_t i = 0; i < m; ++i)
        {
            const auto move = Mood::wrap (bassOf (plan[(i + 1) % m]) - bassOf (plan[i]), 12);

            if (move == 0)
                ++sameBass;
            else if (move == 1 || move == 2 || move == 10 || move == 11)
                ++stepBass;
        }

        const auto chords = static_cast<float> (m);
        // Mode 1 also rewards a held bass; the other listed modes reward steps alone.
        const auto bassTerm = cadenceMode == 0                       ? 0.4f * static_cast<float> (stepBass) / chords
                              : cadenceMode == 1                     ? 0.8f * static_cast<float> (stepBass + sameBass) / chords
                              : cadenceMode == 2 || cadenceMode == 3 ? static_cast<float> (stepBass) / chords
                                                                     : 0.0f;

        // The distance is averaged per note, so larger chords are not penalised for size. The
        // first top leap is free: three leaps cost 0.8.
        return 0.8f * static_cast<float> (smallTopMoves) / chords
               - 0.25f * static_cast<float> (distanceSum) / static_cast<float> (std::max (noteCount, 1))
               - 0.4f * static_cast<float> (std::max (topLeaps - 1, 0))
               + bassTerm;
    }

    // Each remembered plan is subtracted on its own, oldest first: summing the penalties first
    // rounds differently, and exact ties must break the same way on every platform.
    float withoutResemblance (float score, const Mood::PlanSignature& candidate, const std::vector<Mood::PlanSignature>& history)
    {
        for (const auto& remembered : history)
        {
            // Two empty signatures match here, so the division below never sees a zero length.
            if (remembered == candidate)
            {
                score -= 4.0f;
                continue;
            }

            auto matches = 0;

            for (size_t i = 0; i < std::min (remembered.size(), candidate.size()); ++i)
                if (remembered[i] == candidate[i])
                    ++matches;

            // Compares position by position against the longer length: three matches in four
            // chords cost 1.5, and four matches between lengths 4 and 8 cost 1.
            score -= 2.0f * static_cast<float> (matches) / static_cast<float> (std::max (remembered.size(), candidate.size()));
        }

        return score;
    }
}

// Adding 100 keeps cadence roots apart from scale degrees: a cadence chord on root 7 becomes 107,
// while degree 4 stays 4.
Mood::PlanSignature Mood::planSignature (const std::vector<PlannedChord>& plan)
{
    PlanSignature signature;

    for (const auto& chord : plan)
        signature.push_back (chord.fromCadence ? chord.rootOffset + 100 : chord.degree);

    return signature;
}

// One entry is added per call, so dropping the oldest one is enough to hold the list at six.
void Mood::rememberSignature (std::vector<PlanSignature>& history, PlanSignature signature)
{
    history.push_back (std::move (signature));

    if (history.size() > 6)
        history.erase (history.begin());
}

float Mood::scoreCandidate (const std::vector<PlannedChord>& plan,
                            const std::vector<ChordData>& parsedChords,
                            const AmbientMoodProfile& profile,
                            const std::vector<PlanSignature>& history)
{
    // The lowest float lets an empty plan lose to one with an ordinary score.
    if (plan.empty())
        return std::numeric_limits<float>::lowest();

    const auto n = plan.size();
    auto logSum = 0.0f;
    auto sharedSum = 0.0f;
    auto repeats = 0;

    // A single chord has no neighbour, so the loop is skipped and its pair terms stay 0.
    for (size_t i = 0; n > 1 && i < n; ++i)
    {
        const auto& a = plan[i];
        const auto& b = plan[(i + 1) % n];

        // The 0.02 keeps the logarithm finite at weight 0, where it gives about -3.9; weight 1
        // gives about 0.02. One poor step therefore weighs far more than one good step.
        logSum += std::log (loopTransition (profile, a, b) + 0.02f);

        // Half the notes in common is the sweet spot; none or all sound static or disjointed.
        const auto shared = sharedFraction (chordPitchClasses (a.rootOffset, a.quality), chordPitchClasses (b.rootOffset, b.quality)) - 0.5f;
        // A shared fraction of 0.5 adds 1, 0.25 adds 0.5, and 0 or 1 adds nothing.
        sharedSum += 1.0f - 2.0f * std::abs (shared);

        if (a.rootOffset == b.rootOffset && a.quality == b.quality)
            ++repeats;
    }

    const auto signature = planSignature (plan);
    const auto distinct = std::set<int> (signature.begin(), signature.end()).size();
    const auto selectable = getSelectableDegrees (profile).size();
    const auto chords = static_cast<float> (n);

    // Repeats are charged 1.5 apiece, not averaged over the length. Variety is measured against
    // what was possible: three distinct entries in four chords, with seven selectable degrees, add
    // 2 * 3 / 4 = 1.5.
    auto score = 3.0f * logSum / chords
                 + 1.5f * sharedSum / chords
                 - 1.5f * static_cast<float> (repeats)
                 + 2.0f * static_cast<float> (distinct) / static_cast<float> (std::max<size_t> (1, std::min (selectable, n)))
                 + 2.0f * endingStrength (profile, plan.back())
                 + voiceLeading (plan, parsedChords, profile.cadenceMode);

    if (n >= 4 && distinct <= 2)
        score -= 1.5f;

    // Searching from the back finds the final chord of segment 0, which the next test compares
    // with the plan's own ending.
    const auto lastOfFirstSegment = std::find_if (plan.rbegin(), plan.rend(), [] (const PlannedChord& c)
                                                  { return c.segment == 0; });

    if (n >= 2 && plan.back().segment > 0 && lastOfFirstSegment != plan.rend() && lastOfFirstSegment->rootOffset == plan.back().rootOffset)
        score -= 1.0f;

    // History comes last, so remembered plans lower a finished score without altering its other
    // terms.
    return withoutResemblance (score, signature, history);
}
