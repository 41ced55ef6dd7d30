#pragma once

#include <juce_events/juce_events.h>

#include "SystemWideLock.h"

#include <functional>

namespace varnik
{
    /** The auto-advance switch and the last picked section, shared by every plug-in instance
        of the user through one small JSON file.

        Each instance polls the file every 250 ms and applies an entry that another instance
        wrote after this one started, provided both instances hold the same section names.
        Writes hold a system-wide lock around their read, stamp and replace, so two instances
        writing at once converge on the later writer's setting.
        Construction and start on any thread: construction starts nothing, so the owner sets the
        callbacks first and then starts the poll. Message thread: the poll, write, the callbacks
        and destruction.
    */
    class SharedAutoAdvance : public juce::Timer
    {
    public:
        /** One parsed file. valid is false for text that is not a JSON object holding both
            "autoAdvance" and "changedAtMs".
        */
        struct Entry
        {
            bool valid = false;
            bool autoAdvance = false;
            bool hasSections = false;
            int section = -1;
            juce::int64 changedAtMs = 0;
            juce::String source;
            juce::StringArray sections;
        };

        /** Reads the file once, so the entry already there is never applied. */
        explicit SharedAutoAdvance (juce::File sharedFile);

        /** Stops the poll; the file stays. */
        ~SharedAutoAdvance() override;

        /** This instance's section names. When set, another instance's entry is applied only
            if this list is not empty and equals the entry's list after normalized().
        */
        std::function<juce::StringArray()> provideSectionNames;

        /** Another instance switched auto-advance without picking a section. */
        std::function<void (bool autoAdvance)> applyAutoAdvance;

        /** Another instance picked a section, and set auto-advance with it. */
        std::function<void (int section, bool autoAdvance)> applySection;

        /** Starts the poll, unless the path is empty. */
        void start();

        /** Publishes a change made in this instance: the switch and, when at least 0, the picked
            section. Nothing is written for an instance without sections (when a names callback
            is set). The stamp is later than any this instance saw or finds in the file.
        */
        void write (bool autoAdvance, int section);

        /** The name of the system-wide lock around each write's read, stamp and replace. */
        static constexpr const char* writeLockName = "com.varnik.shared.auto-advance";

        /** Files larger than this are not read. */
        static constexpr juce::int64 maxFileBytes = 1024 * 1024;

        /** The 250 ms poll. Public so that a caller without a running message loop can drive it. */
        void timerCallback() override;

        /** The random id that marks this instance's own entries. */
        const juce::String& getSourceId() const noexcept { return sourceId; }

        /** File text to entry; never fails. */
        static Entry parse (const juce::String& text);

        /** Every name trimmed of surrounding blanks, its ASCII letters lower-cased, alike in every
            locale, as the other instance may run under another; order, empty names and
            duplicates stay.
        */
        static juce::StringArray normalized (juce::StringArray names);

    private:
        juce::String readFileText() const;

        const juce::File file;
        const juce::String sourceId;
        SystemWideLock writeLock { writeLockName };
        juce::String lastText;
        juce::int64 lastChangedAtMs = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedAutoAdvance)
    };
}
