/*
 * Converts a PersistentState to a ValueTree and back, and swaps the saved node inside a larger
 * state document. Writing puts the settings into properties, the sections into a nested chain and
 * the pre-follower tree into a child of its own. Reading takes the settings, the sections and the
 * pre-follower tree, then clamps the selected index, and settles the song's key and scale last,
 * because that step uses the index to look up a section.
 */
#include "PersistentStateTree.h"

#include "ArrangementSwitchAttributes.h"
#include "ReaderOnlyArrangementKeys.h"
#include "SongScale.h"
#include "StateAttributes.h"
#include "StateRanges.h"

#include <algorithm>

namespace CadrelleState
{
    // Upper bounds applied on reading; makePersistentValueTree writes these fields without
    // checking them.
    static constexpr int lastOutputLayerMode = 6, lastVoiceTab = 2, lastSyncMode = 2;

    // Shared by the writer and the reader. Renaming one would make that part of documents already
    // saved impossible to find.
    static const juce::Identifier sectionsType ("Sections"), sectionChainType ("SectionChain"),
        preFollowerType ("PreFollowerState");

    juce::ValueTree makePersistentValueTree (const PersistentState& state)
    {
        juce::ValueTree tree ("PersistentState");
        // The null undo manager keeps these writes out of any undo history, here and in the other
        // tree calls.
        const auto set = [&tree] (const char* key, const juce::var& value)
        { tree.setProperty (key, value, nullptr); };

        set ("progression", state.progression);
        // Taken from bodyVoicing, not from the field of the same name, so a reader that knows just
        // the single voicing gets the Body's.
        set ("inversionType", state.bodyVoicing);
        set ("bassVoicing", state.bassVoicing);
        set ("bodyVoicing", state.bodyVoicing);
        set ("shimmerVoicing", state.shimmerVoicing);
        set ("bassMotion", state.bassMotion);
        set ("baseOctave", state.baseOctave);
        set ("defaultDuration", state.defaultDuration);
        set ("locked", state.locked);
        set ("arrangeBassAddOctave", state.arrangeBassAddOctave);
        set ("arrangeBassAddFifth", state.arrangeBassAddFifth);
        set ("arrangeBodyAddRoot", state.arrangeBodyAddRoot);
        set ("arrangeBodyAddFifth", state.arrangeBodyAddFifth);
        set ("arrangeBodyWithShimmer", state.arrangeBodyWithShimmer);
        set ("arrangeShimmerTopNoteEnabled", state.arrangeShimmerTopNoteEnabled);
        set ("arrangeShimmerColorNotesEnabled", state.arrangeShimmerColorNotesEnabled);
        set ("bassOctave", state.bassOctave);
        set ("bodyOctave", state.bodyOctave);
        set ("shimmerOctave", state.shimmerOctave);
        set ("outputLayerMode", state.outputLayerMode);
        set ("selectedArrangementVoiceTab", state.selectedArrangementVoiceTab);
        set ("bassLegato", state.bassLegato);
        set ("bodyLegato", state.bodyLegato);
        set ("shimmerLegato", state.shimmerLegato);
        set ("moodVisible", state.moodVisible);
        set ("moodId", state.moodId);
        set ("moodKeyId", state.moodKeyId);
        set ("moodFifthOfFifth", state.moodFifthOfFifth);
        set ("moodTritone", state.moodTritone);
        set ("moodChromaticMediant", state.moodChromaticMediant);
        set ("moodSlashChords", state.moodSlashChords);
        set ("moodBars", state.moodBars);
        set ("currentScaleName", state.currentScaleName);
        set ("currentRootKey", state.currentRootKey);
        set ("currentOwnScale", state.currentOwnScale);
        set ("songScaleName", state.songScaleName);
        set ("songRootKey", state.songRootKey);
        set ("currentSuggestedBpm", state.currentSuggestedBpm);
        set ("selectedSectionViewIndex", state.selectedSectionViewIndex);
        // Stored as text, so the document does not depend on the enum's numeric values.
        set ("sectionPlaybackMode", SectionMode::playbackModeToText (state.sectionPlaybackMode));
        set ("syncMode", state.syncMode);
        set ("syncInstanceId", state.syncInstanceId);

        juce::ValueTree chain (sectionChainType);

        // Children keep the order of the chain, which is what selectedSectionViewIndex counts in.
        for (const auto& section : state.sections)
            chain.appendChild (section.toValueTree(), nullptr);

        // The extra level matters: readSections looks for this node by name and then takes its
        // first child as the chain.
        juce::ValueTree sections (sectionsType);
        sections.appendChild (chain, nullptr);
        tree.appendChild (sections, nullptr);

        // No node is written for an invalid tree, and a later read then leaves the field invalid
        // as well.
        if (state.preFollowerState.isValid())
        {
            juce::ValueTree preFollower (preFollowerType);
            // A ValueTree node can have one parent, and copies of the state share this node.
            // Appending it directly would tie the shared node to this document, so a copy goes in.
            preFollower.appendChild (state.preFollowerState.createCopy(), nullptr);
            tree.appendChild (preFollower, nullptr);
        }

        return tree;
    }

