#pragma once

#include <juce_core/juce_core.h>

/** Blanks in text from outside: every character Unicode counts as white space, the no-break
    and ideographic spaces among them. juce's trim and isWhitespace ask the C library, whose
    answer for anything beyond ASCII depends on the process's locale, and a plug-in runs under
    its host's; text read here is split and trimmed alike in every locale.

    Pure functions: any thread.
*/
namespace varnik::blanks
{
    bool isBlank (juce::juce_wchar c) noexcept;

    /** Every blank, as one text, for juce's calls that take a list of characters
        (indexOfAnyOf, containsAnyOf, StringArray::addTokens).
    */
    const juce::String& all();

    /** text without the blanks at its start and at its end. */
    juce::String trim (const juce::String& text);
}
