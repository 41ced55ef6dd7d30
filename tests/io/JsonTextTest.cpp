/*
 * Holds varnik::json::write to two yardsticks: the text juce::JSON::toString gives for the same
 * value, and the value varnik::parseUntrustedJson reads back. The multi-line and one-line layouts
 * are compared with JUCE's text, the compact one with literals. Characters, malformed bytes and
 * doubles go through a write and a read, so a fault on either side shows here. The number test at
 * the end runs in the InATurkishHost fixture and pins the decimal point.
 */
#include "io/JsonText.h"
#include "HostLocale.h"
#include "io/UntrustedJson.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    using varnik::json::Layout;

    constexpr Layout allLayouts[] = { Layout::multiLine, Layout::oneLine, Layout::compact };

    // Everything JUCE's writer handles in the basic plane: nesting, empty containers at the top
    // and inside, each number kind, escapes, control and non-ASCII characters, keys that need
    // escaping.
    juce::var richValue()
    {
        // A raw pointer only until the var made for the "inner" member takes a share in it.
        // DynamicObject is reference counted, so nothing here deletes it.
        auto* inner = new juce::DynamicObject();
        inner->setProperty ("empty object", juce::var (new juce::DynamicObject()));
        inner->setProperty ("empty array", juce::Array<juce::var>());
        inner->setProperty ("nested", juce::Array<juce::var> { 1, juce::Array<juce::var> { true, juce::var() } });

        auto* root = new juce::DynamicObject();
        // A hex escape takes in every hex digit that follows it, so the blanks after the escapes
        // are what end them.
        root->setProperty ("name", juce::String::fromUTF8 ("Verse \xc3\xa9 \"quoted\" back\\slash / tab\t cr\r lf\n \x01 \x7f \xe2\x82\xac"));
        root->setProperty ("key \"with\" quotes", "x");
        root->setProperty ("int", -42);
        root->setProperty ("int64", (juce::int64) 12345678901234);
        root->setProperty ("double", 1234567.0);
        root->setProperty ("small", 0.000006);
        root->setProperty ("not finite", std::numeric_limits<double>::infinity());
        root->setProperty ("bools", juce::Array<juce::var> { true, false });
        root->setProperty ("inner", juce::var (inner));
        return juce::var (root);
    }

    // Puts the code points from first to last into one string, in order and without surrogates.
    // first must be at least 1, as a zero would end the string where it stands.
    juce::String allScalarValues (juce::juce_wchar first, juce::juce_wchar last)
    {
        juce::Array<juce::juce_wchar> characters;

        // U+D800 to U+DFFF are halves of UTF-16 pairs and have no valid UTF-8 form. The range
        // 0x800 to 0xffff therefore yields 63488 - 2048 = 61440 characters.
        for (auto c = first; c <= last; ++c)
            if (c < 0xd800 || c > 0xdfff)
                characters.add (c);

        // The UTF-32 pointer carries no length, so the string is copied up to this terminator.
        characters.add (0);
        return juce::String (juce::CharPointer_UTF32 (characters.getRawDataPointer()));
    }
}

TEST (JsonText, MultiLineAndOneLineMatchJucesWriterAndCompactDropsOnlyTheWhiteSpace)
{
    const auto value = richValue();
    EXPECT_EQ (varnik::json::write (value, Layout::multiLine), juce::JSON::toString (value, false));
    EXPECT_EQ (varnik::json::write (value, Layout::oneLine), juce::JSON::toString (value, true));

    for (const auto& top : { juce::var (new juce::DynamicObject()), juce::var (juce::Array<juce::var>()), juce::var ("text"), juce::var (1.5) })
        for (const auto oneLine : { false, true })
            EXPECT_EQ (varnik::json::write (top, oneLine ? Layout::oneLine : Layout::multiLine), juce::JSON::toString (top, oneLine));

    // Blanks inside a key or a text ("a b", "x y") must stay in the compact form; only those
    // between tokens go.
    auto* object = new juce::DynamicObject();
    object->setProperty ("a b", juce::Array<juce::var> { 1, "x y", juce::var (new juce::DynamicObject()), juce::Array<juce::var>() });
    object->setProperty ("c", 2.5);
    EXPECT_EQ (varnik::json::write (juce::var (object), Layout::compact), R"({"a b":[1,"x y",{},[]],"c":2.5})");
}

