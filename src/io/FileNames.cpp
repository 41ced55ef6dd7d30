#include "FileNames.h"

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
            return c == '.' || c == '~' || juce::CharacterFunctions::isWhitespace (c);
        }

        bool isDroppedAtEnd (juce::juce_wchar c) noexcept
        {
            return c == '.' || juce::CharacterFunctions::isWhitespace (c);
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
        juce::String kept;
        kept.preallocateBytes (name.getNumBytesAsUTF8());

        for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
            if (! isControlCharacter (*p))
                kept += *p;

        // Trimmed before juce cuts it to 128 characters too, so a long run of dropped characters
        // at the start cannot take the place of the name; removing the characters that file
        // names must not hold can bring a new one to the start.
        const auto legal = juce::File::createLegalFileName (juce::String (skipDroppedStart (kept.getCharPointer())));
        const auto start = skipDroppedStart (legal.getCharPointer());
        const auto limit = (size_t) juce::jmax (0, maxBytes - stagingRoomBytes - addedBytes);

        auto end = start;
        size_t bytes = 0;

        for (auto p = start; ! p.isEmpty(); ++p)
        {
            bytes += juce::CharPointer_UTF8::getBytesRequiredFor (*p);

            if (bytes > limit)
                break;

            if (! isDroppedAtEnd (*p))
                end = p + 1;
        }

        return juce::String (start, end);
    }
}
