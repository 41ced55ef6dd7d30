#include "TextReplace.h"

#include <string_view>

namespace varnik::text
{
    juce::String replaceEvery (const juce::String& text, const juce::String& part, const juce::String& replacement)
    {
        // Found among the bytes: a well-formed part begins with no continuation byte, so it can
        // only be found where a character of text begins.
        const std::string_view whole (text.toRawUTF8(), text.getNumBytesAsUTF8());
        const std::string_view sought (part.toRawUTF8(), part.getNumBytesAsUTF8());

        if (sought.empty() || whole.find (sought) == std::string_view::npos)
            return text;

        juce::MemoryOutputStream out (whole.size() + 1);
        size_t from = 0;

        for (auto found = whole.find (sought); found != std::string_view::npos; found = whole.find (sought, from))
        {
            out.write (whole.data() + from, found - from);
            out << replacement;
            from = found + sought.size();
        }

        out.write (whole.data() + from, whole.size() - from);
        return out.toUTF8();
    }
}
