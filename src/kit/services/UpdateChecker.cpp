/*
 * Finds out whether a newer version is offered, from a cached answer or from a feed, and publishes
 * the result as one snapshot. checkOnStartup tries the cache first and starts the thread only when
 * that isn't enough; run then makes the request, checks the reply, publishes it and stores it.
 * Cache and reply go through the same snapshotFrom, so both meet the same rules. The two threads
 * share the snapshot, which is touched only under snapshotLock, and listeners are notified after
 * the lock is released.
 */
#include "UpdateChecker.h"

#include "io/AsciiCase.h"
#include "io/Blanks.h"
#include "io/TimeStamps.h"
#include "io/UntrustedJson.h"
#include "kit/settings/SettingsStore.h"
#include "platform/DefaultBrowser.h"

#include <limits>

namespace varnik
{
    namespace
    {
        const juce::Identifier updatesSection { "updates" };

        juce::String stringAt (const juce::var& object, const char* key)
        {
            const auto& value = object[key];
            return value.isString() ? value.toString() : juce::String();
        }

        // Works out the status afresh from the running version and doesn't read a cached
        // "update_available". A cache naming 1.4 offers an update to 1.3, and the same cache reads
        // as up to date once 1.4 itself is running.
        UpdateChecker::Snapshot snapshotFrom (const juce::var& object, const juce::String& currentVersion)
        {
            UpdateChecker::Snapshot snapshot;
            snapshot.latestVersion = blanks::trim (stringAt (object, "latest_version"));
            const auto download = blanks::trim (stringAt (object, "download_url"));
            const auto notes = blanks::trim (stringAt (object, "release_notes_url"));
            snapshot.downloadUrl = UpdateChecker::isHttpsLink (download) ? download : juce::String();
            snapshot.releaseNotesUrl = UpdateChecker::isHttpsLink (notes) ? notes : juce::String();
            // A newer version without a usable link counts as up to date, as there would be
            // nothing to open.
            snapshot.status = UpdateChecker::compareVersions (snapshot.latestVersion, currentVersion) > 0 && snapshot.downloadUrl.isNotEmpty()
                                ? UpdateChecker::updateAvailable
                                : UpdateChecker::upToDate;
            return snapshot;
        }
    }

    UpdateChecker::UpdateChecker (Config configToUse)
        : juce::Thread ("UpdateChecker")
        , config (std::move (configToUse))
    {
    }

    UpdateChecker::~UpdateChecker()
    {
        // The exit flag is set before the connection is cut, so when perform returns early, run
        // sees the flag and leaves without storing the broken reply.
        signalThreadShouldExit();
        connection.cancel();
        // A negative time-out counts as 0, because stopThread takes a negative value as waiting
        // forever. The default of 10000 gives 11000 ms.
        stopThread (juce::jmax (0, config.timeoutMs) + 1000);
    }

    //==============================================================================
    void UpdateChecker::checkOnStartup()
    {
        // The exchange lets one caller through even if several arrive together. It comes before
        // the other checks, so a call that ends at one of them has used up the object's single
        // turn.
        if (startupCheckStarted.exchange (true))
            return;

        if (config.endpoint.isEmpty() || config.currentVersion.isEmpty())
            return;

        // For a local feed the cache isn't even read, so every start-up fetches.
        if (! isLocalFeed() && loadCacheAndShouldSkipNetwork())
            return;

        bool changed = false;

        {
            const juce::SpinLock::ScopedLockType sl (snapshotLock);

            // An update already found in an old cache stays on offer while it is being refreshed,
            // instead of vanishing behind "checking".
            if (current.status != updateAvailable)
            {
                current.status = checking;
                changed = true;
            }
        }

        if (changed)
            sendChangeMessage();

        // Started after the status is set, since run takes its fallback from the snapshot as it
        // finds it.
        startThread();
    }

    bool UpdateChecker::isLocalFeed() const
    {
        const auto host = ascii::toLowerCase (juce::URL (config.endpoint).getDomain());
        return host == "localhost" || host == "127.0.0.1" || host == "::1" || host == "[::1]";
    }

    // Returns true when the cache is recent enough to do without the feed. It publishes only a
    // cached update; a recent cache without one leaves the status idle.
    bool UpdateChecker::loadCacheAndShouldSkipNetwork()
    {
        const auto cache = SettingsStore (config.settingsFolder).getSection (updatesSection);

        if (! cache.isObject())
            return false;

        const auto cached = snapshotFrom (cache, config.currentVersion);

        if (cached.status == updateAvailable)
            setSnapshot (cached);

        // A missing or unreadable time parses as 0, which the next check treats as never checked.
        const auto checkedAt = juce::Time::fromISO8601 (stringAt (cache, "last_checked_utc")).toMilliseconds();

        if (checkedAt < 1)
            return false;

        // Milliseconds to hours: 21600000 ms is 6.0 and skips the network, while exactly 24.0 asks
        // again.
        const auto hoursSince = (double) (juce::Time::currentTimeMillis() - checkedAt) / 3600000.0;
        return hoursSince < 24.0;
    }

