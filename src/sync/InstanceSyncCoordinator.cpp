/*
 * Settles which instance leads through one shared JSON file, and passes the leader's song to the
 * followers. A leader rewrites the file on a timer, which renews its lease; a follower polls it,
 * parses a changed file on a worker and applies the result on the message thread. Each claim,
 * renewal and removal reads and changes the file under one system-wide lock, so what was read
 * still holds when the decision is carried out. The payload stands last in the file, so the header
 * can be read alone and an unchanged payload need not be parsed again.
 */
#include "InstanceSyncCoordinator.h"

#include "io/JsonValues.h"
#include "NamedWorkerThread.h"
#include "io/JsonText.h"
#include "io/OutsideNumbers.h"
#include "io/UntrustedJson.h"
#include "io/Utf8Text.h"

#include <cstring>

namespace InstanceSync
{
    namespace
    {
        constexpr const char* payloadMarker = ",\"payload\":";
        constexpr int payloadMarkerLength = 11;

        juce::int64 wallClockMs()
        {
            return juce::Time::currentTimeMillis();
        }

        bool holdsProperty (const juce::DynamicObject& object, const juce::Identifier& key)
        {
            return object.hasProperty (key) && ! object.getProperty (key).isMethod();
        }

        /** Where the payload marker stands when text has the writer's shape: one object, alone
            and without white space outside strings, whose last member, "payload", is an object
            that closes just before the final brace. -1 for any other text: there a member after
            the payload, a second "payload" or a marker inside a single-quoted string would make
            the text after the marker read differently from the payload, so a payload parsed
            before must not stand in for it.
        */
        int writerShapedPayloadMarker (const juce::String& text)
        {
            auto character = text.getCharPointer();

            if (*character != '{')
                return -1;

            // The index counts characters, as substring does. In {"a":1,"payload":{}} the marker
            // stands at 6, the payload opens at 17 and closes at 18, and the object closes at 19,
            // the last of 20 characters, so 6 is returned. Another member after the payload would
            // move the end away from the payload's brace and give -1.
            int index = 0, depth = 0, markerAt = -1, payloadClosedAt = -1, objectClosedAt = -1;
            bool inString = false, escaped = false;

            for (; ! character.isEmpty(); ++character, ++index)
            {
                const auto c = *character;

                if (inString)
                {
                    if (escaped)
                        escaped = false;
                    else if (c == '\\')
                        escaped = true;
                    else if (c == '"')
                        inString = false;

                    continue;
                }

                switch (c)
                {
                    case '"': inString = true; break;
                    case '{': case '[': ++depth; break;
                    case '}': case ']':
                        if (--depth == 1 && markerAt > 0 && payloadClosedAt < 0)
                            payloadClosedAt = index;
                        else if (depth <= 0 && objectClosedAt < 0)
                            objectClosedAt = index;
                        break;
                    case ',':
                        if (depth == 1 && markerAt < 0 && character.compareUpTo (juce::CharPointer_ASCII (payloadMarker), payloadMarkerLength) == 0)
                        {
                            markerAt = index;

                            if (character[payloadMarkerLength] != '{')
                                return -1;
                        }
                        break;
                    case ' ': case '\t': case '\r': case '\n': case '\'':
                        return -1;
                    default: break;
                }
            }

            const auto length = index;
            // The parser ignores what follows the first object, so the object must end the text.
            return markerAt > 0 && payloadClosedAt == length - 2 && objectClosedAt == length - 1 && depth == 0 ? markerAt : -1;
        }

