/*
 * Converts a section to and from its portable JSON object. Both directions share three tables that
 * pair a key with a member pointer, so each layer switch, layer octave and layer voicing is
 * written and read under the same key. toJson fills the top-level object and a nested
 * "arrangement" object; fromJson reads the top-level texts, then the voicings, and hands the
 * nested object to readArrangement last. The first failure ends the reading, with its message in
 * error, and a key that is absent leaves the field as the caller filled it. Bass motion and
 * ownScale are not carried at all.
 */
#include "SectionJson.h"

#include "StateAttributes.h"
#include "engine/MusicTheory.h"
#include "io/AsciiCase.h"
#include "io/Blanks.h"
#include "io/JsonValues.h"
#include "io/OutsideNumbers.h"
#include "io/TextReplace.h"

#include <array>

namespace SectionMode
{
    namespace
    {
        // Limits of a layer octave in the portable object, applied both when writing and when
        // reading.
        constexpr int lowestOctave = -4, highestOctave = 4;

        struct SwitchKey
        {
            const char* key;
            bool SectionData::*field;
        };

        constexpr std::array<SwitchKey, 8> switchKeys { {
            { "bass_legato", &SectionData::bassLegato },
            { "body_legato", &SectionData::bodyLegato },
            { "shimmer_legato", &SectionData::shimmerLegato },
            { "bass_add_octave", &SectionData::bassAddOctave },
            { "bass_add_fifth", &SectionData::bassAddFifth },
            { "body_add_root", &SectionData::bodyAddRoot },
            { "body_add_fifth", &SectionData::bodyAddFifth },
            { "body_with_shimmer", &SectionData::bodyWithShimmer },
        } };

        struct OctaveKey
        {
            const char* key;
            int SectionData::*field;
        };

        constexpr std::array<OctaveKey, 3> octaveKeys { {
            { "bass_octave", &SectionData::bassOctave },
            { "body_octave", &SectionData::bodyOctave },
            { "shimmer_octave", &SectionData::shimmerOctave },
        } };

        struct VoicingKey
        {
            const char* key;
            juce::String SectionData::*field;
        };

        constexpr std::array<VoicingKey, 3> layerVoicingKeys { {
            { "bass_voicing", &SectionData::bassVoicing },
            { "body_voicing", &SectionData::bodyVoicing },
            { "shimmer_voicing", &SectionData::shimmerVoicing },
        } };

        // The portable object has no base octave, so it carries each layer's offset from octave 3.
        int portableOctave (int layerOctave, int baseOctave)
        {
            // The sum is made in 64 bits so that an extreme base octave cannot overflow it. Layer
            // 1 on base 4 gives 1 + 4 - 3 = 2; layer 4 on base 5 gives 6, which the second clamp
            // brings back to 4.
            const auto offset = static_cast<juce::int64> (juce::jlimit (lowestOctave, highestOctave, layerOctave))
                                + baseOctave - 3;
            return static_cast<int> (juce::jlimit<juce::int64> (lowestOctave, highestOctave, offset));
        }

        // A text without a root leaves the section's root as it was, so what the writer wrote
        // without one ("Whole Tone") reads back unchanged.
        void readScale (const juce::String& scaleText, SectionData& section)
        {
            const auto [root, scale] = MusicTheory::splitKeyAndScale (scaleText);

            if (root.isNotEmpty())
                section.rootKey = root;

            // Unlike the root, the scale is replaced by whatever the split gave, so an empty one
            // clears it.
            section.scale = scale;
        }

        // An absent key counts as success and leaves the field alone, so a caller that needs to
        // know whether something was read has to test the key itself.
        bool readVoicing (const juce::DynamicObject& object, const char* key, juce::String& field, juce::String& error)
        {
            if (! object.hasProperty (key))
                return true;

            // Stored before it is checked: after a failure the field holds the rejected text,
            // which the message quotes.
            field = JsonValues::scalarText (object.getProperty (key));

            if (MusicTheory::isVoicingName (field))
                return true;

            error = juce::String ("Unknown ") + key + ": " + field.quoted() + ". Valid: " + MusicTheory::voicingNames().joinIntoString (", ");
            return false;
        }

        bool readArrangement (const juce::DynamicObject& arrangement, SectionData& section, juce::String& error)
        {
            for (const auto& [key, field] : switchKeys)
                if (arrangement.hasProperty (key))
                    section.*field = static_cast<bool> (arrangement.getProperty (key));

            // Only an unknown mode can fail here, and by then the switches above are already
            // written while the octaves are not.
            if (arrangement.hasProperty ("shimmer_mode"))
            {
                const auto text = JsonValues::scalarText (arrangement.getProperty ("shimmer_mode"));
                auto mode = ShimmerMode::off;

                if (! shimmerModeFromJson (text, mode))
                {
                    error = "Unknown shimmer_mode: " + text.quoted() + ". Valid: " + shimmerModeNames().joinIntoString (", ");
                    return false;
                }

                // Undoes shimmerModeFor: halo (3 = 2 + 1) turns both switches on, color (2) only
                // the colour notes, and off clears both.
                section.shimmerTopNote = mode == ShimmerMode::top || mode == ShimmerMode::halo;
                section.shimmerColorNotes = mode == ShimmerMode::color || mode == ShimmerMode::halo;
            }

            // The values count from octave 3 and the base octave is not touched, so they suit a
            // section that still has the default base. Base 4 with bass 0 is written as 1, and
            // read into a default section gives 3 + 1, again 4.
            for (const auto& [key, field] : octaveKeys)
                if (arrangement.hasProperty (key))
                    section.*field = juce::jlimit (lowestOctave, highestOctave, varnik::outside::toInt (arrangement.getProperty (key)));

            return true;
        }
    }

