#pragma once

#include <juce_core/juce_core.h>

namespace varnik
{
    inline constexpr int maxUntrustedJsonDepth = 64;

    /** Each member set on an object searches the members before it, so an object of a hundred
        thousand members takes seconds and a few megabytes of them minutes. No object this
        plug-in reads has more than a few dozen.
    */
    inline constexpr int maxUntrustedJsonMembers = 1024;

    /** Why a text was refused. */
    enum class JsonRefusal
    {
        none,
        invalidUtf8,
        nestedTooDeep,     // more than maxUntrustedJsonDepth levels of objects and arrays
        tooManyMembers,    // an object of more than maxUntrustedJsonMembers members
        loneSurrogate,     // a \u escape of one half of a surrogate pair without the other
        integerOutOfRange, // an integer literal outside the 64-bit range
        numberOutOfRange,  // an exponent of more than four digits, or a number no double holds
        syntax
    };

    /** What the reader makes of values that JSON allows but a juce::var cannot hold. */
    enum class JsonValueFit
    {
        refuse, // the text is refused, as integerOutOfRange, numberOutOfRange or loneSurrogate
        nearest // an integer beyond 64 bits becomes the nearest double, a number beyond a double
                // the largest finite one of its sign (or zero, when it is too small), and a lone
                // surrogate escape U+FFFD: for files another program owns, whose values must
                // survive a rewrite
    };

    /** Parses JSON text from outside the plug-in: a file another process wrote, a saved host
        state, pasted text. It reads what JUCE's JSON::parse reads (an object or an array at the
        top level, anything after it ignored, empty text giving a void var, single-quoted strings
        and trailing commas tolerated) and gives the same kinds of values, but never recurses
        without limit, never reads past the text and never overflows a number; a \u escape pair
        becomes the one character it encodes. Unlike JUCE's reader it takes an empty member name,
        as JSON does ({"": 1}), and holds it as the null juce::Identifier, which json::write
        writes back as "".

        On a refusal `result` is left void. Any thread.
    */
    JsonRefusal parseUntrustedJson (const juce::String& text, juce::var& result);

    /** As above, fitting values that JSON allows but a var cannot hold as `fit` says; the
        limits of depth and members still refuse. */
    JsonRefusal parseUntrustedJson (const juce::String& text, juce::var& result, JsonValueFit fit);

    /** As above; a refused or unparsable text gives a void var. Any thread. */
    juce::var parseUntrustedJson (const juce::String& text);
}
