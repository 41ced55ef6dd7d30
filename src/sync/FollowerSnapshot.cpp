/*
 * Merges a leader's payload into a copy of this instance's state and then installs the copy by one
 * of three ways. If nothing shared has changed, it returns without touching the processor. If the
 * sections are the same and the current values match the selected one, it swaps the state in under
 * the lock and asks for a recompile. Otherwise the processor is reset to the new state. Keys the
 * payload lacks mostly leave this instance's values in place, so the merge starts from its own
 * state and not from defaults.
 */
#include "InstanceSync.h"

#include "io/JsonValues.h"
#include "processor/CadrelleProcessor.h"
#include "state/SectionPlaybackMode.h"
#include "state/SectionsForProject.h"
#include "state/SongScale.h"

// Taking a leader's snapshot as this follower's song.

namespace InstanceSync
{
    namespace
    {
        constexpr int maxReceivedSections = SectionMode::SectionChain::maxSections;

        /** Everything of a section a leader can change through the payload. */
        bool sameSharedSection (const SectionMode::SectionData& a, const SectionMode::SectionData& b)
        {
            // A field the payload can change has to be compared here. If it were left out, a
            // snapshot that changes only that field would look like no change and be dropped.
            return a.name == b.name && a.progression == b.progression && a.rootKey == b.rootKey && a.scale == b.scale
                && a.ownScale == b.ownScale && a.suggestedBpm == b.suggestedBpm && a.bassVoicing == b.bassVoicing
                && a.bodyVoicing == b.bodyVoicing && a.shimmerVoicing == b.shimmerVoicing && a.baseOctave == b.baseOctave
                && a.bassLegato == b.bassLegato && a.bodyLegato == b.bodyLegato && a.shimmerLegato == b.shimmerLegato
                && a.bassAddOctave == b.bassAddOctave && a.bassAddFifth == b.bassAddFifth && a.bodyAddRoot == b.bodyAddRoot
                && a.bodyAddFifth == b.bodyAddFifth && a.bodyWithShimmer == b.bodyWithShimmer
                && a.shimmerTopNote == b.shimmerTopNote && a.shimmerColorNotes == b.shimmerColorNotes
                && a.bassOctave == b.bassOctave && a.bodyOctave == b.bodyOctave && a.shimmerOctave == b.shimmerOctave;
        }

        bool sameSharedSections (const SectionMode::SectionChain& a, const SectionMode::SectionChain& b)
        {
            if (a.size() != b.size())
                return false;

            for (int i = 0; i < a.size(); ++i)
                if (! sameSharedSection (a[i], b[i]))
                    return false;

            return true;
        }

        bool holds (const juce::var& object, const char* key)
        {
            // The object is used without a null test, so callers must have checked the value with
            // JsonValues::isObject, as both do.
            return object.getDynamicObject()->hasProperty (key);
        }

        void readText (const juce::var& object, const char* key, juce::String& field)
        {
            // The field's present value is passed as the fallback for a missing key.
            field = stringProperty (object, key, field);
        }

        /** One received section over its base; a section the portable reader rejects keeps the
            base, overridden only by the keys every payload section carries.
        */
        SectionMode::SectionData receivedSection (const juce::var& element, SectionMode::SectionData base)
        {
            // The portable octave keys are offsets from base octave 3.
            base.baseOctave = 3;
            // Starts as a copy of the base, so the portable reader writes over this section's
            // earlier values.
            auto section = base;
            juce::String error;

            // A failed read may have filled some fields already, so the section is put back to the
            // base before the common keys are applied.
            if (! SectionMode::SectionData::fromJson (element, section, error))
                section = base;

            readText (element, "name", section.name);
            readText (element, "progression", section.progression);
            readText (element, "rootKey", section.rootKey);
            readText (element, "scale", section.scale);
            readText (element, "suggestedBpm", section.suggestedBpm);

            if (holds (element, "ownScale"))
                section.ownScale = (bool) element["ownScale"];

            return section;
        }
    }

