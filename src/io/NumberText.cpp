#include "NumberText.h"

#include <iterator>

namespace varnik
{
    juce::String numberText (double value, std::chars_format format, int precision)
    {
        char text[400]; // room for the largest double with all its digits
        const auto result = std::to_chars (std::begin (text), std::end (text), value, format, precision);
        return juce::String (text, (size_t) (result.ptr - text));
    }
}
