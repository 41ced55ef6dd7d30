#include "engine/MusicTheory.h"
#include "HostLocale.h"

#include <gtest/gtest.h>

#include <functional>

TEST (MusicTheory, NoteNamesAreTwelveSharps)
{
    // One joined string pins the count, the order and the sharp spelling together. The order
    // matters because a name's place is its pitch class: F# stands at index 6, the value
    // pitchClassForNote must give for it.
    EXPECT_EQ (MusicTheory::noteNames().joinIntoString (" "), "C C# D D# E F F# G G# A A# B");
}

namespace
{
    using MusicTheoryInATurkishHost = InATurkishHost<>;

    // Runs both note lookups over one table, so they can't disagree on what counts as a note:
    // wherever the pitch class is -1, the spelling must be empty.
    void expectNoteNamesRead()
    {
        // A letter takes at most one accidental, and the result wraps within 0 to 11: Cb is 0 - 1,
        // giving 11, and B# is 11 + 1, giving 0. In "bb" the first b is the note and the second
        // the flat, so 11 - 1 gives 10. Flats come back as the sharp of the same pitch, Db as C#.
        const struct
        {
            const char* name;
            int expected;
            // The name as noteNames spells it, or "" for text that is no note.
            const char* spelled;
        } cases[] = {
            { "C", 0, "C" }, { "c", 0, "C" }, { " F# ", 6, "F#" }, { "Db", 1, "C#" }, { "DB", 1, "C#" }, { "bb", 10, "A#" },
            { "Fb", 4, "E" }, { "Cb", 11, "B" }, { "E#", 5, "F" }, { "B#", 0, "C" }, { "g#", 8, "G#" }, { "A", 9, "A" },
            { "\u00a0F#\u3000", 6, "F#" }, { "\u2003bb\u202f", 10, "A#" }, // Unicode blanks around
            { "", -1, "" }, { "   ", -1, "" }, { "H", -1, "" }, { "C##", -1, "" }, { "Cx", -1, "" }, { "C#m", -1, "" },
            { "10", -1, "" }, { "#C", -1, "" }, { "\xc3\x84", -1, "" }, // a non-Latin first letter
            { "\u0131", -1, "" }, { "C\u200b", -1, "" }, // a dotless i; a zero-width space is no blank
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // The table holds text beyond ASCII, so the bytes have to be decoded as UTF-8 rather
            // than passed as a plain char pointer.
            EXPECT_EQ (MusicTheory::pitchClassForNote (juce::String::fromUTF8 (c.name)), c.expected);
            EXPECT_EQ (MusicTheory::canonicalNoteName (juce::String::fromUTF8 (c.name)), c.spelled);
        }
    }
}

TEST (MusicTheory, PitchClassForNoteAndTheNoteNameItIsSpelledAs)
{
    expectNoteNamesRead();
}

// The same table has to hold when the host's letter-case rules are Turkish.
TEST_F (MusicTheoryInATurkishHost, PitchClassForNoteAndTheNoteNameItIsSpelledAs)
{
    expectNoteNamesRead();
}

TEST (MusicTheory, ScaleTableRowsInMenuOrder)
{
    // Both the order and the names are fixed here. Intervals are semitones above the root,
    // ascending from 0 and below 12. They don't identify a scale: Lydian Ext. repeats Lydian,
    // Dorian Ext. repeats Dorian and Ionian Sus repeats Major, so only the name tells those rows
    // apart.
    const struct
    {
        const char* name;
        std::vector<int> intervals;
    } expected[] = {
        { "Major", { 0, 2, 4, 5, 7, 9, 11 } }, { "Minor", { 0, 2, 3, 5, 7, 8, 10 } },
        { "Dorian", { 0, 2, 3, 5, 7, 9, 10 } }, { "Mixolydian", { 0, 2, 4, 5, 7, 9, 10 } },
        { "Lydian", { 0, 2, 4, 6, 7, 9, 11 } }, { "Phrygian", { 0, 1, 3, 5, 7, 8, 10 } },
        { "Hirajoshi", { 0, 2, 3, 7, 8 } }, { "Pent. Minor", { 0, 3, 5, 7, 10 } },
        { "Pent. Major", { 0, 2, 4, 7, 9 } }, { "Blues", { 0, 3, 5, 6, 7, 10 } },
        { "Egyptian", { 0, 2, 5, 7, 10 } }, { "Lydian Ext.", { 0, 2, 4, 6, 7, 9, 11 } },
        { "Dorian Ext.", { 0, 2, 3, 5, 7, 9, 10 } }, { "Ionian Sus", { 0, 2, 4, 5, 7, 9, 11 } },
        { "Harm. Minor", { 0, 2, 3, 5, 7, 8, 11 } }, { "Melodic Min.", { 0, 2, 3, 5, 7, 9, 11 } },
        { "Lydian Dom.", { 0, 2, 4, 6, 7, 9, 10 } }, { "Locrian", { 0, 1, 3, 5, 6, 8, 10 } },
        { "Whole Tone", { 0, 2, 4, 6, 8, 10 } }, { "Hungarian Min.", { 0, 2, 3, 6, 7, 8, 11 } },
    };

    const auto& scales = MusicTheory::scales();
    // Stops the test on a size mismatch, because the loop below indexes expected by the size of
    // scales and would run past its end if the table had grown.
    ASSERT_EQ (scales.size(), std::size (expected));

    for (size_t i = 0; i < scales.size(); ++i)
    {
        EXPECT_EQ (scales[i].name, expected[i].name);
        EXPECT_EQ (scales[i].intervals, expected[i].intervals) << expected[i].name;
    }
}

