#pragma once

#include <juce_core/juce_core.h>

/** The canonical spelling of chord-quality synonyms, shared by the token writer and the scale
    lens. The two differ only in how they spell the major triad, which the caller passes in.
    Returns the trimmed text unchanged when it is not a listed synonym.
*/
juce::String canonicalQualitySpelling (const juce::String& quality, const juce::String& majorTriadSpelling);
