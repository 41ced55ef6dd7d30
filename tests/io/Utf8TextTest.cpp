/*
 * Pins down how raw bytes become text: which sequences count as UTF-8, what a file's content turns
 * into, and where a text may be cut to fit a byte limit. The first and last tests walk tables
 * whose labels are printed on failure; the middle one writes small files into a temporary folder
 * and reads them back.
 */
#include "io/ReadAsOne.h"
#include "io/Utf8Text.h"

#include <gtest/gtest.h>

TEST (Utf8Text, AcceptsOnlyWellFormedUtf8)
{
    const struct
    {
        const char* name;
        // A plain literal converts to std::string only up to its first zero byte, so the row with
        // a zero inside passes its length of 3 explicitly.
        std::string bytes;
        bool wellFormed;
    } cases[] = {
        { "empty", "", true },
        { "every sequence length at its edges", "\x7f \xc2\x80 \xdf\xbf \xe0\xa0\x80 \xed\x9f\xbf \xee\x80\x80 \xef\xbf\xbf \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf", true },
        { "truncated two-byte sequence", "a\xc3", false },
        { "truncated four-byte sequence", "\xf0\x9f\x8e", false },
        { "stray continuation byte", "\x80", false },
        { "overlong two-byte", "\xc0\x80", false },
        { "overlong three-byte", "\xe0\x9f\xbf", false },
        { "overlong four-byte", "\xf0\x8f\xbf\xbf", false },
        { "encoded high surrogate", "\xed\xa0\x80", false },
        { "encoded low surrogate", "\xed\xbf\xbf", false },
        { "beyond U+10FFFF", "\xf4\x90\x80\x80", false },
        { "five-byte lead", "\xf8\x88\x80\x80\x80", false },
        { "lead byte then ASCII", "\xe2\x41\x42", false },
        { "zero byte", std::string ("a\0b", 3), false },
    };

    for (const auto& c : cases)
    {
        // The check and the conversion must agree on each row, so a text exists exactly when its
        // bytes pass.
        EXPECT_EQ (varnik::utf8::isWellFormed (c.bytes.data(), c.bytes.size()), c.wellFormed) << c.name;
        EXPECT_EQ (varnik::utf8::textFromBytes (c.bytes.data(), c.bytes.size()).has_value(), c.wellFormed) << c.name;
    }
}

TEST (Utf8Text, FilesAreReadAsCheckedTextWithoutAByteOrderMark)
{
    // createTempFile only picks an unused name and creates nothing, so the folder has to be made
    // before files go into it.
    const auto folder = juce::File::createTempFile ("utf8-text");
    ASSERT_TRUE (folder.createDirectory());

    const auto write = [&folder] (const char* name, const std::string& bytes)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithData (bytes.data(), bytes.size());
        return file;
    };

    // The result is optional: an empty or missing file gives an empty text, while malformed bytes
    // give no value at all.
    EXPECT_EQ (varnik::utf8::readFile (write ("bom", "\xef\xbb\xbf{\"a\": \"\xc3\xa9\"}")), juce::String::fromUTF8 ("{\"a\": \"\xc3\xa9\"}"));
    EXPECT_EQ (varnik::utf8::readFile (write ("empty", "")), juce::String());
    EXPECT_EQ (varnik::utf8::readFile (folder.getChildFile ("missing")), juce::String());
    EXPECT_FALSE (varnik::utf8::readFile (write ("truncated", "{\"a\": \"\xe2\x82")).has_value());
    // The length of 6 keeps both zero bytes in the file.
    EXPECT_FALSE (varnik::utf8::readFile (write ("utf16", std::string ("\xff\xfe{\0}\0", 6))).has_value());

    folder.deleteRecursively();
}

TEST (Utf8Text, ACutToBytesNeverSplitsACharacterAsAReaderSeesIt)
{
    using namespace readAsOne;

    const struct
    {
        const char* what;
        juce::String text;
        // Counts UTF-8 bytes, not characters. "Caffe" plus its two-byte accent is 7 bytes; at 6
        // the accent does not fit, and the "e" it belongs to goes with it. Four regional
        // indicators after "ab" make 18 bytes; at 15 three would fit, but the third pairs with the
        // fourth, so two stay.
        std::size_t maxBytes;
        juce::String cut;
    } cases[] = {
        { "short enough", "Intro", 5, "Intro" },
        { "nothing kept", "Intro", 0, "" },
        { "inside a character of three bytes", utf8 ("ab\u66f2"), 4, "ab" },
        { "a mark at the cut", utf8 ("Caffe\u0301"), 6, "Caff" },
        { "a family at the cut", "ab" + family, 10, "ab" },
        { "a health worker with a skin tone at the cut", "ab" + healthWorker, 12, "ab" },
        { "a flag at the cut", "ab" + flag, 7, "ab" },
        { "four regional indicators at the cut", "ab" + regionalIndicators (4), 15, "ab" + regionalIndicators (2) },
        { "a Hangul syllable of jamo at the cut", "ab" + hangulSyllable, 9, "ab" },
        { "a line end of CR LF at the cut", "abc\r\n", 4, "abc" },
        { "a family longer than the room, cut between its characters", family, 10, utf8 ("\U0001F469\u200D") },
    };

    for (const auto& c : cases)
        EXPECT_EQ (varnik::utf8::cutToBytes (c.text, c.maxBytes), c.cut) << c.what;
}