    void UpdateChecker::run()
    {
        // What a failed fetch returns to: "checking" becomes idle, and an update from the cache
        // stays as it is.
        auto fallback = getSnapshot();

        if (fallback.status == checking)
            fallback.status = idle;

        ServiceConnection::Request request;
        request.endpoint = config.endpoint;
        request.headers = "Accept: application/json\r\n";
        request.timeoutMs = config.timeoutMs;
        const auto reply = connection.perform (request, *this);

        // Stopped by the owner's destruction: nothing is stored and nobody is told.
        if (threadShouldExit())
            return;

        // A failed or oversized reply becomes a void var, which the object test below turns away.
        const auto parsed = reply.isSuccess() && ! reply.bodyTooLarge ? parseUntrustedJson (reply.body) : juce::var();
        std::vector<int> parts;

        // The parts are not used further; the call is a test. Without it a malformed version would
        // compare as 0, pass for up to date and be cached for a day.
        if (! parsed.isObject() || ! parseVersion (stringAt (parsed, "latest_version"), parts))
        {
            setSnapshot (fallback);
            return;
        }

        const auto fetched = snapshotFrom (parsed, config.currentVersion);
        setSnapshot (fetched);
        saveCache (fetched);
    }

    void UpdateChecker::saveCache (const Snapshot& snapshot) const
    {
        auto* section = new juce::DynamicObject();
        section->setProperty ("last_checked_utc", toUtcIso8601 (juce::Time::getCurrentTime()));
        section->setProperty ("latest_version", snapshot.latestVersion);
        section->setProperty ("download_url", snapshot.downloadUrl);
        section->setProperty ("release_notes_url", snapshot.releaseNotesUrl);
        section->setProperty ("update_available", snapshot.status == updateAvailable);
        SettingsStore (config.settingsFolder).setSection (updatesSection, juce::var (section));
    }

    //==============================================================================
    UpdateChecker::Snapshot UpdateChecker::getSnapshot() const
    {
        const juce::SpinLock::ScopedLockType sl (snapshotLock);
        return current;
    }

    // These getters each take their own copy, so two calls may see different snapshots. Use
    // getSnapshot when the version and the link must belong together.
    UpdateChecker::Status UpdateChecker::getStatus() const { return getSnapshot().status; }
    bool UpdateChecker::isUpdateAvailable() const { return getStatus() == updateAvailable; }
    juce::String UpdateChecker::getLatestVersion() const { return getSnapshot().latestVersion; }
    juce::String UpdateChecker::getDownloadUrl() const { return getSnapshot().downloadUrl; }

    void UpdateChecker::setStatus (Status status)
    {
        {
            const juce::SpinLock::ScopedLockType sl (snapshotLock);
            current.status = status;
        }

        sendChangeMessage();
    }

    void UpdateChecker::setSnapshot (const Snapshot& snapshot)
    {
        // Whoever sets it, an update is only ever offered with a link the browser may open.
        auto checked = snapshot;

        if (! isHttpsLink (checked.downloadUrl))
            checked.downloadUrl.clear();

        // Comes after the link check, so a link rejected there also withdraws the update.
        if (checked.status == updateAvailable && checked.downloadUrl.isEmpty())
            checked.status = upToDate;

        {
            const juce::SpinLock::ScopedLockType sl (snapshotLock);
            current = checked;
        }

        sendChangeMessage();
    }

    void UpdateChecker::openDownloadPage() const
    {
        // One copy is both checked and opened, so a snapshot changed meanwhile can't slip in
        // another link.
        const auto link = getDownloadUrl();

        if (isHttpsLink (link))
            platform::openInBrowser (link);
    }

    juce::File UpdateChecker::getSettingsFile() const
    {
        return SettingsStore (config.settingsFolder).getSettingsFile();
    }

    //==============================================================================
    bool UpdateChecker::parseVersion (const juce::String& text, std::vector<int>& parts)
    {
        auto trimmed = blanks::trim (text);

        // Just one prefix letter is dropped: "V1.10" gives 1 and 10, but "vv1" fails at the piece
        // "v1".
        if (trimmed.startsWithChar ('v') || trimmed.startsWithChar ('V'))
            trimmed = trimmed.substring (1);

        if (trimmed.isEmpty())
            return false;

        juce::StringArray pieces;
        // Empty pieces are kept, so "1..2" yields one between the dots and is rejected below.
        pieces.addTokens (trimmed, ".", "");
        std::vector<int> values;

        for (const auto& piece : pieces)
        {
            // Nine digits always fit an int; a longer piece is no version anyone publishes.
            if (piece.isEmpty() || piece.length() > 9 || ! piece.containsOnly ("0123456789"))
                return false;

            values.push_back (piece.getIntValue());
        }

        // Assigned only on success; a failed parse leaves the caller's vector untouched.
        parts = std::move (values);
        return true;
    }

    int UpdateChecker::compareVersions (const juce::String& a, const juce::String& b)
    {
        std::vector<int> left, right;

        if (! parseVersion (a, left) || ! parseVersion (b, right))
            return 0;

        // Pieces compare as numbers and missing ones count as 0: "1.10" is later than "1.9"
        // because 10 > 9, and "1.3" equals "1.3.0".
        for (size_t i = 0; i < std::max (left.size(), right.size()); ++i)
        {
            const auto x = i < left.size() ? left[i] : 0;
            const auto y = i < right.size() ? right[i] : 0;

            if (x != y)
                return x > y ? 1 : -1;
        }

        return 0;
    }

    bool UpdateChecker::isHttpsLink (const juce::String& text)
    {
        if (! ascii::startsWithIgnoreCase (text, "https://") || text.length() > 2048)
            return false;

        // Spaces, control characters and backslashes are refused anywhere in the text, not just at
        // its ends, so callers trim first.
        for (auto c : text)
            if (c <= 0x20 || c == 0x7f || c == '\\')
                return false;

        return juce::URL (text).getDomain().isNotEmpty();
    }
}
