/*
 * Pins what varnik::parseUntrustedJson accepts, what it refuses and with which JsonRefusal. Limits
 * on nesting and members come first, then text that cannot be read exactly, then the values and
 * kinds of accepted text. Empty member names go through a read and a compact write. The last test
 * asks for JsonValueFit::nearest, which turns unreadable numbers and lone surrogates into close
 * values but lifts neither the limits nor the grammar.
 */
#include "io/UntrustedJson.h"
#include "io/JsonText.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    using varnik::JsonRefusal;

    // JUCE builds a string from any bytes; these tests use only bytes its constructor copies
    // without reading past them.
    juce::String fromBytes (const char* bytes) { return juce::String (juce::CharPointer_UTF8 (bytes)); }
}

TEST (UntrustedJson, RefusesNestingDeeperThanTheLimitWhereverTheParserWouldDescend)
{
    // Gives balanced arrays: a depth of 3 is [[[]]].
    const auto nested = [] (int depth)
    { return juce::String::repeatedString ("[", depth) + juce::String::repeatedString ("]", depth); };
    const auto deepBrackets = juce::String::repeatedString ("[", 100000);

    // Only brackets outside strings count. An object adds a level like an array, so one around a
    // text at the limit is one too many. The row with single quotes holds a double quote that
    // opens nothing: a count that took it for the start of a string would miss the brackets after
    // it.
    const struct
    {
        const char* name;
        juce::String text;
        bool parsed;
    } cases[] = {
        { "at the limit", nested (varnik::maxUntrustedJsonDepth), true },
        { "one level beyond", nested (varnik::maxUntrustedJsonDepth + 1), false },
        { "objects count too", "{\"a\": " + nested (varnik::maxUntrustedJsonDepth) + "}", false },
        { "brackets inside a string", "[\"" + deepBrackets + "\"]", true },
        { "escaped quote keeps the string open", "[\"\\\"" + deepBrackets + "\"]", true },
        { "a double quote inside single quotes", "['\"', " + nested (varnik::maxUntrustedJsonDepth) + "]", false },
        { "thousands of open brackets", deepBrackets, false },
    };

    // This form of the call reports no reason; a refused text shows as a void value. None of the
    // accepted texts here is void, so the two cannot be confused.
    for (const auto& c : cases)
        EXPECT_EQ (! varnik::parseUntrustedJson (c.text).isVoid(), c.parsed) << c.name;
}

TEST (UntrustedJson, RefusesObjectsOfMoreMembersThanTheLimit)
{
    // Builds an object with distinct names, k0, k1 and so on, so the size read back equals the
    // number of members written.
    const auto object = [] (int members)
    {
        juce::StringArray texts;

        for (int i = 0; i < members; ++i)
            texts.add ("\"k" + juce::String (i) + "\": " + juce::String (i));

        return "{" + texts.joinIntoString (", ") + "}";
    };

    EXPECT_EQ (varnik::parseUntrustedJson (object (varnik::maxUntrustedJsonMembers)).getDynamicObject()->getProperties().size(),
               varnik::maxUntrustedJsonMembers);

    juce::var result;
    EXPECT_EQ (varnik::parseUntrustedJson ("[" + object (varnik::maxUntrustedJsonMembers + 1) + "]", result), JsonRefusal::tooManyMembers);
    // The ten arrays are never closed, yet the answer is tooManyMembers and not syntax: the limit
    // must act before the parser reaches the end of the text.
    EXPECT_EQ (varnik::parseUntrustedJson (juce::String::repeatedString ("[", 10) + object (100000), result), JsonRefusal::tooManyMembers);
}

