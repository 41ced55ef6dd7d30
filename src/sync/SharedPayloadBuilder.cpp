/*
 * Turns the persistent state and the compiled bank into one JSON payload. build copies the state's
 * fields and asks layersFor for the notes of each section, or of the state itself when it has no
 * sections. layersFor works by compile key: it tries the results of this build, then the previous
 * build's cache, then the bank, and last the section's own snapshot. Once the payload is whole,
 * the keys gathered in nextCache replace the old cache.
 */
#include "SharedPayloadBuilder.h"

#include "processor/CadrelleProcessor.h"
#include "state/SectionPlaybackMode.h"

#include <algorithm>
#include <cmath>

namespace InstanceSync
{
    namespace
    {
        constexpr double ticksPerBeat = 128.0;
        constexpr int payloadVelocity = 110;

        // One tick is 0.0078125 beats; scaled by 1000000 that is 7812.5, which rounds to 7813 and
        // gives 0.007813.
        double roundedBeats (double ticks)
        {
            // std::round takes halves away from zero.
            return std::round (ticks / ticksPerBeat * 1000000.0) / 1000000.0;
        }

        const juce::var* findLayers (const std::map<juce::String, juce::var>& map, const juce::String& key)
        {
            const auto found = map.find (key);
            return found != map.end() ? &found->second : nullptr;
        }

        // Tries the fallback snapshot first, then the sections in order, and returns the first
        // match. The pointer is borrowed from the bank, so it must not outlive it.
        const Compiled::CompiledSnapshot* findCompiledMatch (const Compiled::CompiledSectionBank& bank, const juce::String& key)
        {
            if (SharedPayloadBuilder::compiledFrom (bank.fallbackSnapshot, key))
                return bank.fallbackSnapshot.get();

            for (const auto& snapshot : bank.sectionSnapshots)
                if (SharedPayloadBuilder::compiledFrom (snapshot, key))
                    return snapshot.get();

            return nullptr;
        }
    }

    bool SharedPayloadBuilder::compiledFrom (const Compiled::SnapshotPtr& snapshot, const juce::String& key)
    {
        return snapshot != nullptr && CadrelleProcessor::makeSectionCompileKey (snapshot->section, snapshot->defaultDuration) == key;
    }

    juce::var SharedPayloadBuilder::noteArray (int note, double startTick, double endTick)
    {
        // The length is rounded from the tick difference, not taken between rounded ends: ticks 1
        // to 2 give 0.007813, where subtracting the rounded beats would give 0.007812.
        return juce::Array<juce::var> { note, roundedBeats (startTick), roundedBeats (endTick - startTick), payloadVelocity };
    }

    juce::var SharedPayloadBuilder::layersOf (const Compiled::CompiledSnapshot& snapshot)
    {
        auto* layers = new juce::DynamicObject();
        // The var holds a reference to the new object from here on, so it is released on every way
        // out.
        const juce::var result (layers);
        constexpr const char* layerKeys[] = { "bass", "body", "shimmer" };

        // The renderer is asked for layers 1 to 3 while the key table starts at 0, so layer 1 is
        // "bass" and layer 3 "shimmer".
        for (int layer = 1; layer <= 3; ++layer)
        {
            auto notes = CadrelleProcessor::renderArrangementLayerNotes (snapshot, layer);

            if (notes.empty())
                continue;

            // Note 64 at tick 0, 60 at 0 and 62 at 128 come out as 60, 64, 62. Notes alike in both
            // values have no set order, as std::sort is not stable.
            std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b)
                       { return a.startTick != b.startTick ? a.startTick < b.startTick : a.note < b.note; });

            juce::Array<juce::var> written;
            written.ensureStorageAllocated ((int) notes.size());

            for (const auto& note : notes)
                written.add (noteArray (note.note, note.startTick, note.endTick));

