/*
 * Writes one instance's shared state to its own JSON file and renews the lease in it on each
 * heartbeat. start sweeps out stale files, publishes a first snapshot and starts the timer;
 * publish keeps the payload text, and writeFile wraps it in a header with fresh times. The started
 * flag stops both from writing before start or after stop has deleted the file.
 */
#include "SharedStatePublisher.h"

#include "InstanceSyncCoordinator.h"
#include "io/AsciiCase.h"
#include "io/JsonValues.h"
#include "io/SharedFiles.h"
#include "io/JsonText.h"
#include "io/OutsideNumbers.h"
#include "io/UntrustedJson.h"

namespace InstanceSync
{
    juce::String modeName (Mode mode)
    {
        switch (mode)
        {
            case Mode::leader: return "Leader";
            case Mode::follower: return "Follower";
            case Mode::off: break;
        }

        return "Off";
    }

    juce::File SharedStatePublisher::fileFor (const juce::File& folder, const juce::String& instanceId)
    {
        if (folder == juce::File() || instanceId.isEmpty())
            return {};

        // createLegalFileName would drop a colon, so it becomes a dash first: "a:b" gives
        // "a-b.json", not "ab.json".
        return folder.getChildFile (juce::File::createLegalFileName (instanceId.replaceCharacter (':', '-')) + ".json");
    }

    SharedStatePublisher::SharedStatePublisher (juce::File sharedFolder, juce::String id)
        : folder (std::move (sharedFolder))
        , instanceId (std::move (id))
        , file (fileFor (folder, instanceId))
    {
    }

    SharedStatePublisher::~SharedStatePublisher()
    {
        stop();
    }

    void SharedStatePublisher::stop()
    {
        // Timer and pending update end before the file is deleted, so neither sets off another
        // write.
        stopTimer();
        cancelPendingUpdate();

        if (started)
        {
            started = false;
            file.deleteFile();
        }
    }

    void SharedStatePublisher::start()
    {
        if (started || file == juce::File())
            return;

        started = true;
        sweepStaleFiles (juce::Time::currentTimeMillis());

        // On the message thread the first snapshot goes out at once; from any other thread
        // handleAsyncUpdate publishes it later on the message thread.
        if (juce::MessageManager::existsAndIsCurrentThread())
        {
            cancelPendingUpdate();
            publishProvidedSnapshot();
        }
        else
        {
            triggerAsyncUpdate();
        }

        startTimer (heartbeatIntervalMs);
    }

    void SharedStatePublisher::sweepStaleFiles (juce::int64 now)
    {
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.json", juce::File::findFiles))
        {
            const auto candidate = entry.getFile();

            if (varnik::ascii::equalsIgnoreCase (candidate.getFullPathName(), file.getFullPathName()))
                continue;

            // Regular files only: a FIFO would block this thread; anything large is not a
            // presence file.
            const auto text = SharedFiles::readRegularTextFile (candidate, maxSweptFileBytes);

            if (! text.has_value())
                continue;

            const auto parsed = varnik::parseUntrustedJson (*text);

            if (! JsonValues::isObject (parsed))
                continue;

            const auto leaseUntilMs = varnik::outside::toInt64 (parsed.getProperty ("leaseUntilMs", 0));

            // A file without a lease time reads as 0 and stays. Otherwise it goes only once
            // staleAfterMs has passed since the lease ended, not as soon as it ends.
            if (leaseUntilMs > 0 && now - leaseUntilMs > staleAfterMs)
                candidate.deleteFile();
        }
    }

    void SharedStatePublisher::publish (const SharedSnapshot& snapshot)
    {
        if (! started || ! JsonValues::isObject (snapshot.payload))
            return;

        const auto now = juce::Time::currentTimeMillis();
        const auto text = snapshot.payloadJson.isNotEmpty() ? snapshot.payloadJson
                                                            : varnik::json::write (snapshot.payload, varnik::json::Layout::compact);
        const auto stamp = contentStamp.load();
        // A stamp ahead of the clock gives a negative age and no grace.
        const auto withinGrace = stamp > 0 && now - stamp >= 0 && now - stamp <= contentGraceMs;

        // The first snapshot is no change, and neither is new text within the grace time. That
        // text is still stored below, so it does not count as a change later either.
        if (hasSnapshot && text != payloadText && ! withinGrace)
            contentChangedAtMs = now;

        hasSnapshot = true;
        payloadText = text;
        activeSectionIndex = snapshot.activeSectionIndex;
        writeFile();
    }

    void SharedStatePublisher::writeFile()
    {
        if (! started || ! hasSnapshot)
            return;

        // Rises with every successful write even if the clock steps back: after 5000, a clock at
        // 4990 gives 5001.
        const auto updatedAtMs = juce::jmax (juce::Time::currentTimeMillis(), lastUpdatedAtMs + 1);

        auto* header = new juce::DynamicObject();
        const juce::var headerValue (header);
        header->setProperty ("schemaVersion", 1);
        header->setProperty ("instanceId", instanceId);
        // Asked on every write, so a heartbeat shows a new mode without a new snapshot.
        header->setProperty ("syncMode", modeName (provideMode ? provideMode() : Mode::off));
        header->setProperty ("updatedAtMs", updatedAtMs);
        header->setProperty ("leaseUntilMs", updatedAtMs + leaseDurationMs);
        header->setProperty ("contentChangedAtMs", contentChangedAtMs);
        header->setProperty ("activeSectionIndex", activeSectionIndex);

        // A failed write leaves the last time and the count alone; the next heartbeat tries again.
        if (! SharedFiles::replaceWithText (file, makeEnvelopeJson (headerValue, payloadText)))
            return;

        lastUpdatedAtMs = updatedAtMs;
        ++writeCount;
    }

    void SharedStatePublisher::timerCallback()
    {
        if (requestPublish)
            requestPublish();

        // Rewriting the kept payload renews the lease. Until a snapshot with an object payload has
        // arrived, each tick asks the provider again.
        if (hasSnapshot)
            writeFile();
        else
            publishProvidedSnapshot();
    }

    void SharedStatePublisher::handleAsyncUpdate()
    {
        publishProvidedSnapshot();
    }

    void SharedStatePublisher::publishProvidedSnapshot()
    {
        if (started && provideSnapshot)
            publish (provideSnapshot());
    }
}
