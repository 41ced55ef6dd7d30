#include "engine/ChordEngine.h"
#include "engine/VoicingStyles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    using Notes = std::vector<int>;

    std::vector<Notes> voicingsOf (const juce::String& text, InversionType style, int octave = 3)
    {
        ChordEngine engine;
        std::vector<Notes> voicings;

        for (const auto& chord : engine.parseProgression (text, octave, style, "1", BassMotionMode::balanced))
            voicings.push_back (chord.voicedNotes);

        return voicings;
    }
}

TEST (VoicingStyles, AdjustToTargetOctave)
{
    const struct
    {
        Notes voicing;
        int octave;
        Notes expected;
    } cases[] = {
        { {}, 3, {} },
        { { 60, 64, 67 }, 3, { 60, 64, 67 } },          // mean 63.67 lies within 6 of 60
        { { 67, 64, 60 }, 3, { 60, 64, 67 } },          // always sorted
        { { 66 }, 3, { 66 } },                          // exactly 6 above: stays
        { { 66, 67 }, 3, { 54, 55 } },                  // 6.5 above: one octave down
        { { 84, 88, 91 }, 3, { 60, 64, 67 } },          // two octaves down
        { { 24, 28, 31 }, 5, { 84, 88, 91 } },          // upward
        { { 0, 127 }, 0, { 0, 127 } },                  // a move would leave 0..127: no move at all
        { { 2, 120 }, 8, { 2, 120 } },
        { { 120, 124, 127 }, 9, { 120, 124, 127 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ChordEngine::adjustVoicingToTargetOctave (c.voicing, c.octave), c.expected);
}

TEST (VoicingStyles, GenerateInversions)
{
    EXPECT_EQ (ChordEngine::generateInversions ({ 60, 64, 67 }),
               (std::vector<Notes> { { 60, 64, 67 }, { 64, 67, 72 }, { 67, 72, 76 } }));
    EXPECT_EQ (ChordEngine::generateInversions ({ 60 }), (std::vector<Notes> { { 60 } }));
    EXPECT_EQ (ChordEngine::generateInversions ({}), (std::vector<Notes> { {} }));
}

TEST (VoicingStyles, FirstInversionIsNotOctaveAdjusted)
{
    EXPECT_EQ (voicingsOf ("C", InversionType::firstInversion), (std::vector<Notes> { { 64, 67, 72 } }));
    EXPECT_EQ (voicingsOf ("C", InversionType::firstInversion, 8), (std::vector<Notes> { { 124, 127, 132 } }));
    EXPECT_EQ (voicingsOf ("C1", InversionType::firstInversion), (std::vector<Notes> { { 60 } }));
}

TEST (VoicingStyles, OneToneChordsStayAsTheyAre)
{
    for (const auto style : { InversionType::firstInversion, InversionType::guitarist, InversionType::pianist,
                              InversionType::bassist, InversionType::jazz, InversionType::none, InversionType::smooth })
        EXPECT_EQ (voicingsOf ("C1", style), (std::vector<Notes> { { 60 } })) << (int) style;
}

TEST (VoicingStyles, UnknownStyleValuesVoiceLikeNone)
{
    EXPECT_EQ (voicingsOf ("G7 C", static_cast<InversionType> (42)), voicingsOf ("G7 C", InversionType::none));
}

TEST (VoicingStyles, SmoothFollowsThePreviousVoicing)
{
    // G after C at octave 3 takes the inversion nearest C major.
    EXPECT_EQ (voicingsOf ("C G", InversionType::smooth), (std::vector<Notes> { { 60, 64, 67 }, { 59, 62, 67 } }));

    // A rest or a rejected token makes the next chord voice like the first one.
    const auto first = voicingsOf ("G", InversionType::smooth).front();
    EXPECT_EQ (voicingsOf ("C R G", InversionType::smooth)[2], first);
    EXPECT_EQ (voicingsOf ("C H7 G", InversionType::smooth)[2], first);
}

TEST (VoicingStyles, SmoothCostTerms)
{
    const struct
    {
        Notes previous;
        Notes candidate;
        int expected;
    } cases[] = {
        { { 60, 64, 67 }, { 60, 64, 67 }, 0 },
        // movement 1+2+0, bass 1, top 0
        { { 60, 64, 67 }, { 59, 62, 67 }, 4 },
        // every note 7 up: movement 3*(7+12), bass 7, top 2*7+27
        { { 60, 64, 67 }, { 67, 71, 74 }, 57 + 7 + 41 },
        // size difference and an empty side
        { { 60, 64, 67 }, { 60, 64 }, 10 },
        { {}, { 60, 64, 67 }, 30 },
        // close semitone low down (lower < 48) and a wide gap of 15
        { { 40, 41 }, { 40, 41 }, 15 },
        { { 40, 55 }, { 40, 55 }, 4 },
        // spread: 40 and 80 lie 20 from the centre 60, 60 itself 0
        { { 40, 60, 80 }, { 40, 60, 80 }, 240 + 2 * (4 * 20 - 56) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Voicings::smoothVoicingCost (c.previous, c.candidate), c.expected);
}

TEST (VoicingStyles, PlayerStylesFallBackWhenTheirModelFindsNothing)
{
    // At octave 10 the chord lies above the piano's and the jazz pianist's reach, so the models
    // find no set and the styles' own fallbacks voice the chord.
    EXPECT_EQ (voicingsOf ("C7", InversionType::pianist, 10), (std::vector<Notes> { { 139, 144, 148, 154 } }));
    EXPECT_EQ (voicingsOf ("C7", InversionType::jazz, 10), (std::vector<Notes> { { 144, 148, 151, 154, 158 } }));
    EXPECT_EQ (voicingsOf ("C9", InversionType::jazz, 10), (std::vector<Notes> { { 144, 148, 151, 154, 158 } }));
}

TEST (VoicingStyles, PlayerStylesVoiceEveryQualityWithNotes)
{
    for (const auto style : { InversionType::guitarist, InversionType::pianist, InversionType::bassist, InversionType::jazz })
    {
        for (const auto& [quality, intervals] : ChordEngine::CHORD_FORMULAS)
        {
            for (const auto octave : { 1, 3, 5 })
            {
                const auto voicings = voicingsOf ("Eb" + quality + " A" + quality, style, octave);
                ASSERT_EQ (voicings.size(), 2u);

                for (const auto& voicing : voicings)
                {
                    EXPECT_FALSE (voicing.empty()) << quality << " style " << (int) style << " octave " << octave;
                    EXPECT_TRUE (std::is_sorted (voicing.begin(), voicing.end()));
                }
            }
        }
    }
}
