#include "ReaderOnlyArrangementKeys.h"

#include "StateAttributes.h"

namespace CadrelleState
{
    void applyReaderOnlyArrangementKeys (const juce::ValueTree& tree, ArrangementSwitchFields fields)
    {
        const AttributeReader attributes (tree);

        if (! attributes.has ("arrangeBassAddFifth") && attributes.has ("arrangeBassNoFifth"))
            fields.bassAddFifth = ! attributes.switchOn ("arrangeBassNoFifth");

        if (attributes.has ("arrangeBodyNoRootFifth"))
        {
            const auto noRootFifth = attributes.switchOn ("arrangeBodyNoRootFifth");

            if (! attributes.has ("arrangeBodyAddRoot"))
                fields.bodyAddRoot = ! noRootFifth;

            if (! attributes.has ("arrangeBodyAddFifth"))
                fields.bodyAddFifth = ! noRootFifth;
        }

        // The older Shimmer colour switch had a sub-mode: extensions only meant the colour tones,
        // otherwise the single high note.
        if (! attributes.has ("arrangeShimmerTopNoteEnabled") && ! attributes.has ("arrangeShimmerColorNotesEnabled")
            && attributes.has ("arrangeShimmerColorEnabled"))
        {
            const auto colourOn = attributes.switchOn ("arrangeShimmerColorEnabled");
            const auto extensionsOnly = attributes.switchOn ("arrangeShimmerColorExtensionsOnly");
            fields.shimmerTopNote = colourOn && ! extensionsOnly;
            fields.shimmerColorNotes = colourOn && extensionsOnly;
        }
    }
}
