/*
 * Parses JSON text by recursive descent into a juce::var, or says why it was refused.
 * parseUntrustedJson clears the result, checks the UTF-8 and runs a Parser for that one text. The
 * parser's methods share one cursor that stays within the text; a parsing method that returns
 * false stops the whole parse, with the reason left in refusal. parseValue picks the reader for
 * what it sees, and the object and array readers call it back for their contents. The JsonValueFit
 * decides whether numbers out of range and lone surrogates are refused or replaced.
 */
#include "UntrustedJson.h"

#include "Utf8Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace varnik
{
    namespace
    {
        // Reads UTF-8 that has already been checked, so a multi-byte sequence is copied whole and
        // never looked into.
        class Parser
        {
        public:
            Parser (const char* start, const char* finish, JsonValueFit valueFit) : p (start), end (finish), fit (valueFit) {}

            // Only an object or array may stand at the top, though empty or blank text passes and
            // leaves result as it was. The value is built in a local and moved out on success, so
            // a refusal never hands over half a document. Parsing ends with the closing bracket;
            // what follows it is not read.
            JsonRefusal parseDocument (juce::var& result)
            {
                skipWhitespace();

                if (p == end)
                    return JsonRefusal::none;

                if (*p != '{' && *p != '[')
                    return JsonRefusal::syntax;

                juce::var value;

                if (! parseValue (value))
                    return refusal;

                result = std::move (value);
                return JsonRefusal::none;
            }

        private:
            const char* p;
            const char* const end;
            const JsonValueFit fit;
            int depth = 0;
            JsonRefusal refusal = JsonRefusal::syntax;

            bool refuse (JsonRefusal why)
            {
                refusal = why;
                return false;
            }

            bool atEnd() const { return p == end; }

            bool matchIf (char c)
            {
                if (p != end && *p == c)
                {
                    ++p;
                    return true;
                }

                return false;
            }

            // Compares the length first, so memcmp stays within the text. The character after the
            // word is not checked here: in [truex] the x is refused by parseArray, which wants a
            // comma or a bracket.
            bool matchWord (const char* word)
            {
                const auto length = std::strlen (word);

                if ((std::size_t) (end - p) < length || std::memcmp (p, word, length) != 0)
                    return false;

                p += length;
                return true;
            }

            void skipWhitespace()
            {
                while (p != end && (*p == ' ' || (*p >= 9 && *p <= 13)))
                    ++p;
            }

            bool parseValue (juce::var& out)
            {
                skipWhitespace();

                if (atEnd())
                    return refuse (JsonRefusal::syntax);

                const auto c = *p;

                if (c == '{' || c == '[')
                {
                    // Each level is a nested call, so this limit bounds the stack used; exactly
                    // maxUntrustedJsonDepth levels pass. The refusing return leaves depth raised,
                    // which no longer matters because the parse ends there.
                    if (++depth > maxUntrustedJsonDepth)
                        return refuse (JsonRefusal::nestedTooDeep);

                    ++p;
                    const auto parsed = c == '{' ? parseObject (out) : parseArray (out);
                    --depth;
                    return parsed;
                }

                // Values may use either quote character; member names take the double quote only.
                if (c == '"' || c == '\'')
                {
                    ++p;
                    std::string text;

                    if (! parseString (c, text))
                        return false;

                    out = juce::String::fromUTF8 (text.data(), (int) text.size());
                    return true;
                }

                // A plus sign or a bare point cannot start a number, so +1 and .5 are refused.
                if (c == '-' || (c >= '0' && c <= '9'))
                    return parseNumber (out);

                if (matchWord ("true"))  { out = true;  return true; }
                if (matchWord ("false")) { out = false; return true; }
                if (matchWord ("null"))  { out = juce::var(); return true; }

                return refuse (JsonRefusal::syntax);
            }

            bool parseObject (juce::var& out)
            {
                // out takes the reference-counted object at once, so the early returns below leave
                // it owned; the raw pointer stays valid as long as out holds the object.
                auto* object = new juce::DynamicObject();
                out = juce::var (object);

                for (int members = 0;; ++members)
                {
                    skipWhitespace();

                    // Also reached after a comma, so {"a":1,} is accepted. Tested before the
                    // member limit, which lets an object with exactly maxUntrustedJsonMembers
                    // members close.
                    if (matchIf ('}'))
                        return true;

                    if (members == maxUntrustedJsonMembers)
                        return refuse (JsonRefusal::tooManyMembers);

                    if (! matchIf ('"'))
                        return refuse (JsonRefusal::syntax);

                    std::string name;

                    if (! parseString ('"', name))
                        return false;

                    skipWhitespace();

                    if (! matchIf (':'))
                        return refuse (JsonRefusal::syntax);

                    juce::var value;

                    if (! parseValue (value))
                        return false;

                    // A repeated name replaces the earlier value. DynamicObject searches its
                    // properties one by one, so the cost of filling one object grows with the
                    // square of its members; the member limit bounds it.
                    object->setProperty (memberName (name), value);
                    skipWhitespace();

                    if (matchIf (','))
                        continue;

                    if (matchIf ('}'))
                        return true;

                    return refuse (JsonRefusal::syntax);
                }
            }

            /** JSON allows an empty member name, which a juce::Identifier holds only as the
                null identifier: made from an empty string it fails an assertion. The null
                identifier compares equal to itself and the writers write it back as "". */
            static juce::Identifier memberName (const std::string& name)
            {
                if (name.empty())
                    return {};

                return juce::Identifier (juce::String::fromUTF8 (name.data(), (int) name.size()));
            }

            bool parseArray (juce::var& out)
            {
                juce::Array<juce::var> items;

                for (;;)
                {
                    skipWhitespace();

                    // Accepts [] and a comma before the bracket, as in [1,]; [,] fails because
                    // parseValue finds no value at the comma.
                    if (matchIf (']'))
                        break;

                    juce::var item;

                    if (! parseValue (item))
                        return false;

                    items.add (std::move (item));
                    skipWhitespace();

                    if (matchIf (','))
                        continue;

                    if (matchIf (']'))
                        break;

                    return refuse (JsonRefusal::syntax);
                }

                out = std::move (items);
                return true;
            }

            // Reads four hex digits into 0 to 0xffff, or gives -1 with the cursor possibly moved
            // past some of them. readEscapedCodePoint refuses the text in that case, so nothing
            // needs to step back.
            int readHexUnit()
            {
                if (end - p < 4)
                    return -1;

                int value = 0;

                for (int i = 0; i < 4; ++i)
                {
                    const auto digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *p++);

                    if (digit < 0)
                        return -1;

                    value = (value << 4) | digit;
                }

                return value;
            }

            bool readEscapedCodePoint (juce::juce_wchar& codePoint)
            {
                const auto unit = readHexUnit();

                if (unit < 0)
                    return refuse (JsonRefusal::syntax);

                if (unit >= 0xdc00 && unit <= 0xdfff)
                    return loneSurrogate (codePoint);

                if (unit >= 0xd800 && unit <= 0xdbff)
                {
                    const auto afterHigh = p;

                    // matchIf may take the backslash and then fail on the letter, so the cursor
                    // goes back: after a lone high half, an escaped n must still be read as a line
                    // feed.
                    if (! (matchIf ('\\') && matchIf ('u')))
                    {
                        p = afterHigh;
                        return loneSurrogate (codePoint);
                    }

                    const auto low = readHexUnit();

                    if (low < 0)
                        return refuse (JsonRefusal::syntax);

                    if (low < 0xdc00 || low > 0xdfff)
                    {
                        // The escape after the lone half is read again as a character of its own.
                        p = afterHigh;
                        return loneSurrogate (codePoint);
                    }

                    // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xf400 + 0x200 =
                    // 0x1f600.
                    codePoint = (juce::juce_wchar) (0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00));
                    return true;
                }

                // A string cannot hold a zero character; JUCE refuses it as the end of the text.
                if (unit == 0)
                    return refuse (JsonRefusal::syntax);

                codePoint = (juce::juce_wchar) unit;
                return true;
            }

            // Settles half a pair by the chosen fit: a refusal, or U+FFFD in its place.
            // readEscapedCodePoint returns the answer as its own, so true means the string goes
            // on.
            bool loneSurrogate (juce::juce_wchar& codePoint)
            {
                if (fit == JsonValueFit::refuse)
                    return refuse (JsonRefusal::loneSurrogate);

                codePoint = 0xfffd;
                return true;
            }

            static void appendUtf8 (std::string& text, juce::juce_wchar c)
            {
                // Four bytes hold any code point up to 0x10ffff, the most a surrogate pair can
                // give, and write adds no terminating zero.
                char buffer[4];
                const auto length = juce::CharPointer_UTF8 (buffer).getBytesRequiredFor (c);
                juce::CharPointer_UTF8 (buffer).write (c);
                text.append (buffer, length);
            }

            // The caller has already taken the opening quote. Working byte by byte is enough
            // because the quotes and the backslash are ASCII and never occur inside a multi-byte
            // sequence. The other quote character and raw line breaks are kept as they are.
            bool parseString (char quote, std::string& text)
            {
                for (;;)
                {
                    if (atEnd())
                        return refuse (JsonRefusal::syntax);

                    const auto c = *p++;

                    if (c == quote)
                        return true;

                    if (c != '\\')
                    {
                        text.push_back (c);
                        continue;
                    }

                    if (atEnd())
                        return refuse (JsonRefusal::syntax);

                    const auto escaped = *p++;

                    switch (escaped)
                    {
                        case 'a': text.push_back ('\a'); break;
                        case 'b': text.push_back ('\b'); break;
                        case 'f': text.push_back ('\f'); break;
                        case 'n': text.push_back ('\n'); break;
                        case 'r': text.push_back ('\r'); break;
                        case 't': text.push_back ('\t'); break;

                        case 'u':
                        {
                            juce::juce_wchar codePoint = 0;

                            if (! readEscapedCodePoint (codePoint))
                                return false;

                            appendUtf8 (text, codePoint);
                            break;
                        }

                        default:
                            // Any other escaped character stands for itself, as in JUCE's
                            // reader; its continuation bytes follow as ordinary bytes.
                            text.push_back (escaped);
                            break;
                    }
                }
            }

            static bool isDigit (char c) { return c >= '0' && c <= '9'; }

            const char* skipDigits (const char* from) const
            {
                while (from != end && isDigit (*from))
                    ++from;

                return from;
            }

            // Plain digits go to makeInteger; a point or an exponent makes a double, even in 1. or
            // 1e0. The double is read from a literal built afresh, because the text may hold white
            // space after the sign, which from_chars does not take. Leading zeros are accepted, so
            // 007 is 7.
            bool parseNumber (juce::var& out)
            {
                const auto negative = matchIf ('-');

                // JUCE's reader allows white space between the sign and the digits.
                if (negative)
                    skipWhitespace();

                const auto integerStart = p;
                p = skipDigits (p);

                if (p == integerStart)
                    return refuse (JsonRefusal::syntax);

                const auto integerEnd = p;

                if (p == end || (*p != '.' && *p != 'e' && *p != 'E'))
                    return makeInteger (negative, integerStart, integerEnd, out);

                std::string literal (negative ? "-" : "");
                literal.append (integerStart, integerEnd);

                if (matchIf ('.'))
                {
                    const auto fractionStart = p;
                    p = skipDigits (p);

                    // A point without digits is left out: 1.e5 becomes 1e5.
                    if (p != fractionStart)
                        literal.append (".").append (fractionStart, p);
                }

                if (p != end && (*p == 'e' || *p == 'E'))
                {
                    ++p;
                    const auto exponentNegative = matchIf ('-');

                    if (! exponentNegative)
                        matchIf ('+');

                    auto exponentStart = p;
                    p = skipDigits (p);

                    if (p == exponentStart)
                        return refuse (JsonRefusal::syntax);

                    // Drops leading zeros but keeps the last digit, so e0005 counts as one digit
                    // and e000 stays e0.
                    while (exponentStart != p - 1 && *exponentStart == '0')
                        ++exponentStart;

                    // Five digits left mean an exponent of at least 10000. literal has no exponent
                    // yet, so the exponent's sign is passed on to decide: 1e12345 counts as too
                    // large, 1e-12345 as tiny. The four digits let through keep std::stoi in
                    // decimalExponent within an int.
                    if (p - exponentStart > 4)
                        return outOfRange (JsonRefusal::numberOutOfRange, negative, exponentNegative, literal, out);

                    literal.append (exponentNegative ? "e-" : "e").append (exponentStart, p);
                }

                double value = 0.0;
                const auto [last, error] = std::from_chars (literal.data(), literal.data() + literal.size(), value);

                // from_chars does not say at which end the number fell out. 1e400 has decimal
                // exponent 400 and is too large; 1e-400 has -400 and is tiny.
                if (error == std::errc::result_out_of_range)
                    return outOfRange (JsonRefusal::numberOutOfRange, negative, decimalExponent (literal) < 0, literal, out);

                if (error != std::errc() || last != literal.data() + literal.size() || ! std::isfinite (value))
                    return refuse (JsonRefusal::numberOutOfRange);

                out = value;
                return true;
            }

            /** The power of ten of a literal's first significant digit ("0.05e2": 0), for a
                literal whose exponent has at most four digits; 0 when it has no such digit. */
            static int decimalExponent (const std::string& literal)
            {
                const auto exponentAt = literal.find ('e');
                const auto mantissa = literal.substr (0, exponentAt);
                const auto exponent = exponentAt == std::string::npos ? 0 : std::stoi (literal.substr (exponentAt + 1));
                const auto point = std::min (mantissa.find ('.'), mantissa.size());
                const auto first = mantissa.find_first_of ("123456789");

                if (first == std::string::npos)
                    return 0;

                // The digit just before the point has power 0, the one just after it -1. In 123.4
                // the point is at 3 and the first digit at 0, which gives 2; in 0.05 they are at 1
                // and 3, which gives -2, and an e2 brings that to 0.
                const auto position = first < point ? (int) (point - first) - 1 : -(int) (first - point);
                return position + exponent;
            }

            /** A number beyond what a double holds: refused, or its nearest double (the largest
                finite one past the ends, zero below the smallest). Only a number whose exponent
                sends it beyond a double can be tiny; a zero mantissa is zero whatever follows. */
            bool outOfRange (JsonRefusal why, bool negative, bool tiny, const std::string& mantissa, juce::var& out)
            {
                if (fit == JsonValueFit::refuse)
                    return refuse (why);

                // Cut at the e, so the exponent's digits are not taken for a nonzero mantissa.
                const auto digits = mantissa.substr (0, mantissa.find ('e'));
                const auto isZero = digits.find_first_of ("123456789") == std::string::npos;
                const auto magnitude = tiny || isZero ? 0.0 : std::numeric_limits<double>::max();
                out = negative ? -magnitude : magnitude;
                return true;
            }

            bool makeInteger (bool negative, const char* digits, const char* digitsEnd, juce::var& out)
            {
                constexpr auto largest = (std::uint64_t) std::numeric_limits<juce::int64>::max();
                const auto limit = negative ? largest + 1 : largest;
                std::uint64_t magnitude = 0;

                for (auto d = digits; d != digitsEnd; ++d)
                {
                    const auto digit = (std::uint64_t) (*d - '0');

                    // Tested before multiplying, so the magnitude cannot wrap. The last digit
                    // takes 9223372036854775808 over the positive limit, while the same digits
                    // after a minus sign just fit.
                    if (magnitude > (limit - digit) / 10)
                        return nearestOfInteger (negative, digits, digitsEnd, out);

                    magnitude = magnitude * 10 + digit;
                }

                // The same kinds as JUCE's reader: an int below 2^31 in magnitude, else an int64.
                if (magnitude < ((std::uint64_t) 1 << 31))
                {
                    // Below 2^31 the negation fits an int. -2147483648 has a magnitude of exactly
                    // 2^31 and so becomes an int64; -0 becomes a plain 0.
                    out = negative ? -(int) magnitude : (int) magnitude;
                }
                else
                {
                    out = negative ? (juce::int64) (0 - magnitude) : (juce::int64) magnitude;
                }

                return true;
            }

            /** An integer beyond 64 bits: refused, or the nearest double. */
            bool nearestOfInteger (bool negative, const char* digits, const char* digitsEnd, juce::var& out)
            {
                if (fit == JsonValueFit::refuse)
                    return refuse (JsonRefusal::integerOutOfRange);

                double value = 0.0;
                // Starts again from the first digit, since rounding to the nearest double needs
                // all of them. digits begins after the sign, which is put back at the end. Out of
                // range can only mean too large here, as a whole number is never tiny.
                const auto [last, error] = std::from_chars (digits, digitsEnd, value);

                if (error == std::errc::result_out_of_range)
                    value = std::numeric_limits<double>::max();
                else if (error != std::errc() || last != digitsEnd)
                    return refuse (JsonRefusal::syntax);

                out = negative ? -value : value;
                return true;
            }
        };
    }

    JsonRefusal parseUntrustedJson (const juce::String& text, juce::var& result)
    {
        return parseUntrustedJson (text, result, JsonValueFit::refuse);
    }

    JsonRefusal parseUntrustedJson (const juce::String& text, juce::var& result, JsonValueFit fit)
    {
        // Cleared before any check, so a refused text leaves a void value and not what the caller
        // had there before.
        result = juce::var();
        const auto* bytes = text.toRawUTF8();
        const auto size = std::strlen (bytes);

        // Must come before parsing: Parser copies multi-byte sequences without looking into them
        // and hands them to juce::String::fromUTF8, which expects valid UTF-8.
        if (! utf8::isWellFormed (bytes, size))
            return JsonRefusal::invalidUtf8;

        return Parser (bytes, bytes + size, fit).parseDocument (result);
    }

    juce::var parseUntrustedJson (const juce::String& text)
    {
        // The reason is dropped here, so a refused text and an empty one both give a void value.
        juce::var result;
        parseUntrustedJson (text, result);
        return result;
    }
}
