#include "LineStart.h"

#include "io/Graphemes.h"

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

        // A start that is one character, as a reader sees it, longer than all that is kept is
        // cut inside it, so that something of it shows.
        if (const auto whole = graphemes::atOrBefore (start, (size_t) (cut.getAddress() - start.getAddress())); whole > 0)
            cut = juce::CharPointer_UTF8 (start.getAddress() + whole);

        return juce::String (start, cut) + "...";
    }
}