        /** The header keys of a parsed object into file; false when it is not a version 1 header. */
        bool readHeaderFields (const juce::var& parsed, InstanceSyncCoordinator::LeaderFile& file)
        {
            // A missing lease reads as 0, long expired, and a missing section as -1. True does not
            // yet mean a usable header: the leader id may be empty, which the callers check
            // themselves. On false, file is left untouched.
            const auto* object = parsed.getDynamicObject();

            if (object == nullptr || ! holdsProperty (*object, "schemaVersion") || varnik::outside::toInt64 (object->getProperty ("schemaVersion")) != 1)
                return false;

            file.leaderId = holdsProperty (*object, "leaderId") ? JsonValues::scalarText (object->getProperty ("leaderId")) : juce::String();
            file.updatedAtMs = holdsProperty (*object, "updatedAtMs") ? varnik::outside::toInt64 (object->getProperty ("updatedAtMs")) : 0;
            file.leaseUntilMs = holdsProperty (*object, "leaseUntilMs") ? varnik::outside::toInt64 (object->getProperty ("leaseUntilMs")) : 0;
            file.activeSectionIndex = holdsProperty (*object, "activeSectionIndex") ? varnik::outside::toInt (object->getProperty ("activeSectionIndex")) : -1;
            return true;
        }
    }

    juce::String makeEnvelopeJson (const juce::var& header, const juce::String& payloadJson)
    {
        // The header loses its closing brace and the payload text goes in unchanged: {"a":1} and
        // {} give {"a":1,"payload":{}}. The marker starts with a comma, so the header needs at
        // least one member, and the payload must already be JSON text.
        const auto headerJson = varnik::json::write (header, varnik::json::Layout::compact);
        auto text = headerJson.length() < 2 ? juce::String() : headerJson.dropLastCharacters (1);
        text << payloadMarker << payloadJson << "}";
        return text;
    }

    //==============================================================================
    InstanceSyncCoordinator::InstanceSyncCoordinator (juce::File file, const juce::String& lockName, Timing timingToUse, juce::String leaderId)
        : leaderFile (std::move (file))
        , timing (timingToUse)
        , ownLeaderId (std::move (leaderId))
        , systemWideLock (lockName.isNotEmpty() ? lockName : juce::String ("com.varnik.shared.instance-sync"))
    {
    }

    InstanceSyncCoordinator::~InstanceSyncCoordinator()
    {
        stopTimer();
        ++parseGeneration;

        if (mode.load() == Mode::leader)
            leaveLeader();

        if (mode.load() != Mode::off)
            setModeAndReport (Mode::off);

        masterReference.clear();
        parseWorker.reset();
    }

    //==============================================================================
    template <typename Step>
    bool InstanceSyncCoordinator::runGuarded (Step&& step)
    {
        // If the lock is not had within lockWaitMs, the step does not run. A claim is then
        // refused, a heartbeat misses one renewal but keeps the lead, and a leader that leaves
        // lets its file stay until the lease runs out.
        const varnik::SystemWideLock::ScopedEnter entered (systemWideLock, timing.lockWaitMs);

        if (! entered.isEntered())
            return false;

        step();
        return true;
    }

    bool InstanceSyncCoordinator::isHeldByAnotherLiveLeader (const LeaderFile& file, juce::int64 now) const
    {
        // A lease that ends in this very millisecond still runs. A file with this instance's own
        // id does not block it, however fresh.
        return file.valid && file.leaseUntilMs >= now && file.leaderId != ownLeaderId;
    }

    void InstanceSyncCoordinator::setModeAndReport (Mode newMode)
    {
        if (mode.exchange (newMode) != newMode && reportMode)
            reportMode (newMode);
    }

    void InstanceSyncCoordinator::beginModeChange()
    {
        stopTimer();
        // A parse started in the old mode must not be applied in the new one.
        ++parseGeneration;
        // Forgetting what was applied last lets a new stay in Follower take the same file again.
        // Otherwise the stamp check in applyLeaderFileToFollower would skip the leader's song
        // after the own one was restored.
        lastAppliedLeaderId.clear();
        lastAppliedUpdatedAtMs = 0;
        lastWrittenUpdatedAtMs = 0;
    }

