/*
 * Decides whether bytes are strict UTF-8, and builds or shortens strings on that basis. One
 * routine measures the sequence at a position, and the validator steps through the bytes by its
 * answer until it gets 0 or reaches the end. Reading a file hands its bytes to the decoder, which
 * drops a byte-order mark and validates before it builds a string. Cutting does no validation, so
 * its caller must pass well-formed text.
 */
#include "Utf8Text.h"

#include "Graphemes.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace varnik::utf8
{
    namespace
    {
        bool isContinuation (std::uint8_t byte) { return (byte & 0xc0) == 0x80; }

        // Length of the sequence that starts at bytes[0], or 0 when it is not a well-formed one.
        std::size_t sequenceLength (const std::uint8_t* bytes, std::size_t available)
        {
            const auto lead = bytes[0];

            if (lead >= 0x01 && lead < 0x80)
                return 1;

            std::size_t length = 0;
            // The range of the second byte narrows after four leads: below e0 a0 and f0 90 the
            // form would be overlong, above ed 9f lie the surrogates, and above f4 8f the values
            // beyond U+10FFFF.
            std::uint8_t lowestSecond = 0x80, highestSecond = 0xbf;

            if (lead >= 0xc2 && lead <= 0xdf)       { length = 2; }
            else if (lead == 0xe0)                  { length = 3; lowestSecond = 0xa0; }
            else if (lead == 0xed)                  { length = 3; highestSecond = 0x9f; }
            else if (lead >= 0xe1 && lead <= 0xef)  { length = 3; }
            else if (lead == 0xf0)                  { length = 4; lowestSecond = 0x90; }
            else if (lead >= 0xf1 && lead <= 0xf3)  { length = 4; }
            else if (lead == 0xf4)                  { length = 4; highestSecond = 0x8f; }
            else                                    { return 0; }

            // The length is compared first, so bytes[1] is read only when it lies within the
            // available bytes.
            if (available < length || bytes[1] < lowestSecond || bytes[1] > highestSecond)
                return 0;

            for (std::size_t i = 2; i < length; ++i)
                if (! isContinuation (bytes[i]))
                    return 0;

            return length;
        }
    }

    bool isWellFormed (const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const std::uint8_t*> (data);

        for (std::size_t i = 0; i < size;)
        {
            const auto length = sequenceLength (bytes + i, size - i);

            if (length == 0)
                return false;

            // At least 1 and at most size - i, so the loop advances and the subtraction above
            // cannot wrap.
            i += length;
        }

        return true;
    }

    bool isWellFormed (const juce::String& text)
    {
        const auto* bytes = text.toRawUTF8();
        return isWellFormed (bytes, std::strlen (bytes));
    }

    std::optional<juce::String> textFromBytes (const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const char*> (data);

        if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
        {
            bytes += 3;
            size -= 3;
        }

        if (size == 0)
            return juce::String();

        // The size is checked before the cast below, which could not hold a length beyond int.
        if (size > (std::size_t) std::numeric_limits<int>::max() || ! isWellFormed (bytes, size))
            return std::nullopt;

        return juce::String::fromUTF8 (bytes, (int) size);
    }

    std::optional<juce::String> readFile (const juce::File& file)
    {
        if (! file.existsAsFile())
            return juce::String();

        juce::MemoryBlock bytes;

        if (! file.loadFileAsData (bytes))
            return std::nullopt;

        return textFromBytes (bytes.getData(), bytes.getSize());
    }

    juce::String cutToBytes (const juce::String& text, std::size_t maxBytes)
    {
        const auto* bytes = text.toRawUTF8();
        auto length = std::strlen (bytes);

        if (length <= maxBytes)
            return text;

        // Back to the first byte of the character that would be cut.
        length = maxBytes;

        // bytes[length] is the first byte dropped: with 61 c3 a9 and maxBytes 2 it is a9, so
        // length falls to 1, in front of the c3.
        while (length > 0 && isContinuation (static_cast<std::uint8_t> (bytes[length])))
            --length;

        // A text that starts with one character, as a reader sees it, longer than the room is
        // cut between the characters it is made of, so that something of it is kept.
        if (const auto whole = graphemes::atOrBefore (juce::CharPointer_UTF8 (bytes), length); whole > 0)
            length = whole;

        return juce::String::fromUTF8 (bytes, static_cast<int> (length));
    }
}