    static void readAttributes (const juce::ValueTree& tree, PersistentState& state)
    {
        const AttributeReader attributes (tree);

        attributes.read ("progression", state.progression);
        attributes.read ("inversionType", state.inversionType);

        // Documents from before the layers had their own voicings carry only "inversionType".
        state.bassVoicing = state.bodyVoicing = state.shimmerVoicing = state.inversionType;
        // Each layer's own property overrides the common value. A tree with "inversionType" 4 and
        // "bassVoicing" 1, and no other voicing, ends with Bass 1 and Body and Shimmer 4.
        attributes.read ("bassVoicing", state.bassVoicing);
        attributes.read ("bodyVoicing", state.bodyVoicing);
        attributes.read ("shimmerVoicing", state.shimmerVoicing);

        attributes.read ("bassMotion", state.bassMotion);
        attributes.read ("baseOctave", state.baseOctave);
        attributes.read ("defaultDuration", state.defaultDuration);
        attributes.read ("locked", state.locked);

        // Assigned whether or not the older property exists, so the field's default does not
        // survive this line. "arrangeBassAddOctave", read next, overrides it when present.
        state.arrangeBassAddOctave = attributes.switchOn ("subOctaveBass");
        readArrangementSwitches (attributes, state);

        attributes.readLimited ("bassOctave", state.bassOctave, lowestOctaveOffset, highestOctaveOffset);
        attributes.readLimited ("bodyOctave", state.bodyOctave, lowestOctaveOffset, highestOctaveOffset);
        attributes.readLimited ("shimmerOctave", state.shimmerOctave, lowestOctaveOffset, highestOctaveOffset);
        attributes.readInRangeOr ("outputLayerMode", state.outputLayerMode, 0, lastOutputLayerMode, 0);
        attributes.readInRangeOr ("selectedArrangementVoiceTab", state.selectedArrangementVoiceTab, 0, lastVoiceTab, 1);
        attributes.read ("bassLegato", state.bassLegato);
        attributes.read ("bodyLegato", state.bodyLegato);
        attributes.read ("shimmerLegato", state.shimmerLegato);

        attributes.read ("moodVisible", state.moodVisible);
        attributes.read ("moodId", state.moodId);
        attributes.read ("moodKeyId", state.moodKeyId);
        attributes.read ("moodFifthOfFifth", state.moodFifthOfFifth);
        attributes.read ("moodTritone", state.moodTritone);
        attributes.read ("moodChromaticMediant", state.moodChromaticMediant);
        attributes.read ("moodSlashChords", state.moodSlashChords);
        attributes.read ("moodBars", state.moodBars);

        attributes.read ("currentScaleName", state.currentScaleName);
        attributes.read ("currentRootKey", state.currentRootKey);
        attributes.read ("currentOwnScale", state.currentOwnScale);
        attributes.read ("currentSuggestedBpm", state.currentSuggestedBpm);
        attributes.read ("selectedSectionViewIndex", state.selectedSectionViewIndex);

        // Without the check, a missing property would be converted as empty text instead of
        // leaving the default mode.
        if (attributes.has ("sectionPlaybackMode"))
            state.sectionPlaybackMode = SectionMode::playbackModeFromText (tree["sectionPlaybackMode"].toString());

        attributes.readInRangeOr ("syncMode", state.syncMode, 0, lastSyncMode, 0);
        // Replaces the random identifier made by the constructor; a document without one keeps the
        // new identifier.
        attributes.read ("syncInstanceId", state.syncInstanceId);

        // Restores the rule that inversionType equals bodyVoicing, which the separate reads above
        // can break when the document holds different values.
        state.inversionType = state.bodyVoicing;

        // Comes after the switches have been read, as it is handed their fields to work on.
        applyReaderOnlyArrangementKeys (tree, { state.arrangeBassAddFifth, state.arrangeBodyAddRoot, state.arrangeBodyAddFifth, state.arrangeShimmerTopNoteEnabled, state.arrangeShimmerColorNotesEnabled });
    }

