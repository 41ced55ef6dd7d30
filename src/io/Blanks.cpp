/*
 * Tests for and trims Unicode white space by looking characters up in one fixed table, so no
 * answer depends on the process's locale. trim relies on isBlank, and all() offers the same table
 * as text.
 */
#include "Blanks.h"

#include <algorithm>
#include <array>

namespace varnik::blanks
{
    namespace
    {
        // Unicode's White_Space characters.
        constexpr std::array<juce::juce_wchar, 25> whiteSpace {
            0x0009, 0x000a, 0x000b, 0x000c, 0x000d, 0x0020, 0x0085, 0x00a0, 0x1680,
            0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200a,
            0x2028, 0x2029, 0x202f, 0x205f, 0x3000,
        };
    }

    bool isBlank (juce::juce_wchar c) noexcept
    {
        return std::find (whiteSpace.begin(), whiteSpace.end(), c) != whiteSpace.end();
    }

    const juce::String& all()
    {
        // Built from the table on the first call and kept, so the returned reference stays valid
        // between calls.
        static const juce::String text = []
        {
            juce::String characters;

            for (const auto c : whiteSpace)
                characters += c;

            return characters;
        }();

        return text;
    }

    juce::String trim (const juce::String& text)
    {
        auto start = text.getCharPointer();

        // Zero is not in the table, so the scan stops at the terminator even when the text is all
        // blanks.
        while (isBlank (*start))
            ++start;

        auto end = start.findTerminatingNull();

        while (end > start && isBlank (*(end - 1)))
            --end;

        return start == text.getCharPointer() && end.isEmpty() ? text : juce::String (start, end);
    }
}
