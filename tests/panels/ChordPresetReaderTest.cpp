/*
 * Hands JSON text to ChordJsonOverlay::readText and checks the Reading it returns. The shape tells
 * which other member counts: error for a refusal, preset for a single object, palette for an
 * array. The first four tests stop at the reader. The last two share expectPresetsFitTheSong,
 * which carries an accepted preset on through chordPresetToSection and
 * CadrelleState::fitSectionsToProject, once plainly and once under the InATurkishHost fixture.
 * Messages are compared whole, so a reworded refusal has to be changed here too.
 */
#include "HostLocale.h"
#include "panels/ChordJsonOverlay.h"
#include "state/SectionsForProject.h"

#include <gtest/gtest.h>

// The chord preset reader on text as APPLY reads it: every refusal with its exact message, and
// what an accepted preset holds.

namespace
{
    using Shape = ChordJsonOverlay::Reading::Shape;

    // Written out here and not taken from the code under test, so a voicing added, renamed or
    // moved in the list fails the rows that end with it.
    const juce::String voicingNames { "None, First Inversion, Smooth, Guitarist, Pianist, Bassist, Jazz" };

    juce::String repeated (const juce::String& piece, int times)
    {
        juce::String text;
        for (int i = 0; i < times; ++i)
            text << piece;
        return text;
    }

    // Names count from 0, so 40 presets run from P0 to P39. With 0 presets the text is "[]", which
    // the reader refuses.
    juce::String paletteOf (int presets)
    {
        juce::StringArray elements;
        for (int i = 0; i < presets; ++i)
            elements.add (R"({"name": "P)" + juce::String (i) + R"(", "progression": "C G"})");
        return "[" + elements.joinIntoString (",") + "]";
    }
}

TEST (ChordPresetReader, RefusesEveryFaultWithItsMessage)
{
    struct Case
    {
        juce::String text;
        juce::String message;
    };

    // Rows with two faults fix which one is reported: voicing before bass_voicing, and in an array
    // the first failing item, counted from 0. The bare null, number and string are valid JSON, yet
    // count as bad syntax because a preset text is an object or an array. Each limit is passed
    // alone: 257 times "C " is one chord too many in only 514 bytes, while "Am7 C" with 16400 x is
    // two chords in 16405 bytes. The 5000 brackets are balanced, so it is their depth that is
    // refused.
    const std::vector<Case> cases {
        { "", "Invalid JSON syntax." },
        { "   \n ", "Invalid JSON syntax." },
        { "null", "Invalid JSON syntax." },
        { "42", "Invalid JSON syntax." },
        { "\"Cmaj7\"", "Invalid JSON syntax." },
        { "{\"progression\": \"C\"", "Invalid JSON syntax." },
        { "Cmaj7 Am7 Dm7 G7", "Invalid JSON syntax." },
        { repeated ("[", 5000) + repeated ("]", 5000), "Invalid JSON syntax." },
        { "{}", "Missing required field: \"progression\"." },
        { R"({"progression": "   "})", "\"progression\" must not be empty." },
        { R"({"progression": null})", "\"progression\" must not be empty." },
        { R"({"progression": {"a": 1}})", "\"progression\" must not be empty." },
        { R"({"progression": "C", "voicing": "Bogus", "bass_voicing": "Worse"})", "Unknown voicing: \"Bogus\". Valid: " + voicingNames },
        { R"({"progression": "C", "body_voicing": " Smooth"})", "Unknown body_voicing: \" Smooth\". Valid: " + voicingNames },
        { R"({"progression": "C", "shimmer_voicing": "\"Jazz\""})", "Unknown shimmer_voicing: \"\"Jazz\"\". Valid: " + voicingNames },
        { R"({"progression": "C", "bass_voicing": 7})", "Unknown bass_voicing: \"7\". Valid: " + voicingNames },
        { R"({"progression": "C", "arrangement": {"shimmer_mode": "Sparkle"}})", "Unknown shimmer_mode: \"Sparkle\". Valid: Off, Top, Color, Halo" },
        { R"({"progression": "C", "arrangement": {"shimmer_mode": null}})", "Unknown shimmer_mode: \"\". Valid: Off, Top, Color, Halo" },
        { "{\"progression\": \"" + repeated ("C ", 257) + "\"}", "\"progression\" must have at most 256 chords and 16384 bytes." },
        { "{\"progression\": \"Am7 C" + repeated ("x", 16400) + "\"}", "\"progression\" must have at most 256 chords and 16384 bytes." },
        { "[]", "A Section Palette needs at least one preset." },
        { R"([7])", "Error in array item 0: JSON must be an object." },
        { R"([[{"progression": "C"}]])", "Error in array item 0: JSON must be an object." },
        { R"([{"progression": "C"}, {"name": "B"}])", "Error in array item 1: Missing required field: \"progression\"." },
        { R"([{"progression": "C"}, {"progression": "D"}, {"progression": "E", "voicing": "x"}, {}])",
          "Error in array item 2: Unknown voicing: \"x\". Valid: " + voicingNames },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text.substring (0, 80).toStdString());
        const auto reading = ChordJsonOverlay::readText (c.text);
        EXPECT_EQ (reading.shape, Shape::refused);
        EXPECT_EQ (reading.error, c.message);
    }
}