TEST (JsonText, EveryScalarValueSurvivesAWriteAndARead)
{
    // Split so a failure names the range; together they cover U+0001 to U+10FFFF.
    const std::pair<juce::juce_wchar, juce::juce_wchar> ranges[] = {
        { 0x1, 0x7ff }, { 0x800, 0xffff }, { 0x10000, 0x10ffff }
    };

    for (const auto& [first, last] : ranges)
    {
        const auto text = allScalarValues (first, last);

        for (const auto layout : allLayouts)
            EXPECT_EQ (varnik::parseUntrustedJson (varnik::json::write (juce::Array<juce::var> { text }, layout))[0].toString(), text)
                << std::hex << (int) first << " to " << (int) last;
    }

    // Keys are written and read by the same code as values; a few characters of each length show it.
    const auto key = juce::String::fromUTF8 ("k \x7f \xc3\xa9 \xef\xbf\xbf \xf0\x9f\x8e\xb9 \xf4\x8f\xbf\xbf");

    for (const auto layout : allLayouts)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty (key, 1);
        const auto read = varnik::parseUntrustedJson (varnik::json::write (juce::var (object), layout));
        // Fatal on failure, because the next line dereferences the object.
        ASSERT_TRUE (read.isObject());
        EXPECT_EQ (read.getDynamicObject()->getProperties().getName (0).toString(), key);
    }

    // U+1F3B9 less 0x10000 is 0xf3b9. Its upper ten bits, 0x3c, give d83c and its lower ten,
    // 0x3b9, give dfb9.
    EXPECT_EQ (varnik::json::write (juce::String::fromUTF8 ("Verse \xf0\x9f\x8e\xb9"), Layout::compact), R"("Verse \ud83c\udfb9")");
}

TEST (JsonText, BytesThatAreNotUtf8AreWrittenAsReplacementCharacters)
{
    const auto replacement = juce::String::fromUTF8 ("\xef\xbf\xbd");

    // Each malformed byte counts by itself: the two bytes left of a cut three-byte sequence give
    // two replacement characters, and an encoded surrogate half gives three.
    const struct
    {
        const char* name;
        const char* bytes;
        juce::String expected;
    } cases[] = {
        { "truncated sequence at the end", "ab\xe2\x82", "ab" + replacement + replacement },
        { "stray continuation byte", "a\xbfz", "a" + replacement + "z" },
        { "encoded surrogate half", "\xed\xa0\x80!", replacement + replacement + replacement + "!" },
        { "overlong slash", "\xc0\xaf", replacement + replacement },
    };

    for (const auto& c : cases)
    {
        // Built from raw bytes, as JUCE builds a string from whatever a file or host hands it
        // (only bytes its constructor copies without reading past them).
        const auto text = juce::String (juce::CharPointer_UTF8 (c.bytes));
        const auto written = varnik::json::write (juce::Array<juce::var> { text }, Layout::compact);
        juce::var read;

        ASSERT_EQ (varnik::parseUntrustedJson (written, read), varnik::JsonRefusal::none) << c.name;
        EXPECT_EQ (read[0].toString(), c.expected) << c.name;
    }

    EXPECT_EQ (varnik::json::write ("bell \a", Layout::compact), R"("bell \u0007")");
}

TEST (JsonText, EveryFiniteDoubleReadsBackExactlyInJucesFormWhereThatIsExact)
{
    // 0.30000000000000004 needs all 17 digits; cut to 15 it would read back as 0.3, another
    // double. 18446744073709551615.0 is stored as 2^64, and 17 digits are enough to name that too.
    const struct
    {
        double value;
        const char* text; // nullptr: JUCE's own text, which is exact
    } cases[] = {
        { 1.5, nullptr },
        { 0.1, nullptr },
        { 1234567.0, nullptr },
        { 0.000006, nullptr },
        { -2.0e20, nullptr },
        { 0.30000000000000004, "0.30000000000000004" },
        { 18446744073709551615.0, "1.8446744073709552e+19" },
        { std::numeric_limits<double>::max(), "1.7976931348623157e+308" },
    };

    for (const auto& c : cases)
    {
        // Wrapped in an array because the parser refuses a number at the top level.
        const auto written = varnik::json::write (juce::Array<juce::var> { c.value }, Layout::compact);
        EXPECT_EQ (written, "[" + (c.text != nullptr ? juce::String (c.text) : juce::var (c.value).toString()) + "]") << c.value;
        // Compared exactly on purpose: a tolerance would hide a lost last digit.
        EXPECT_EQ ((double) varnik::parseUntrustedJson (written)[0], c.value) << written;
    }
}

namespace
{
    using JsonTextInATurkishHost = InATurkishHost<>;
}

TEST_F (JsonTextInATurkishHost, NumbersAreWrittenWithADecimalPoint)
{
    const juce::Array<juce::var> numbers { 2.5, 0.1, 4.0, 1234567.0, 0.000006, -2.0e20, 0.30000000000000004, 1.0 / 3.0 };
    // A decimal comma would also change the structure, as [2,5] is an array of two numbers.
    EXPECT_EQ (varnik::json::write (numbers, Layout::compact), "[2.5,0.1,4.0,1.234567e6,6.0e-6,-2.0e20,0.30000000000000004,0.3333333333333333]");
}
