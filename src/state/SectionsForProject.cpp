/*
 * Brings sections within a project's limits, one at a time and in place. Each step changes a value
 * instead of refusing it, so there is no error to report. The key step is a function of its own
 * because a key outside any section needs the same fitting.
 */
#include "SectionsForProject.h"

#include "PortableProjectStructure.h"
#include "SectionJson.h"
#include "SectionNames.h"
#include "engine/MusicTheory.h"
#include "engine/ProgressionTokens.h"
#include "io/Blanks.h"
#include "io/Utf8Text.h"

namespace CadrelleState
{
    namespace
    {
        juce::String trimmedToBytes (const juce::String& text, size_t maxBytes)
        {
            // The first trim keeps outer blanks from using up the limit, the second removes a
            // blank left at the cut: "abc de" cut to 4 bytes is "abc ", then "abc".
            return varnik::blanks::trim (varnik::utf8::cutToBytes (varnik::blanks::trim (text), maxBytes));
        }

        juce::String canonicalVoicingName (const juce::String& name)
        {
            return SectionMode::voicingNameForIndex (SectionMode::voicingIndexForName (name));
        }

        juce::String progressionCutToFit (const juce::String& progression)
        {
            if (fitsProjectLimitsOnceSpelled (progression))
                return progression;

            auto tokens = parseProgressionTokens (progression);
            tokens.resize (juce::jmin (tokens.size(), static_cast<size_t> (maxChordsPerSection)));
            auto text = serializeProgressionTokens (tokens);

            // The chord count is cut first, then chords go from the end until the text fits. This
            // relies on the text of an empty list fitting, as pop_back needs a token to remove.
            while (! fitsProjectLimits (text))
            {
                tokens.pop_back();
                text = serializeProgressionTokens (tokens);
            }

            return text;
        }
    }

    void fitKeyToProject (juce::String& rootKey, juce::String& scale)
    {
        // Without a scale name a project carries no scale.
        if (varnik::blanks::trim (scale).isEmpty())
        {
            scale = {};
            return;
        }

        // Spelled as the key box lists it, so the box can show it and a project keeps one spelling.
        const auto root = MusicTheory::canonicalNoteName (rootKey);
        rootKey = root.isNotEmpty() ? root : juce::String ("C");
        scale = MusicTheory::normaliseScaleName (scale);
    }

    void fitSectionsToProject (SectionMode::SectionChain& chain)
    {
        for (auto& section : chain)
        {
            section.name = trimmedToBytes (section.name, maxSectionNameBytes);

            // Tested after trimming, so a name of blanks alone gets an automatic one too.
            if (section.name.isEmpty())
                section.name = chain.nextAutoName();

            for (auto* voicing : { &section.voicing, &section.bassVoicing, &section.bodyVoicing, &section.shimmerVoicing })
                *voicing = canonicalVoicingName (*voicing);

            fitKeyToProject (section.rootKey, section.scale);

            // A range is judged by its leading number, and replaced whole by the single tempo.
            if (SectionMode::portableBpm (section.suggestedBpm) > maxPortableBpm)
                section.suggestedBpm = juce::String (maxPortableBpm) + " BPM";

            section.progression = progressionCutToFit (section.progression);
        }
    }
}