    void CadrelleInstanceSync::applyFollowerSnapshot (const SharedSnapshot& snapshot)
    {
        const auto& payload = snapshot.payload;

        if (! JsonValues::isObject (payload))
            return;

        // Kept unchanged to the end: it supplies the base of each received section and is what the
        // result is compared with.
        const auto old = processor.copyPersistentState();
        auto working = old;
        // Made before the payload overwrites working, so a section beyond the old chain starts
        // from this instance's earlier values.
        const auto fresh = CadrelleProcessor::makeSectionDataFromState (working);

        readText (payload, "progression", working.progression);
        readText (payload, "rootKey", working.currentRootKey);
        readText (payload, "scale", working.currentScaleName);
        readText (payload, "defaultDuration", working.defaultDuration);

        // Either key is enough. Without both, the song scale is taken from the received sections
        // further down, once they have been fitted.
        const auto songScaleReceived = holds (payload, "songScale") || holds (payload, "songRootKey");

        if (songScaleReceived)
        {
            readText (payload, "songRootKey", working.songRootKey);
            readText (payload, "songScale", working.songScaleName);
            CadrelleState::fitKeyToProject (working.songRootKey, working.songScaleName);
        }

        readText (payload, "suggestedBpm", working.currentSuggestedBpm);

        // A payload without the key means loopSection, whereas an unknown text under the key
        // leaves the present mode as it is.
        if (! holds (payload, "sectionPlaybackMode"))
            working.sectionPlaybackMode = SectionMode::SectionPlaybackMode::loopSection;
        else if (const auto mode = stringProperty (payload, "sectionPlaybackMode", {}); mode == "loopSection" || mode == "advanceSections")
            working.sectionPlaybackMode = SectionMode::playbackModeFromText (mode);

        SectionMode::SectionChain received;

        // A "sections" value that is missing or not an array leaves received empty, and the old
        // sections then stay.
        if (const auto* elements = payload["sections"].getArray())
        {
            for (int i = 0; i < juce::jmin (elements->size(), maxReceivedSections); ++i)
            {
                const auto& element = elements->getReference (i);

                if (JsonValues::isObject (element))
                    received.add (receivedSection (element, i < old.sections.size() ? old.sections[i] : fresh));
            }
        }

        // A leader of another version or a hand-written file may bring what no project keeps.
        CadrelleState::fitSectionsToProject (received);

        if (! songScaleReceived)
            SectionMode::adoptSongScaleFromSections (received, working.songRootKey, working.songScaleName,
                                                     SectionMode::BlankSections::ownScale);

        if (! received.isEmpty())
        {
            // With 3 sections, an index of 7 becomes 2 and one of -1 becomes 0. The chain is not
            // empty here, so the upper limit is at least 0.
            const auto index = juce::jlimit (0, received.size() - 1, snapshot.activeSectionIndex);
            working.sections = received;
            // Runs after the payload's top-level keys were read, so the selected section has the
            // last word on the fields it sets.
            CadrelleProcessor::applySectionToState (working, working.sections[index]);
            working.selectedSectionViewIndex = index;
        }

        // Set before the comparison below, so an instance that was not yet a follower with this id
        // counts as changed.
        working.syncMode = (int) Mode::follower;
        working.syncInstanceId = persistentInstanceId;

        const auto sameSections = sameSharedSections (old.sections, working.sections);

        // A repeated snapshot ends here, without a recompile or reset. A new top-level key read
        // above needs a comparison here too, or a change to it alone is lost.
        if (sameSections && old.progression == working.progression && old.currentRootKey == working.currentRootKey
            && old.currentScaleName == working.currentScaleName && old.currentOwnScale == working.currentOwnScale
            && old.songRootKey == working.songRootKey && old.songScaleName == working.songScaleName
            && old.currentSuggestedBpm == working.currentSuggestedBpm && old.selectedSectionViewIndex == working.selectedSectionViewIndex
            && old.sectionPlaybackMode == working.sectionPlaybackMode && old.syncMode == working.syncMode
            && old.syncInstanceId == working.syncInstanceId && old.defaultDuration == working.defaultDuration)
            return;

        const auto selected = working.selectedSectionViewIndex;
        // Guards the indexing in the next condition: the sections may be empty, or the selection,
        // if nothing was received, may be an old one outside them.
        const auto selectedInside = selected >= 0 && selected < working.sections.size();

        // The lighter way needs current values that agree with the selected section. If they
        // differ, the full reset at the end is used, even with unchanged sections.
        if (sameSections && selectedInside
            && working.progression == working.sections[selected].progression
            && working.currentRootKey == working.sections[selected].rootKey
            && working.currentScaleName == working.sections[selected].scale
            && working.currentOwnScale == working.sections[selected].ownScale
            && working.currentSuggestedBpm == working.sections[selected].suggestedBpm)
        {
            {
                // The state, its replacement count and the rebuilt tree change under one hold of
                // the lock, so another holder cannot see one without the others. The inner braces
                // release it before the parameter is moved.
                const juce::ScopedLock lock (processor.stateLock);
                processor.persistentState = working;
                ++processor.stateReplacementCount;
                processor.rebuildStateTreeLocked();
            }

            // In loop mode the audio thread plays the section parameter's step, so a moved
            // selection is queued and the parameter moved, as a local pick does.
            if (selected != old.selectedSectionViewIndex)
            {
                processor.pendingNextSection = processor.requestForSelectedSection (selected);
                processor.setActiveSectionParameterFromProcessor (selected);
            }
            else
            {
                // The selection has not moved, so a section still queued from earlier must not
                // take effect; -1 replaces it.
                processor.pendingNextSection = -1;
            }

            processor.requestRecompile();
            return;
        }

        // Reached when the sections differ or the current values do not match the selected one.
        // The sync fields set above are part of the state handed over.
        processor.resetToPersistentState (working, CadrelleProcessor::RuntimeSyncFields::takeFromTheState);
    }
}