TEST (ChordPresetReader, ReadsEveryKeyWithItsConversionAndClamp)
{
    const auto reading = ChordJsonOverlay::readText (R"({
        "name": "  Intro ", "scale": "D Dorian", "bpm": 128.9, "progression": "  Dm7 G7  ", "unknown": [1, 2],
        "voicing": "jazz", "bass_voicing": "Pianist",
        "arrangement": { "bass_legato": "yes", "body_legato": 0, "shimmer_legato": "0", "bass_add_octave": 1,
                         "bass_add_fifth": " TRUE ", "body_add_root": false, "body_add_fifth": "2", "body_with_shimmer": 0.5,
                         "shimmer_mode": " halo ", "bass_octave": 9, "body_octave": -12, "shimmer_octave": "2 up" }
    } trailing words are ignored)");

    ASSERT_EQ (reading.shape, Shape::preset) << reading.error;
    const auto& p = reading.preset;
    EXPECT_EQ (p.name, "  Intro ") << "the name is taken as written";
    EXPECT_EQ (p.scale, "D Dorian");
    EXPECT_EQ (p.bpm, 128);
    EXPECT_EQ (p.progression, "Dm7 G7");
    EXPECT_EQ (p.bassVoicing, "Pianist");
    EXPECT_EQ (p.bodyVoicing, "jazz") << "a voicing name keeps its letter case";
    EXPECT_EQ (p.shimmerVoicing, "jazz");
    EXPECT_EQ (p.voicing, "jazz");

    // Text is on for "yes", " TRUE " and a number other than 0, so "2" is on and "0" off. The
    // number 0.5 is on as well, so it is not cut to 0 first. The mode " halo " matches despite its
    // blanks and letter case and turns on both Shimmer switches.
    const std::vector<std::pair<const char*, bool>> switches {
        { "bass legato", p.arrangeBassLegato }, { "body legato", p.arrangeBodyLegato }, { "shimmer legato", p.arrangeShimmerLegato },
        { "bass add octave", p.arrangeBassAddOctave }, { "bass add fifth", p.arrangeBassAddFifth }, { "body add root", p.arrangeBodyAddRoot },
        { "body add fifth", p.arrangeBodyAddFifth }, { "body with shimmer", p.arrangeBodyWithShimmer },
        { "shimmer top note", p.arrangeShimmerTopNoteEnabled }, { "shimmer colour notes", p.arrangeShimmerColorNotesEnabled },
    };
    // Matched to switches by position. The loop runs to the size of switches, so a row added there
    // needs its value here, or the loop reads past the end of this array.
    const bool expected[] { true, false, false, true, true, false, true, true, true, true };

    for (size_t i = 0; i < switches.size(); ++i)
        EXPECT_EQ (switches[i].second, expected[i]) << switches[i].first;

    // Octaves are held within -4..4, so 9 becomes 4 and -12 becomes -4; text gives its leading
    // number, 2 for "2 up".
    EXPECT_EQ (p.bassOctave, 4);
    EXPECT_EQ (p.bodyOctave, -4);
    EXPECT_EQ (p.shimmerOctave, 2);
}

TEST (ChordPresetReader, AbsentOrIgnoredKeysLeaveTheNewPresetsValues)
{
    const ChordPreset fresh;

    // An arrangement that is an array or a number is passed over like an empty object, not
    // refused, while a null shimmer_mode inside a real object is refused.
    for (const auto* text : { R"({"progression": "C", "arrangement": [1, 2]})", R"({"progression": "C", "arrangement": 3})",
                              R"({"progression": "C", "arrangement": {}})" })
    {
        SCOPED_TRACE (text);
        const auto reading = ChordJsonOverlay::readText (text);
        ASSERT_EQ (reading.shape, Shape::preset);
        const auto& p = reading.preset;
        EXPECT_EQ (p.name, "Custom");
        EXPECT_EQ (p.bpm, 0);
        EXPECT_EQ (p.voicing, "Smooth");
        EXPECT_EQ (p.bassVoicing + p.bodyVoicing + p.shimmerVoicing, "SmoothSmoothSmooth");
        EXPECT_EQ (p.arrangeBodyLegato, fresh.arrangeBodyLegato);
        EXPECT_EQ (p.arrangeBodyAddRoot, fresh.arrangeBodyAddRoot);
        EXPECT_FALSE (p.arrangeShimmerTopNoteEnabled || p.arrangeShimmerColorNotesEnabled);
        EXPECT_EQ (p.shimmerOctave, 1);
    }

    // A name that is present but empty stays empty; the "Custom" above stands for a missing key.
    const auto voicingFirst = ChordJsonOverlay::readText (R"({"progression": "C", "name": "", "voicing": "Jazz", "shimmer_voicing": "None"})");
    ASSERT_EQ (voicingFirst.shape, Shape::preset);
    EXPECT_EQ (voicingFirst.preset.name, "");
    EXPECT_EQ (voicingFirst.preset.bassVoicing, "Jazz") << "voicing sets every layer before the layer keys";
    EXPECT_EQ (voicingFirst.preset.shimmerVoicing, "None");

    // As written, 3 + 17000 + 2 characters exceed the limit of 16384 bytes, but with the blanks
    // collapsed only "Am7 G7" is left to measure.
    const auto spaced = ChordJsonOverlay::readText ("{\"progression\": \"Am7" + repeated (" ", 17000) + "G7\"}");
    EXPECT_EQ (spaced.shape, Shape::preset) << "held to the limits as the song will spell it, its blanks collapsed";
}

