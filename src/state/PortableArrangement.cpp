/*
 * Checks the arrangement object of a section in a fixed order: unknown keys, switches, Bass and
 * Body octaves, Shimmer mode, then the Shimmer octave, whose rule depends on that mode. The key
 * check and the integer reader also serve the checks of the whole project. The first failure
 * returns its message, and nothing is changed in the JSON on the way.
 */
#include "PortableArrangement.h"

#include "SectionJson.h"

namespace CadrelleState
{
    bool hasOnlyPortableProperties (const juce::var& value, const juce::StringArray& allowed)
    {
        auto* object = value.getDynamicObject();

        if (object == nullptr)
            return false;

        for (const auto& property : object->getProperties())
            if (! allowed.contains (property.name.toString()))
                return false;

        return true;
    }

    bool readPortableInteger (const juce::var& value, juce::int64& out)
    {
        // JUCE's JSON parser stores a number with a fraction or exponent as a double, so 2.0 is
        // refused although it is whole. On refusal, out keeps its old value.
        if (! value.isInt() && ! value.isInt64())
            return false;

        out = static_cast<juce::int64> (value);
        return true;
    }

    juce::Result validatePortableArrangement (const juce::var& arrangement)
    {
        static const juce::StringArray allowedProperties { "bass_legato", "body_legato", "shimmer_legato", "bass_octave", "body_octave", "shimmer_octave", "bass_add_octave", "bass_add_fifth", "body_add_root", "body_add_fifth", "body_with_shimmer", "shimmer_mode" };
        static const juce::StringArray switchKeys { "bass_legato", "body_legato", "shimmer_legato", "bass_add_octave", "bass_add_fifth", "body_add_root", "body_add_fifth", "body_with_shimmer" };

        if (! hasOnlyPortableProperties (arrangement, allowedProperties))
            return juce::Result::fail ("Arrangement contains unsupported fields.");

        // The range is tested on the 64-bit value: 4294967298 fails here, whereas cut to 32 bits
        // first it would pass as 2.
        const auto isOctave = [&arrangement] (const juce::Identifier& key)
        {
            juce::int64 octave = 0;
            return arrangement.hasProperty (key) && readPortableInteger (arrangement[key], octave)
                   && octave >= -4 && octave <= 4;
        };

        // The key check above only forbids strangers; this loop makes each switch required. A 1 or
        // the text "true" is no boolean and fails.
        for (const auto& key : switchKeys)
            if (! arrangement.hasProperty (key) || ! arrangement[juce::Identifier (key)].isBool())
                return juce::Result::fail ("Arrangement " + key + " must be boolean.");

        for (const auto* key : { "bass_octave", "body_octave" })
            if (! isOctave (key))
                return juce::Result::fail (juce::String ("Arrangement ") + key + " must be an integer from -4 to 4.");

        const auto& mode = arrangement["shimmer_mode"];

        if (! mode.isString() || ! SectionMode::shimmerModeNames().contains (mode.toString()))
            return juce::Result::fail ("Arrangement shimmer_mode is invalid.");

        // A JSON null is read as void and counts as not supplied, so mode "Off" with a null octave
        // passes.
        const auto shimmerOctaveSupplied = arrangement.hasProperty ("shimmer_octave")
                                           && ! arrangement["shimmer_octave"].isVoid();

        if (mode.toString() == "Off")
            return shimmerOctaveSupplied
                       ? juce::Result::fail ("Arrangement shimmer_octave must be omitted when shimmer is Off.")
                       : juce::Result::ok();

        // In the other modes a missing or null octave fails here, as void is no integer.
        if (! isOctave ("shimmer_octave"))
            return juce::Result::fail ("Arrangement shimmer_octave must be an integer from -4 to 4.");

        return juce::Result::ok();
    }
}