TEST (MusicTheory, FindScaleExactIsCaseAndBlankSensitive)
{
    // Compares addresses, not contents: the result has to point into the table that scales()
    // returns, so that table must stay the same object from call to call.
    EXPECT_EQ (MusicTheory::findScaleExact ("Major"), &MusicTheory::scales()[0]);
    EXPECT_EQ (MusicTheory::findScaleExact ("Whole Tone"), &MusicTheory::scales()[18]);
    EXPECT_EQ (MusicTheory::findScaleExact ("major"), nullptr);
    EXPECT_EQ (MusicTheory::findScaleExact ("Major "), nullptr);
}

TEST (MusicTheory, NormaliseScaleName)
{
    // Case and outer blanks are forgiven and long forms are shortened, but the whole name must
    // match. A missing blank ("NaturalMinor"), another separator ("Natural_Minor") or an extra
    // word ("Natural Minor Blues") makes the name unknown, and unknown names become Major. Ionian
    // gets Major by that fallback too, not as an alias: tableScaleName gives "" for it further
    // down.
    const struct
    {
        const char* name;
        const char* expected;
    } cases[] = {
        { "  Natural Minor ", "Minor" }, { "natural minor", "Minor" }, { "Dorian", "Dorian" },
        { "Pentatonic Minor", "Pent. Minor" }, { "Pentatonic Major", "Pent. Major" },
        { "Harmonic Minor", "Harm. Minor" }, { "Melodic Minor", "Melodic Min." },
        { "Lydian Dominant", "Lydian Dom." }, { "Hungarian Minor", "Hungarian Min." },
        { "Ionian", "Major" }, { "Chromatic", "Major" }, { "Pent. Minor", "Pent. Minor" },
        { "", "Major" }, { " Whole Tone ", "Whole Tone" }, { "NaturalMinor", "Major" }, { "Natural Minor Blues", "Major" },
        { "Pent.Minor", "Major" }, { "Natural_Minor", "Major" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (MusicTheory::normaliseScaleName (c.name), c.expected) << c.name;
}

TEST (MusicTheory, EveryScaleNameAndLongFormIsReadInAnyCaseAndSpacing)
{
    // Pairs of a name and the table name it must lead to. The long forms are listed by hand; the
    // table's own names are added below.
    std::vector<std::pair<juce::String, juce::String>> known {
        { "Natural Minor", "Minor" }, { "Pentatonic Minor", "Pent. Minor" }, { "Pentatonic Major", "Pent. Major" },
        { "Harmonic Minor", "Harm. Minor" }, { "Melodic Minor", "Melodic Min." }, { "Lydian Dominant", "Lydian Dom." },
        { "Hungarian Minor", "Hungarian Min." },
    };

    // Each table name must lead to itself. Taking the names from scales() means a newly added
    // scale is tested without a change here.
    for (const auto& scale : MusicTheory::scales())
        known.emplace_back (scale.name, scale.name);

    // Ways of rewriting a name that must not change what it means. The two that alter inner blanks
    // leave one-word names such as Dorian as they are.
    const std::pair<const char*, std::function<juce::String (const juce::String&)>> spellings[] {
        { "as written", [] (const juce::String& name) { return name; } },
        { "lower case", [] (const juce::String& name) { return name.toLowerCase(); } },
        { "upper case", [] (const juce::String& name) { return name.toUpperCase(); } },
        { "white space around", [] (const juce::String& name) { return " \t" + name + "  \n"; } },
        { "blanks doubled between words", [] (const juce::String& name) { return name.replace (" ", "  "); } },
        { "a tab between words", [] (const juce::String& name) { return name.replace (" ", " \t"); } },
    };

    for (const auto& [name, tableName] : known)
    {
        for (const auto& [how, spell] : spellings)
        {
            // For a known name both lookups give the same answer. They part only on unknown names,
            // checked in the last loop, where this one gives "" and normaliseScaleName gives
            // Major.
            EXPECT_EQ (MusicTheory::tableScaleName (spell (name)), tableName) << how << ": " << name;
            EXPECT_EQ (MusicTheory::normaliseScaleName (spell (name)), tableName) << how << ": " << name;
        }
    }

    // Near misses stay unknown: a repeated word, a trailing dot and a hyphen are not treated as
    // blanks or ignored.
    for (const auto* unknown : { "", "   ", "Ionian", "Minor Minor", "Minor.", "Whole-Tone" })
    {
        EXPECT_EQ (MusicTheory::tableScaleName (unknown), "") << unknown;
        EXPECT_EQ (MusicTheory::normaliseScaleName (unknown), "Major") << unknown;
    }
}

TEST (MusicTheory, AKeyIsSplitFromItsScaleNameOnlyAtANoteName)
{
    // The first word counts as a root only if all of it is a note name. Dorian starts with D but
    // is no note, so the text is all scale. A note with nothing after it, as in "A ", is also
    // returned as the scale, with an empty root.
    const struct
    {
        const char* text;
        // The root as written, without respelling: "bb" stays "bb". The scale likewise keeps its
        // letter case and loses only its outer blanks.
        const char* root;
        const char* scale;
    } cases[] = {
        { "A Minor", "A", "Minor" },
        { " a  natural minor ", "a", "natural minor" },
        { "bb\tLydian", "bb", "Lydian" },
        { "F# Harm. Minor", "F#", "Harm. Minor" },
        { "Whole Tone", "", "Whole Tone" },
        { "Dorian", "", "Dorian" },
        { "H Minor", "", "H Minor" },
        { "A ", "", "A" },
        { "", "", "" },
    };

    for (const auto& c : cases)
    {
        const auto [root, scale] = MusicTheory::splitKeyAndScale (c.text);
        EXPECT_EQ (root, c.root) << c.text;
        EXPECT_EQ (scale, c.scale) << c.text;
    }
}

namespace
{
    void expectVoicingStylesRead()
    {
        // Letter case is ignored but blanks are not trimmed, so " None" is unknown. Unknown and
        // empty names give smooth. Lowering PIANIST by Turkish rules would yield dotless letters
        // and miss the style, which is why the capital spellings matter in the fixture run.
        const struct
        {
            const char* name;
            InversionType expected;
        } cases[] = {
            { "jazz", InversionType::jazz }, { "SMOOTH", InversionType::smooth },
            { "first inversion", InversionType::firstInversion }, { "None", InversionType::none },
            { "Bassist", InversionType::bassist }, { "", InversionType::smooth },
            { " None", InversionType::smooth }, { "Drop 2", InversionType::smooth },
            { "PIANIST", InversionType::pianist }, { "GUITARIST", InversionType::guitarist },
            { "FIRST INVERSION", InversionType::firstInversion }, { "BASSIST", InversionType::bassist },
            { "pianist", InversionType::pianist }, { "NONE", InversionType::none },
            { "P\u0130AN\u0130ST", InversionType::smooth }, { "p\u0131an\u0131st", InversionType::smooth }, // Turkish i's are no ASCII i
        };

        for (const auto& c : cases)
            EXPECT_EQ (MusicTheory::voicingTypeFromName (juce::String::fromUTF8 (c.name)), c.expected) << c.name;
    }

    /** A key as presets and projects write it: its root as noteNames spells it and its table
        scale name; "" for no root or no scale.
    */
    void expectKeysRead()
    {
        // In "DB HUNGARIAN MINOR" the split gives DB, which is respelled C#, and the long scale
        // name becomes Hungarian Min. With a zero-width space the text stays one word that is no
        // note, so both parts end up empty. With a dotless i only the scale is lost, and the root
        // F# still stands.
        const struct
        {
            const char* text;
            const char* root;
            const char* scale;
        } cases[] = {
            { "A MINOR", "A", "Minor" }, { "A NATURAL MINOR", "A", "Minor" }, { "f# DORIAN", "F#", "Dorian" },
            { "Bb LYDIAN", "A#", "Lydian" }, { "C MIXOLYDIAN", "C", "Mixolydian" }, { "D PHRYGIAN", "D", "Phrygian" },
            { "E HIRAJOSHI", "E", "Hirajoshi" }, { "G PENT. MINOR", "G", "Pent. Minor" }, { "G PENTATONIC MINOR", "G", "Pent. Minor" },
            { "c pentatonic major", "C", "Pent. Major" }, { "A BLUES", "A", "Blues" }, { "D EGYPTIAN", "D", "Egyptian" },
            { "F LYDIAN EXT.", "F", "Lydian Ext." }, { "D DORIAN EXT.", "D", "Dorian Ext." }, { "C IONIAN SUS", "C", "Ionian Sus" },
            { "E HARMONIC MINOR", "E", "Harm. Minor" }, { "A MELODIC MINOR", "A", "Melodic Min." }, { "g LYDIAN DOMINANT", "G", "Lydian Dom." },
            { "B LOCRIAN", "B", "Locrian" }, { "C WHOLE TONE", "C", "Whole Tone" }, { "DB HUNGARIAN MINOR", "C#", "Hungarian Min." },
            { "A MAJOR", "A", "Major" },
            // Every Unicode blank separates, and is trimmed, as a space is.
            { "F#\u00a0Dorian", "F#", "Dorian" }, { "F#\u2003Dorian", "F#", "Dorian" }, { "F#\u3000Dorian", "F#", "Dorian" },
            { "F#\u202fDorian", "F#", "Dorian" }, { "F#\u2009Dorian", "F#", "Dorian" }, { "F#\u2007Dorian", "F#", "Dorian" },
            { "F#\u1680Dorian", "F#", "Dorian" }, { "F#\u205fDorian", "F#", "Dorian" }, { "F#\u2028Dorian", "F#", "Dorian" },
            { "F#\u0085Dorian", "F#", "Dorian" }, { "F#\u000bDorian", "F#", "Dorian" },
            { "\u00a0a\u3000natural\u00a0\u2003MINOR\u202f", "A", "Minor" }, { "C\u00a0Whole\u2002Tone", "C", "Whole Tone" },
            // Neither a zero-width space nor a letter that only looks like an i is a blank or an I.
            { "F#\u200bDorian", "", "" }, { "F# Dor\u0131an", "F#", "" }, { "F# DOR\u0130AN", "F#", "" },
        };

        for (const auto& c : cases)
        {
            const auto [root, scale] = MusicTheory::splitKeyAndScale (juce::String::fromUTF8 (c.text));
            // The split returns its parts as typed, so each has to pass through its own lookup
            // before it can be compared with the table.
            EXPECT_EQ (MusicTheory::canonicalNoteName (root), c.root) << c.text;
            EXPECT_EQ (MusicTheory::tableScaleName (scale), c.scale) << c.text;
        }
    }
}

TEST (MusicTheory, VoicingNamesAndTheirStyles)
{
    // Joined with a bar because "First Inversion" itself contains a blank.
    EXPECT_EQ (MusicTheory::voicingNames().joinIntoString ("|"), "None|First Inversion|Smooth|Guitarist|Pianist|Bassist|Jazz");
    expectVoicingStylesRead();
}

TEST_F (MusicTheoryInATurkishHost, VoicingNamesInAnyLetterCaseGiveTheirStyles)
{
    expectVoicingStylesRead();
}

TEST (MusicTheory, AKeyInCapitalsOrWithAnyUnicodeBlankGivesItsRootAndTableScale)
{
    expectKeysRead();
}

// Most sensitive to Turkish casing, as names like MINOR and DORIAN hold a capital I.
TEST_F (MusicTheoryInATurkishHost, AKeyInCapitalsOrWithAnyUnicodeBlankGivesItsRootAndTableScale)
{
    expectKeysRead();
}
