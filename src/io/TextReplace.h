#pragma once

#include <juce_core/juce_core.h>

/** Replacing parts of text from outside, which may be megabytes long. juce::String::replace
    walks the text from its start again and copies all of it for each part it replaces, so a
    text of many such parts costs its length times their number; this costs its length.

    Pure functions: any thread.
*/
namespace varnik::text
{
    /** text with every occurrence of part replaced by replacement, found from the start on and
        never overlapping: what juce::String::replace gives. text unchanged when part is empty.
    */
    juce::String replaceEvery (const juce::String& text, const juce::String& part, const juce::String& replacement);
}
