/*
 * Pins the text JsonValues::scalarText gives for one value of each kind, with containers, null and
 * NaN all giving an empty string.
 */
#include "io/JsonValues.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (JsonValues, ScalarTextIsTheValuesOwnTextAndEmptyForWhatHasNone)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("a", 1);

    const struct
    {
        const char* what;
        juce::var value;
        const char* text;
    } cases[] {
        { "text", "Verse", "Verse" },
        { "integer", 42, "42" },
        { "decimal", 2.5, "2.5" },
        { "true", true, "1" },
        { "null", {}, "" },
        { "object", juce::var (object), "" },
        { "array", juce::Array<juce::var> { 1, 2 }, "" },
        // juce's own text of a NaN converts it to int, which is undefined behaviour.
        { "NaN", std::nan (""), "" },
        { "infinity", HUGE_VAL, "inf" },
    };

    // A bool's text is "1" rather than "true", and infinity keeps a text although NaN has none.
    for (const auto& c : cases)
        EXPECT_EQ (JsonValues::scalarText (c.value), juce::String (c.text)) << c.what;
}
