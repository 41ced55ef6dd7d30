/*
 * Pins the text varnik::numberText gives for a value, a format and a precision, in the default
 * test environment and again in the InATurkishHostAlsoForStreams fixture. Both tests run one
 * table, so the expected text cannot differ between them.
 */
#include "io/NumberText.h"
#include "HostLocale.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    using NumberTextInATurkishHost = InATurkishHostAlsoForStreams<>;

    void expectPrintfsFormsWithAPoint()
    {
        const struct
        {
            double value;
            std::chars_format format;
            int precision;
            // Null where only the length is checked. The largest double is about 1.8e308, so it
            // has 309 digits before the point, and precision 0 adds neither a point nor a
            // fraction.
            const char* text;
        } cases[] = {
            { 1.5, std::chars_format::fixed, 2, "1.50" },
            { 1234567.891, std::chars_format::fixed, 2, "1234567.89" },
            { -0.125, std::chars_format::fixed, 2, "-0.12" }, // ties to even, as printf
            { 4.0, std::chars_format::fixed, 0, "4" },
            { 1.0004, std::chars_format::general, 6, "1.0004" },
            { 1234567.0, std::chars_format::general, 6, "1.23457e+06" },
            { 0.00015, std::chars_format::scientific, 1, "1.5e-04" },
            { std::numeric_limits<double>::max(), std::chars_format::fixed, 0, nullptr },
        };

        for (const auto& c : cases)
        {
            const auto text = varnik::numberText (c.value, c.format, c.precision);

            if (c.text != nullptr)
                EXPECT_EQ (text, c.text) << c.value;
            else
                EXPECT_EQ (text.length(), 309) << "every digit of the largest double";
        }
    }
}

TEST (NumberText, PrintfsFormsWithAPoint)
{
    expectPrintfsFormsWithAPoint();
}

TEST_F (NumberTextInATurkishHost, PrintfsFormsWithAPoint)
{
    expectPrintfsFormsWithAPoint();
}
