#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The harmonic-function markers a chord text may carry, in order of precedence; the tag of a
    marker is its position + 1 (0 means no marker).
*/
namespace HarmonicMarkers
{
    inline constexpr std::array<const char*, 3> markers { "{V/V}", "{TT}", "{CM}" };

    /** Finds the first marker in precedence order that occurs in the text, removes every
        occurrence of that one marker and returns its tag; the other markers stay in the text.
        Removing one occurrence can close up another ("{V/{V/V}V}"), so removal repeats until
        none is left; otherwise the text written back would carry the marker twice and read
        differently the next time.
    */
    inline int takeMarker (juce::String& text)
    {
        for (size_t i = 0; i < markers.size(); ++i)
        {
            if (text.contains (markers[i]))
            {
                while (text.contains (markers[i]))
                    text = text.replace (markers[i], {});

                return (int) i + 1;
            }
        }

        return 0;
    }

    inline bool containsMarker (const juce::String& text)
    {
        for (const auto* marker : markers)
            if (text.contains (marker))
                return true;

        return false;
    }

    inline juce::String markerForTag (int tag)
    {
        return tag >= 1 && tag <= (int) markers.size() ? juce::String (markers[(size_t) tag - 1]) : juce::String();
    }
}
