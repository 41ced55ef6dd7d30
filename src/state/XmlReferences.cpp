/*
 * Turns one reference into the UTF-8 bytes of its character. decodeXmlReference picks the path: a
 * '#' leads to the numeric decoder, anything else is compared with a table of five names. Output
 * is appended only after the whole reference has been accepted, so a failure leaves out unchanged,
 * though the position may have moved.
 */
#include "XmlReferences.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string_view>
#include <utility>

namespace CadrelleState
{
    namespace
    {
        // Chooses one to four bytes by the size of the code point. U+20AC falls in the three-byte
        // branch and gives e2 82 ac. The caller has already ruled out surrogates and values above
        // 0x10ffff.
        void appendUtf8 (std::string& out, std::uint32_t codePoint)
        {
            if (codePoint < 0x80)
            {
                out += static_cast<char> (codePoint);
            }
            else if (codePoint < 0x800)
            {
                out += static_cast<char> (0xc0 | (codePoint >> 6));
                out += static_cast<char> (0x80 | (codePoint & 0x3f));
            }
            else if (codePoint < 0x10000)
            {
                out += static_cast<char> (0xe0 | (codePoint >> 12));
                out += static_cast<char> (0x80 | ((codePoint >> 6) & 0x3f));
                out += static_cast<char> (0x80 | (codePoint & 0x3f));
            }
            else
            {
                out += static_cast<char> (0xf0 | (codePoint >> 18));
                out += static_cast<char> (0x80 | ((codePoint >> 12) & 0x3f));
                out += static_cast<char> (0x80 | ((codePoint >> 6) & 0x3f));
                out += static_cast<char> (0x80 | (codePoint & 0x3f));
            }
        }

        bool startsWithIgnoringCase (const char* pos, const char* end, std::string_view lowerCasePrefix) noexcept
        {
            if (static_cast<std::size_t> (end - pos) < lowerCasePrefix.size())
                return false;

            for (std::size_t i = 0; i < lowerCasePrefix.size(); ++i)
            {
                const auto c = pos[i];

                if ((c >= 'A' && c <= 'Z' ? static_cast<char> (c - 'A' + 'a') : c) != lowerCasePrefix[i])
                    return false;
            }

            return true;
        }

        // Starts just after the '#'. For x41; the digits build 4 and then 4 * 16 + 1 = 65, which
        // is 'A'.
        bool decodeCharacterReference (const char*& pos, const char* end, std::string& out)
        {
            const bool hex = pos < end && (*pos == 'x' || *pos == 'X');
            pos += hex ? 1 : 0;

            std::uint32_t codePoint = 0;
            int digits = 0;

            for (; pos < end && *pos != ';'; ++pos, ++digits)
            {
                const auto value = juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (*pos));

                // The digit lookup knows hexadecimal only, so a to f have to be refused separately
                // in a decimal reference.
                if (value < 0 || (! hex && value > 9))
                    return false;

                // Stopping here keeps endless digit runs from overflowing.
                codePoint = codePoint * (hex ? 16u : 10u) + static_cast<std::uint32_t> (value);

                // Tested after each digit: the value going into the next multiplication is at most
                // 0x10ffff, and 16 times that plus 15 still fits 32 bits.
                if (codePoint > 0x10ffff)
                    return false;
            }

            // The loop also stops at the end of the text, so a missing ';' is caught here, as is a
            // reference without digits.
            if (pos == end || digits == 0 || codePoint == 0 || (codePoint >= 0xd800 && codePoint <= 0xdfff))
                return false;

            ++pos;
            appendUtf8 (out, codePoint);
            return true;
        }
    }

    bool decodeXmlReference (const char*& pos, const char* end, std::string& out)
    {
        if (pos < end && *pos == '#')
            return decodeCharacterReference (++pos, end, out);

        // The ';' is part of each name, so a match proves the reference is complete and moves the
        // position past it in one step.
        static constexpr std::pair<std::string_view, char> named[] = {
            { "amp;", '&' }, { "quot;", '"' }, { "apos;", '\'' }, { "lt;", '<' }, { "gt;", '>' }
        };

        for (const auto& [name, character] : named)
        {
            if (startsWithIgnoringCase (pos, end, name))
            {
                pos += name.size();
                out += character;
                return true;
            }
        }

        return false;
    }
}
