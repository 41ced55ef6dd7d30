/*
 * Holds the validator of portable projects, and its scale check, to exact messages. A table row
 * for a project takes a fresh valid two-section project, spoils one part and compares the returned
 * string, which is empty when nothing is wrong. The scale check returns a juce::Result instead, so
 * its outcome is turned into a string first. Its table runs a second time inside the
 * InATurkishHost fixture, where upper and lower case may pair differently.
 */
#include "state/PortableProjectStructure.h"
#include "HostLocale.h"
#include "PortableProjectFixtures.h"

#include <gtest/gtest.h>

using namespace CadrelleState;
using namespace PortableProjectFixtures;

namespace
{
    // Folds both outcomes into one string, so a table can list accepted and refused texts in the
    // same column.
    juce::String failureMessage (const juce::Result& result)
    {
        return result.wasOk() ? juce::String ("ok") : result.getErrorMessage();
    }

    // Empty braces give an array with no elements, not one holding a void value; the row for empty
    // sections needs that.
    juce::var arrayOf (std::initializer_list<juce::var> values)
    {
        return juce::Array<juce::var> (values);
    }

    // Each section has its own valid scale and a one-chord progression, so a test of the
    // 32-section limit changes nothing but the count. The fixture's activeSectionIndex of 1 is in
    // range for both 32 and 33 sections.
    juce::var sections (int count)
    {
        juce::Array<juce::var> list;

        for (int i = 0; i < count; ++i)
            list.add (juce::JSON::parse (sectionText ("S" + juce::String (i), "C", "C Major")));

        return list;
    }

    // Leaves no blank at the end, since a trailing blank is a fault of its own. 257 chords make
    // 257 + 256 = 513 characters, far below the length that is refused, so only the count can
    // fail.
    juce::String chords (int count)
    {
        juce::StringArray tokens;

        for (int i = 0; i < count; ++i)
            tokens.add ("C");

        return tokens.joinIntoString (" ");
    }
}

namespace
{
    using PortableScaleInATurkishHost = InATurkishHost<>;

    void expectScalesChecked()
    {
        // The shape of the text picks the message. With the outer blanks cut, a single word such
        // as "CMajor" cannot hold both root and name, while "H Major" has two parts of which one
        // is unknown. "Whole Tone" is of the second kind, its first word standing where the root
        // should be. The last row has 2 + 255 = 257 characters and gets the length message, so
        // length is tested before the name is looked up.
        const struct
        {
            // A juce::String rather than a char pointer, because JUCE takes plain char literals as
            // ASCII and some rows hold Unicode spaces that must be read as UTF-8.
            juce::String text;
            const char* message;
        } cases[] = {
            { "C Major", "ok" },
            { "F# Dorian", "ok" },
            { "Bb Harm. Minor", "ok" },
            { "C  Major", "ok" },
            { " C Major", "ok" },
            { "C Major ", "ok" },
            { "C\t Major", "ok" },
            { "c major", "ok" },
            { "a natural  MINOR", "ok" },
            { "Db Pentatonic Major", "ok" },
            { "F# DORIAN", "ok" },
            { "A NATURAL MINOR", "ok" },
            { "C LYDIAN DOMINANT", "ok" },
            { juce::CharPointer_UTF8 ("F#\u00a0Dorian"), "ok" },
            { juce::CharPointer_UTF8 ("\u3000A\u2003Natural\u202fMinor\u00a0"), "ok" },
            { juce::CharPointer_UTF8 ("C\u00a0Jazzy"), "Scale is not recognized by Cadrelle." },
            { juce::CharPointer_UTF8 ("\u00a0Major\u3000"), "Scale must contain a root note and recognized scale name." },
            { "C Jazzy", "Scale is not recognized by Cadrelle." },
            { "C Natural", "Scale is not recognized by Cadrelle." },
            { "H Major", "Scale is not recognized by Cadrelle." },
            { "Whole Tone", "Scale is not recognized by Cadrelle." },
            { "Major", "Scale must contain a root note and recognized scale name." },
            { "CMajor", "Scale must contain a root note and recognized scale name." },
            { "", "Scale must contain a root note and recognized scale name." },
            { "C " + juce::String::repeatedString ("x", 255), "Scale name is too long." },
        };

        for (const auto& c : cases)
            EXPECT_EQ (failureMessage (validatePortableScale (c.text)), c.message) << c.text;
    }
}

