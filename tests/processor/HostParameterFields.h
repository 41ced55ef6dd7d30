/*
 * Lets a test go through the host parameters and compare each with the state without knowing its
 * field. The lambdas capture nothing and so convert to plain function pointers, and they return
 * int, which makes a legato switch 0 or 1 beside the choices' indexes.
 */
#pragma once

#include "processor/CadrelleProcessor.h"

#include <iterator>
#include <stdexcept>

/** The seven host parameters in the order of the parameter layout, each with the field of the
    state that holds its value. */
namespace HostParameterFields
{
    struct Field
    {
        const char* id;
        int (*stateValue) (const CadrelleProcessor::PersistentState&);
    };

    inline const Field all[] {
        { "syncMode", [] (const CadrelleProcessor::PersistentState& s) { return s.syncMode; } },
        { "outputLayerMode", [] (const CadrelleProcessor::PersistentState& s) { return s.outputLayerMode; } },
        { "bassLegato", [] (const CadrelleProcessor::PersistentState& s) { return (int) s.bassLegato; } },
        { "bodyLegato", [] (const CadrelleProcessor::PersistentState& s) { return (int) s.bodyLegato; } },
        { "shimmerLegato", [] (const CadrelleProcessor::PersistentState& s) { return (int) s.shimmerLegato; } },
        { "bodyVoicing", [] (const CadrelleProcessor::PersistentState& s) { return s.bodyVoicing; } },
        { "shimmerVoicing", [] (const CadrelleProcessor::PersistentState& s) { return s.shimmerVoicing; } },
    };

    inline constexpr int count = (int) std::size (all);

    /* Throws for an id without a row, activeSection included, so that a misspelt id stops the test
       by name instead of reading some other field. */
    inline const Field& named (const juce::String& id)
    {
        for (const auto& field : all)
            if (id == field.id)
                return field;

        throw std::invalid_argument ("no host parameter " + id.toStdString());
    }
}