TEST (UntrustedJson, RefusesTextItCannotReadExactlyAndSaysWhy)
{
    const struct
    {
        const char* name;
        juce::String text;
        // The bytes f4 90 80 80 would decode to 0x110000, just above the last code point, and c1
        // bf is a two-byte form of 0x7f. Bad bytes are refused even after the value, where other
        // trailing text is ignored. A zero with a ten-digit exponent is refused here too, although
        // its value is plain.
        JsonRefusal refusal;
    } cases[] = {
        { "truncated sequence at the end", fromBytes ("[\"ab\xe2\x82"), JsonRefusal::invalidUtf8 },
        { "truncated sequence inside a string", fromBytes ("[\"\xe2\x82\"]"), JsonRefusal::invalidUtf8 },
        { "stray continuation byte", fromBytes ("[\xbf]"), JsonRefusal::invalidUtf8 },
        { "overlong encoding", fromBytes ("[\"\xc1\xbf\"]"), JsonRefusal::invalidUtf8 },
        { "encoded surrogate", fromBytes ("[\"\xed\xa0\x80\"]"), JsonRefusal::invalidUtf8 },
        { "beyond U+10FFFF", fromBytes ("[\"\xf4\x90\x80\x80\"]"), JsonRefusal::invalidUtf8 },
        { "invalid bytes after the value", fromBytes ("[] \xff"), JsonRefusal::invalidUtf8 },
        { "lone high surrogate", R"(["\ud83c"])", JsonRefusal::loneSurrogate },
        { "high surrogate then a letter", R"(["\ud83cx"])", JsonRefusal::loneSurrogate },
        { "two high surrogates", R"(["\ud83c\ud83c"])", JsonRefusal::loneSurrogate },
        { "lone low surrogate", R"(["\udfb9"])", JsonRefusal::loneSurrogate },
        { "twenty-digit integer", "[12345678901234567890]", JsonRefusal::integerOutOfRange },
        { "one above the largest int64", "[9223372036854775808]", JsonRefusal::integerOutOfRange },
        { "one below the smallest int64", "[-9223372036854775809]", JsonRefusal::integerOutOfRange },
        { "ten-digit exponent", "[1e9999999999]", JsonRefusal::numberOutOfRange },
        { "ten-digit exponent of zero", "[0e9999999999]", JsonRefusal::numberOutOfRange },
        { "beyond the largest double", "[1e400]", JsonRefusal::numberOutOfRange },
        { "exponent without digits", "[1e]", JsonRefusal::syntax },
        { "zero escape", R"(["a\u0000b"])", JsonRefusal::syntax },
        { "short unicode escape", R"(["\u12"])", JsonRefusal::syntax },
        { "unterminated string", R"(["abc)", JsonRefusal::syntax },
        { "unterminated array", "[1, 2", JsonRefusal::syntax },
        { "empty property name in single quotes", "{'': 1}", JsonRefusal::syntax },
        { "empty property name without a value", R"({"": })", JsonRefusal::syntax },
        { "missing colon", R"({"a" 1})", JsonRefusal::syntax },
        { "property name in single quotes", "{'a': 1}", JsonRefusal::syntax },
        { "top-level number", "5", JsonRefusal::syntax },
        { "bare word", "[nul]", JsonRefusal::syntax },
    };

    for (const auto& c : cases)
    {
        // Starts with a text so the check for void shows that a refusal clears the result and does
        // not leave the caller's old value.
        juce::var result = "untouched";
        EXPECT_EQ (varnik::parseUntrustedJson (c.text, result), c.refusal) << c.name;
        EXPECT_TRUE (result.isVoid()) << c.name;
    }
}

