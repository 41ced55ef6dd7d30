#pragma once

#include "processor/CompiledTypes.h"
#include "state/PersistentState.h"

#include <map>
#include <memory>

namespace InstanceSync
{
    /** Builds the payload object an instance shares: the state's current fields and sections
        with the notes the compiled bank plays for each section.

        Rendering notes is the expensive step, so it happens at most once per distinct section
        content per build, and not at all for content the previous build already rendered from
        a matching compiled snapshot; only the keys of the latest build are kept.

        Any one thread at a time (the message thread in the plug-in); build takes its own lock.
    */
    class SharedPayloadBuilder
    {
    public:
        using Bank = Compiled::CompiledSectionBank;

        /** bankIsCurrent says that the bank was compiled from exactly this state, so a
            section's own snapshot may be rendered even when no compile key matches it.
        */
        juce::var build (const CadrelleState::PersistentState& state, const std::shared_ptr<const Bank>& bank, bool bankIsCurrent);

        /** True when the snapshot exists and was compiled from inputs with this compile key. */
        static bool compiledFrom (const Compiled::SnapshotPtr& snapshot, const juce::String& key);

        /** One note as the payload writes it: [note, start beats, length beats, 110]; ticks at
            128 per beat, beats rounded to 6 decimal places.
        */
        static juce::var noteArray (int note, double startTick, double endTick);

        /** {"bass", "body", "shimmer"} arrays of one compiled section, each present only when
            that layer has notes, sorted by start and then note number.
        */
        static juce::var layersOf (const Compiled::CompiledSnapshot& snapshot);

    private:
        using LayerMap = std::map<juce::String, juce::var>;

        juce::var layersFor (const SectionMode::SectionData& section,
                             const Compiled::SnapshotPtr& ownSnapshot,
                             const juce::String& defaultDuration,
                             const Bank* bank,
                             bool bankIsCurrent,
                             LayerMap& nextCache,
                             LayerMap& buildOnly) const;

        juce::CriticalSection layerCacheLock;
        LayerMap layerCache;
    };
}
