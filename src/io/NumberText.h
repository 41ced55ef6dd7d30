#pragma once

#include <juce_core/juce_core.h>

#include <charconv>

namespace varnik
{
    /** A number as printf writes it in the C locale with this conversion and precision
        (fixed: %.*f, scientific: %.*e, general: %.*g), with a point before its decimals whatever
        locale the process runs under. juce::String (double, places) writes through a stream of
        the C++ library's global locale, which a host may set to its user's, and text the product
        reads back or shares must not change with it. Any thread.
    */
    juce::String numberText (double value, std::chars_format format, int precision);
}
