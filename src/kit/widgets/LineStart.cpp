#include "LineStart.h"

#include "CombiningMarks.h"

namespace varnik
{
    juce::String lineStart (const juce::String& text, int mostCharacters)
    {
        const auto start = text.getCharPointer();
        auto cut = start;

        for (int kept = 0; kept < mostCharacters && ! cut.isEmpty(); ++kept)
            ++cut;

        if (cut.isEmpty())
            return text;

        auto letter = cut;

        while (letter != start && isCombiningMark (*letter))
            --letter;

        if (letter != start)
            cut = letter;

        return juce::String (start, cut) + "...";
    }
}
