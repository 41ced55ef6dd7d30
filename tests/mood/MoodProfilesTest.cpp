/*
 * Checks the built-in mood profiles for consistency and a few fixed values, then how a list of
 * selectable degrees is repaired. The profiles refer to scale degrees by index, and to chord
 * formulas, scales and voicings by name or position in other tables, so an edit in one place can
 * break another without a compile error. The consistency tests walk over all moods of one shared
 * engine and add the mood's name to their failure messages.
 */
#include "mood/AmbientGenerator.h"
#include "mood/MoodGeneratorInternals.h"

#include "engine/ChordEngine.h"
#include "engine/MusicTheory.h"

#include <gtest/gtest.h>

namespace
{
    // The engine is static so that the reference handed out stays valid for the whole run.
    const auto& moods()
    {
        static const AmbientGenerator engine { 1u };
        return engine.getProfiles();
    }

    TEST (MoodProfiles, SixteenMoodsIterateByName)
    {
        juce::StringArray names;

        for (const auto& [name, mood] : moods())
        {
            EXPECT_EQ (name, mood.name);
            names.add (name);
        }

        // The order has an effect: when a mood's scale does not match the context, ranking falls
        // back to the first mood by name that shares the scale.
        EXPECT_EQ (names.joinIntoString (","),
                   "Aurora,Desert,Ember,Fog,Forest,Glass,Meadow,Night,Noir,Rust,Sands,Smoke,Space,Tribal,Velvet,Water");
    }

    TEST (MoodProfiles, SpotValues)
    {
        const auto& velvet = moods().at ("Velvet");
        EXPECT_EQ (velvet.tempoMin, 118);
        EXPECT_EQ (velvet.tempoMax, 128);
        // The mood stores a position in voicingNames, so reordering that list would change its
        // voicing.
        EXPECT_EQ (MusicTheory::voicingNames()[moods().at ("Water").voicingIndex], "Jazz");
        EXPECT_EQ (moods().at ("Tribal").qualitiesByDegree.at (1), (std::vector<juce::String> { "", "6", "add9" }));
        EXPECT_EQ (moods().at ("Night").cadencePatterns.size(), 2u);
        EXPECT_EQ (moods().at ("Noir").description, "Think Corvastine noir: chromatic lounge tension, slow rain, dreamlike menace.");
        EXPECT_FLOAT_EQ (moods().at ("Rust").slashBassRules.at (3).front().probability, 0.55f);

        for (const auto& [name, mood] : moods())
        {
            // Counts the degrees that have rules, not the rules themselves.
            const auto expectedKeys = name == "Fog" ? 1u : name == "Smoke" ? 2u
                                                       : name == "Rust"    ? 4u
                                                                           : 3u;
            EXPECT_EQ (mood.slashBassRules.size(), expectedKeys) << name;
        }
    }

    TEST (MoodProfiles, ScalesMatchTheScaleTable)
    {
        for (const auto& [name, mood] : moods())
        {
            const auto* row = MusicTheory::findScaleExact (mood.scaleName);
            // row is dereferenced next, so a missing scale has to end the test here.
            ASSERT_NE (row, nullptr) << name << " " << mood.scaleName;
            EXPECT_EQ (mood.scaleIntervals, row->intervals) << name;
            // Weights are matched to intervals by position, so the two lists need equal lengths.
            EXPECT_EQ (mood.degreeWeights.size(), mood.scaleIntervals.size()) << name;
            EXPECT_EQ (mood.degreeWeights.front(), 1.0f) << name;
        }
    }

    TEST (MoodProfiles, EveryQualityIsAChordFormula)
    {
        // The empty string stands for the plain major triad and passes without a formula entry.
        // Cadence steps are held to more and must name a quality.
        const auto isFormula = [] (const juce::String& quality)
        { return quality.isEmpty() || ChordEngine::CHORD_FORMULAS.count (quality) > 0; };

        for (const auto& [name, mood] : moods())
        {
            for (const auto& [degree, qualities] : mood.qualitiesByDegree)
                for (const auto& quality : qualities)
                    EXPECT_TRUE (isFormula (quality)) << name << " degree " << degree << " " << quality;

            for (const auto& pattern : mood.cadencePatterns)
                for (const auto& step : pattern)
                    EXPECT_TRUE (isFormula (step.quality) && step.quality.isNotEmpty()) << name << " cadence " << step.quality;
        }
    }

    TEST (MoodProfiles, PlannedDegreesAreSelectable)
    {
        for (const auto& [name, mood] : moods())
        {
            // The repaired list is the yardstick: a degree outside the scale, or left out of the
            // mood's own selection, fails the checks below.
            const auto selectable = Mood::getSelectableDegrees (mood);
            const auto isSelectable = [&selectable] (int degree)
            { return Mood::contains (selectable, degree); };

            for (const auto& [degree, qualities] : mood.qualitiesByDegree)
                EXPECT_TRUE (isSelectable (degree)) << name << " quality degree " << degree;

            for (const auto& sequence : mood.degreeTemplates)
            {
                // Templates start on the tonic, and none may be empty, as front() needs an
                // element.
                EXPECT_EQ (sequence.front(), 0) << name;

                for (auto degree : sequence)
                    EXPECT_TRUE (isSelectable (degree)) << name << " template degree " << degree;
            }

            // Transition keys may name degrees the planner never reaches; their targets may not.
            for (const auto& [from, targets] : mood.degreeTransitions)
                for (auto degree : targets)
                    EXPECT_TRUE (isSelectable (degree) && degree != from) << name << " transition " << from << " -> " << degree;

            for (const auto& [degree, rules] : mood.slashBassRules)
            {
                EXPECT_TRUE (isSelectable (degree)) << name << " slash key " << degree;

                // The bass must differ from the chord's own degree, or the slash would add
                // nothing.
                for (const auto& rule : rules)
                    EXPECT_TRUE (isSelectable (rule.bassDegree) && rule.bassDegree != degree) << name << " slash bass " << rule.bassDegree;
            }
        }
    }

    TEST (MoodProfiles, SelectableDegreesAreRepairedOrDefaulted)
    {
        AmbientMoodProfile profile;
        // Five notes make 0 to 4 the valid degrees, so 5 is already one past the end.
        profile.scaleIntervals = { 0, 2, 4, 7, 9 };

        const struct
        {
            std::vector<int> listed;
            std::vector<int> expected;
        } cases[] = {
            { {}, { 0, 1, 2, 3, 4 } },
            { { 3, 0, 3, 9, -1, 1 }, { 3, 0, 1 } }, // preference order kept, repeats and strays dropped
            { { 5, -2 }, { 0, 1, 2, 3, 4 } }, // nothing valid left
        };

        for (const auto& c : cases)
        {
            profile.selectableDegrees = c.listed;
            EXPECT_EQ (Mood::getSelectableDegrees (profile), c.expected);
        }

        // Without a scale there are no degrees to default to.
        EXPECT_TRUE (Mood::getSelectableDegrees (AmbientMoodProfile {}).empty());
    }
}