TEST (UntrustedJson, ReadsWhatJucesParserReadsAsTheSameKindsOfValues)
{
    // Covers what goes beyond strict JSON: leading zeros, single-quoted values, commas before a
    // closing bracket, unknown escapes, repeated names and text after the value.
    const auto parsed = varnik::parseUntrustedJson (
        R"({"i": -2147483647, "edge": 2147483648, "min": -9223372036854775808, "max": 9223372036854775807,)"
        R"( "d": -1.5e3, "frac": 0.25, "lead": 007, "t": true, "f": false, "n": null, "a": [1, 'single', ],)"
        R"( "s": "\ud83c\udfb9 \u00e9 \/ \q \a", "dup": 1, "dup": 2,} trailing text is ignored)");

    // The checks below look up members and dereference the object, so they need this to hold.
    ASSERT_TRUE (parsed.isObject());
    EXPECT_TRUE (parsed["i"].isInt());
    EXPECT_EQ ((int) parsed["i"], -2147483647);
    // 2147483648 is 2^31, one more than an int holds, so the value must widen to int64.
    EXPECT_TRUE (parsed["edge"].isInt64());
    // The digits of the smallest int64 are one more than the largest, so reading them as a
    // positive number first and negating it would overflow.
    EXPECT_EQ ((juce::int64) parsed["min"], std::numeric_limits<juce::int64>::min());
    EXPECT_EQ ((juce::int64) parsed["max"], std::numeric_limits<juce::int64>::max());
    EXPECT_TRUE (parsed["d"].isDouble());
    EXPECT_EQ ((double) parsed["d"], -1500.0);
    EXPECT_EQ ((double) parsed["frac"], 0.25);
    EXPECT_EQ ((int) parsed["lead"], 7);
    EXPECT_TRUE (parsed["t"].isBool() && (bool) parsed["t"]);
    EXPECT_TRUE (parsed["f"].isBool() && ! (bool) parsed["f"]);
    // A null member must exist: looking up a missing one gives void as well, so the next check
    // alone would not tell them apart.
    EXPECT_TRUE (parsed.getDynamicObject()->hasProperty ("n"));
    EXPECT_TRUE (parsed["n"].isVoid());
    // The comma before the closing bracket adds no element.
    EXPECT_EQ (parsed["a"].size(), 2);
    EXPECT_EQ (parsed["a"][1].toString(), "single");
    // An escape without a meaning gives its own letter, so \q is q, while \a gives the bell
    // character.
    EXPECT_EQ (parsed["s"].toString(), juce::String::fromUTF8 ("\xf0\x9f\x8e\xb9 \xc3\xa9 / q \a"));
    EXPECT_EQ ((int) parsed["dup"], 2);
    // Fourteen members are written, but "dup" comes twice and is kept once, with its last value.
    EXPECT_EQ (parsed.getDynamicObject()->getProperties().size(), 13);

    // Empty or blank text is no error: it gives none and a void value, so a caller cannot tell it
    // from a refusal by the value alone.
    for (const auto* empty : { "", " \r\n\t" })
    {
        juce::var result;
        EXPECT_EQ (varnik::parseUntrustedJson (empty, result), JsonRefusal::none);
        EXPECT_TRUE (result.isVoid());
    }

    EXPECT_EQ (varnik::parseUntrustedJson (fromBytes ("\xef\xbb\xbf[1]")).size(), 0) << "a byte-order mark is not JSON";
}

TEST (UntrustedJson, ReadsEmptyMemberNamesAndWritesThemBack)
{
    // Repeats the empty name with the values 0 to members - 1. As the last one wins, the object
    // read back has a single member holding members - 1.
    const auto manyEmptyNames = [] (int members)
    {
        juce::StringArray texts;

        for (int i = 0; i < members; ++i)
            texts.add ("\"\": " + juce::String (i));

        return "{" + texts.joinIntoString (", ") + "}";
    };

    const struct
    {
        const char* name;
        juce::String text;
        juce::String written; // compact, as json::write writes what was read
    } cases[] = {
        { "alone", R"({"": 1})", R"({"":1})" },
        { "inside another member", R"({"stats": {"": 1}})", R"({"stats":{"":1}})" },
        { "between others, in its place", R"({"a": 1, "": 2, "b": 3})", R"({"a":1,"":2,"b":3})" },
        { "twice: the last wins, as for any name", R"({"": 1, "a": 2, "": 3})", R"({"":3,"a":2})" },
        { "with white space around it", "{ \"\"\t: [ ] }", R"({"":[]})" },
        { "at every level", R"({"": {"": {"": null}}})", R"({"":{"":{"":null}}})" },
        { "as many as the limit", manyEmptyNames (varnik::maxUntrustedJsonMembers), "{\"\":" + juce::String (varnik::maxUntrustedJsonMembers - 1) + "}" },
    };

    for (const auto& c : cases)
    {
        // Empty names are no misfit value, so both settings must read them alike.
        for (const auto fit : { varnik::JsonValueFit::refuse, varnik::JsonValueFit::nearest })
        {
            juce::var result;
            ASSERT_EQ (varnik::parseUntrustedJson (c.text, result, fit), JsonRefusal::none) << c.name;
            EXPECT_EQ (varnik::json::write (result, varnik::json::Layout::compact), c.written) << c.name;
        }
    }

    const auto read = varnik::parseUntrustedJson (R"({"": "empty", "a": "named"})");
    // A default-made Identifier is the empty name, the key these members are stored under.
    EXPECT_EQ (read[juce::Identifier()].toString(), "empty");
    EXPECT_EQ (read["a"].toString(), "named");

    // The limits hold for empty names as for any other.
    juce::var result;
    // Members are counted as they are read, not as they are kept: these would collapse into one,
    // yet one more than the limit is refused.
    EXPECT_EQ (varnik::parseUntrustedJson (manyEmptyNames (varnik::maxUntrustedJsonMembers + 1), result), JsonRefusal::tooManyMembers);
    // None of the objects is closed, but the nesting limit is reached before the missing ends
    // matter.
    EXPECT_EQ (varnik::parseUntrustedJson (juce::String::repeatedString (R"({"": )", varnik::maxUntrustedJsonDepth + 1), result), JsonRefusal::nestedTooDeep);
}