    //==============================================================================
    bool InstanceSyncCoordinator::writeLeaderFileLocked (juce::int64 now, const LeaderFile& current, Claim claim, LastPublished withoutSnapshot, const SharedSnapshot* snapshot)
    {
        // The caller holds leaderLock and the system-wide lock, and has read current under them.
        if (! provideSnapshot)
            return false;

        if (claim == Claim::onlyIfFree && isHeldByAnotherLiveLeader (current, now))
            return false;

        // The snapshot passed in comes first, then the last published one if reuse is allowed,
        // then a fresh one. lastPublished changes before the write, so after a failed write the
        // next heartbeat still sends the new content.
        if (snapshot != nullptr && JsonValues::isObject (snapshot->payload))
            lastPublished = *snapshot;
        else if (! (withoutSnapshot == LastPublished::reuse && JsonValues::isObject (lastPublished.payload)))
            lastPublished = provideSnapshot();

        if (lastPublished.payloadJson.isEmpty())
            lastPublished.payloadJson = varnik::json::write (lastPublished.payload, varnik::json::Layout::compact);

        // The stamp must rise with each write, as followers skip one that is not higher. After
        // 1000, a write in the same millisecond, or with the clock set back to 990, gets 1001. The
        // lease runs from the stamp, not from the clock.
        const auto updatedAtMs = juce::jmax (now, lastWrittenUpdatedAtMs + 1);
        const auto leaseUntilMs = updatedAtMs + timing.leaderLeaseMs;

        auto* header = new juce::DynamicObject();
        const juce::var headerValue (header);
        header->setProperty ("schemaVersion", 1);
        header->setProperty ("leaderId", ownLeaderId);
        header->setProperty ("updatedAtMs", updatedAtMs);
        header->setProperty ("leaseUntilMs", leaseUntilMs);
        header->setProperty ("activeSectionIndex", lastPublished.activeSectionIndex);

        const auto text = makeEnvelopeJson (headerValue, lastPublished.payloadJson);

        if (! SharedFiles::replaceWithText (leaderFile, text))
            return false;

        lastWrittenUpdatedAtMs = updatedAtMs;

        // The cache is filled from memory under the key of the file just written, so the next
        // heartbeat need not read and parse its own file.
        const juce::ScopedLock cacheLock (fileCacheLock);

        if (const auto key = SharedFiles::regularFileKey (leaderFile))
        {
            fullCache.valid = true;
            fullCache.key = *key;
            fullCache.file = { JsonValues::isObject (lastPublished.payload), ownLeaderId, updatedAtMs, leaseUntilMs,
                               lastPublished.activeSectionIndex, lastPublished.payload };
            fullCache.payloadJson = lastPublished.payloadJson;
        }
        else
        {
            invalidateFullCacheLocked();
        }

        return true;
    }

    bool InstanceSyncCoordinator::becomeLeader (Claim claim)
    {
        if (ownLeaderId.isEmpty() || ! provideSnapshot)
            return false;

        const juce::ScopedLock lock (leaderLock);
        auto written = false;

        // Reading and writing share one hold of the lock: two instances that both saw a free file
        // and wrote afterwards would each believe they lead. An early return, or a lock not had,
        // leaves written false.
        runGuarded ([&]
        {
            const auto file = readLeaderFile();
            const auto now = wallClockMs();

            if (claim == Claim::onlyIfFree && isHeldByAnotherLiveLeader (file, now))
                return;

            written = writeLeaderFileLocked (now, file, claim, LastPublished::replace, nullptr);
        });

        return written;
    }

    // Removing the file lets another instance lead at once instead of waiting for the lease to
    // end. The mode is left for the caller to change.
    void InstanceSyncCoordinator::leaveLeader()
    {
        if (ownLeaderId.isEmpty())
            return;

        const juce::ScopedLock lock (leaderLock);

        runGuarded ([&]
        {
            const auto file = readLeaderFile();

            // Only its own file: a leader that took over keeps what it wrote.
            if (file.valid && file.leaderId == ownLeaderId)
                leaderFile.deleteFile();
        });

        lastPublished = {};
    }

