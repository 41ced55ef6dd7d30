/*
 * Compares, searches and converts text while ignoring the case of ASCII letters. The comparisons
 * and searches rest on takeStart, which matches a prefix and moves the position past it; the
 * conversions share folded.
 */
#include "AsciiCase.h"

#include <string>

namespace varnik::ascii
{
    namespace
    {
        using Characters = juce::String::CharPointerType;

        /** part is where text begins, ignoring case; text is left after it when it is. */
        bool takeStart (Characters& text, Characters part) noexcept
        {
            // Matching runs on a copy, so a failed attempt leaves the caller's position where it
            // was.
            auto p = text;

            // If text is the shorter one, its terminator differs from the next character of part,
            // and the loop returns before reading further.
            while (! part.isEmpty())
                if (toLower (p.getAndAdvance()) != toLower (part.getAndAdvance()))
                    return false;

            text = p;
            return true;
        }

        // Folded byte by byte: in UTF-8 an ASCII byte is only ever its own character, and a
        // character added to a juce::String at a time walks all the text before it.
        template <typename Fold>
        juce::String folded (const juce::String& text, Fold fold)
        {
            std::string bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());

            // Going through unsigned char keeps bytes above 127 positive; a signed char would be
            // extended to a huge character value.
            for (auto& byte : bytes)
                byte = (char) fold ((juce::juce_wchar) (unsigned char) byte);

            return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
        }
    }

    juce::String toLowerCase (const juce::String& text)
    {
        return folded (text, [] (juce::juce_wchar c) { return toLower (c); });
    }

    juce::String toUpperCase (const juce::String& text)
    {
        return folded (text, [] (juce::juce_wchar c) { return toUpper (c); });
    }

    bool equalsIgnoreCase (const juce::String& a, const juce::String& b)
    {
        auto p = a.getCharPointer();
        // The texts are equal when b is a prefix of a and nothing of a is left.
        return takeStart (p, b.getCharPointer()) && p.isEmpty();
    }

    bool startsWithIgnoreCase (const juce::String& text, const juce::String& start)
    {
        auto p = text.getCharPointer();
        return takeStart (p, start.getCharPointer());
    }

    bool endsWithIgnoreCase (const juce::String& text, const juce::String& end)
    {
        // Lengths and substring both count characters rather than bytes, so the tail has as many
        // characters as end.
        const auto extra = text.length() - end.length();
        return extra >= 0 && equalsIgnoreCase (text.substring (extra), end);
    }

    bool containsIgnoreCase (const juce::String& text, const juce::String& part)
    {
        return indexOfIgnoreCase (text, part) >= 0;
    }

    int indexOfIgnoreCase (const juce::String& text, const juce::String& part)
    {
        auto p = text.getCharPointer();

        for (int index = 0;; ++p, ++index)
        {
            // The match is tried before the end check, so an empty part is found at 0 even in an
            // empty text. The index counts characters: "min" in "Harm. Minor" gives 6.
            if (auto from = p; takeStart (from, part.getCharPointer()))
                return index;

            if (p.isEmpty())
                return -1;
        }
    }

    int indexOfIgnoreCase (const juce::StringArray& names, const juce::String& name)
    {
        // Whole names are compared, and the first of several matches wins.
        for (int i = 0; i < names.size(); ++i)
            if (equalsIgnoreCase (names[i], name))
                return i;

        return -1;
    }
}
