/*
 * Fills arrangement switches from older keys where the written keys are missing. Both overloads
 * hand applyRules a presence test and a switch reader for their own form, so tree and XML share
 * one set of rules. Results go through the references in fields straight into the caller's record,
 * and a field to which no rule applies keeps its value.
 */
#include "ReaderOnlyArrangementKeys.h"

#include "StateAttributes.h"

namespace CadrelleState
{
    namespace
    {
        template <typename HasKey, typename SwitchOn>
        void applyRules (HasKey has, SwitchOn switchOn, ArrangementSwitchFields fields)
        {
            // The older key has the opposite sense: "no fifth" on gives bassAddFifth false.
            if (! has ("arrangeBassAddFifth") && has ("arrangeBassNoFifth"))
                fields.bassAddFifth = ! switchOn ("arrangeBassNoFifth");

            // One older switch feeds two fields, each guarded by its own written key. If it is on
            // and only arrangeBodyAddRoot is written, bodyAddFifth becomes false and bodyAddRoot
            // stays untouched.
            if (has ("arrangeBodyNoRootFifth"))
            {
                const auto noRootFifth = switchOn ("arrangeBodyNoRootFifth");

                if (! has ("arrangeBodyAddRoot"))
                    fields.bodyAddRoot = ! noRootFifth;

                if (! has ("arrangeBodyAddFifth"))
                    fields.bodyAddFifth = ! noRootFifth;
            }

            // The older Shimmer colour switch had a sub-mode: extensions only meant the colour
            // tones, otherwise the single high note.
            if (! has ("arrangeShimmerTopNoteEnabled") && ! has ("arrangeShimmerColorNotesEnabled")
                && has ("arrangeShimmerColorEnabled"))
            {
                const auto colourOn = switchOn ("arrangeShimmerColorEnabled");
                const auto extensionsOnly = switchOn ("arrangeShimmerColorExtensionsOnly");
                // At most one of the two ends up on; with the colour switch off, both are off
                // whatever the sub-mode says.
                fields.shimmerTopNote = colourOn && ! extensionsOnly;
                fields.shimmerColorNotes = colourOn && extensionsOnly;
            }
        }
    }

    void applyReaderOnlyArrangementKeys (const juce::ValueTree& tree, ArrangementSwitchFields fields)
    {
        const AttributeReader attributes (tree);

        applyRules ([&attributes] (const char* key)
                    { return attributes.has (key); },
                    [&attributes] (const char* key)
                    { return attributes.switchOn (key); },
                    fields);
    }

    void applyReaderOnlyArrangementKeys (const juce::XmlElement& element, ArrangementSwitchFields fields)
    {
        // A missing sub-mode attribute reads as false, so the colour switch alone selects the top
        // note.
        applyRules ([&element] (const char* key)
                    { return element.hasAttribute (key); },
                    [&element] (const char* key)
                    { return element.getBoolAttribute (key, false); },
                    fields);
    }
}
