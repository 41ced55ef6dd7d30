/*
 * Tests how a section is written to JSON and the two ways of judging such JSON.
 * SectionData::fromJson is lenient: it keeps what the JSON leaves out, ignores unknown keys and
 * clamps numbers, but refuses a non-object and unknown voicing or shimmer mode names.
 * validatePortableArrangement is strict about key names, types and ranges. What toJson writes has
 * to satisfy both. Sections are compared through their saved attributes and JSON through its
 * one-line text.
 */
#include "state/SectionJson.h"
#include "state/PortableArrangement.h"

#include "io/JsonText.h"
#include "io/UntrustedJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace SectionMode;

namespace
{
    // Comparing text instead of vars also checks key order and type: 4 and "4" are written
    // differently, and so are 1 and true.
    juce::String oneLine (const juce::var& json)
    {
        return juce::JSON::toString (json, true);
    }

    // Text that does not parse gives a void var and no error, so a typing slip in a row shows up
    // only as a wrong outcome later.
    juce::var parsed (const juce::String& text)
    {
        return juce::JSON::parse (text);
    }

    // Sections compare through their saved form, which holds every field.
    juce::String fieldsOf (const SectionData& section)
    {
        return section.toValueTree().toXmlString();
    }

    // A section with some saved attributes replaced, e.g. "baseOctave='5' bassOctave='4'".
    SectionData sectionWith (const char* attributes, const SectionData& base = {})
    {
        auto tree = base.toValueTree();
        const auto changes = juce::ValueTree::fromXml (juce::String ("<Section ") + attributes + "/>");

        // Attributes from XML arrive as strings, so fromValueTree has to turn them into numbers
        // and flags. Those not listed keep the value of base.
        for (int i = 0; i < changes.getNumProperties(); ++i)
            tree.setProperty (changes.getPropertyName (i), changes[changes.getPropertyName (i)], nullptr);

        return SectionData::fromValueTree (tree);
    }

    // Has a shimmer_octave because the mode is Top; with Off the strict check wants that key left
    // out.
    const juce::String validArrangement = R"({"bass_octave": 0, "body_octave": 0, "shimmer_octave": 1, "bass_legato": false, "body_legato": true, "shimmer_legato": true, "bass_add_octave": false, "bass_add_fifth": false, "body_add_root": true, "body_add_fifth": true, "body_with_shimmer": false, "shimmer_mode": "Top"})";

    // The valid arrangement with one key replaced (or removed, for an undefined value).
    juce::var arrangementWith (const juce::String& key, const juce::var& value)
    {
        // Parsed anew on each call: copies of a var share one object, so changing a common one
        // would spoil later rows.
        auto arrangement = parsed (validArrangement);
        auto* object = arrangement.getDynamicObject();

        // An undefined value removes the key. A void one, written {} in the tables, stays in the
        // object as null.
        if (value.isUndefined())
            object->removeProperty (key);
        else
            object->setProperty (key, value);

        return arrangement;
    }

    juce::String messageOf (const juce::Result& result)
    {
        return result.wasOk() ? juce::String ("ok") : result.getErrorMessage();
    }
}

// The whole text is compared, so key order counts. There is no scale or bpm because a default
// section has none to write, and no shimmer_octave because its mode is Off.
TEST (SectionJson, DefaultSectionWritesEveryKeyInOrder)
{
    EXPECT_EQ (oneLine (SectionData().toJson()),
               R"({"name": "A", "progression": "", "bass_voicing": "Smooth", "body_voicing": "Smooth", "shimmer_voicing": "Smooth", )"
               R"("arrangement": {"bass_octave": 0, "body_octave": 0, "bass_legato": false, "body_legato": true, "shimmer_legato": true, )"
               R"("bass_add_octave": false, "bass_add_fifth": false, "body_add_root": true, "body_add_fifth": true, "body_with_shimmer": false, "shimmer_mode": "Off"}})");
}

