/*
 * Turns text into chord presets in three layers. readText parses it and looks at the outermost
 * value: an array goes to parsePalette, which calls parsePreset for each element, and an object
 * goes to parsePreset directly. A preset starts from the defaults in ChordPreset and a key that is
 * absent leaves its default standing. Faults travel up as false plus a message, and each caller
 * stops at the first one.
 */
#include "ChordJsonOverlay.h"

#include "engine/MusicTheory.h"
#include "io/Blanks.h"
#include "io/JsonValues.h"
#include "io/OutsideNumbers.h"
#include "io/UntrustedJson.h"
#include "state/PortableProjectStructure.h"
#include "state/SectionJson.h"

#include <array>

// The reader of chord preset JSON. Keys are matched exactly, unknown keys are ignored, values
// are converted as JUCE's var converts them (integers saturating), and the first fault ends the
// read with a message that names its key.

namespace
{
    constexpr int lowestOctave = -4, highestOctave = 4;

    /** A key of the format and the preset field it fills. */
    template <typename Value>
    struct KeyedField
    {
        const char* key;
        Value ChordPreset::*field;
    };

    // The count must match the rows: one too high compiles, but leaves a last entry with a null
    // key for the loop to look up.
    constexpr std::array<KeyedField<bool>, 8> arrangementSwitches { {
        { "bass_legato", &ChordPreset::arrangeBassLegato },
        { "body_legato", &ChordPreset::arrangeBodyLegato },
        { "shimmer_legato", &ChordPreset::arrangeShimmerLegato },
        { "bass_add_octave", &ChordPreset::arrangeBassAddOctave },
        { "bass_add_fifth", &ChordPreset::arrangeBassAddFifth },
        { "body_add_root", &ChordPreset::arrangeBodyAddRoot },
        { "body_add_fifth", &ChordPreset::arrangeBodyAddFifth },
        { "body_with_shimmer", &ChordPreset::arrangeBodyWithShimmer },
    } };

    constexpr std::array<KeyedField<int>, 3> arrangementOctaves { {
        { "bass_octave", &ChordPreset::bassOctave },
        { "body_octave", &ChordPreset::bodyOctave },
        { "shimmer_octave", &ChordPreset::shimmerOctave },
    } };

    // Used after the common voicing has been spread over the layers, so that these keys can
    // override it.
    constexpr std::array<KeyedField<juce::String>, 3> layerVoicings { {
        { "bass_voicing", &ChordPreset::bassVoicing },
        { "body_voicing", &ChordPreset::bodyVoicing },
        { "shimmer_voicing", &ChordPreset::shimmerVoicing },
    } };

    // juce::String::quoted leaves a text that already starts and ends with a quotation mark as
    // it is; the message must show the value exactly as it came.
    juce::String inQuotes (const juce::String& text)
    {
        return "\"" + text + "\"";
    }

    bool checkVoicing (const juce::DynamicObject& object, const char* key, juce::String& field, juce::String& error)
    {
        // An absent key counts as valid and leaves the field unchanged.
        if (! object.hasProperty (key))
            return true;

        // Written before it is checked, so after a fault the preset holds the unknown name; this
        // is one way it ends up partly written.
        field = JsonValues::scalarText (object.getProperty (key));

        if (MusicTheory::isVoicingName (field))
            return true;

        // For the key "voicing" and the value Foo the message starts: Unknown voicing: "Foo".
        // Valid: and then the list of names.
        error = juce::String ("Unknown ") + key + ": " + inQuotes (field) + ". Valid: " + MusicTheory::voicingNames().joinIntoString (", ");
        return false;
    }

    bool readArrangement (const juce::DynamicObject& arrangement, ChordPreset& preset, juce::String& error)
    {
        // The member access binds tighter than the pointer to member operator, so this reads as
        // preset.*(entry.field) and needs no brackets.
        for (const auto& entry : arrangementSwitches)
            if (arrangement.hasProperty (entry.key))
                preset.*entry.field = static_cast<bool> (arrangement.getProperty (entry.key));

        if (arrangement.hasProperty ("shimmer_mode"))
        {
            const auto text = JsonValues::scalarText (arrangement.getProperty ("shimmer_mode"));
            auto mode = SectionMode::ShimmerMode::off;

            if (! SectionMode::shimmerModeFromJson (text, mode))
            {
                error = "Unknown shimmer_mode: " + inQuotes (text) + ". Valid: " + SectionMode::shimmerModeNames().joinIntoString (", ");
                return false;
            }

            // One mode sets two switches: top gives true and false, color false and true, halo
            // both true, off both false. Both are assigned, so a mode that is given replaces
            // whatever they held.
            preset.arrangeShimmerTopNoteEnabled = mode == SectionMode::ShimmerMode::top || mode == SectionMode::ShimmerMode::halo;
            preset.arrangeShimmerColorNotesEnabled = mode == SectionMode::ShimmerMode::color || mode == SectionMode::ShimmerMode::halo;
        }

        // Comes after the mode, so an unknown mode ends the read with the octaves still at their
        // defaults.
        for (const auto& entry : arrangementOctaves)
            if (arrangement.hasProperty (entry.key))
                preset.*entry.field = varnik::outside::toInt (arrangement.getProperty (entry.key), lowestOctave, highestOctave);

        return true;
    }
}

