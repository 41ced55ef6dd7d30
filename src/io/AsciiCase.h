#pragma once

#include <juce_core/juce_core.h>

/** Letter case for text from outside: presets, projects, saved states, a host's parameter text,
    the files other instances share, service replies, file names. Only the ASCII letters A-Z and
    a-z are folded; every other character is kept as it is.

    juce's case folding (equalsIgnoreCase, indexOf (..., true), toLowerCase...) asks the C
    library, which follows the process's locale. A plug-in runs in its host's process, and a
    host may put its user's locale in force: under a Turkish one "I" and "i" are no pair ("I"
    lowers to a dotless i, "i" raises to a dotted I), so "PIANIST" would no longer be "Pianist".
    Names the product matches are ASCII, so folding ASCII only gives what the C locale gives,
    in every locale.

    Pure functions: any thread.
*/
namespace varnik::ascii
{
    constexpr juce::juce_wchar toLower (juce::juce_wchar c) noexcept
    {
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    }

    constexpr juce::juce_wchar toUpper (juce::juce_wchar c) noexcept
    {
        return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
    }

    /** An ASCII letter or digit; whatever the locale says of the other characters. */
    constexpr bool isLetterOrDigit (juce::juce_wchar c) noexcept
    {
        return (c >= '0' && c <= '9') || (toLower (c) >= 'a' && toLower (c) <= 'z');
    }

    juce::String toLowerCase (const juce::String& text);
    juce::String toUpperCase (const juce::String& text);

    bool equalsIgnoreCase (const juce::String& a, const juce::String& b);
    bool startsWithIgnoreCase (const juce::String& text, const juce::String& start);
    bool endsWithIgnoreCase (const juce::String& text, const juce::String& end);
    bool containsIgnoreCase (const juce::String& text, const juce::String& part);

    /** The character position of the first place part is in text, ignoring case; -1 for none. */
    int indexOfIgnoreCase (const juce::String& text, const juce::String& part);

    /** The position of the first of names that equals name ignoring case; -1 when none does. */
    int indexOfIgnoreCase (const juce::StringArray& names, const juce::String& name);
}
