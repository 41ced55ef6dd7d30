#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace varnik
{
    /** The auto-advance switch and the last picked section, shared by every plug-in instance
        of the user through one small JSON file.

        Each instance polls the file every 250 ms and applies an entry that another instance
        wrote after this one started, provided both instances hold the same section names.
        Message thread only: construction, the poll, the callbacks and destruction.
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

        /** Reads the file once, so the entry already there is never applied, and starts the
            poll unless the path is empty.
        */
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

        /** The 250 ms poll. Public so that a caller without a running message loop can drive it. */
        void timerCallback() override;

        /** The random id that marks this instance's own entries. */
        const juce::String& getSourceId() const noexcept { return sourceId; }

        /** File text to entry; never fails. */
        static Entry parse (const juce::String& text);

        /** Every name trimmed of surrounding white space and lower-cased; order, empty names and
            duplicates stay.
        */
        static juce::StringArray normalized (juce::StringArray names);

    private:
        juce::String readFileText() const;

        const juce::File file;
        const juce::String sourceId;
        juce::String lastText;
        juce::int64 lastChangedAtMs = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedAutoAdvance)
    };
}