    void InstanceSyncCoordinator::publishLeaderSnapshotLocked (LastPublished withoutSnapshot, const SharedSnapshot* snapshot)
    {
        if (mode.load() != Mode::leader)
            return;

        const juce::ScopedLock lock (leaderLock);
        auto lost = false;

        runGuarded ([&]
        {
            const auto now = wallClockMs();
            const auto file = readLeaderFile();

            if (isHeldByAnotherLiveLeader (file, now))
                lost = true;
            else
                writeLeaderFileLocked (now, file, Claim::onlyIfFree, withoutSnapshot, snapshot);
        });

        // Handled after the step, so reportMode does not run while other processes wait for the
        // system-wide lock. The file stays, as it belongs to the new leader. Another leader's
        // expired lease is no loss: the step above writes over that file.
        if (lost)
        {
            stopTimer();
            setModeAndReport (Mode::off);
        }
    }

    //==============================================================================
    void InstanceSyncCoordinator::timerCallback()
    {
        // One timer serves both roles: beginModeChange stops it, and the new mode starts it at its
        // own pace. A heartbeat reuses the last snapshot, so it renews the lease without a new
        // build.
        switch (mode.load())
        {
            case Mode::follower: pollFollower(); break;
            case Mode::leader: publishLeaderSnapshotLocked (LastPublished::reuse, nullptr); break;
            case Mode::off: break;
        }
    }

    bool InstanceSyncCoordinator::setMode (Mode newMode)
    {
        if (newMode == mode.load())
            return true;

        if (mode.load() == Mode::leader)
            leaveLeader();

        beginModeChange();

        if (newMode == Mode::leader)
            return leadElseDropToOff (Claim::onlyIfFree);

        setModeAndReport (newMode);

        if (newMode == Mode::follower)
        {
            // The mode is set by now, as pollFollower does nothing outside Follower. On another
            // thread the first poll is left to the timer, because a poll can hand the leader's
            // song to applyLeaderSnapshot within the call.
            startTimer (timing.followerPollMs);

            if (juce::MessageManager::existsAndIsCurrentThread())
                pollFollower();
        }

        return true;
    }

    void InstanceSyncCoordinator::dropToOff()
    {
        if (mode.load() == Mode::leader)
            leaveLeader();

        beginModeChange();
        setModeAndReport (Mode::off);
    }

    bool InstanceSyncCoordinator::takeOverLeadership()
    {
        beginModeChange();
        return leadElseDropToOff (Claim::evenFromLiveLeader);
    }

    bool InstanceSyncCoordinator::leadElseDropToOff (Claim claim)
    {
        // The mode turns to Leader only once the file is written, so a failed write or a lock not
        // had ends in Off.
        if (becomeLeader (claim))
        {
            setModeAndReport (Mode::leader);
            startTimer (timing.leaderHeartbeatMs);
            return true;
        }

        setModeAndReport (Mode::off);
        return false;
    }

    //==============================================================================
    void InstanceSyncCoordinator::invalidateFullCacheLocked() const
    {
        fullCache = {};
    }

    InstanceSyncCoordinator::LeaderFile InstanceSyncCoordinator::readLeaderFile() const
    {
        const juce::ScopedLock lock (fileCacheLock);
        // Taken before the text is read: if the file is replaced in between, the cache holds newer
        // text under the old key, and the next call sees a different key and reads again.
        const auto key = SharedFiles::regularFileKey (leaderFile);

        if (! key.has_value())
        {
            invalidateFullCacheLocked();
            return {};
        }

        if (fullCache.valid && fullCache.key == *key)
            return fullCache.file;

        const auto text = SharedFiles::readRegularTextFile (leaderFile, maxLeaderFileBytes);
        const auto parsed = text.has_value() ? parseLeaderFileText (*text, fullCache.valid ? fullCache.file.payload : juce::var(),
                                                                    fullCache.valid ? fullCache.payloadJson : juce::String())
                                             : ParsedLeaderFile();

        // A file that cannot be read or parsed is cached too, as an invalid result, so it is not
        // read again until its key changes.
        fullCache = { true, *key, parsed, parsed.payloadJson };
        return parsed;
    }

