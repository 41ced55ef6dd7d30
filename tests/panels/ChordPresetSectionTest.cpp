/*
 * Turns presets into song sections with chordPresetToSection and checks the result field by field.
 * Presets come from three places: built by hand, read from literal text, or read from the JSON
 * that a section writes of itself. sectionOf joins the reader and the conversion, and roundTrip
 * puts the writer in front of it. The round-trip test states each loss as a change to a copy of
 * the section sent out, so whatever is not changed there must come back equal.
 */
#include "io/JsonText.h"
#include "panels/ChordJsonOverlay.h"

#include <gtest/gtest.h>

// A preset as a song section, and a section shown as JSON by the writer and applied back: what
// comes back whole, and the losses the format keeps (no base octave, bass motion, own scale or
// general voicing; no Shimmer octave while Shimmer is off).

namespace
{
    SectionMode::SectionData sectionOf (const juce::String& presetText)
    {
        const auto reading = ChordJsonOverlay::readText (presetText);
        // EXPECT, as an ASSERT cannot be used in a function that returns a value. A refused text
        // is therefore converted all the same, after the failure is recorded.
        EXPECT_EQ (reading.shape, ChordJsonOverlay::Reading::Shape::preset) << reading.error;
        return chordPresetToSection (reading.preset);
    }

    /** Out through the writer as "{}" shows it, back through APPLY's reader and conversion. */
    SectionMode::SectionData roundTrip (const SectionMode::SectionData& section)
    {
        return sectionOf (varnik::json::write (section.toJson(), varnik::json::Layout::multiLine));
    }
}