TEST (ChordPresetReader, APaletteKeepsEveryPresetInOrder)
{
    const auto reading = ChordJsonOverlay::readText (paletteOf (40));

    ASSERT_EQ (reading.shape, Shape::palette) << reading.error;
    ASSERT_EQ (reading.palette.size(), 40u) << "the reader drops nothing; the song keeps the first 32";
    EXPECT_EQ (reading.palette.front().name, "P0");
    EXPECT_EQ (reading.palette.back().name, "P39");
}

namespace
{
    using ChordPresetReaderInATurkishHost = InATurkishHost<>;

    /** Presets in capitals, or with another blank than a space in their key: each is read,
        and its section fits the song with the key and voicings the table spells.
    */
    void expectPresetsFitTheSong()
    {
        // Flats come out as sharps, so Bb turns into A#, and Natural Minor comes out as Minor. The
        // last two rows put no-break, em, ideographic and narrow no-break spaces around or between
        // the words; these must separate root from scale and be trimmed at the ends.
        const struct
        {
            const char* scale;
            const char* voicing;
            const char* key;
            const char* fittedVoicing;
        } cases[] = {
            { "A MINOR", "PIANIST", "A Minor", "Pianist" },
            { "A NATURAL MINOR", "GUITARIST", "A Minor", "Guitarist" },
            { "f# DORIAN", "FIRST INVERSION", "F# Dorian", "First Inversion" },
            { "Bb LYDIAN", "first inversion", "A# Lydian", "First Inversion" },
            { "F#\u00a0Dorian", "BASSIST", "F# Dorian", "Bassist" },
            { "\u2003c\u3000MIXOLYDIAN\u202f", "jazz", "C Mixolydian", "Jazz" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.scale);
            // quoted adds the double quotes, so the result goes into the JSON as a finished string
            // value. body_voicing is left out, so the body layer has to get its name from voicing.
            const auto voicing = juce::String (c.voicing).quoted();
            // The scale goes through fromUTF8 because a juce::String made straight from a char
            // pointer expects ASCII, and two rows hold wider characters.
            const auto reading = ChordJsonOverlay::readText (R"({"progression": "Am F", "scale": ")" + juce::String::fromUTF8 (c.scale)
                                                             + R"(", "voicing": )" + voicing + R"(, "bass_voicing": )" + voicing
                                                             + R"(, "shimmer_voicing": )" + voicing + "}");
            ASSERT_EQ (reading.shape, Shape::preset) << reading.error;

            SectionMode::SectionChain chain;
            // The conversion splits root from scale but keeps their spelling; the sharps and
            // capitals compared below come from fitting the chain, which changes it in place.
            chain.add (chordPresetToSection (reading.preset));
            CadrelleState::fitSectionsToProject (chain);

            EXPECT_EQ (chain[0].rootKey + " " + chain[0].scale, c.key);
            EXPECT_EQ (chain[0].bassVoicing + "|" + chain[0].bodyVoicing + "|" + chain[0].shimmerVoicing,
                       juce::StringArray ({ c.fittedVoicing, c.fittedVoicing, c.fittedVoicing }).joinIntoString ("|"));
        }

        // A dotted capital I is no I.
        const auto dotted = ChordJsonOverlay::readText (juce::String::fromUTF8 (R"({"progression": "C", "voicing": "P\u0130AN\u0130ST"})"));
        EXPECT_EQ (dotted.error, juce::String::fromUTF8 ("Unknown voicing: \"P\u0130AN\u0130ST\". Valid: ") + voicingNames);
    }
}

TEST (ChordPresetReader, PresetsInCapitalsOrWithUnicodeBlanksFitTheSong)
{
    expectPresetsFitTheSong();
}

TEST_F (ChordPresetReaderInATurkishHost, PresetsInCapitalsOrWithUnicodeBlanksFitTheSong)
{
    expectPresetsFitTheSong();
}
