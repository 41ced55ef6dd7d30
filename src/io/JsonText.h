#pragma once

#include <juce_core/juce_core.h>

namespace varnik::json
{
    enum class Layout
    {
        multiLine, // what juce::JSON::toString (v, false) writes: CR LF, two-space indent
        oneLine,   // what juce::JSON::toString (v, true) writes: ": " and ", "
        compact    // no white space outside strings
    };

    /** Writes a value as JSON text, with strings and numbers in JUCE's forms. Characters beyond
        the basic plane become one \u escape pair, which parseUntrustedJson reads back as the one
        character. Three things differ from JUCE's writer on purpose: a BEL character is written
        "\u0007" rather than JUCE's "\a", which no other JSON reader accepts; bytes of a string
        that are not UTF-8 (or encode half a surrogate pair) are written as U+FFFD, so the text is
        always readable and nothing reads past the string; and a double whose JUCE text would
        read back as another value is written in the shortest form that reads back exactly.

        Any thread.
    */
    juce::String write (const juce::var& value, Layout layout);
}
