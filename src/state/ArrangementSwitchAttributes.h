#pragma once

#include "PersistentState.h"

namespace CadrelleState
{
    /** The state's written arrangement switches, which the state document and the older
        attribute form name alike; each form's reader brings its own rule for reading a switch.
        A missing attribute leaves its field unchanged.
    */
    template <typename AttributeReaderType>
    void readArrangementSwitches (const AttributeReaderType& attributes, PersistentState& state)
    {
        attributes.read ("arrangeBassAddOctave", state.arrangeBassAddOctave);
        attributes.read ("arrangeBassAddFifth", state.arrangeBassAddFifth);
        attributes.read ("arrangeBodyAddRoot", state.arrangeBodyAddRoot);
        attributes.read ("arrangeBodyAddFifth", state.arrangeBodyAddFifth);
        attributes.read ("arrangeBodyWithShimmer", state.arrangeBodyWithShimmer);
        attributes.read ("arrangeShimmerTopNoteEnabled", state.arrangeShimmerTopNoteEnabled);
        attributes.read ("arrangeShimmerColorNotesEnabled", state.arrangeShimmerColorNotesEnabled);
    }
}