TEST (ChordPresetSection, SplitsARootOffTheScaleOnlyWhenItIsANoteName)
{
    struct Case
    {
        const char* scale;
        const char* rootKey;
        const char* scaleName;
    };

    // The first word is a root only when the whole word is a note name, so Dorian is not split at
    // its D and Whole Tone stays together. Letter case is kept, and extra blanks around and
    // between the words are dropped.
    const Case cases[] {
        { "A Minor", "A", "Minor" },
        { "F# Harm. Minor", "F#", "Harm. Minor" },
        { "bb Lydian", "bb", "Lydian" },
        { "D  Dorian", "D", "Dorian" },
        { "Dorian", "", "Dorian" },
        { "Whole Tone", "", "Whole Tone" },
        { "Pent. Minor", "", "Pent. Minor" },
        { " C Major", "C", "Major" },
        { "\ta  natural minor ", "a", "natural minor" },
        { "", "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        ChordPreset preset;
        preset.progression = "C";
        preset.scale = c.scale;
        const auto section = chordPresetToSection (preset);
        EXPECT_EQ (section.rootKey, c.rootKey);
        EXPECT_EQ (section.scale, c.scaleName);
    }
}

TEST (ChordPresetSection, NamesTempoAndOctavesFollowTheConversionRules)
{
    struct Case
    {
        const char* text;
        const char* name;
        const char* bpm;
    };

    // A bpm of 0 or less leaves the suggestion empty, and "96 fast" gives its leading number. The
    // name falls back to "Custom" when it is missing, empty or only blanks, and the number 7
    // becomes the text "7".
    const Case cases[] {
        { R"({"progression": "C", "name": "", "bpm": 0})", "Custom", "" },
        { R"({"progression": "C", "bpm": -40})", "Custom", "" },
        { R"({"progression": "C", "name": " \t "})", "Custom", "" },
        { R"({"progression": "C", "name": "\u00a0\u2007"})", "Custom", "" }, // no-break and figure spaces are blanks in every locale
        { R"({"progression": "C", "name": "Hook", "bpm": 128})", "Hook", "128 BPM" },
        { R"({"progression": "C", "name": 7, "bpm": "96 fast"})", "7", "96 BPM" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto section = sectionOf (c.text);
        EXPECT_EQ (section.name, c.name);
        EXPECT_EQ (section.suggestedBpm, c.bpm);
        EXPECT_EQ (section.bassMotion, "Balanced");
        EXPECT_EQ (section.baseOctave, 3);
        EXPECT_FALSE (section.ownScale);
    }

    // Built without the reader, which would already have brought 7 down to 4. The section's own
    // range is -5..5, one wider each way.
    ChordPreset outOfRange;
    outOfRange.progression = "C";
    outOfRange.bassOctave = 7;
    outOfRange.bodyOctave = -9;
    const auto section = chordPresetToSection (outOfRange);
    EXPECT_EQ (section.bassOctave, 5) << "a preset built by hand is still held to the section's range";
    EXPECT_EQ (section.bodyOctave, -5);
}

TEST (ChordPresetSection, ASectionShownAndAppliedComesBackWithOnlyTheFormatsLosses)
{
    SectionMode::SectionData rich;
    rich.name = "Verse - quiet";
    rich.progression = "Am7:2 Fmaj7 C/E G7{V/V}:0.5 R:T256";
    rich.voicing = "Pianist"; // the general voicing is not written: body's comes back in its place
    rich.bassVoicing = "Bassist";
    rich.bodyVoicing = "Jazz";
    rich.shimmerVoicing = "First Inversion";
    rich.bassMotion = "Moving";
    rich.baseOctave = 4;
    rich.bassLegato = true;
    rich.bodyLegato = false;
    rich.shimmerLegato = false;
    rich.bassAddOctave = true;
    rich.bassAddFifth = true;
    rich.bodyAddRoot = false;
    rich.bodyAddFifth = false;
    rich.bodyWithShimmer = true;
    // One switch on is enough for Shimmer to count as on, so the octave 4 set below is written.
    rich.shimmerTopNote = true;
    rich.shimmerColorNotes = false;
    rich.bassOctave = -2;
    rich.bodyOctave = 0;
    rich.shimmerOctave = 4;
    rich.scale = "Pent. Minor";
    rich.rootKey = "D";
    rich.ownScale = true;
    rich.suggestedBpm = "84-92 BPM";

    // Base octave 4 is one above the 3 a converted section gets: -2 becomes -1, 0 becomes 1, and 4
    // + 1 = 5 is held at 4. Of the tempo range only the first number survives, since a preset's
    // bpm is a single number.
    auto expected = rich;
    expected.voicing = "Jazz";
    expected.bassMotion = "Balanced";
    expected.baseOctave = 3;
    expected.bassOctave = -1; // the base octave's +1 moves into each layer, held within -4..4
    expected.bodyOctave = 1;
    expected.shimmerOctave = 4;
    expected.ownScale = false;
    expected.suggestedBpm = "84 BPM";

    SectionMode::SectionData plain;
    plain.name = "B";
    plain.progression = "Cmaj7 Em7";
    plain.scale = "Whole Tone"; // two words and no root: it must not come back as root "Whole"
    plain.shimmerOctave = -3;   // not written while Shimmer is off
    plain.baseOctave = 1;
    plain.bodyOctave = -3;

    // Base octave 1 is two below 3: the untouched bass octave ends at -2, and body's -3 - 2 = -5
    // is held at -4. Shimmer's octave is not written, so the 1 is the reader's default.
    auto plainExpected = plain;
    plainExpected.baseOctave = 3;
    plainExpected.bassOctave = -2;
    plainExpected.bodyOctave = -4;
    plainExpected.shimmerOctave = 1;

    for (const auto& [section, want] : { std::pair { rich, expected }, std::pair { plain, plainExpected } })
    {
        SCOPED_TRACE (section.name.toStdString());
        const auto back = roundTrip (section);
        EXPECT_EQ (back.name, want.name);
        EXPECT_EQ (back.progression, want.progression);
        EXPECT_EQ (back.voicing, want.voicing);
        EXPECT_EQ (back.bassVoicing, want.bassVoicing);
        EXPECT_EQ (back.bodyVoicing, want.bodyVoicing);
        EXPECT_EQ (back.shimmerVoicing, want.shimmerVoicing);
        EXPECT_EQ (back.bassMotion, want.bassMotion);
        EXPECT_EQ (back.baseOctave, want.baseOctave);
        EXPECT_EQ (back.bassLegato, want.bassLegato);
        EXPECT_EQ (back.bodyLegato, want.bodyLegato);
        EXPECT_EQ (back.shimmerLegato, want.shimmerLegato);
        EXPECT_EQ (back.bassAddOctave, want.bassAddOctave);
        EXPECT_EQ (back.bassAddFifth, want.bassAddFifth);
        EXPECT_EQ (back.bodyAddRoot, want.bodyAddRoot);
        EXPECT_EQ (back.bodyAddFifth, want.bodyAddFifth);
        EXPECT_EQ (back.bodyWithShimmer, want.bodyWithShimmer);
        EXPECT_EQ (back.shimmerTopNote, want.shimmerTopNote);
        EXPECT_EQ (back.shimmerColorNotes, want.shimmerColorNotes);
        EXPECT_EQ (back.bassOctave, want.bassOctave);
        EXPECT_EQ (back.bodyOctave, want.bodyOctave);
        EXPECT_EQ (back.shimmerOctave, want.shimmerOctave);
        EXPECT_EQ (back.scale, want.scale);
        EXPECT_EQ (back.rootKey, want.rootKey);
        EXPECT_EQ (back.ownScale, want.ownScale);
        EXPECT_EQ (back.suggestedBpm, want.suggestedBpm);
        EXPECT_TRUE (back == want) << "no field left unchecked above differs";
        // Holds because the first trip already brought the base octave to 3, leaving no offset to
        // move into the layers again.
        EXPECT_TRUE (roundTrip (back) == back) << "a second trip changes nothing";
    }
}
