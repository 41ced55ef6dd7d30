#pragma once

#include "AmbientMoodProfile.h"
#include "GenerationRecords.h"

#include "engine/ChordData.h"

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

/** The mood generator's own machinery: random draws, chord colours, profile queries, the
    generic profile, the progression planner, harmonic surprises, candidate scoring and the
    progression text. Only src/mood and its tests include this header.

    Everything here is a pure function of its arguments, apart from the draws, which advance
    the source they are given; callers keep to the owning engine's thread.
*/
namespace Mood
{
    //==============================================================================
    // Random draws

    /** The 32-bit outputs the draws consume: the engine's generator, or a script in tests. */
    class RandomSource
    {
    public:
        virtual ~RandomSource() = default;
        virtual std::uint32_t next() = 0;
    };

    /** Lends an engine's Mersenne Twister to the draws. */
    class MersenneSource final : public RandomSource
    {
    public:
        explicit MersenneSource (std::mt19937& generatorToUse) noexcept
            : generator (generatorToUse)
        {
        }
        std::uint32_t next() override { return static_cast<std::uint32_t> (generator()); }

    private:
        std::mt19937& generator;
    };

    /** One output scaled into [0, 1]; 1.0 is possible because the conversion to float rounds. */
    float unitDraw (RandomSource& source);

    /** 0..count-1 by rejection on the low bits; a count of 1 or less consumes nothing. */
    int indexDraw (RandomSource& source, int count);

    /** Position drawn in proportion to the weights, or -1 (consuming nothing) when the list is
        empty or its sum is not positive. A weight that is not positive is never drawn.
    */
    int weightedDraw (RandomSource& source, std::span<const float> weights);

    /** A seed read from the random device named by token; when that device cannot be opened
        or read, the high-resolution clock mixed with salt. Never throws.
    */
    std::uint32_t seedFromDevice (const std::string& token, const void* salt) noexcept;

    //==============================================================================
    // Chord colours

    /** The chord's pitch classes in the order its intervals first reach them; any root is
        wrapped into 0..11. Empty for an unknown quality; the empty quality is the major triad.
    */
    std::vector<int> chordPitchClasses (int root, const juce::String& quality);

    /** How many of b's pitch classes are in a. */
    int countShared (const std::vector<int>& a, const std::vector<int>& b);

    /** countShared over the smaller set's size; 0 when either set is empty. */
    float sharedFraction (const std::vector<int>& a, const std::vector<int>& b);

    /** A chord reached from another by a neo-Riemannian move. */
    struct ColourShift
    {
        int root = 0; // above the tonic, 0..11
        juce::String quality;
        float weight = 0.0f; // larger is better, always positive
    };

    struct ColourMove
    {
        const char* operations; // letters L, R, P applied left to right
        float weight;
    };

    inline constexpr std::array<ColourMove, 5> kMoves { { { "LP", 1.0f },
                                                          { "PL", 1.0f },
                                                          { "RP", 0.8f },
                                                          { "PR", 0.8f },
                                                          { "PLP", 0.6f } } };

    /** One shift per move, in kMoves order. Shifts to chords foreign to the mood's scale weigh
        most; each takes the mood quality that best keeps the source's notes.
    */
    std::vector<ColourShift> neoRiemannianShifts (const AmbientMoodProfile& profile, int root, const juce::String& quality);

    //==============================================================================
    // Profile queries

    /** The profile's valid selectable degrees without repeats, or every degree when none is
        left.
    */
    std::vector<int> getSelectableDegrees (const AmbientMoodProfile& profile);

    /** Where a degree stands in another's transition list. */
    inline constexpr int kUnlistedTransition = -1; // the list exists without it
    inline constexpr int kNoTransitionList = -2; // the degree has no non-empty list
    int transitionPosition (const AmbientMoodProfile& profile, int from, int to);

    /** kListedTransitionWeights at a listed position; later positions weigh the last entry. */
    float listedTransitionWeight (int position);