    // Looks for the marker in the first bytes of the file and parses what stands before it. The
    // result may come without a payload, so a caller can count on the header fields alone.
    InstanceSyncCoordinator::LeaderFile InstanceSyncCoordinator::readLeaderFileHeader() const
    {
        const juce::ScopedLock lock (fileCacheLock);
        const auto key = SharedFiles::regularFileKey (leaderFile);

        if (! key.has_value())
            return {};

        if (fullCache.valid && fullCache.key == *key)
            return fullCache.file;

        if (headerCache.valid && headerCache.key == *key)
            return headerCache.file;

        const auto ends = SharedFiles::readRegularFileEnds (leaderFile, headerReadBytes);

        if (! ends.has_value())
            return {};

        const auto* bytes = static_cast<const char*> (ends->head.getData());
        const auto count = (int) ends->head.getSize();
        int markerAt = -1;

        for (int i = 0; count > 0 && bytes[0] == '{' && i + payloadMarkerLength <= count; ++i)
        {
            if (std::memcmp (bytes + i, payloadMarker, (size_t) payloadMarkerLength) == 0)
            {
                markerAt = i;
                break;
            }
        }

        const auto shapeHolds = markerAt > 0 && markerAt + payloadMarkerLength < count && bytes[markerAt + payloadMarkerLength] == '{'
                             && ends->lastByte == '}';

        // A header longer than the bytes read, or a file in another layout, gets the full read.
        // That enters fileCacheLock a second time, which juce::CriticalSection allows on the same
        // thread.
        if (! shapeHolds)
            return readLeaderFile();

        LeaderFile header;
        const auto headerText = varnik::utf8::textFromBytes (bytes, (size_t) markerAt);

        if (headerText.has_value())
        {
            const auto parsed = varnik::parseUntrustedJson (*headerText + "}");
            header.valid = readHeaderFields (parsed, header) && header.leaderId.isNotEmpty();

            if (! header.valid)
                header = {};
        }

        headerCache = { true, *key, header, {} };
        return header;
    }

    // Touches no members, so it can run on the worker as well as under the cache lock. If the
    // payload text equals the previous one, as after a plain heartbeat, it parses just the short
    // header and takes over the previous payload object; otherwise it parses the whole text.
    InstanceSyncCoordinator::ParsedLeaderFile InstanceSyncCoordinator::parseLeaderFileText (const juce::String& text,
                                                                                            const juce::var& previousPayload,
                                                                                            const juce::String& previousJson)
    {
        ParsedLeaderFile result;
        const auto markerAt = writerShapedPayloadMarker (text);
        const auto splits = markerAt > 0;
        const auto payloadText = splits ? text.substring (markerAt + payloadMarkerLength, text.length() - 1) : juce::String();

        juce::var parsed;

        if (splits && JsonValues::isObject (previousPayload) && previousJson.isNotEmpty() && payloadText == previousJson)
        {
            const auto header = varnik::parseUntrustedJson (text.substring (0, markerAt) + "}");

            if (const auto* object = header.getDynamicObject();
                object != nullptr && holdsProperty (*object, "leaderId") && holdsProperty (*object, "leaseUntilMs"))
                parsed = header;
        }

        const auto reusesPayload = JsonValues::isObject (parsed);

        if (! reusesPayload)
        {
            result.parsedWholeText = true;
            parsed = varnik::parseUntrustedJson (text);

            if (! JsonValues::isObject (parsed))
                return result;
        }

        if (! readHeaderFields (parsed, result))
            return { LeaderFile(), {}, result.parsedWholeText };

        result.payload = reusesPayload ? previousPayload : parsed.getProperty ("payload", juce::var());
        result.valid = result.leaderId.isNotEmpty() && JsonValues::isObject (result.payload);

        // Kept for a text in the writer's shape; where it stays empty, the next read has nothing
        // to compare with and parses the whole text.
        if (splits && JsonValues::isObject (result.payload))
            result.payloadJson = payloadText;

        return result;
    }

