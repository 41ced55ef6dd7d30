/*
 * Turns text, doubles and juce::var values into numbers whose conversions stay defined, by holding
 * what lies beyond a range at its ends. The var overloads sort a value by kind: text goes through
 * leadingInteger, doubles through toInt64, and toInt narrows only what toInt64 has already held
 * within 64 bits. leadingDecimal stands apart: it finds the digits itself and hands from_chars a
 * rebuilt literal, so the process's locale plays no part.
 */
#include "OutsideNumbers.h"
#include "AsciiCase.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace varnik::outside
{
    namespace
    {
        const char* skipBlanks (const char* p) noexcept
        {
            // The terminating zero is no blank, so the loop ends with the text.
            while (*p == ' ' || (*p >= 9 && *p <= 13))
                ++p;

            return p;
        }

        bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

        const char* skipDigits (const char* p) noexcept
        {
            while (isDigit (*p))
                ++p;

            return p;
        }
    }

    juce::int64 leadingInteger (const juce::String& text) noexcept
    {
        const auto* p = skipBlanks (text.toRawUTF8());

        const auto negative = *p == '-';

        if (negative || *p == '+')
            ++p;

        constexpr auto largest = (std::uint64_t) std::numeric_limits<juce::int64>::max();
        // The negative range reaches one further, to 2^63 in magnitude.
        const auto limit = negative ? largest + 1 : largest;
        std::uint64_t magnitude = 0;

        for (; isDigit (*p); ++p)
        {
            const auto digit = (std::uint64_t) (*p - '0');
            // Tests before multiplying, so the product cannot wrap. For a positive number,
            // 922337203685477580 followed by 7 just fits; followed by 8 the bound drops to
            // 922337203685477579 and the result becomes limit, where further digits keep it.
            magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
        }

        // Negated while unsigned, as 2^63 has no positive int64 to negate.
        return negative ? (juce::int64) (0 - magnitude) : (juce::int64) magnitude;
    }

    double leadingDecimal (const juce::String& text)
    {
        const auto* p = skipBlanks (text.toRawUTF8());
        const auto negative = *p == '-';

        if (negative || *p == '+')
            ++p;

        // The words JUCE's reader takes for a number.
        const auto wordIs = [p] (const char* word) { return ascii::startsWithIgnoreCase (juce::String (juce::CharPointer_UTF8 (p)), word); };

        if (wordIs ("nan"))
            return std::numeric_limits<double>::quiet_NaN();

        if (wordIs ("inf"))
            return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

        const auto* integerStart = p;
        p = skipDigits (p);
        const auto* integerEnd = p;
        const auto* fractionStart = p;
        const auto* fractionEnd = p;

        if (*p == '.')
        {
            fractionStart = p + 1;
            fractionEnd = skipDigits (fractionStart);
        }

        if (integerStart == integerEnd && fractionStart == fractionEnd)
            return 0.0;

        std::string mantissa (integerStart, integerEnd);
        mantissa.append (fractionStart, fractionEnd);
        const auto firstNonZero = mantissa.find_first_not_of ('0');

        if (firstNonZero == std::string::npos)
            return negative ? -0.0 : 0.0;

        // The decimal exponent, saturated: anything beyond a few thousand is out of every range.
        juce::int64 exponent = 0;
        const auto* e = fractionEnd;

        // Each character is looked at only after the one before it matched, so the test cannot
        // pass the terminating zero. In "5east" no digit follows the e, and the number is 5.
        if ((*e == 'e' || *e == 'E') && (isDigit (e[1]) || ((e[1] == '-' || e[1] == '+') && isDigit (e[2]))))
        {
            const auto exponentNegative = e[1] == '-';

            for (auto* d = e + (isDigit (e[1]) ? 1 : 2); isDigit (*d); ++d)
                exponent = std::min<juce::int64> (exponent * 10 + (*d - '0'), 100000);

            if (exponentNegative)
                exponent = -exponent;
        }

        // Where the first significant digit sits, as a power of ten.
        const auto integerDigits = (juce::int64) (integerEnd - integerStart);
        // For 0.05e2 the digits are 005, so this is 2 + 1 - 2 = 1, and the value is 0.5 times
        // 10^1. Doubles lie between about -323 and 309 on this scale, well within the cuts at 400.
        const auto magnitude = exponent + integerDigits - (juce::int64) firstNonZero;

        if (magnitude > 400)
            return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

        if (magnitude < -400)
            return negative ? -0.0 : 0.0;

        auto literal = mantissa.substr (firstNonZero) + "e" + std::to_string (magnitude - (juce::int64) (mantissa.size() - firstNonZero));
        double value = 0.0;
        const auto [last, error] = std::from_chars (literal.data(), literal.data() + literal.size(), value);
        juce::ignoreUnused (last);

        // from_chars leaves value alone here and reports both ends alike, so the magnitude tells
        // too large from too small.
        if (error == std::errc::result_out_of_range)
            value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;

        return negative ? -value : value;
    }

    juce::int64 toInt64 (double d) noexcept
    {
        // NaN fails both comparisons below and would reach the cast.
        if (std::isnan (d))
            return 0;

        // 2^63 is the first double beyond the range; every double below it converts exactly.
        constexpr auto beyond = 9223372036854775808.0;

        if (d >= beyond)
            return std::numeric_limits<juce::int64>::max();

        if (d < -beyond)
            return std::numeric_limits<juce::int64>::min();

        return static_cast<juce::int64> (d);
    }

    int toInt (double value, int lowest, int highest) noexcept
    {
        // Held within the limits while still 64 bits wide; narrowing first could wrap a large
        // value into the range.
        return static_cast<int> (juce::jlimit<juce::int64> (lowest, highest, toInt64 (value)));
    }

    juce::int64 toInt64 (const juce::var& value) noexcept
    {
        if (value.isDouble())
            return toInt64 (static_cast<double> (value));

        if (value.isString())
            return leadingInteger (value.toString());

        if (value.isInt() || value.isInt64() || value.isBool())
            return static_cast<juce::int64> (value);

        return 0;
    }

    int toInt (const juce::var& value, int lowest, int highest) noexcept
    {
        return static_cast<int> (juce::jlimit<juce::int64> (lowest, highest, toInt64 (value)));
    }
}
