#pragma once

#include "LeaderFileTestSupport.h"
#include "processor/ProcessorTestSupport.h"
#include "sync/InstanceSync.h"

#include <fstream>
#include <string>

#include <unistd.h>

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

    /** The calling thread's id in the kernel, which /proc knows it by. */
    inline pid_t kernelThreadId()
    {
        return ::gettid();
    }

    /** True while the thread sleeps in the kernel, as a thread blocked on a lock does. Any
        thread; Linux.
    */
    inline bool threadSleeps (pid_t thread)
    {
        std::string stat;
        std::getline (std::ifstream ("/proc/self/task/" + std::to_string (thread) + "/stat"), stat);

        // The state follows the parenthesised name, which may itself hold parentheses.
        const auto nameEnd = stat.rfind (')');
        return nameEnd != std::string::npos && nameEnd + 2 < stat.size()
            && (stat[nameEnd + 2] == 'S' || stat[nameEnd + 2] == 'D');
    }

    /** Waits, bounded and without running the message loop, until the condition holds; returns
        the condition. Any thread.
    */
    template <typename Condition>
    bool waitOffTheMessageLoop (Condition&& condition, int timeoutMs = TestWaits::patientMs)
    {
        return TestWaits::sleepUntil (std::forward<Condition> (condition), timeoutMs);
    }

    /** A processor with a song of its own, compiled. */
    inline void giveSong (CadrelleProcessor& processor, std::initializer_list<const char*> names, int selected)
    {
        processor.setSectionChain (ProcessorTestSupport::sectionsNamed (names));
        processor.selectSection (selected);

        if (! ProcessorTestSupport::waitForPublishedBank (processor))
            ADD_FAILURE() << "the song never compiled";
    }
}