TEST (SectionJson, WriterFoldsOctavesAndReducesScaleAndTempo)
{
    // Written octaves stay within -4 to 4: a baseOctave of 4 with a bassOctave of 5 gives 4. The
    // base octave is not added as it stands, since 1 with a bodyOctave of -3 gives -4, not -2. Of
    // a tempo the first number is written, 70 for "70-90 BPM"; a text with no number, or with 0,
    // drops the key. A root without a scale is dropped too.
    const struct
    {
        const char* attributes;
        const char* path; // "key" or "arrangement.key"
        juce::var expected; // void: the key is absent
    } cases[] = {
        { "baseOctave='5' bassOctave='4'", "arrangement.bass_octave", 4 },
        { "baseOctave='1' bodyOctave='-3'", "arrangement.body_octave", -4 },
        { "baseOctave='4' bassOctave='5'", "arrangement.bass_octave", 4 },
        { "arrangeShimmerColorNotesEnabled='1' shimmerOctave='1'", "arrangement.shimmer_octave", 1 },
        { "arrangeShimmerColorNotesEnabled='1'", "arrangement.shimmer_mode", "Color" },
        { "arrangeShimmerTopNoteEnabled='1'", "arrangement.shimmer_mode", "Top" },
        { "arrangeShimmerTopNoteEnabled='1' arrangeShimmerColorNotesEnabled='1'", "arrangement.shimmer_mode", "Halo" },
        { "shimmerOctave='2'", "arrangement.shimmer_octave", {} },
        { "scale='Dorian'", "scale", "Dorian" },
        { "rootKey='F#' scale='Harm. Minor'", "scale", "F# Harm. Minor" },
        { "rootKey='D'", "scale", {} },
        { "suggestedBpm='90 BPM'", "bpm", 90 },
        { "suggestedBpm='70-90 BPM'", "bpm", 70 },
        { "suggestedBpm='fast'", "bpm", {} },
        { "suggestedBpm='0 BPM'", "bpm", {} },
        { "suggestedBpm='&#160;120 BPM&#8199;'", "bpm", 120 }, // no-break and figure spaces are blanks in every locale
        { "name=' B ' progression=' C F '", "progression", " C F " },
    };

    for (const auto& c : cases)
    {
        auto json = sectionWith (c.attributes).toJson();
        auto key = juce::String (c.path);

        // Steps into the inner object: "arrangement.bass_octave" leaves json at the arrangement
        // and key at "bass_octave".
        if (key.startsWith ("arrangement."))
        {
            const auto arrangement = json["arrangement"]; // a copy: assigning the property in place would free it first
            json = arrangement;
            key = key.fromFirstOccurrenceOf (".", false, false);
        }

        // Needed beside the next check: reading a missing key also gives void, so only this tells
        // a key left out from one written as null.
        EXPECT_EQ (json.hasProperty (key), ! c.expected.isVoid()) << c.attributes;
        EXPECT_EQ (oneLine (json[juce::Identifier (key)]), oneLine (c.expected)) << c.attributes;
    }
}

