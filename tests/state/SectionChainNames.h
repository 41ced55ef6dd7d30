#pragma once

#include "state/SectionChain.h"

/** The sections' names in chain order, for comparing chains in one line. */
inline juce::StringArray namesOf (const SectionMode::SectionChain& chain)
{
    juce::StringArray names;

    for (const auto& section : chain)
        names.add (section.name);

    return names;
}
