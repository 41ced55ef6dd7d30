/*
 * Writes a section as a node of the state document and reads one back. Writing sets every
 * property, defaults included, through identifiers kept in one shared SectionKeys object. Reading
 * starts from a default section and lays the stored properties over it, so a node with few
 * properties still gives a complete section. The order of the reads matters: where two properties
 * feed one field, the broader or reader-only one comes first as a start value and the specific one
 * then replaces it. There is no failure result.
 */
#include "SectionData.h"

#include "ReaderOnlyArrangementKeys.h"
#include "StateAttributes.h"
#include "StateRanges.h"

namespace SectionMode
{
    using CadrelleState::lowestBaseOctave, CadrelleState::highestBaseOctave;
    using CadrelleState::lowestOctaveOffset, CadrelleState::highestOctaveOffset;

    namespace
    {
        /** The property names a section is written with, made once: a name turned into an
            identifier at each write costs a lock and a search of JUCE's string pool, and the
            state is written whole at every edit.
        */
        struct SectionKeys
        {
            // These names must stay equal to the literals in fromValueTree, which does not use
            // this struct. If only one side is renamed, the value is written under a name that is
            // not read.
            const juce::Identifier name { "name" };
            const juce::Identifier progression { "progression" };
            const juce::Identifier voicing { "voicing" };
            const juce::Identifier bassVoicing { "bassVoicing" };
            const juce::Identifier bodyVoicing { "bodyVoicing" };
            const juce::Identifier shimmerVoicing { "shimmerVoicing" };
            const juce::Identifier bassMotion { "bassMotion" };
            const juce::Identifier baseOctave { "baseOctave" };
            const juce::Identifier arrangeBassLegato { "arrangeBassLegato" };
            const juce::Identifier arrangeBodyLegato { "arrangeBodyLegato" };
            const juce::Identifier arrangeShimmerLegato { "arrangeShimmerLegato" };
            const juce::Identifier arrangeBassAddOctave { "arrangeBassAddOctave" };
            const juce::Identifier arrangeBassAddFifth { "arrangeBassAddFifth" };
            const juce::Identifier arrangeBodyAddRoot { "arrangeBodyAddRoot" };
            const juce::Identifier arrangeBodyAddFifth { "arrangeBodyAddFifth" };
            const juce::Identifier arrangeBodyWithShimmer { "arrangeBodyWithShimmer" };
            const juce::Identifier arrangeShimmerTopNoteEnabled { "arrangeShimmerTopNoteEnabled" };
            const juce::Identifier arrangeShimmerColorNotesEnabled { "arrangeShimmerColorNotesEnabled" };
            const juce::Identifier bassOctave { "bassOctave" };
            const juce::Identifier bodyOctave { "bodyOctave" };
            const juce::Identifier shimmerOctave { "shimmerOctave" };
            const juce::Identifier scale { "scale" };
            const juce::Identifier rootKey { "rootKey" };
            const juce::Identifier ownScale { "ownScale" };
            const juce::Identifier suggestedBpm { "suggestedBpm" };
        };

        const SectionKeys& sectionKeys()
        {
            // A local static is made on the first call, and C++ guards that against several
            // threads arriving at once; afterwards it is only read.
            static const SectionKeys keys;
            return keys;
        }
    }

    juce::ValueTree SectionData::toValueTree() const
    {
        juce::ValueTree tree ("Section");
        const auto& keys = sectionKeys();
        // The null argument is the undo manager: filling a new node is not an undoable step.
        const auto set = [&tree] (const juce::Identifier& key, const juce::var& value)
        { tree.setProperty (key, value, nullptr); };

        set (keys.name, name);
        set (keys.progression, progression);
        // Taken from bodyVoicing and not from the voicing field, so older readers get the body's
        // voicing even if a caller changed one field without the other.
        set (keys.voicing, bodyVoicing);
        set (keys.bassVoicing, bassVoicing);
        set (keys.bodyVoicing, bodyVoicing);
        set (keys.shimmerVoicing, shimmerVoicing);
        set (keys.bassMotion, bassMotion);
        // The base octave and the layer octaves are stored separately and unclamped, unlike in the
        // portable object; the limits are applied when they are read.
        set (keys.baseOctave, baseOctave);
        set (keys.arrangeBassLegato, bassLegato);
        set (keys.arrangeBodyLegato, bodyLegato);
        set (keys.arrangeShimmerLegato, shimmerLegato);
        set (keys.arrangeBassAddOctave, bassAddOctave);
        set (keys.arrangeBassAddFifth, bassAddFifth);
        set (keys.arrangeBodyAddRoot, bodyAddRoot);
        set (keys.arrangeBodyAddFifth, bodyAddFifth);
        set (keys.arrangeBodyWithShimmer, bodyWithShimmer);
        set (keys.arrangeShimmerTopNoteEnabled, shimmerTopNote);
        set (keys.arrangeShimmerColorNotesEnabled, shimmerColorNotes);
        set (keys.bassOctave, bassOctave);
        set (keys.bodyOctave, bodyOctave);
        set (keys.shimmerOctave, shimmerOctave);
        set (keys.scale, scale);
        set (keys.rootKey, rootKey);
        set (keys.ownScale, ownScale);
        set (keys.suggestedBpm, suggestedBpm);
        return tree;
    }

