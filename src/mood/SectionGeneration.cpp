/*
 * Builds a playable section for a mood: the progression text plus voicing, octaves, scale and
 * tempo. For the progression it plans many candidates, renders and parses each one, scores them
 * against earlier plans and draws from the best three. The winner is stored in the history before
 * surprises are applied and the final text is rendered. The random generator and the history live
 * on between calls, so the same arguments can give another result.
 */
#include "AmbientGenerator.h"
#include "MoodArrangements.h"
#include "MoodGeneratorInternals.h"

#include "engine/ChordEngine.h"
#include "engine/MusicTheory.h"

#include <algorithm>

namespace
{
    // Must not drop below three, because the final pick indexes the three best plans without
    // checking the size.
    constexpr int kCandidatePlans = 32;

    // The longest section the panel asks for. Planning is linear in the bars, and a count near
    // INT_MAX would overflow the segment split's float-to-int conversion.
    constexpr int kMaxPlannedBars = 128;

    void arrange (SectionMode::SectionData& section, const juce::String& mood, int registerOctave)
    {
        const auto& row = Mood::arrangementFor (mood);
        section.bassMotion = row.bassMotion;
        section.bodyLegato = row.bodyLegato;
        section.shimmerLegato = row.shimmerLegato;
        section.bassAddOctave = row.bassAddOctave;
        section.bassAddFifth = row.bassAddFifth;
        // Halo switches on both the top note and the colour notes; top and color switch on one
        // each.
        section.shimmerTopNote = row.shimmer == SectionMode::ShimmerMode::halo || row.shimmer == SectionMode::ShimmerMode::top;
        section.shimmerColorNotes = row.shimmer == SectionMode::ShimmerMode::halo || row.shimmer == SectionMode::ShimmerMode::color;
        section.bassOctave = row.bassOctave;
        section.bodyOctave = 0;
        section.shimmerOctave = 1;

        // Register 3 is neutral. With register 5 a bass octave of -1 becomes 1, and an octave of 3
        // would reach 5 and is held at 4.
        for (auto* octave : { &section.bassOctave, &section.bodyOctave, &section.shimmerOctave })
            *octave = std::clamp (std::clamp (*octave, -4, 4) + registerOctave - 3, -4, 4);
    }
}

// An unknown mood borrows the "Space" profile; null comes back only if that is absent too. The
// pointer refers to the entry inside profiles, not to a copy.
const AmbientMoodProfile* AmbientGenerator::profileFor (const juce::String& mood) const
{
    for (const auto& name : { mood, juce::String ("Space") })
        if (const auto found = profiles.find (name); found != profiles.end())
            return &found->second;

    return nullptr;
}

SectionMode::SectionData AmbientGenerator::generateSection (const juce::String& mood,
                                                            const juce::String& key,
                                                            int bars,
                                                            const HarmonicSurpriseSettings& settings)
{
    const auto* profile = profileFor (mood);
    SectionMode::SectionData section;

    // Without a profile the section keeps its default values, and not even the name is set.
    if (profile == nullptr)
        return section;

    section.name = mood;
    section.progression = generateProgression (mood, key, bars, settings);

    const auto voicing = juce::isPositiveAndBelow (profile->voicingIndex, MusicTheory::voicingNames().size())
                             ? MusicTheory::voicingNames()[profile->voicingIndex]
                             : juce::String ("Bassist");
    section.voicing = section.bassVoicing = section.bodyVoicing = section.shimmerVoicing = voicing;
    section.baseOctave = 3;
    section.scale = profile->scaleName;
    section.rootKey = key;

    // The tempo looks up the mood itself, not the borrowed profile, so a mood without an entry
    // gets the fixed range.
    if (const auto own = profiles.find (mood); own != profiles.end())
        section.suggestedBpm = juce::String (own->second.tempoMin) + "-" + juce::String (own->second.tempoMax) + " BPM";
    else
        section.suggestedBpm = "70-90 BPM";

    arrange (section, mood, profile->registerOctave);
    return section;
}

juce::String AmbientGenerator::generateProgression (const juce::String& mood,
                                                    const juce::String& key,
                                                    int bars,
                                                    const HarmonicSurpriseSettings& settings)
{
    const auto* profile = profileFor (mood);

    // This comes before the bar check, so a missing profile gives "C:4" even for zero bars, while
    // a known one gives empty text.
    if (profile == nullptr)
        return "C:4";

    if (bars < 1)
        return {};

    bars = std::min (bars, kMaxPlannedBars);

    // A key that yields a negative pitch class is treated as 0.
    const auto tonic = std::max (MusicTheory::pitchClassForNote (key), 0);
    // The history is keyed by the profile's name, so unknown moods that borrow one profile also
    // share its history.
    auto& history = planHistory[profile->name];
    Mood::MersenneSource random { rng };

    struct Candidate
    {
        float score;
        std::vector<PlannedChord> plan;
    };

    std::vector<Candidate> candidates;
    candidates.reserve (kCandidatePlans);

    // One engine serves every parse: it keeps no voicing from one text to the next.
    ChordEngine parser;

    for (int i = 0; i < kCandidatePlans; ++i)
    {
        auto plan = Mood::planProgression (*profile, static_cast<float> (bars), tonic, settings, random);
        // The plan goes through its own text form, so the score rests on the chords as the parser
        // reads them.
        const auto parsed = parser.parseProgression (Mood::renderPlan (plan, tonic), 4, InversionType::smooth, "1", BassMotionMode::balanced);
        const auto score = Mood::scoreCandidate (plan, parsed, *profile, history);
        candidates.push_back ({ score, std::move (plan) });
    }

    // Plans with equal scores keep the order in which they were drawn.
    std::stable_sort (candidates.begin(), candidates.end(), [] (const Candidate& a, const Candidate& b)
                      { return a.score > b.score; });

    static constexpr float kPickWeights[] { 3.0f, 2.0f, 1.0f };
    // The weights favour the best plan, and a negative draw falls back to it. Moving the plan out
    // is fine because candidates is not read again.
    auto picked = std::move (candidates[(size_t) std::max (Mood::weightedDraw (random, kPickWeights), 0)].plan);

    // The history remembers the plan as scored, before any surprise rewrites it.
    Mood::rememberSignature (history, Mood::planSignature (picked));
    Mood::applyHarmonicSurprises (picked, *profile, settings, random);
    return Mood::renderPlan (picked, tonic);
}

int AmbientGenerator::getSuggestedBars (const juce::String& mood) const
{
    const auto found = profiles.find (mood);

    if (found == profiles.end() || found->second.chordLengths.empty())
        return 16;

    // Suggests room for about eight chords of average length: lengths of 2 and 4 average 3, which
    // gives 24 bars. A length that does not parse counts as 0.
    const auto& lengths = found->second.chordLengths;
    auto sum = 0.0f;

    for (const auto& length : lengths)
        sum += length.getFloatValue();

    return Mood::nearestSuggestedBars (sum / static_cast<float> (lengths.size()) * 8.0f);
}
