#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Arrangement switches that older documents stored under other keys. The state and each section
    keep the same written keys ("arrangeBassAddFifth" .. "arrangeShimmerColorNotesEnabled"), in the
    state tree and in the attribute form alike, so one set of rules serves them all; each form reads
    a switch by its own rule. The older keys are read only where the written ones are missing.
    Pure functions of their arguments: any thread.
*/
namespace CadrelleState
{
    /** The fields that the written keys fill, in the record being read. */
    struct ArrangementSwitchFields
    {
        bool& bassAddFifth;
        bool& bodyAddRoot;
        bool& bodyAddFifth;
        bool& shimmerTopNote;
        bool& shimmerColorNotes;
    };

    void applyReaderOnlyArrangementKeys (const juce::ValueTree& tree, ArrangementSwitchFields fields);
    void applyReaderOnlyArrangementKeys (const juce::XmlElement& element, ArrangementSwitchFields fields);
}
