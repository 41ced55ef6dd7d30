#pragma once

#include <juce_core/juce_core.h>

/** Strict checks of outside JSON for the portable project. Each stops at the first fault.
    Pure functions of their arguments: any thread.
*/
namespace CadrelleState
{
    /** False for anything but an object, or when a property name is not exactly (letter case
        included) one of the allowed names; an empty object passes.
    */
    bool hasOnlyPortableProperties (const juce::var& value, const juce::StringArray& allowed);

    /** True, with out set, only for a JSON integer; fractions, exponents, text, switches and
        null do not count.
    */
    bool readPortableInteger (const juce::var& value, juce::int64& out);

    /** The arrangement object of a portable section: every key present with its exact JSON type
        and range, the Shimmer octave present exactly when the Shimmer mode is not "Off".
    */
    juce::Result validatePortableArrangement (const juce::var& arrangement);
}
