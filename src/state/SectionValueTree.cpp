#include "SectionData.h"

#include "ReaderOnlyArrangementKeys.h"
#include "StateAttributes.h"
#include "StateRanges.h"

namespace SectionMode
{
    using CadrelleState::lowestBaseOctave, CadrelleState::highestBaseOctave;
    using CadrelleState::lowestOctaveOffset, CadrelleState::highestOctaveOffset;

    juce::ValueTree SectionData::toValueTree() const
    {
        juce::ValueTree tree ("Section");
        const auto set = [&tree] (const char* key, const juce::var& value)
        { tree.setProperty (key, value, nullptr); };

        set ("name", name);
        set ("progression", progression);
        set ("voicing", bodyVoicing);
        set ("bassVoicing", bassVoicing);
        set ("bodyVoicing", bodyVoicing);
        set ("shimmerVoicing", shimmerVoicing);
        set ("bassMotion", bassMotion);
        set ("baseOctave", baseOctave);
        set ("arrangeBassLegato", bassLegato);
        set ("arrangeBodyLegato", bodyLegato);
        set ("arrangeShimmerLegato", shimmerLegato);
        set ("arrangeBassAddOctave", bassAddOctave);
        set ("arrangeBassAddFifth", bassAddFifth);
        set ("arrangeBodyAddRoot", bodyAddRoot);
        set ("arrangeBodyAddFifth", bodyAddFifth);
        set ("arrangeBodyWithShimmer", bodyWithShimmer);
        set ("arrangeShimmerTopNoteEnabled", shimmerTopNote);
        set ("arrangeShimmerColorNotesEnabled", shimmerColorNotes);
        set ("bassOctave", bassOctave);
        set ("bodyOctave", bodyOctave);
        set ("shimmerOctave", shimmerOctave);
        set ("scale", scale);
        set ("rootKey", rootKey);
        set ("ownScale", ownScale);
        set ("suggestedBpm", suggestedBpm);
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
        attributes.read ("bassVoicing", section.bassVoicing);
        attributes.read ("bodyVoicing", section.bodyVoicing);
        attributes.read ("shimmerVoicing", section.shimmerVoicing);

        attributes.read ("bassMotion", section.bassMotion);
        attributes.readLimited ("baseOctave", section.baseOctave, lowestBaseOctave, highestBaseOctave);
        attributes.read ("arrangeBassLegato", section.bassLegato);
        attributes.read ("arrangeBodyLegato", section.bodyLegato);
        attributes.read ("arrangeShimmerLegato", section.shimmerLegato);

        section.bassAddOctave = attributes.switchOn ("subOctave");
        attributes.read ("arrangeBassAddOctave", section.bassAddOctave);
        attributes.read ("arrangeBassAddFifth", section.bassAddFifth);
        attributes.read ("arrangeBodyAddRoot", section.bodyAddRoot);
        attributes.read ("arrangeBodyAddFifth", section.bodyAddFifth);
        attributes.read ("arrangeBodyWithShimmer", section.bodyWithShimmer);
        attributes.read ("arrangeShimmerTopNoteEnabled", section.shimmerTopNote);
        attributes.read ("arrangeShimmerColorNotesEnabled", section.shimmerColorNotes);

        attributes.readLimited ("bassOctave", section.bassOctave, lowestOctaveOffset, highestOctaveOffset);
        attributes.readLimited ("bodyOctave", section.bodyOctave, lowestOctaveOffset, highestOctaveOffset);
        attributes.readLimited ("shimmerOctave", section.shimmerOctave, lowestOctaveOffset, highestOctaveOffset);
        attributes.read ("scale", section.scale);
        attributes.read ("rootKey", section.rootKey);
        attributes.read ("ownScale", section.ownScale);
        attributes.read ("suggestedBpm", section.suggestedBpm);

        section.voicing = section.bodyVoicing;

        CadrelleState::applyReaderOnlyArrangementKeys (tree, { section.bassAddFifth, section.bodyAddRoot, section.bodyAddFifth, section.shimmerTopNote, section.shimmerColorNotes });
        return section;
    }
}