TEST (SectionJson, NonDefaultSectionRoundTripsThroughText)
{
    // Fields are set away from their defaults, so one lost on the way shows up. The base octave is
    // left alone, because the writer folds it into the written octaves and it could not be read
    // back.
    SectionData section;
    section.name = " B - Chorus ";
    section.progression = "Am:2 F G:T480";
    section.voicing = section.bodyVoicing = "Jazz";
    section.bassVoicing = "Bassist";
    section.shimmerVoicing = "Pianist";
    section.bassLegato = section.bassAddOctave = section.bassAddFifth = section.bodyWithShimmer = true;
    section.bodyLegato = section.shimmerLegato = section.bodyAddRoot = section.bodyAddFifth = false;
    section.shimmerTopNote = section.shimmerColorNotes = true;
    section.bassOctave = -2;
    section.bodyOctave = 1;
    section.shimmerOctave = 3;
    // Root and scale share one JSON key, so the reader has to split "Bb Whole Tone" after the
    // root.
    section.rootKey = "Bb";
    section.scale = "Whole Tone";
    section.suggestedBpm = "128 BPM";

    const auto text = juce::JSON::toString (section.toJson());
    SectionData read;
    juce::String error;

    ASSERT_TRUE (SectionData::fromJson (parsed (text), read, error)) << error;
    EXPECT_EQ (fieldsOf (read), fieldsOf (section)) << text;
    EXPECT_TRUE (CadrelleState::validatePortableArrangement (section.toJson()["arrangement"]).wasOk());

    // A scale without a root key whose first word is no note name stays one scale name.
    section.rootKey = {};
    SectionData rootless;
    ASSERT_TRUE (SectionData::fromJson (section.toJson(), rootless, error)) << error;
    EXPECT_EQ (rootless.scale, "Whole Tone");
    EXPECT_EQ (rootless.rootKey, "");
}

