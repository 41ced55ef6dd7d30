#include "SharedAutoAdvance.h"

#include "kit/OutsideNumbers.h"
#include "kit/UntrustedJson.h"
#include "kit/Utf8Text.h"

namespace varnik
{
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
        entry.changedAtMs = outside::toInt64 (object->getProperty ("changedAtMs"));
        entry.source = object->getProperty ("source").toString();

        if (object->hasProperty ("section"))
            entry.section = outside::toInt (object->getProperty ("section"));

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
        // A file that is not UTF-8 reads as no file.
        return utf8::readFile (file).value_or (juce::String());
    }
}
