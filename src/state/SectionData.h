#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

/** One song section and its Shimmer mode.
    Plain values: any thread may use its own copy; shared copies are taken under the state
    owner's lock.
*/
namespace SectionMode
{
    /** The Shimmer layer's behaviour, made of the section's two Shimmer switches. */
    enum class ShimmerMode : int
    {
        off = 0,
        top = 1, // one high note of the voicing
        color = 2, // the chord's written colour tones
        halo = 3 // colour tones plus a high anchor note
    };

    constexpr ShimmerMode shimmerModeFor (bool topNote, bool colorNotes) noexcept
    {
        return static_cast<ShimmerMode> ((colorNotes ? 2 : 0) + (topNote ? 1 : 0));
    }

    struct SectionData
    {
        /** May carry a short label and a description separated by " - " or " \u2013 " (en dash). */
        juce::String name { "A" };
        juce::String progression;

        // Kept for older readers; always equal to bodyVoicing once a section is read or built.
        juce::String voicing { "Smooth" };
        juce::String bassVoicing { "Smooth" };
        juce::String bodyVoicing { "Smooth" };
        juce::String shimmerVoicing { "Smooth" };
        juce::String bassMotion { "Balanced" };
        int baseOctave = 3;

        bool bassLegato = false;
        bool bodyLegato = true;
        bool shimmerLegato = true;

        bool bassAddOctave = false;
        bool bassAddFifth = false;
        bool bodyAddRoot = true;
        bool bodyAddFifth = true;
        bool bodyWithShimmer = false;
        bool shimmerTopNote = false;
        bool shimmerColorNotes = false;

        int bassOctave = 0;
        int bodyOctave = 0;
        int shimmerOctave = 1;

        juce::String scale; // empty when none is set
        juce::String rootKey; // empty when none is set
        bool ownScale = false; // off: the section follows the song's key and scale
        juce::String suggestedBpm; // "120 BPM" or "90-110 BPM"; empty when there is none

        /** Every field equal, texts compared exactly. */
        bool operator== (const SectionData&) const = default;

        /** A new "Section" node of the host state document. */
        juce::ValueTree toValueTree() const;

        /** The section a "Section" node holds, whatever its type; an invalid tree gives the
            default section.
        */
        static SectionData fromValueTree (const juce::ValueTree& tree);

        /** A new portable section object; the base octave is folded into the layer octaves. */
        juce::var toJson() const;

        /** Lenient: writes the keys found in the object into the already filled section. Fails
            only for a non-object, an unknown voicing name or an unknown Shimmer mode, with the
            message in error; a section that failed may be partly written and is to be dropped.
        */
        static bool fromJson (const juce::var& json, SectionData& section, juce::String& error);
    };
}