TEST (SectionJson, ReaderTakesWhatItFindsAndKeepsTheRest)
{
    // A base with values of its own shows what is kept: a key that is left out, or a useless value
    // such as a bpm of 0, must leave E, 100 BPM and octave 2 in place.
    const auto base = sectionWith ("rootKey='E' suggestedBpm='100 BPM' bassOctave='2'");
    // Progression and scale are trimmed, the name is not. "voicing" fills all three voicings
    // unless a key for one of them overrides it. A scale that does not start with a root leaves
    // the root at E. Numbers are clamped: 1e300 becomes 2147483647, the largest int, and octaves
    // of 9 and -7.5 become 4 and -4.
    const struct
    {
        const char* json;
        const char* changedAttributes;
    } cases[] = {
        { R"({})", "" },
        { R"({"name": " x ", "progression": "  C:2 F  "})", "name=' x ' progression='C:2 F'" },
        { R"({"name": 12})", "name='12'" },
        { R"({"scale": "F# Harm. Minor"})", "rootKey='F#' scale='Harm. Minor'" },
        { R"({"scale": "Lydian"})", "scale='Lydian'" },
        { R"({"scale": " C Major"})", "rootKey='C' scale='Major'" }, // trimmed first, so it reads as it will be written
        { R"({"scale": "A "})", "scale='A'" },
        { R"({"scale": "Whole Tone"})", "scale='Whole Tone'" },
        { R"({"bpm": 70})", "suggestedBpm='70 BPM'" },
        { R"({"bpm": 0})", "" },
        { R"({"bpm": -5})", "" },
        { R"({"bpm": 1e300})", "suggestedBpm='2147483647 BPM'" },
        { R"({"body_voicing": "jazz"})", "bodyVoicing='jazz'" },
        { R"({"voicing": "Pianist", "bass_voicing": "Bassist"})", "bassVoicing='Bassist' bodyVoicing='Pianist' shimmerVoicing='Pianist'" },
        { R"({"arrangement": "loud"})", "" },
        { R"({"arrangement": {"shimmer_mode": " halo ", "bass_legato": 1, "body_legato": false, "swing": 3}})",
          "arrangeShimmerTopNoteEnabled='1' arrangeShimmerColorNotesEnabled='1' arrangeBassLegato='1' arrangeBodyLegato='0'" },
        { R"({"arrangement": {"shimmer_mode": "Color", "bass_octave": 9, "body_octave": -7.5, "shimmer_octave": "2"}})",
          "arrangeShimmerColorNotesEnabled='1' bassOctave='4' bodyOctave='-4' shimmerOctave='2'" },
        { R"({"arrangement": {"shimmer_mode": "off"}, "base_octave": 6, "bass_motion": "Moving", "own_scale": true})", "" },
    };

    for (const auto& c : cases)
    {
        auto read = base;
        const auto expected = sectionWith (c.changedAttributes, base);
        juce::String error;

        EXPECT_TRUE (SectionData::fromJson (parsed (c.json), read, error)) << c.json << ": " << error;
        EXPECT_EQ (fieldsOf (read), fieldsOf (expected)) << c.json;
    }
}

TEST (SectionJson, ASecondWriteAndReadChangesNothing)
{
    // The first read may tidy the text, as " C Major" becomes root C and scale Major. After that
    // the result must be stable, or each save and load could alter the section again.
    const char* objects[] = {
        R"({"scale": " C Major"})",
        R"({"scale": "A "})",
        R"({"scale": "C  Major", "bpm": "90 fast"})",
        R"({"scale": "\tD Dorian\n", "progression": " G7{V/{V/V}V} "})",
        R"({"scale": "Whole Tone", "arrangement": {"shimmer_mode": "Off", "bass_octave": -9}})",
        R"({"name": " Verse \ud83c\udfb9 ", "voicing": "jazz", "arrangement": {"shimmer_mode": "halo"}})",
    };

    for (const auto* object : objects)
    {
        SectionData first;
        SectionData second;
        juce::String error;

        ASSERT_TRUE (SectionData::fromJson (varnik::parseUntrustedJson (object), first, error)) << object;
        const auto written = varnik::json::write (first.toJson(), varnik::json::Layout::compact);
        ASSERT_TRUE (SectionData::fromJson (varnik::parseUntrustedJson (written), second, error)) << written;

        EXPECT_EQ (fieldsOf (second), fieldsOf (first)) << object;
        EXPECT_EQ (varnik::json::write (second.toJson(), varnik::json::Layout::compact), written) << object;
    }
}

TEST (SectionJson, ReaderFailsWithOneMessage)
{
    // The error lists the valid names in this order, so adding or moving a voicing changes the
    // expected messages.
    const juce::String voicings = "None, First Inversion, Smooth, Guitarist, Pianist, Bassist, Jazz";
    // A voicing is not trimmed, so "Smooth " fails, while a shimmer mode is. null is read as an
    // empty string and the number 2 as "2", and both then fail as unknown names.
    const struct
    {
        juce::var json;
        juce::String message;
    } cases[] = {
        { parsed ("[1, 2]"), "Section must be an object." },
        { "text", "Section must be an object." },
        { juce::var(), "Section must be an object." },
        { parsed (R"({"body_voicing": "Drop 2"})"), "Unknown body_voicing: \"Drop 2\". Valid: " + voicings },
        { parsed (R"({"voicing": "Smooth "})"), "Unknown voicing: \"Smooth \". Valid: " + voicings },
        { parsed (R"({"shimmer_voicing": null})"), "Unknown shimmer_voicing: \"\". Valid: " + voicings },
        { parsed (R"({"arrangement": {"shimmer_mode": "Sparkle"}})"), "Unknown shimmer_mode: \"Sparkle\". Valid: Off, Top, Color, Halo" },
        { parsed (R"({"arrangement": {"shimmer_mode": 2}})"), "Unknown shimmer_mode: \"2\". Valid: Off, Top, Color, Halo" },
    };

    for (const auto& c : cases)
    {
        SectionData section;
        juce::String error;

        EXPECT_FALSE (SectionData::fromJson (c.json, section, error)) << c.message;
        EXPECT_EQ (error, c.message);
    }
}

TEST (SectionJson, ShimmerModeNamesIgnoreCaseAndBlanks)
{
    const struct
    {
        const char* text;
        bool known;
        ShimmerMode mode;
    } cases[] = {
        { "Off", true, ShimmerMode::off },
        { "TOP", true, ShimmerMode::top },
        { " color\t", true, ShimmerMode::color },
        { "halo", true, ShimmerMode::halo },
        { "Colour", false, ShimmerMode::halo },
        { "", false, ShimmerMode::halo },
    };

    for (const auto& c : cases)
    {
        // Preset to halo so that a refused text can be seen to leave the out value untouched, as
        // "Colour" must.
        auto mode = ShimmerMode::halo;
        EXPECT_EQ (shimmerModeFromJson (c.text, mode), c.known) << c.text;
        EXPECT_EQ (mode, c.mode) << c.text;
    }
}

// Unlike fromJson, this check converts nothing: 1 is no boolean, 2.0 and "1" are no integers, and
// "halo" is not "Halo".
TEST (PortableArrangement, StrictCheckStopsAtTheFirstFault)
{
    const juce::var absent = juce::var::undefined();
    // Key names are judged first, so an unknown key wins over a bass_octave of 9. With Off a null
    // shimmer_octave counts as omitted, but with Top it is a fault. The largest int64 would turn
    // into -1, which is in range, if it were cut to 32 bits before the range check.
    const struct
    {
        juce::var arrangement;
        juce::String message;
    } cases[] = {
        { parsed (validArrangement), "ok" },
        { SectionData().toJson()["arrangement"], "ok" },
        { arrangementWith ("shimmer_mode", "Off"), "Arrangement shimmer_octave must be omitted when shimmer is Off." },
        { []
          { auto a = arrangementWith ("shimmer_mode", "Off"); a.getDynamicObject()->setProperty ("shimmer_octave", {}); return a; }(),
          "ok" },
        { arrangementWith ("swing", 1), "Arrangement contains unsupported fields." },
        { arrangementWith ("Bass_Legato", true), "Arrangement contains unsupported fields." },
        { []
          { auto a = arrangementWith ("swing", 1); a.getDynamicObject()->setProperty ("bass_octave", 9); return a; }(),
          "Arrangement contains unsupported fields." },
        { parsed ("[]"), "Arrangement contains unsupported fields." },
        { "Top", "Arrangement contains unsupported fields." },
        { arrangementWith ("body_legato", absent), "Arrangement body_legato must be boolean." },
        { arrangementWith ("bass_legato", 1), "Arrangement bass_legato must be boolean." },
        { arrangementWith ("body_with_shimmer", "true"), "Arrangement body_with_shimmer must be boolean." },
        { arrangementWith ("bass_add_fifth", {}), "Arrangement bass_add_fifth must be boolean." },
        { arrangementWith ("bass_octave", 9), "Arrangement bass_octave must be an integer from -4 to 4." },
        { arrangementWith ("bass_octave", 2.0), "Arrangement bass_octave must be an integer from -4 to 4." },
        { arrangementWith ("body_octave", "1"), "Arrangement body_octave must be an integer from -4 to 4." },
        { arrangementWith ("body_octave", absent), "Arrangement body_octave must be an integer from -4 to 4." },
        { arrangementWith ("body_octave", std::numeric_limits<juce::int64>::max()), "Arrangement body_octave must be an integer from -4 to 4." },
        { arrangementWith ("body_octave", -4), "ok" },
        { arrangementWith ("shimmer_mode", "halo"), "Arrangement shimmer_mode is invalid." },
        { arrangementWith ("shimmer_mode", absent), "Arrangement shimmer_mode is invalid." },
        { arrangementWith ("shimmer_mode", 1), "Arrangement shimmer_mode is invalid." },
        { arrangementWith ("shimmer_octave", absent), "Arrangement shimmer_octave must be an integer from -4 to 4." },
        { arrangementWith ("shimmer_octave", {}), "Arrangement shimmer_octave must be an integer from -4 to 4." },
        { arrangementWith ("shimmer_octave", -5), "Arrangement shimmer_octave must be an integer from -4 to 4." },
        { arrangementWith ("shimmer_octave", 4), "ok" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (messageOf (CadrelleState::validatePortableArrangement (c.arrangement)), c.message) << oneLine (c.arrangement);
}

TEST (PortableArrangement, HelpersAcceptOnlyExactForms)
{
    const juce::StringArray allowed { "a", "b" };

    EXPECT_TRUE (CadrelleState::hasOnlyPortableProperties (parsed ("{}"), {}));
    // Neither the order of the keys nor a null value matters, only the names.
    EXPECT_TRUE (CadrelleState::hasOnlyPortableProperties (parsed (R"({"b": 1, "a": null})"), allowed));
    EXPECT_FALSE (CadrelleState::hasOnlyPortableProperties (parsed (R"({"A": 1})"), allowed));
    EXPECT_FALSE (CadrelleState::hasOnlyPortableProperties (parsed ("[]"), allowed));
    EXPECT_FALSE (CadrelleState::hasOnlyPortableProperties ("a", allowed));

    // The type decides, not the value: 1e2 is whole but parses as a double. 9007199254740993 is
    // 2^53 + 1, which a double cannot hold, so it comes back exact only if it stays an integer
    // throughout.
    const struct
    {
        const char* json;
        bool integer;
        juce::int64 value;
    } cases[] = {
        { "[3]", true, 3 },
        { "[-4]", true, -4 },
        { "[9007199254740993]", true, 9007199254740993 },
        { "[2.0]", false, 0 },
        { "[1e2]", false, 0 },
        { "[\"3\"]", false, 0 },
        { "[true]", false, 0 },
        { "[null]", false, 0 },
        { "[{}]", false, 0 },
    };

    for (const auto& c : cases)
    {
        juce::int64 out = 0;
        // JSON::parse wants an object or array at the top level, so each value sits in an array of
        // one.
        EXPECT_EQ (CadrelleState::readPortableInteger (parsed (c.json)[0], out), c.integer) << c.json;
        EXPECT_EQ (out, c.value) << c.json;
    }
}

TEST (SectionJson, GarbageInAnyKeyNeverCrashes)
{
    // A default section lacks the four keys added below. They are put in by hand because the loop
    // spoils only keys that exist.
    auto full = SectionData().toJson();
    full.getDynamicObject()->setProperty ("voicing", "Smooth");
    full.getDynamicObject()->setProperty ("scale", "C Major");
    full.getDynamicObject()->setProperty ("bpm", 90);
    full["arrangement"].getDynamicObject()->setProperty ("shimmer_octave", 1);

    const juce::var garbage[] = {
        {},
        juce::var::undefined(),
        true,
        -1,
        std::numeric_limits<juce::int64>::min(),
        1e300,
        -1e300,
        std::nan (""),
        "",
        " ",
        juce::String::fromUTF8 ("\xe2\x80\x93"),
        parsed ("[[], {}]"),
        parsed (R"({"x": {"y": []}})"),
    };

    // Puts each garbage value into each key of object, one key at a time, and reads whole. object
    // is either whole itself or its arrangement, which whole shares, so a change there is seen
    // through whole.
    const auto tryAll = [&garbage] (juce::var& object, const juce::var& whole)
    {
        // Walks a copy of the properties, because setProperty changes the set during the loop; the
        // copy also keeps the value to put back.
        for (const auto& property : juce::NamedValueSet (object.getDynamicObject()->getProperties()))
        {
            for (const auto& value : garbage)
            {
                object.getDynamicObject()->setProperty (property.name, value);
                SectionData section;
                juce::String error;
                const auto read = SectionData::fromJson (whole, section, error);
                // Garbage may be accepted or refused; what is required is that a failure comes
                // with a message and a success without one.
                EXPECT_EQ (read, error.isEmpty()) << property.name.toString() << " = " << oneLine (value);
                // The results of this call and the next are not looked at: they only have to
                // return, even after a failed read.
                CadrelleState::validatePortableArrangement (whole["arrangement"]);
                section.toJson();
            }

            // Puts the good value back, so only one key is bad at a time and the arrangement is in
            // place again for the second pass.
            object.getDynamicObject()->setProperty (property.name, property.value);
        }
    };

    // Holds its own reference to the object, which keeps it alive while the first pass overwrites
    // the arrangement key in full.
    auto arrangement = full["arrangement"];
    tryAll (full, full);
    tryAll (arrangement, full);
}