    const juce::StringArray& shimmerModeNames()
    {
        // The order is part of the format: toJson indexes this list by the mode, and
        // shimmerModeFromJson casts the position back to one.
        static const juce::StringArray names { "Off", "Top", "Color", "Halo" };
        return names;
    }

    bool shimmerModeFromJson (const juce::String& text, ShimmerMode& mode)
    {
        const auto index = varnik::ascii::indexOfIgnoreCase (shimmerModeNames(), varnik::blanks::trim (text));

        if (index < 0)
            return false;

        mode = static_cast<ShimmerMode> (index);
        return true;
    }

    int portableBpm (const juce::String& suggestedBpm)
    {
        // "90-110 BPM" loses its unit and becomes "90-110", whose leading number is 90. A negative
        // number becomes 0, which toJson takes as no tempo.
        return juce::jmax (0, CadrelleState::leadingNumber (varnik::blanks::trim (varnik::text::replaceEvery (suggestedBpm, " BPM", {}))));
    }

    juce::var SectionData::toJson() const
    {
        auto* object = new juce::DynamicObject();
        // The var holds the reference-counted object from here on, so nothing has to delete it by
        // hand.
        juce::var json (object);

        object->setProperty ("name", name);
        object->setProperty ("progression", progression);

        // A root without a scale is not written, as the key has no form for it.
        if (scale.isNotEmpty())
            object->setProperty ("scale", rootKey.isNotEmpty() ? rootKey + " " + scale : scale);

        if (const auto bpm = portableBpm (suggestedBpm); bpm > 0)
            object->setProperty ("bpm", bpm);

        for (const auto& [key, field] : layerVoicingKeys)
            object->setProperty (key, this->*field);

        const auto mode = shimmerModeFor (shimmerTopNote, shimmerColorNotes);
        auto* arrangement = new juce::DynamicObject();
        juce::var arrangementJson (arrangement);

        // With Shimmer off its octave is left out, and a reader keeps the one its section already
        // has.
        for (const auto& [key, field] : octaveKeys)
            if (field != &SectionData::shimmerOctave || mode != ShimmerMode::off)
                arrangement->setProperty (key, portableOctave (this->*field, baseOctave));

        for (const auto& [key, field] : switchKeys)
            arrangement->setProperty (key, this->*field);

        // The Shimmer switches are not in switchKeys; they travel as this one name, so both on
        // gives position 3, "Halo".
        arrangement->setProperty ("shimmer_mode", shimmerModeNames()[static_cast<int> (mode)]);
        object->setProperty ("arrangement", arrangementJson);
        return json;
    }

    bool SectionData::fromJson (const juce::var& json, SectionData& section, juce::String& error)
    {
        // Null for arrays, texts and numbers too, so those are refused before anything in the
        // section has changed.
        const auto* object = json.getDynamicObject();

        if (object == nullptr)
        {
            error = "Section must be an object.";
            return false;
        }

        if (object->hasProperty ("name"))
            section.name = JsonValues::scalarText (object->getProperty ("name"));

        if (object->hasProperty ("progression"))
            section.progression = varnik::blanks::trim (JsonValues::scalarText (object->getProperty ("progression")));

        if (object->hasProperty ("scale"))
            readScale (JsonValues::scalarText (object->getProperty ("scale")), section);

        // A tempo of 0 or below is passed over without an error, and the earlier text stays.
        if (object->hasProperty ("bpm"))
            if (const auto bpm = varnik::outside::toInt (object->getProperty ("bpm")); bpm > 0)
                section.suggestedBpm = juce::String (bpm) + " BPM";

        juce::String legacyVoicing;

        if (! readVoicing (*object, "voicing", legacyVoicing, error))
            return false;

        // The key is tested again because readVoicing also succeeds when it is absent, and the
        // empty text would then wipe all three layers. This has to come before the layers' own
        // keys so that they win: "voicing" Jazz with "bass_voicing" None gives None for the bass
        // and Jazz for the other two.
        if (object->hasProperty ("voicing"))
            section.bassVoicing = section.bodyVoicing = section.shimmerVoicing = legacyVoicing;

        for (const auto& [key, field] : layerVoicingKeys)
            if (! readVoicing (*object, key, section.*field, error))
                return false;

        // Restores the rule that voicing equals bodyVoicing, whichever key the body's came from.
        section.voicing = section.bodyVoicing;

        // An arrangement that is missing or is not an object is skipped, and the section still
        // counts as read.
        if (const auto* arrangement = object->getProperty ("arrangement").getDynamicObject())
            return readArrangement (*arrangement, section, error);

        return true;
    }
}