TEST (PortableScale, AcceptsARootAndAKnownScaleNameInAnySpelling)
{
    expectScalesChecked();
}

TEST_F (PortableScaleInATurkishHost, AcceptsARootAndAKnownScaleNameInAnySpelling)
{
    expectScalesChecked();
}

// The tables below rest on this: a fault in the fixture itself could be reported in place of the
// one a row puts in.
TEST (PortableProjectStructure, TheValidFixturePasses)
{
    EXPECT_EQ (validatePortableCadrelleProject (validProject()), "");
}

// A section is called by its position, counted from 1, until its name has passed, and by its name
// after that: "Section 2" for unsupported fields, "Section Verse" for a bad progression. Scale,
// BPM, voicing and arrangement faults do not say which section they are in.
TEST (PortableProjectStructure, EachFaultGivesItsMessage)
{
    // A null value keeps the key while absent removes it: a null scale is a fault, a missing one
    // is not. Numbers are judged by type, so an index of 1.0 fails although it is whole. In "too
    // long once spelled", 255 tokens of 63 characters and a last one of 4 make 16069, fewer than
    // the 16385 of the row that is too long as written, and its 256 chords are within the limit.
    const BadProject cases[] = {
        { "an array", [] (juce::var& p) { p = arrayOf ({ 1 }); }, "Portable project contains unsupported fields." },
        { "extra key", projectKey ("tempo", 120), "Portable project contains unsupported fields." },
        { "key in other case", projectKey ("Sections", 1), "Portable project contains unsupported fields." },
        { "scale null", projectKey ("scale", juce::var()), "Portable project scale must be a non-empty string when provided." },
        { "scale empty", projectKey ("scale", ""), "Portable project scale must be a non-empty string when provided." },
        { "scale number", projectKey ("scale", 3), "Portable project scale must be a non-empty string when provided." },
        { "scale unknown root", projectKey ("scale", "H Major"), "Portable project scale: Scale is not recognized by Cadrelle." },
        { "scale unknown", projectKey ("scale", "C Jazzy"), "Portable project scale: Scale is not recognized by Cadrelle." },
        { "scale no blank", projectKey ("scale", "CMajor"), "Portable project scale: Scale must contain a root note and recognized scale name." },
        { "no sections", projectKey ("sections", juce::var()), "Portable project must contain 1 to 32 sections." },
        { "sections object", projectKey ("sections", juce::JSON::parse ("{}")), "Portable project must contain 1 to 32 sections." },
        { "empty sections", projectKey ("sections", arrayOf ({})), "Portable project must contain 1 to 32 sections." },
        { "33 sections", projectKey ("sections", sections (33)), "Portable project must contain 1 to 32 sections." },
        { "index missing", projectKey ("activeSectionIndex", absent), "Portable project activeSectionIndex is invalid." },
        { "index fraction", projectKey ("activeSectionIndex", 1.0), "Portable project activeSectionIndex is invalid." },
        { "index text", projectKey ("activeSectionIndex", "1"), "Portable project activeSectionIndex is invalid." },
        { "index -1", projectKey ("activeSectionIndex", -1), "Portable project activeSectionIndex is invalid." },
        { "index = count", projectKey ("activeSectionIndex", 2), "Portable project activeSectionIndex is invalid." },
        { "mode letter case", projectKey ("sectionPlaybackMode", "AdvanceSections"), "Portable project sectionPlaybackMode is invalid." },
        { "mode number", projectKey ("sectionPlaybackMode", 1), "Portable project sectionPlaybackMode is invalid." },
        { "section not object", [] (juce::var& p) { sectionAt (p, 1) = 5; }, "Section 2 contains unsupported fields." },
        { "section extra key", sectionKey ("voicing", "Jazz", 1), "Section 2 contains unsupported fields." },
        { "name missing", sectionKey ("name", absent), "Section 1 has an invalid name." },
        { "name blank first", sectionKey ("name", " Verse"), "Section 1 has an invalid name." },
        { "name only blanks", sectionKey ("name", "   "), "Section 1 has an invalid name." },
        { "name number", sectionKey ("name", 7), "Section 1 has an invalid name." },
        { "name 257 bytes", sectionKey ("name", juce::String::repeatedString ("n", 257)), "Section 1 has an invalid name." },
        { "progression missing", sectionKey ("progression", absent), "Section Verse has an invalid progression." },
        { "progression blank last", sectionKey ("progression", "C G "), "Section Verse has an invalid progression." },
        { "progression too long", sectionKey ("progression", juce::String::repeatedString ("C ", 8192) + "C"), "Section Verse has an invalid progression." },
        { "257 chords", sectionKey ("progression", chords (257)), "Section Verse contains too many chords." },
        { "too long once spelled", sectionKey ("progression", juce::String::repeatedString ("C+:" + juce::String::repeatedString ("0", 58) + "1 ", 255) + "C+:1"),
          "Section Verse has an invalid progression." },
        { "section scale empty", sectionKey ("scale", ""), "Section scale must be a non-empty string when provided." },
        { "section scale unknown", sectionKey ("scale", "A Minorish"), "Scale is not recognized by Cadrelle." },
        { "bpm 0", sectionKey ("bpm", 0), "Section BPM must be an integer from 1 to 999." },
        { "bpm 1000", sectionKey ("bpm", 1000), "Section BPM must be an integer from 1 to 999." },
        { "bpm fraction", sectionKey ("bpm", 120.5), "Section BPM must be an integer from 1 to 999." },
        { "bpm text", sectionKey ("bpm", "120"), "Section BPM must be an integer from 1 to 999." },
        { "bass voicing missing", sectionKey ("bass_voicing", absent), "Section bass_voicing is invalid." },
        { "body voicing lower case", sectionKey ("body_voicing", "jazz"), "Section body_voicing is invalid." },
        { "shimmer voicing empty", sectionKey ("shimmer_voicing", ""), "Section shimmer_voicing is invalid." },
        { "arrangement missing", sectionKey ("arrangement", absent), "Section arrangement is required." },
        { "arrangement array", sectionKey ("arrangement", arrayOf ({})), "Section arrangement is required." },
        { "arrangement fault", [] (juce::var& p) { sectionAt (p, 0)["arrangement"].getDynamicObject()->setProperty ("bass_octave", 5); },
          "Arrangement bass_octave must be an integer from -4 to 4." },
    };

    for (const auto& c : cases)
        EXPECT_EQ (validatePortableCadrelleProject (spoiled (c)), c.message) << c.what;
}