    //==============================================================================
    void InstanceSyncCoordinator::pollFollower()
    {
        if (! applyLeaderSnapshot || mode.load() != Mode::follower)
            return;

        juce::var previousPayload;
        juce::String previousJson;
        FileKey key;

        {
            const juce::ScopedLock lock (fileCacheLock);
            const auto current = SharedFiles::regularFileKey (leaderFile);

            if (! current.has_value())
            {
                invalidateFullCacheLocked();
                return;
            }

            key = *current;

            if (fullCache.valid && fullCache.key == key)
            {
                const auto cached = fullCache.file;
                // The apply runs a callback, which never happens under this lock.
                const juce::ScopedUnlock unlock (fileCacheLock);
                applyLeaderFileToFollower (cached);
                return;
            }

            if (pendingParse.valid)
            {
                // One parse runs at a time. If the file has changed since, raising the generation
                // outdates the running parse: with 4 under way this makes 5, result 4 is refused,
                // and handleParseResult polls again, which starts 6.
                if (! (pendingParse.key == key))
                    ++parseGeneration;

                return;
            }

            previousPayload = fullCache.valid ? fullCache.file.payload : juce::var();
            previousJson = fullCache.valid ? fullCache.payloadJson : juce::String();
        }

        if (parseWorker == nullptr)
            parseWorker = std::make_unique<NamedWorkerThread> ("Cadrelle Leader file");

        const auto generation = ++parseGeneration;
        pendingParse = { true, generation, key };

        parseWorker->addJob ([file = leaderFile, key, generation, previousPayload, previousJson,
                              coordinator = juce::WeakReference<InstanceSyncCoordinator> (this)]
        {
            const auto text = SharedFiles::readRegularTextFile (file, maxLeaderFileBytes);
            auto parsed = text.has_value() ? parseLeaderFileText (*text, previousPayload, previousJson) : ParsedLeaderFile();

            juce::MessageManager::callAsync ([coordinator, generation, key, parsed = std::move (parsed)]() mutable
            {
                if (auto* target = coordinator.get())
                    target->handleParseResult (generation, key, std::move (parsed));
            });
        });
    }

    void InstanceSyncCoordinator::handleParseResult (juce::uint64 generation, FileKey key, ParsedLeaderFile parsed)
    {
        if (pendingParse.valid && pendingParse.generation == generation)
            pendingParse = {};

        if (generation == parseGeneration.load() && mode.load() == Mode::follower)
        {
            {
                const juce::ScopedLock lock (fileCacheLock);
                fullCache = { true, key, parsed, parsed.payloadJson };
            }

            applyLeaderFileToFollower (parsed);
            return;
        }

        // A refused result means the file or the mode changed meanwhile, so the file is looked at
        // again without waiting for the timer. Outside Follower that poll returns at once.
        if (! pendingParse.valid)
            pollFollower();
    }

    void InstanceSyncCoordinator::applyLeaderFileToFollower (const LeaderFile& file)
    {
        if (! applyLeaderSnapshot || mode.load() != Mode::follower)
            return;

        if (! file.valid || file.leaseUntilMs < wallClockMs() || file.leaderId == ownLeaderId)
            return;

        // Stamps are compared within one leader; another leader's file is applied even with a
        // lower stamp. With 1000 applied, the same leader's 1000 is skipped and 1001 goes through,
        // even if a heartbeat wrote it with the same payload.
        if (file.leaderId == lastAppliedLeaderId && file.updatedAtMs <= lastAppliedUpdatedAtMs)
            return;

        // Noted before the callback, so a poll made from within it does not apply the same file
        // twice.
        lastAppliedLeaderId = file.leaderId;
        lastAppliedUpdatedAtMs = file.updatedAtMs;
        applyLeaderSnapshot ({ file.activeSectionIndex, file.payload, {} });
    }
}
