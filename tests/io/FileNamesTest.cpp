/*
 * Checks that varnik::fileNames::makeBase turns any of the listed names into a file name base that
 * stays in its folder and is short enough to be written through a temporary neighbour. The first
 * test compares the bases with expected texts and limits; the second writes files under the
 * longest base with both kinds of writer. Lengths are limited twice, in characters and in UTF-8
 * bytes, and neither cut may split what is read as one character.
 */
#include "io/FileNames.h"

#include "io/OwnerOnlyFiles.h"
#include "io/ReadAsOne.h"
#include "io/ScratchFolder.h"
#include "io/Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    juce::String repeated (const char* utf8, int times)
    {
        // CharPointer_UTF8 makes juce::String decode the bytes as UTF-8, so that each repeated
        // unit is one character of several bytes.
        return juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 (utf8)), times);
    }

    const char* const cjk = "\xe6\x9b\xb2";       // three bytes
    const char* const note = "\xf0\x9f\x8e\xb5";  // four bytes
}

TEST (FileNames, ABaseStaysInItsFolderAndLeavesRoomForAStagedWrite)
{
    const struct
    {
        const char* what;
        juce::String name;
        // Bytes the caller appends to the base, 5 for ".json". The expected texts fit a room of
        // 215 bytes less these: 210 hold 70 three-byte characters, or 52 four-byte ones at 208
        // bytes. With 114 added, 101 remain, which is 100 letters and a space, and the space is
        // then trimmed.
        int addedBytes;
        // The cut at 128 characters shortens the part before an ending: ".take" takes 5 and leaves
        // 123. With 122 letters, a flag of two characters and ".take" the name has 129, so the
        // whole flag goes and 127 remain.
        juce::String expected;
    } cases[] = {
        { "a plain name", "Intro", 5, "Intro" },
        { "a tilde alone", "~", 5, "" },
        { "a leading tilde", "~Intro", 5, "Intro" },
        { "a tilde path", "~/x", 5, "x" },
        { "a tilde inside", "In~tro", 5, "In~tro" },
        { "dots, tildes and spaces around", " . ~ .x. ", 5, "x" },
        { "Unicode blanks around, in any locale", juce::CharPointer_UTF8 ("\u00a0\u3000Intro\u2003\u202f"), 5, "Intro" },
        { "a Unicode blank inside", juce::CharPointer_UTF8 ("In\u00a0tro"), 5, juce::CharPointer_UTF8 ("In\u00a0tro") },
        { "a dot brought forward by a removed separator", "/.x", 5, "x" },
        { "control characters", "a\tb\x1b", 5, "ab" },
        { "a dot inside", "Take 2.5", 5, "Take 2.5" },
        { "71 three-byte characters", repeated (cjk, 71), 5, repeated (cjk, 70) },
        { "300 three-byte characters", repeated (cjk, 300), 5, repeated (cjk, 70) },
        { "a cut that would split a four-byte character", repeated (note, 60), 5, repeated (note, 52) },
        { "a cut that would split a family", juce::String::repeatedString (readAsOne::family, 10), 5, juce::String::repeatedString (readAsOne::family, 8) },
        { "a cut that leaves a space at the end", juce::String::repeatedString ("x", 100) + " y", 114, juce::String::repeatedString ("x", 100) },
        { "300 one-byte characters, cut at 128 characters first", juce::String::repeatedString ("x", 300), 5, juce::String::repeatedString ("x", 128) },
        { "a cut at 128 characters that would split a family", juce::String::repeatedString ("x", 125) + readAsOne::family, 5, juce::String::repeatedString ("x", 125) },
        { "a cut at 128 characters that keeps an ending", juce::String::repeatedString ("x", 140) + ".take", 5, juce::String::repeatedString ("x", 123) + ".take" },
        { "a cut at 128 characters before an ending that would split a flag", juce::String::repeatedString ("x", 122) + readAsOne::flag + ".take", 5, juce::String::repeatedString ("x", 122) + ".take" },
        { "no room at all", "Intro", 300, "" },
    };

    const ScratchFolder scratch;

    for (const auto& c : cases)
    {
        const auto base = varnik::fileNames::makeBase (c.name, c.addedBytes);
        EXPECT_EQ (base, c.expected) << c.what;
        EXPECT_TRUE (varnik::utf8::isWellFormed (base)) << c.what;
        // The room turns negative when the added bytes exceed it, as with 300, and then only an
        // empty base will do. The byte count is cast so that the comparison is between signed
        // numbers.
        EXPECT_LE ((int) varnik::utf8::byteCount (base), std::max (0, varnik::fileNames::maxBytes - varnik::fileNames::stagingRoomBytes - c.addedBytes)) << c.what;

        if (base.isNotEmpty())
        {
            // JUCE's getChildFile takes a name that starts with a tilde or a separator as a path
            // of its own, so the parent shows whether the base stayed inside.
            EXPECT_EQ (scratch.base.getChildFile (base + ".json").getParentDirectory(), scratch.base) << c.what;
        }
    }
}

TEST (FileNames, TheLongestBaseIsStagedByBothWriters)
{
    const ScratchFolder scratch;
    const auto longest = repeated (cjk, 300);

    // The owner-only writer stages beside the target under a name 38 bytes longer: without the
    // cut, 71 three-byte characters could not be written at all.
    ASSERT_NE (varnik::replaceOwnerOnlyFile (scratch.base.getChildFile (repeated (cjk, 71) + ".json"), "{}"), varnik::OwnerOnlyReplace::replaced);

    // The cut leaves 210 bytes, and with ".json" and the 38 staging bytes the name has 253. The 71
    // characters above came to 213 + 5 + 38 = 256, one more than the 255 that common file systems
    // allow.
    const auto project = scratch.base.getChildFile (varnik::fileNames::makeBase (longest, 5) + ".json");
    EXPECT_EQ (varnik::replaceOwnerOnlyFile (project, "{}"), varnik::OwnerOnlyReplace::replaced);
    EXPECT_EQ (project.loadFileAsString(), "{}");

    // juce's hidden temporary file, as the save dialog's write uses it.
    const auto saved = scratch.base.getChildFile (varnik::fileNames::makeBase (longest, 4) + ".mid");

    {
        // The temporary file is deleted when this object goes, so the block ends before the
        // folder's files are counted.
        juce::TemporaryFile temporary (saved, juce::TemporaryFile::useHiddenFile);

        {
            // The stream needs a scope of its own: it has to be flushed and closed before the
            // temporary file takes the target's place.
            juce::FileOutputStream out (temporary.getFile());
            ASSERT_TRUE (out.openedOk()) << temporary.getFile().getFileName();
            out << "MThd";
        }

        EXPECT_TRUE (temporary.overwriteTargetFileWithTemporary());
    }

    EXPECT_EQ (saved.loadFileAsString(), "MThd");
    // Just the project and the saved file may be visible: the refused write and both staged ones
    // must leave no visible file behind.
    EXPECT_EQ (scratch.base.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles), 2);
}
