#include "FileNames.h"

#include "Blanks.h"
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

    juce::String makeBase (const juce::String& name, int addedBytes)
    {
        // A stream: each character added to a juce::String walks all the text before it, and a
        // name that a file gave may be megabytes long.
        juce::MemoryOutputStream stream (name.getNumBytesAsUTF8() + 1);

        for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
            if (! isControlCharacter (*p))
                stream.appendUTF8Char (*p);

        const auto kept = stream.toUTF8();

        // Trimmed before juce cuts it to 128 characters too, so a long run of dropped characters
        // at the start cannot take the place of the name; removing the characters that file
        // names must not hold can bring a new one to the start.
        const auto legal = juce::File::createLegalFileName (juce::String (skipDroppedStart (kept.getCharPointer())));
        const auto start = skipDroppedStart (legal.getCharPointer());
        const auto limit = (size_t) juce::jmax (0, maxBytes - stagingRoomBytes - addedBytes);
        auto base = utf8::cutToBytes (juce::String (start), limit);

        while (base.isNotEmpty() && isDroppedAtEnd (base.getLastCharacter()))
            base = base.dropLastCharacters (1);

        return base;
    }
}