    static SectionMode::SectionChain readSections (const juce::ValueTree& tree)
    {
        SectionMode::SectionChain sections;

        // The chain is the first child of "Sections" and its sections are all of its children,
        // whatever their types.
        const auto chain = tree.getChildWithName (sectionsType).getChild (0);

        // Children past the limit are dropped. A tree without "Sections" gives an invalid chain,
        // which has no children, so the loop does not run.
        for (int index = 0; index < std::min (chain.getNumChildren(), SectionMode::SectionChain::maxSections); ++index)
            sections.add (SectionMode::SectionData::fromValueTree (chain.getChild (index)));

        return sections;
    }

    // Expects the sections to be loaded and the selected index already clamped, since it indexes
    // the chain with no upper check of its own.
    static void readSongScale (const juce::ValueTree& tree, PersistentState& state)
    {
        const AttributeReader attributes (tree);
        const auto selected = state.selectedSectionViewIndex;

        // One of the two properties is enough to mark a document with a song scale; the other then
        // keeps its default and is not worked out from the sections.
        if (attributes.has ("songScaleName") || attributes.has ("songRootKey"))
        {
            attributes.read ("songScaleName", state.songScaleName);
            attributes.read ("songRootKey", state.songRootKey);

            // The selected section's own flag takes precedence over the stored "currentOwnScale",
            // so the two cannot disagree after a load. With no selection the stored value stays.
            if (selected >= 0)
                state.currentOwnScale = state.sections[selected].ownScale;

            return;
        }

        // Documents from before the song had its own key and scale: the sections decide it.
        state.songRootKey = state.currentRootKey;
        state.songScaleName = state.currentScaleName;
        // The song's key and scale must be seeded from the current ones before this call, which
        // takes them as its starting point.
        SectionMode::adoptSongScaleFromSections (state.sections, state.songRootKey, state.songScaleName,
                                                 SectionMode::BlankSections::ownScale);

        // Compares against the song's values as they stand after the adoption. With no section
        // selected, a current key of D in a song in C counts as an own scale.
        state.currentOwnScale = selected >= 0 ? state.sections[selected].ownScale
                                              : (state.currentRootKey != state.songRootKey
                                                 || state.currentScaleName != state.songScaleName);
    }

    PersistentState persistentStateFromValueTree (const juce::ValueTree& tree)
    {
        PersistentState state;

        // An invalid tree gives the plain defaults, including a new syncInstanceId.
        if (! tree.isValid())
            return state;

        readAttributes (tree, state);
        state.sections = readSections (tree);

        // Unwraps the tree stored inside the wrapper node. A missing wrapper yields an invalid
        // child, so no separate check is needed.
        const auto preFollower = tree.getChildWithName (preFollowerType).getChild (0);

        // The copy detaches the state from the source document, so later edits to that document do
        // not reach it.
        if (preFollower.isValid())
            state.preFollowerState = preFollower.createCopy();

        // Must stand between loading the sections and readSongScale. The upper limit is -1 for an
        // empty chain, which turns any stored index into no selection.
        state.selectedSectionViewIndex = juce::jlimit (-1, state.sections.size() - 1, state.selectedSectionViewIndex);

        readSongScale (tree, state);
        return state;
    }

    // Works on the caller's document in place; children of other types stay as they are. The node
    // must not have a parent yet, which holds for a tree fresh from makePersistentValueTree.
    void replacePersistentNodes (juce::ValueTree& document, const juce::ValueTree& node)
    {
        // The parameter is a reference, so the caller's invalid tree becomes this new document.
        if (! document.isValid())
            document = juce::ValueTree (stateDocumentType);

        // Goes from the last child to the first, because removing one shifts those behind it;
        // counting upwards would skip the next child. It does not stop at the first match, so
        // duplicates go too.
        for (int i = document.getNumChildren(); --i >= 0;)
            if (document.getChild (i).hasType (persistentStateType))
                document.removeChild (i, nullptr);

        document.appendChild (node, nullptr);
    }
}
