/*
 * Checks that JSON nested beyond a fixed depth is refused, while brackets inside strings do not
 * count as nesting.
 */
#include "kit/UntrustedJson.h"

#include <gtest/gtest.h>

TEST (UntrustedJson, RefusesNestingDeeperThanTheLimitWhereverTheParserWouldDescend)
{
    const auto nested = [] (int depth)
    { return juce::String::repeatedString ("[", depth) + juce::String::repeatedString ("]", depth); };
    const auto deepBrackets = juce::String::repeatedString ("[", 100000);

    // The single-quoted row guards the string tracking: if its double quote opened a string, the
    // arrays after it would go uncounted. With the outer array they are one level too deep.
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

    // A refused text comes back as a void var.
    for (const auto& c : cases)
        EXPECT_EQ (! varnik::parseUntrustedJson (c.text).isVoid(), c.parsed) << c.name;
}
