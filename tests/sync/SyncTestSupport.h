#pragma once

#include "LeaderFileTestSupport.h"
#include "processor/ProcessorTestSupport.h"
#include "sync/InstanceSync.h"

/** Processors as sync peers in one test process. Message thread. */
namespace SyncTestSupport
{
    using LeaderFileTestSupport::pumpFor;
    using LeaderFileTestSupport::pumpUntil;

    inline InstanceSync::CadrelleInstanceSync& syncOf (CadrelleProcessor& processor)
    {
        return processor.getInstanceSync();
    }

    /** The leader file as the coordinator reads it now. */
    inline InstanceSync::InstanceSyncCoordinator::LeaderFile leaderFileOf (CadrelleProcessor& processor)
    {
        return syncOf (processor).getCoordinator().readLeaderFile();
    }

    inline juce::StringArray sectionNamesOf (const CadrelleProcessor::PersistentState& state)
    {
        juce::StringArray names;

        for (const auto& section : state.sections)
            names.add (section.name);

        return names;
    }

    inline juce::StringArray sectionNamesOf (const juce::var& payload)
    {
        juce::StringArray names;

        if (const auto* sections = payload["sections"].getArray())
            for (const auto& section : *sections)
                names.add (section["name"].toString());

        return names;
    }

    /** A processor with a song of its own, compiled. */
    inline void giveSong (CadrelleProcessor& processor, std::initializer_list<const char*> names, int selected)
    {
        processor.setSectionChain (ProcessorTestSupport::sectionsNamed (names));
        processor.selectSection (selected);
        ProcessorTestSupport::waitForPublishedBank (processor);
    }
}