bool ChordJsonOverlay::parsePreset (const juce::var& json, ChordPreset& preset, juce::String& error)
{
    const auto* object = json.getDynamicObject();

    if (object == nullptr)
    {
        error = "JSON must be an object.";
        return false;
    }

    // The progression comes first because it alone is required: a preset that lacks it reports
    // this even when its voicing is wrong too.
    if (! object->hasProperty ("progression"))
    {
        error = "Missing required field: " + inQuotes ("progression") + ".";
        return false;
    }

    // Trimmed before the test for emptiness, so a progression of nothing but blanks is refused as
    // well.
    preset.progression = varnik::blanks::trim (JsonValues::scalarText (object->getProperty ("progression")));

    if (preset.progression.isEmpty())
    {
        error = inQuotes ("progression") + " must not be empty.";
        return false;
    }

    // A progression no project can hold could be played but never saved to the library, as a
    // typed one is held to the same limit, in the canonical spelling the song will keep.
    if (! CadrelleState::fitsProjectLimitsOnceSpelled (preset.progression))
    {
        error = inQuotes ("progression") + " must have at most " + juce::String (CadrelleState::maxChordsPerSection) + " chords and "
                + juce::String ((int) CadrelleState::maxProgressionBytes) + " bytes.";
        return false;
    }

    if (object->hasProperty ("name"))
        preset.name = JsonValues::scalarText (object->getProperty ("name"));

    if (object->hasProperty ("scale"))
        preset.scale = JsonValues::scalarText (object->getProperty ("scale"));

    // Without the key the tempo stays 0, which gives the section no tempo.
    if (object->hasProperty ("bpm"))
        preset.bpm = varnik::outside::toInt (object->getProperty ("bpm"));

    if (object->hasProperty ("voicing"))
    {
        if (! checkVoicing (*object, "voicing", preset.voicing, error))
            return false;

        // Spreads the common voicing before the layer keys are read. With voicing A and
        // bass_voicing B, the bass ends with B while body and shimmer keep A; the other order
        // would lose B.
        preset.bassVoicing = preset.bodyVoicing = preset.shimmerVoicing = preset.voicing;
    }

    for (const auto& entry : layerVoicings)
        if (! checkVoicing (*object, entry.key, preset.*entry.field, error))
            return false;

    // Restores the rule that voicing equals bodyVoicing, which a body_voicing key may just have
    // broken.
    preset.voicing = preset.bodyVoicing;

    // An arrangement that is missing or is not an object yields null here and is passed over
    // without a fault, leaving the defaults.
    if (const auto* arrangement = object->getProperty ("arrangement").getDynamicObject())
        return readArrangement (*arrangement, preset, error);

    return true;
}

bool ChordJsonOverlay::parsePalette (const juce::var& json, ChordPalette& palette, juce::String& error)
{
    const auto* elements = json.getArray();

    if (elements == nullptr)
    {
        error = "JSON must be an array.";
        return false;
    }

    // Gathered in a local list and moved out at the end, so a fault part way leaves the caller's
    // palette untouched.
    ChordPalette presets;
    presets.reserve ((size_t) elements->size());

    for (int index = 0; index < elements->size(); ++index)
    {
        // A new preset for each element, so that no value carries over from the one before.
        ChordPreset preset;
        juce::String message;

        if (! parsePreset (elements->getReference (index), preset, message))
        {
            // If the second of three elements has no progression, the message reads: Error in
            // array item 1: Missing required field: "progression".
            error = "Error in array item " + juce::String (index) + ": " + message;
            return false;
        }

        presets.push_back (std::move (preset));
    }

    palette = std::move (presets);
    return true;
}

ChordJsonOverlay::Reading ChordJsonOverlay::readText (const juce::String& text)
{
    // The shape starts as refused, so each early return below refuses the text, with the message
    // already set. An accepting path has to set the shape itself.
    Reading reading;
    const auto json = varnik::parseUntrustedJson (text);

    if (json.isArray())
    {
        if (! parsePalette (json, reading.palette, reading.error))
            return reading;

        // A song without sections can be neither saved as a project nor sent with a request.
        if (reading.palette.empty())
        {
            reading.error = "A Section Palette needs at least one preset.";
            return reading;
        }

        reading.shape = Reading::Shape::palette;
    }
    else if (json.getDynamicObject() != nullptr)
    {
        // On a fault the shape stays refused, and the preset, perhaps half filled, is not to be
        // used.
        if (parsePreset (json, reading.preset, reading.error))
            reading.shape = Reading::Shape::preset;
    }
    else
    {
        // Reached by text that does not parse and by valid JSON of another kind, such as a lone
        // number; both get the same message.
        reading.error = "Invalid JSON syntax.";
    }

    return reading;
}
