/*
 * Checks the sections that AmbientGenerator makes from a mood, a key, a bar count and the surprise
 * switches. An engine carries its draws and its last plan from one generateSection call to the
 * next, so tests that compare two engines start both from one seed. Mood fields are held against a
 * table; progressions are judged by their properties, read back through ChordEngine and, at the
 * end, exported as a portable project. Several tests use a random seed, so what they expect must
 * hold whatever the seed.
 */
#include "../TestSeed.h"

#include "mood/AmbientGenerator.h"

#include "engine/ChordEngine.h"
#include "processor/CadrelleProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace
{
    // The flags are positional, here and in the switch sets below: moving a field of the settings
    // changes what each one turns on.
    constexpr HarmonicSurpriseSettings kAllSurprises { true, true, true, true };

    juce::StringArray moodNames()
    {
        const AmbientGenerator engine { 1u };
        juce::StringArray names;

        for (const auto& [name, mood] : engine.getProfiles())
            names.add (name);

        return names;
    }

    double totalBars (const std::vector<ChordData>& chords)
    {
        double ticks = 0.0;

        for (const auto& chord : chords)
            ticks += chord.lengthTicks;

        return ticks / Ticks::perBar;
    }

    // One engine serves the whole table, so each row runs with the history left by the rows before
    // it; the fields compared must not depend on that.
    TEST (SectionGeneration, MoodFieldsAndRegister)
    {
        AmbientGenerator engine { 11u };

        // The last two rows match no profile. They expect 70-90 BPM and octaves 0, 0, 1 where
        // Space has 60-80 BPM and -1, 0, 1, so the fallback to Space covers the plan and not these
        // fields.
        const struct
        {
            const char* mood;
            const char* voicing;
            const char* scale;
            const char* tempo;
            const char* bassMotion;
            SectionMode::ShimmerMode shimmer;
            int bassOctave, bodyOctave, shimmerOctave;
        } cases[] = {
            { "Space", "Bassist", "Lydian", "60-80 BPM", "Strict", SectionMode::ShimmerMode::halo, -1, 0, 1 },
            { "Night", "Bassist", "Minor", "55-75 BPM", "Balanced", SectionMode::ShimmerMode::halo, -2, -1, 0 },
            { "Glass", "Bassist", "Whole Tone", "55-75 BPM", "Strict", SectionMode::ShimmerMode::color, 1, 1, 2 },
            { "Tribal", "Pianist", "Pent. Minor", "90-120 BPM", "Moving", SectionMode::ShimmerMode::halo, -1, -1, 0 },
            { "Velvet", "Jazz", "Melodic Min.", "118-128 BPM", "Moving", SectionMode::ShimmerMode::color, -1, 0, 1 },
            { "Foo", "Bassist", "Lydian", "70-90 BPM", "Balanced", SectionMode::ShimmerMode::color, 0, 0, 1 }, // plans as Space
            { "space", "Bassist", "Lydian", "70-90 BPM", "Balanced", SectionMode::ShimmerMode::color, 0, 0, 1 }, // names are exact
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.mood);
            const auto section = engine.generateSection (c.mood, "D", 8, {});

            EXPECT_EQ (section.name, c.mood);
            EXPECT_TRUE (section.progression.startsWith ("D")) << section.progression;

            for (const auto& voicing : { section.voicing, section.bassVoicing, section.bodyVoicing, section.shimmerVoicing })
                EXPECT_EQ (voicing, c.voicing);

            EXPECT_EQ (section.scale, c.scale);
            EXPECT_EQ (section.rootKey, "D");
            EXPECT_EQ (section.suggestedBpm, c.tempo);
            EXPECT_EQ (section.bassMotion, c.bassMotion);
            EXPECT_EQ (SectionMode::shimmerModeFor (section.shimmerTopNote, section.shimmerColorNotes), c.shimmer);
            EXPECT_EQ (section.bassOctave, c.bassOctave);
            EXPECT_EQ (section.bodyOctave, c.bodyOctave);
            EXPECT_EQ (section.shimmerOctave, c.shimmerOctave);
            EXPECT_EQ (section.baseOctave, 3);
            EXPECT_FALSE (section.ownScale);
        }

        const auto tribal = engine.generateSection ("Tribal", "C", 4, {});
        EXPECT_FALSE (tribal.bodyLegato);
        EXPECT_FALSE (tribal.shimmerLegato);
        EXPECT_TRUE (tribal.bassAddOctave && tribal.bassAddFifth);
        EXPECT_FALSE (tribal.bassLegato);
        EXPECT_TRUE (tribal.bodyAddRoot && tribal.bodyAddFifth);
        EXPECT_FALSE (tribal.bodyWithShimmer);
    }

    // Zero and negative lengths must neither use up a draw nor replace the remembered plan, yet
    // the mood's own fields are still filled in.
    TEST (SectionGeneration, NoBarsGivesAnEmptyProgressionAndLeavesTheEngineAsItWas)
    {
        AmbientGenerator touched { 3u };
        AmbientGenerator untouched { 3u };

        // A full section comes first, so that both engines hold a plan which the empty calls could
        // disturb.
        EXPECT_EQ (touched.generateSection ("Fog", "E", 16, {}).progression, untouched.generateSection ("Fog", "E", 16, {}).progression);

        for (auto bars : { 0, -3 })
        {
            const auto section = touched.generateSection ("Fog", "E", bars, {});
            EXPECT_TRUE (section.progression.isEmpty());
            EXPECT_EQ (section.scale, "Hirajoshi");
            EXPECT_EQ (section.suggestedBpm, "45-65 BPM");
        }

        // Same draws and the same remembered plan: the next sections still agree.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (touched.generateSection ("Fog", "E", 16, {}).progression, untouched.generateSection ("Fog", "E", 16, {}).progression);
    }

    // Both engines live through the whole loop, so an extra draw in one mood can shift the
    // sections after it: look at the first mismatch.
    TEST (SectionGeneration, OneSeedGivesTheSameSections)
    {
        const auto seed = TestSeed::randomSeed();
        AmbientGenerator first { seed };
        AmbientGenerator second { seed };

        for (const auto& mood : moodNames())
            for (auto bars : { 4, 16 })
                EXPECT_EQ (first.generateSection (mood, "A", bars, kAllSurprises).progression,
                           second.generateSection (mood, "A", bars, kAllSurprises).progression)
                    << mood << " " << bars;
    }

    // A huge count once took seconds on the message thread, and one near INT_MAX reached an
    // undefined float-to-int cast in the segment split.
    TEST (SectionGeneration, BarsBeyondTheLongestSectionPlanAsTheLongest)
    {
        const auto seed = TestSeed::randomSeed();

        // 129 is one past the longest length, and at the largest int adding a single bar would
        // overflow, so the cut to 128 has to come before such arithmetic.
        for (const auto bars : { 129, 500, 8192, std::numeric_limits<int>::max() })
        {
            AmbientGenerator capped { seed };
            AmbientGenerator longest { seed };

            for (const auto* mood : { "Tribal", "Velvet", "Space" })
                EXPECT_EQ (capped.generateSection (mood, "C", bars, kAllSurprises).progression,
                           longest.generateSection (mood, "C", 128, kAllSurprises).progression)
                    << mood << " " << bars;
        }
    }

    // The same request eight times, counted as distinct texts. With a random seed no exact
    // progression can be expected: some repeats are allowed, but settling on one or two texts is
    // not.
    TEST (SectionGeneration, HistoryMakesRepeatedPressesDrift)
    {
        AmbientGenerator engine { TestSeed::randomSeed() };
        juce::StringArray texts;

        for (int i = 0; i < 8; ++i)
            texts.addIfNotAlreadyThere (engine.generateSection ("Velvet", "C", 8, {}).progression);

        EXPECT_GE (texts.size(), 3) << texts.joinIntoString ("\n");
    }

    // A round trip: whatever the generator writes must be in the grammar ChordEngine reads. Of the
    // lengths, 128 is the longest planned, and 9 splits unevenly, into segments of 5 and 4 bars.
    TEST (SectionGeneration, EveryMoodKeyAndLengthParses)
    {
        AmbientGenerator engine { TestSeed::randomSeed() };

        const HarmonicSurpriseSettings switchSets[] = {
            {},
            kAllSurprises,
            { true, false, false, false },
            { false, true, false, true },
            { false, false, true, false },
        };

        for (const auto& mood : moodNames())
        {
            for (const auto* key : { "C", "F#", "H" })
            {
                for (auto bars : { 1, 4, 9, 16, 128 })
                {
                    for (const auto& settings : switchSets)
                    {
                        const auto section = engine.generateSection (mood, key, bars, settings);
                        SCOPED_TRACE ((mood + " " + key + " " + juce::String (bars) + ": " + section.progression).toStdString());

                        // A new parser for each section, so rejectedChords holds nothing from the
                        // one before.
                        ChordEngine parser;
                        const auto chords = parser.parseProgression (section.progression, 4, InversionType::none, "1", BassMotionMode::balanced);

                        // A failed ASSERT leaves the test at once, so chords.front() below is not
                        // reached with an empty vector.
                        ASSERT_TRUE (parser.rejectedChords.isEmpty()) << parser.rejectedChords.joinIntoString (" ");
                        ASSERT_FALSE (chords.empty());
                        // The slack grows with the chord count, 0.01 bar for each: a plan of 40
                        // chords may miss by 0.4 bars.
                        EXPECT_NEAR (totalBars (chords), bars, 0.01 * (double) chords.size());

                        const auto tonic = juce::String (key) == "H" ? juce::String ("C") : juce::String (key);
                        EXPECT_EQ (chords.front().root, tonic);
                        EXPECT_EQ (chords.front().functionTag, 0);
                        EXPECT_TRUE (chords.front().slashBass.isEmpty());

                        // Splitting at the brace gives one token more than there are braces: two
                        // markers cut the text into three pieces. Each marker must come back as
                        // one tagged chord.
                        const auto markers = juce::StringArray::fromTokens (section.progression, "{", {}).size() - 1;
                        const auto taggedChords = std::count_if (chords.begin(), chords.end(), [] (const ChordData& c)
                                                                 { return c.functionTag != 0; });
                        EXPECT_EQ ((long) markers, (long) taggedChords);

                        for (const auto& chord : chords)
                        {
                            // This works one way only: a tag needs its switch, but a switch that
                            // is on need not produce a tag.
                            const auto allowed = (chord.functionTag == 1 && settings.fifthOfFifth)
                                                 || (chord.functionTag == 2 && settings.tritoneSubstitute)
                                                 || (chord.functionTag == 3 && settings.chromaticMediant)
                                                 || chord.functionTag == 0;
                            EXPECT_TRUE (allowed) << chord.symbol << " tag " << chord.functionTag;

                            if (! settings.slashChords)
                            {
                                EXPECT_TRUE (chord.slashBass.isEmpty()) << chord.symbol;
                            }
                        }

                        if (key != juce::String ("H"))
                        {
                            EXPECT_EQ (CadrelleProcessor::validatePortableSectionProgression (section, "1"), "");
                        }
                    }
                }
            }
        }
    }

    TEST (SectionGeneration, OneSectionPerMoodMakesAValidPortableProject)
    {
        // JUCE's message manager is created before the processor, on the test's own thread.
        juce::MessageManager::getInstance();
        CadrelleProcessor processor;
        AmbientGenerator engine { TestSeed::randomSeed() };
        CadrelleProcessor::PersistentState state;

        for (const auto& mood : moodNames())
            state.sections.add (engine.generateSection (mood, "Bb", 16, kAllSurprises));

        state.selectedSectionViewIndex = 0;
        const auto project = CadrelleProcessor::portableProjectFromState (state);
        EXPECT_EQ (processor.validatePortableProject (project), "");
        // Counts moods, one section each, while the 16 passed to generateSection is a length in
        // bars. Adding a profile to the engine changes this number.
        EXPECT_EQ (project["sections"].size(), 16);
    }
}