// Pairs with the fault table: 32 sections, 256 chords, a name of 256 bytes and 999 BPM pass where
// one more fails.
TEST (PortableProjectStructure, LimitsThemselvesPass)
{
    // A null playback mode passes, unlike a null scale. Without the song's scale the second
    // section has none at all, and the project is still valid.
    const BadProject cases[] = {
        { "32 sections", projectKey ("sections", sections (32)), "" },
        { "256 chords", sectionKey ("progression", chords (256)), "" },
        { "bpm 999", sectionKey ("bpm", 999), "" },
        { "bpm absent", sectionKey ("bpm", absent), "" },
        { "mode null", projectKey ("sectionPlaybackMode", juce::var()), "" },
        { "mode absent", projectKey ("sectionPlaybackMode", absent), "" },
        { "no song scale", projectKey ("scale", absent), "" },
        { "empty progression", sectionKey ("progression", ""), "" },
        { "256-byte name", sectionKey ("name", juce::String::repeatedString ("n", 256)), "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (validatePortableCadrelleProject (spoiled (c)), c.message) << c.what;
}

TEST (PortableProjectStructure, TheFirstFaultWins)
{
    auto project = validProject();
    setProperty (sectionAt (project, 0), "bpm", 0);
    setProperty (sectionAt (project, 1), "name", "");
    setProperty (project, "activeSectionIndex", 9);

    // Project keys are judged before the sections, so the index wins although both sections are
    // faulty too.
    EXPECT_EQ (validatePortableCadrelleProject (project), "Portable project activeSectionIndex is invalid.");

    // With the index mended, the BPM of the first section comes before the name of the second:
    // sections are checked whole, one after the other, not field by field across them.
    setProperty (project, "activeSectionIndex", 0);
    EXPECT_EQ (validatePortableCadrelleProject (project), "Section BPM must be an integer from 1 to 999.");
}
