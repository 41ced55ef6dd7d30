#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstring>
#include <optional>

namespace varnik::utf8
{
    /** Checks bytes as strict UTF-8: no stray or missing continuation bytes, no overlong forms,
        no encoded surrogates and nothing beyond U+10FFFF. A zero byte counts as invalid, because
        a juce::String would silently end there. Never reads past size.

        Any thread.
    */
    bool isWellFormed (const void* data, std::size_t size);

    /** Checks the bytes a juce::String holds. JUCE builds a string from whatever bytes it is
        handed, and walking one that is not UTF-8 can step over its terminator, so text from
        outside is checked here, byte by byte, before anything else reads it.
    */
    bool isWellFormed (const juce::String& text);

    /** Text from bytes another program wrote: a leading UTF-8 byte-order mark is dropped; bytes
        that are not UTF-8 give nothing. Any thread.
    */
    std::optional<juce::String> textFromBytes (const void* data, std::size_t size);

    /** The bytes of the string's UTF-8 text, without the terminating zero. juce keeps a string
        as UTF-8 and none holds a zero character, so this is a plain length, where juce's
        getNumBytesAsUTF8 decodes every character. Any thread.
    */
    inline std::size_t byteCount (const juce::String& text) { return std::strlen (text.toRawUTF8()); }

    /** text cut to at most maxBytes of UTF-8, never inside a character as a reader sees it (a
        letter and its marks, an emoji sequence, a flag), unless the text starts with one such
        character longer than maxBytes; then between the characters it is made of. Any thread.
    */
    juce::String cutToBytes (const juce::String& text, std::size_t maxBytes);

    /** A whole file as text; nothing when it cannot be read or is not UTF-8. A missing or empty
        file gives empty text. Any thread.
    */
    std::optional<juce::String> readFile (const juce::File& file);
}
