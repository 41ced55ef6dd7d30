#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <string>
#include <string_view>

/** The harmonic-function markers a chord text may carry, in order of precedence; the tag of a
    marker is its position + 1 (0 means no marker).
*/
namespace HarmonicMarkers
{
    inline constexpr std::array<const char*, 3> markers { "{V/V}", "{TT}", "{CM}" };

    /** text without the marker, removed as long as removing one occurrence closes up another
        ("{V/{V/V}V}"); otherwise the text written back would carry the marker and read
        differently the next time. One pass does it: a marker holds its only closing brace at
        its end, so no occurrence overlaps another and each is removed as soon as it is whole;
        juce::String::replace, pass after pass, would cost a long chord text its length squared.
    */
    inline juce::String withoutMarker (const juce::String& text, std::string_view marker)
    {
        std::string kept;
        kept.reserve (text.getNumBytesAsUTF8());

        for (const auto* p = text.toRawUTF8(); *p != 0; ++p)
        {
            kept += *p;

            if (std::string_view (kept).ends_with (marker))
                kept.resize (kept.size() - marker.size());
        }

        return juce::String::fromUTF8 (kept.data(), (int) kept.size());
    }

    /** Finds the first marker in precedence order that occurs in the text, removes every
        occurrence of that one marker and returns its tag; the other markers stay in the text.
    */
    inline int takeMarker (juce::String& text)
    {
        for (size_t i = 0; i < markers.size(); ++i)
        {
            if (text.contains (markers[i]))
            {
                text = withoutMarker (text, markers[i]);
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