    /** How naturally `to` follows `from`: by its place in from's list, 0.06 when unlisted, and
        without a list 0.5 for any other degree and 0 for itself.
    */
    float transitionWeight (const AmbientMoodProfile& profile, int from, int to);

    /** A profile made from a bare scale, for a scale no mood shares. */
    AmbientMoodProfile makeGenericProfile (const std::vector<int>& scaleIntervals);

    /** Position of a root in the scale (first match), or -1. */
    int degreeOfRoot (const std::vector<int>& scaleIntervals, int rootOffset);

    /** A value brought into 0..modulus-1, negatives included. */
    int wrap (int value, int modulus);

    bool contains (const std::vector<int>& values, int value);

    //==============================================================================
    // Progression planner

    /** Two or three pieces adding up to the length: thirds for 3 x 2^k bars, else the largest
        power of two below a whole length and the rest, else halves.
    */
    std::vector<float> splitSegment (float length);

    /** Cuts a segment into chord lengths, appended to out: always below the mood's longest
        chord, never into pieces shorter than its shortest unless too long, and otherwise split
        by a draw that favours long segments.
    */
    void subdivideSegment (float length, float mean, float minimum, float maximum, RandomSource& random, std::vector<float>& out);

    /** One candidate progression for a mood: rhythm, degree walk, qualities, an optional
        cadence and, with slash chords on, a bass line. Draws from random in a fixed order.
    */
    std::vector<PlannedChord> planProgression (const AmbientMoodProfile& profile,
                                               float bars,
                                               int key,
                                               const HarmonicSurpriseSettings& settings,
                                               RandomSource& random);

    /** Chooses the cheapest looping bass line over the plan's root, slash-rule, third, seventh
        and tonic candidates, and writes the slash basses it implies. Part of planProgression.
    */
    void planSlashBasses (std::vector<PlannedChord>& plan, const AmbientMoodProfile& profile, int key, RandomSource& random);

    /** Sharp note name of a semitone, wrapped into one octave. */
    juce::String noteNameAtSemitone (int semitone);

    //==============================================================================
    // Harmonic surprises

    inline constexpr std::array<const char*, 14> dominantQualities {
        "7",
        "9",
        "13",
        "7sus4",
        "9sus4",
        "13sus4",
        "7#11",
        "9#11",
        "7b9",
        "13b9",
        "7#5",
        "9#5",
        "7alt",
        "7b13"
    };

    /** Rewrites single chords of a picked plan as {V/V}, {TT} and {CM}, in that order, for the
        switches that are on. Never touches the opening chord.
    */
    void applyHarmonicSurprises (std::vector<PlannedChord>& plan,
                                 const AmbientMoodProfile& profile,
                                 const HarmonicSurpriseSettings& settings,
                                 RandomSource& random);

    //==============================================================================
    // Candidate scoring and the progression text

    using PlanSignature = std::vector<int>;

    /** Per chord its degree, or its root + 100 when a cadence wrote it. */
    PlanSignature planSignature (const std::vector<PlannedChord>& plan);

    /** Appends a signature, keeping the six newest. */
    void rememberSignature (std::vector<PlanSignature>& history, PlanSignature signature);

    /** How good a candidate plan sounds as a loop: smooth, likely transitions, half-shared
        notes, variety, a resolving ending and voice leading of its parsed chords, minus
        resemblance to the mood's recent plans.
    */
    float scoreCandidate (const std::vector<PlannedChord>& plan,
                          const std::vector<ChordData>& parsedChords,
                          const AmbientMoodProfile& profile,
                          const std::vector<PlanSignature>& history);

    /** The progression text of a plan in the given key. */
    juce::String renderPlan (const std::vector<PlannedChord>& plan, int tonic);

    /** A chord length in bars as progression text: whole numbers bare, else at most two
        decimals.
    */
    juce::String lengthText (float bars);

    /** The section length offered for a mean chord length times eight. */
    int nearestSuggestedBars (float target);
}