            layers->setProperty (layerKeys[layer - 1], written);
        }

        return result;
    }

    juce::var SharedPayloadBuilder::layersFor (const SectionMode::SectionData& section,
                                               const Compiled::SnapshotPtr& ownSnapshot,
                                               const juce::String& defaultDuration,
                                               const Bank* bank,
                                               bool bankIsCurrent,
                                               LayerMap& nextCache,
                                               LayerMap& buildOnly) const
    {
        const auto key = CadrelleProcessor::makeSectionCompileKey (section, defaultDuration);

        // Sections with equal content share one result within a build, whichever of the two maps
        // holds it.
        for (const auto* map : { &nextCache, &buildOnly })
            if (const auto* known = findLayers (*map, key))
                return *known;

        // Carried over into nextCache, or the entry would be lost when build replaces the cache.
        // This comes before the bank, so unchanged content is not rendered again for a new bank.
        if (const auto* previous = findLayers (layerCache, key))
            return nextCache[key] = *previous;

        // A matching key is enough here, even when bankIsCurrent is false.
        if (bank != nullptr)
            if (const auto* match = findCompiledMatch (*bank, key))
                return nextCache[key] = layersOf (*match);

        // Not kept: without a key match the notes may belong to another compile of the section.
        const auto layers = ownSnapshot != nullptr && bankIsCurrent ? layersOf (*ownSnapshot) : juce::var (new juce::DynamicObject());
        // buildOnly ends with this build, so the next one looks for a matching snapshot again
        // instead of reusing these notes or the empty object.
        return buildOnly[key] = layers;
    }

    juce::var SharedPayloadBuilder::build (const CadrelleState::PersistentState& state, const std::shared_ptr<const Bank>& bank, bool bankIsCurrent)
    {
        auto* payload = new juce::DynamicObject();
        const juce::var result (payload);

        payload->setProperty ("progression", state.progression);
        payload->setProperty ("rootKey", state.currentRootKey);
        payload->setProperty ("scale", state.currentScaleName);
        payload->setProperty ("songRootKey", state.songRootKey);
        payload->setProperty ("songScale", state.songScaleName);
        payload->setProperty ("suggestedBpm", state.currentSuggestedBpm);
        payload->setProperty ("sectionPlaybackMode", SectionMode::playbackModeToText (state.sectionPlaybackMode));
        payload->setProperty ("defaultDuration", state.defaultDuration);

        // Held to the end, because layersFor reads layerCache and the last step replaces it.
        const juce::ScopedLock lock (layerCacheLock);
        LayerMap nextCache, buildOnly;
        const auto sectionCount = state.sections.size();
        // Snapshots are paired with sections by index, which only makes sense when the counts
        // agree. With 4 sections and 3 snapshots no section gets its own, and only key matches or
        // cached layers supply notes.
        const auto sectionsCompiled = bank != nullptr && (int) bank->sectionSnapshots.size() == sectionCount;

        juce::Array<juce::var> sections;
        sections.ensureStorageAllocated (sectionCount);

        for (int i = 0; i < sectionCount; ++i)
        {
            const auto& section = state.sections[i];
            const auto ownSnapshot = sectionsCompiled ? bank->sectionSnapshots[(size_t) i] : Compiled::SnapshotPtr();

            auto json = section.toJson();
            auto* object = json.getDynamicObject();
            // Set after toJson, so these values replace whatever it wrote under the same names.
            object->setProperty ("rootKey", section.rootKey);
            // The bare name: the root key travels on its own.
            object->setProperty ("scale", section.scale);
            object->setProperty ("ownScale", section.ownScale);
            object->setProperty ("suggestedBpm", section.suggestedBpm);
            object->setProperty ("layers", layersFor (section, ownSnapshot, state.defaultDuration, bank.get(), bankIsCurrent, nextCache, buildOnly));
            sections.add (json);
        }

        payload->setProperty ("sections", sections);

        // Without sections the notes sit at the top level of the payload, built from the state's
        // own fields with the fallback snapshot as their own.
        if (sectionCount == 0)
            payload->setProperty ("layers", layersFor (CadrelleProcessor::makeSectionDataFromState (state),
                                                       bank != nullptr ? bank->fallbackSnapshot : Compiled::SnapshotPtr(),
                                                       state.defaultDuration, bank.get(), bankIsCurrent, nextCache, buildOnly));

        layerCache = std::move (nextCache);
        return result;
    }
}
