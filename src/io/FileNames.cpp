#include "FileNames.h"

#include "Blanks.h"
#include "Graphemes.h"
#include "Utf8Text.h"

namespace varnik::fileNames
{
    namespace
    {
        bool isControlCharacter (juce::juce_wchar c) noexcept
        {
            return c < 0x20 || (c >= 0x7f && c < 0xa0);
        }

        bool isDroppedAtStart (juce::juce_wchar c) noexcept
        {
            return c == '.' || c == '~' || blanks::isBlank (c);
        }

        bool isDroppedAtEnd (juce::juce_wchar c) noexcept
        {
            return c == '.' || blanks::isBlank (c);
        }

        juce::String::CharPointerType skipDroppedStart (juce::String::CharPointerType p) noexcept
        {
            while (! p.isEmpty() && isDroppedAtStart (*p))
                ++p;

            return p;
        }
    }

    namespace
    {
        /** As juce::File::createLegalFileName makes it, without the characters file names must
            not hold and cut to 128 characters, an ending of a dot and a few characters kept, but
            cut only where a character as a reader sees it ends. */
        juce::String legalFileName (const juce::String& name)
        {
            constexpr int mostCharacters = 128, longestEnding = 12;
            const auto legal = name.removeCharacters ("\"#@,;:<>*^|?\\/");
            const auto length = legal.length();

            if (length <= mostCharacters)
                return legal;

            const auto lastDot = legal.lastIndexOfChar ('.');
            const auto ending = lastDot > juce::jmax (0, length - longestEnding) ? legal.substring (lastDot) : juce::String();
            const auto start = legal.getCharPointer();
            const auto headEnd = start + (mostCharacters - ending.length());
            const auto headBytes = graphemes::atOrBefore (start, (size_t) (headEnd.getAddress() - start.getAddress()));
            return juce::String (start, juce::CharPointer_UTF8 (start.getAddress() + headBytes)) + ending;
        }
    }

    juce::String makeBase (const juce::String& name, int addedBytes)
    {
        // A stream: each character added to a juce::String walks all the text before it, and a
        // name that a file gave may be megabytes long.
        juce::MemoryOutputStream stream (name.getNumBytesAsUTF8() + 1);

        for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
            if (! isControlCharacter (*p))
                stream.appendUTF8Char (*p);

        const auto kept = stream.toUTF8();

        // Trimmed before it is cut to 128 characters too, so a long run of dropped characters at
        // the start cannot take the place of the name; removing the characters that file names
        // must not hold can bring a new one to the start.
        const auto legal = legalFileName (juce::String (skipDroppedStart (kept.getCharPointer())));
        const auto start = skipDroppedStart (legal.getCharPointer());
        const auto limit = (size_t) juce::jmax (0, maxBytes - stagingRoomBytes - addedBytes);
        auto base = utf8::cutToBytes (juce::String (start), limit);

        while (base.isNotEmpty() && isDroppedAtEnd (base.getLastCharacter()))
            base = base.dropLastCharacters (1);

        return base;
    }
}