    SectionData SectionData::fromValueTree (const juce::ValueTree& tree)
    {
        SectionData section;

        if (! tree.isValid())
            return section;

        const CadrelleState::AttributeReader attributes (tree);

        attributes.read ("name", section.name);
        attributes.read ("progression", section.progression);
        attributes.read ("voicing", section.voicing);

        // Documents from before the layers had their own voicings carry only "voicing".
        section.bassVoicing = section.bodyVoicing = section.shimmerVoicing = section.voicing;
        // These reads have to stay below the copy above, which would overwrite them. A node with
        // voicing "Jazz" and bassVoicing "None" but no other layer voicing gives None for the bass
        // and Jazz for body and shimmer.
        attributes.read ("bassVoicing", section.bassVoicing);
        attributes.read ("bodyVoicing", section.bodyVoicing);
        attributes.read ("shimmerVoicing", section.shimmerVoicing);

        attributes.read ("bassMotion", section.bassMotion);
        attributes.readLimited ("baseOctave", section.baseOctave, lowestBaseOctave, highestBaseOctave);
        attributes.read ("arrangeBassLegato", section.bassLegato);
        attributes.read ("arrangeBodyLegato", section.bodyLegato);
        attributes.read ("arrangeShimmerLegato", section.shimmerLegato);

        // toValueTree does not write "subOctave"; it is only read. Its answer replaces the field's
        // default, and arrangeBassAddOctave comes second so that it decides when a node has both.
        section.bassAddOctave = attributes.switchOn ("subOctave");
        attributes.read ("arrangeBassAddOctave", section.bassAddOctave);
        attributes.read ("arrangeBassAddFifth", section.bassAddFifth);
        attributes.read ("arrangeBodyAddRoot", section.bodyAddRoot);
        attributes.read ("arrangeBodyAddFifth", section.bodyAddFifth);
        attributes.read ("arrangeBodyWithShimmer", section.bodyWithShimmer);
        attributes.read ("arrangeShimmerTopNoteEnabled", section.shimmerTopNote);
        attributes.read ("arrangeShimmerColorNotesEnabled", section.shimmerColorNotes);

        // The three layers share one pair of limits, separate from those of the base octave.
        attributes.readLimited ("bassOctave", section.bassOctave, lowestOctaveOffset, highestOctaveOffset);
        attributes.readLimited ("bodyOctave", section.bodyOctave, lowestOctaveOffset, highestOctaveOffset);
        attributes.readLimited ("shimmerOctave", section.shimmerOctave, lowestOctaveOffset, highestOctaveOffset);
        // The key texts are taken as stored; nothing here compares them with the song's key or
        // with ownScale.
        attributes.read ("scale", section.scale);
        attributes.read ("rootKey", section.rootKey);
        attributes.read ("ownScale", section.ownScale);
        attributes.read ("suggestedBpm", section.suggestedBpm);

        // The stored "voicing" has served as the layers' start value, and from here the field
        // mirrors the body: voicing "Jazz" with bodyVoicing "None" ends as None.
        section.voicing = section.bodyVoicing;

        // Comes after the ordinary reads, so the five switches handed over hold the node's own
        // values and not the defaults.
        CadrelleState::applyReaderOnlyArrangementKeys (tree, { section.bassAddFifth, section.bodyAddRoot, section.bodyAddFifth, section.shimmerTopNote, section.shimmerColorNotes });
        return section;
    }
}
