#include "SharedAutoAdvance.h"

#include "kit/UntrustedJson.h"

#include <cmath>
#include <limits>

namespace varnik
{
    namespace
    {
        // Converting an out-of-range double to an integer is undefined, and the file may hold
        // any number another process wrote.
        juce::int64 readInt64 (const juce::var& value)
        {
            if (! value.isDouble())
                return static_cast<juce::int64> (value);

            const auto d = static_cast<double> (value);
            constexpr auto limit = 9.2e18;

            if (std::isnan (d))
                return 0;

            if (d >= limit)
                return std::numeric_limits<juce::int64>::max();

            if (d <= -limit)
                return std::numeric_limits<juce::int64>::min();

            return static_cast<juce::int64> (d);
        }

        int readInt (const juce::var& value)
        {
            return static_cast<int> (juce::jlimit<juce::int64> (std::numeric_limits<int>::min(),
                                                                std::numeric_limits<int>::max(),
                                                                readInt64 (value)));
        }
    }

    SharedAutoAdvance::SharedAutoAdvance (juce::File sharedFile)
        : file (std::move (sharedFile))
        , sourceId (juce::Uuid().toString())
    {
        lastText = readFileText();
        lastChangedAtMs = parse (lastText).changedAtMs;

        if (file != juce::File())
            startTimer (250);
    }

    SharedAutoAdvance::~SharedAutoAdvance()
    {
        stopTimer();
    }

    void SharedAutoAdvance::timerCallback()
    {
        const auto text = readFileText();

        if (text == lastText)
            return;

        lastText = text;
        const auto entry = parse (text);

        if (! entry.valid || entry.changedAtMs <= lastChangedAtMs)
            return;

        // Remembered even when the entry is ignored below, so it is never looked at again.
        lastChangedAtMs = entry.changedAtMs;

        if (entry.source == sourceId)
            return;

        if (provideSectionNames)
        {
            const auto local = normalized (provideSectionNames());

            if (local.isEmpty() || ! entry.hasSections || normalized (entry.sections) != local)
                return;
        }

        if (entry.section < 0)
        {
            if (applyAutoAdvance)
                applyAutoAdvance (entry.autoAdvance);
        }
        else if (applySection)
        {
            applySection (entry.section, entry.autoAdvance);
        }
    }

    SharedAutoAdvance::Entry SharedAutoAdvance::parse (const juce::String& text)
    {
        Entry entry;
        const auto json = parseUntrustedJson (text);
        const auto* object = json.getDynamicObject();

        if (object == nullptr || ! object->hasProperty ("autoAdvance") || ! object->hasProperty ("changedAtMs"))
            return entry;

        entry.valid = true;
        entry.autoAdvance = static_cast<bool> (object->getProperty ("autoAdvance"));
        entry.changedAtMs = readInt64 (object->getProperty ("changedAtMs"));
        entry.source = object->getProperty ("source").toString();

        if (object->hasProperty ("section"))
            entry.section = readInt (object->getProperty ("section"));

        if (const auto* names = object->getProperty ("sections").getArray())
        {
            entry.hasSections = true;

            for (const auto& name : *names)
                entry.sections.add (name.toString());
        }

        return entry;
    }

    juce::StringArray SharedAutoAdvance::normalized (juce::StringArray names)
    {
        for (auto& name : names)
            name = name.trim().toLowerCase();

        return names;
    }

    juce::String SharedAutoAdvance::readFileText() const
    {
        return file.existsAsFile() ? file.loadFileAsString() : juce::String();
    }
}
