/*
 * Holds varnik::text::replaceEvery to fixed results and to juce::String::replace on the same
 * input, so the two must agree on overlaps, removals, empty parts and non-ASCII text.
 */
#include "io/TextReplace.h"

#include <gtest/gtest.h>

TEST (TextReplace, ReplacesWhatJucesReplaceDoes)
{
    const auto utf8 = [] (const char* text) { return juce::String::fromUTF8 (text); };

    const struct
    {
        // Some literals are split because a hex escape would otherwise take in the digits after
        // it, as in "\x93" "110".
        const char* text;
        const char* part;
        const char* replacement;
        const char* expected;
    } cases[] = {
        { "90 to 110", " to ", "-", "90-110" },
        { " to 90 to ", " to ", "-", "-90-" },
        { "aaaa", "aa", "a", "aa" },                             // never overlapping, from the start on
        { "aaa", "aa", "", "a" },
        { " B BPMPM", " BPM", "", " BPM" },                     // a part closed up by a removal stays
        { "x", "x", "xx", "xx" },                                // a replacement holding the part is kept
        { "no part here", "\xe2\x80\x93", "-", "no part here" },
        { "90\xe2\x80\x93" "110\xe2\x80\x94" "120", "\xe2\x80\x93", "-", "90-110\xe2\x80\x94" "120" },
        { "\xe6\x9b\xb2\xe6\x9b\xb2", "\xe6\x9b\xb2", "\xf0\x9f\x8e\xb5", "\xf0\x9f\x8e\xb5\xf0\x9f\x8e\xb5" },
        { "a\r\n\r\nb\r", "\r\n", "\n", "a\n\nb\r" },
        { "text", "", "-", "text" },
        { "", "x", "-", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto text = utf8 (c.text), part = utf8 (c.part), replacement = utf8 (c.replacement);
        // One pass from the left, never rescanning: " B BPMPM" loses its one " BPM", and the "
        // BPM" formed by what remains stays.
        const auto replaced = varnik::text::replaceEvery (text, part, replacement);
        EXPECT_EQ (replaced, utf8 (c.expected));
        EXPECT_EQ (replaced, text.replace (part, replacement));
    }
}