TEST (UntrustedJson, ReadsValuesAVarCannotHoldAsTheirNearestFormWhenAskedTo)
{
    constexpr auto largest = std::numeric_limits<double>::max();
    const auto replacement = juce::String::fromUTF8 ("\xef\xbf\xbd");

    // Numbers too large become the largest finite double of their sign, not infinity, and those
    // too small become 0. Digits and exponent are weighed together: 1 with 300 zeros and e-290 is
    // 1e10, well within range. Of two high surrogates each gives its own replacement character,
    // and a letter after a lone one is kept.
    const struct
    {
        const char* name;
        juce::String text;
        juce::var nearest;
    } cases[] = {
        { "twenty-digit integer", "[12345678901234567890]", 12345678901234567890.0 },
        { "one below the smallest int64", "[-9223372036854775809]", -9223372036854775808.0 },
        { "four hundred nines", "[" + juce::String::repeatedString ("9", 400) + "]", largest },
        { "beyond the largest double", "[1e400]", largest },
        { "beyond the smallest double", "[-1e400]", -largest },
        { "below the smallest fraction", "[1e-400]", 0.0 },
        { "a fraction of four hundred zeros", "[0." + juce::String::repeatedString ("0", 400) + "1]", 0.0 },
        { "many digits that are still a double", "[1" + juce::String::repeatedString ("0", 300) + "e-290]", 1e10 },
        { "ten-digit exponent", "[1e9999999999]", largest },
        { "ten-digit negative exponent", "[-1e-9999999999]", 0.0 },
        { "ten-digit exponent of zero", "[0e9999999999]", 0.0 },
        { "lone high surrogate", R"(["\ud83c"])", replacement },
        { "high surrogate then a letter", R"(["\ud83cx"])", replacement + "x" },
        { "high surrogate then an escaped letter", R"(["\ud83c\u0041"])", replacement + "A" },
        { "two high surrogates", R"(["\ud83c\ud83c"])", replacement + replacement },
        { "lone low surrogate", R"(["\udfb9"])", replacement },
        { "a pair stays one character", R"(["\ud83c\udfb9"])", juce::String::fromUTF8 ("\xf0\x9f\x8e\xb9") },
    };

    for (const auto& c : cases)
    {
        juce::var result;
        // Fatal on failure, since element 0 is read next.
        ASSERT_EQ (varnik::parseUntrustedJson (c.text, result, varnik::JsonValueFit::nearest), JsonRefusal::none) << c.name;
        EXPECT_EQ (result[0], c.nearest) << c.name << ": " << result[0].toString();
    }

    // The limits hold either way.
    juce::var result;
    EXPECT_EQ (varnik::parseUntrustedJson (juce::String::repeatedString ("[", 65), result, varnik::JsonValueFit::nearest), JsonRefusal::nestedTooDeep);
    // An unfinished array has no nearest value, so it stays a syntax error.
    EXPECT_EQ (varnik::parseUntrustedJson ("[1, 2", result, varnik::JsonValueFit::nearest), JsonRefusal::syntax);
}
