/*
 * Polls one small JSON file and turns a newer entry from another instance into a callback, while
 * write publishes local changes to the same file. Both paths share lastText and lastChangedAtMs:
 * the text spares parsing an unchanged file, and the stamp decides whether an entry is new. The
 * source id keeps an instance from applying its own entries.
 */
#include "SharedAutoAdvance.h"

#include "io/AsciiCase.h"
#include "io/Blanks.h"
#include "io/SharedFiles.h"
#include "io/JsonText.h"
#include "io/OwnerOnlyFiles.h"
#include "io/OutsideNumbers.h"
#include "io/UntrustedJson.h"

#include <limits>

namespace varnik
{
    SharedAutoAdvance::SharedAutoAdvance (juce::File sharedFile)
        : file (std::move (sharedFile))
        , sourceId (juce::Uuid().toString())
    {
        lastText = readFileText();
        lastChangedAtMs = parse (lastText).changedAtMs;
    }

    void SharedAutoAdvance::start()
    {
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

        // Stored before the checks, so text that is invalid or out of date is parsed once and not
        // on every tick.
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

            // Order counts as well as the names: "Verse ", "Chorus" matches "verse", "chorus" but
            // not "chorus", "verse". A section index would point at the wrong section if the lists
            // differed.
            if (local.isEmpty() || ! entry.hasSections || normalized (entry.sections) != local)
                return;
        }

        // The section stays -1 when the file has no such key, which means that only the switch was
        // changed.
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
        // A missing source becomes empty text, which differs from this instance's id, so the entry
        // counts as another's.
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
            name = varnik::ascii::toLowerCase (varnik::blanks::trim (name));

        return names;
    }

    juce::String SharedAutoAdvance::readFileText() const
    {
        // Only a regular file of modest size; a FIFO would block, and anything else, or text
        // that is not UTF-8, is no entry.
        return SharedFiles::readRegularTextFile (file, maxFileBytes).value_or (juce::String());
    }

    void SharedAutoAdvance::write (bool autoAdvance, int section)
    {
        if (file == juce::File() || ! createOwnerOnlyFolder (file.getParentDirectory()))
            return;

        juce::StringArray names;

        if (provideSectionNames)
        {
            names = provideSectionNames();

            if (names.isEmpty())
                return;
        }

        // Without the lock the write still goes ahead; the later replacement then wins.
        const SystemWideLock::ScopedEnter locked (writeLock, 80);

        // The file may hold an entry newer than the last poll saw, so both stamps count. With a
        // clock at 5000 and a file stamped 7000, next is 7001 and wins over the clock; pollers
        // that have seen 7000 then still accept the entry.
        const auto base = juce::jmax (lastChangedAtMs, parse (readFileText()).changedAtMs);
        // At the largest 64-bit value adding 1 would overflow, so base is kept as it is.
        const auto next = base < std::numeric_limits<juce::int64>::max() ? base + 1 : base;
        const auto changedAtMs = juce::jmax (juce::Time::currentTimeMillis(), next);

        auto* object = new juce::DynamicObject();
        const juce::var entry (object);
        object->setProperty ("autoAdvance", autoAdvance);
        object->setProperty ("changedAtMs", changedAtMs);
        object->setProperty ("source", sourceId);

        if (provideSectionNames)
        {
            juce::Array<juce::var> written;

            for (const auto& name : names)
                written.add (name);

            object->setProperty ("sections", written);
        }

        if (section >= 0)
            object->setProperty ("section", section);

        const auto text = json::write (entry, json::Layout::oneLine);

        if (! SharedFiles::replaceWithText (file, text))
            return;

        // Updated only after a successful replacement, so the next poll finds its own text
        // unchanged and returns early.
        lastText = text;
        lastChangedAtMs = changedAtMs;
    }
}
