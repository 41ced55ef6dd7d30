/*
 * Runs the life of one bridge instance: its private folders, its presence file and the 100 ms tick
 * that drives everything else. start tries to initialise at once on the message thread and
 * otherwise leaves that to the timer, which retries until it succeeds. Each later tick expires
 * transactions, polls requests and renews the presence when due. Edits renew it too, through the
 * same writePresenceNow, which refreshes the snapshot first. The last error is kept behind a spin
 * lock.
 */
#include "McpPluginBridge.h"

#include "io/AppDataFolder.h"
#include "io/AsciiCase.h"
#include "io/Blanks.h"

namespace varnik
{
    namespace
    {
        constexpr int tickIntervalMs = 100;
        constexpr juce::int64 initialiseRetryMs = 1000;
        constexpr juce::int64 presenceIntervalMs = 5000;
        // Three times the write interval, so a presence written at 100000 is valid until 115000
        // and survives missing the writes due at 105000 and 110000.
        constexpr juce::int64 presenceLeaseMs = 15000;

        juce::File rootFrom (const juce::File& configured)
        {
            return configured == juce::File() ? McpPluginBridge::getDefaultInstancesDirectory() : configured;
        }

        bool isOnMessageThread()
        {
            // Does not create a message manager just to ask; without one, no thread counts as the
            // message thread.
            auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
            return messageManager != nullptr && messageManager->isThisTheMessageThread();
        }
    }

    McpPluginBridge::McpPluginBridge (Config configToUse, TimeSource timeSource)
        : config (std::move (configToUse))
        , clock (std::move (timeSource))
        , instancesRoot (rootFrom (config.instancesDirectory))
        , instanceId (varnik::ascii::toLowerCase (juce::Uuid().toDashedString()))
        , instanceFolder (instancesRoot.getChildFile (instanceId))
        , presenceFile (instanceFolder.getChildFile ("presence.json"))
        , requestsFolder (instanceFolder.getChildFile ("requests"))
        , responsesFolder (instanceFolder.getChildFile ("responses"))
    {
    }

    McpPluginBridge::~McpPluginBridge()
    {
        // Timer and pending update end first, so no tick can write into the folder while it is
        // being deleted.
        stopTimer();
        cancelPendingUpdate();

        // Only ever the folder this bridge made: never a foreign instance's, never through a link.
        if (instanceFolder.getParentDirectory() == instancesRoot && instanceFolder.getFileName() == instanceId)
            instanceFolder.deleteRecursively (false);
    }

    juce::File McpPluginBridge::getDefaultInstancesDirectory()
    {
        return getAppDataFolder ("VARNIK/MCP/bridge/v1/instances");
    }

    juce::int64 McpPluginBridge::now() const
    {
        // A supplied time source replaces the system clock for leases, retries and expiry alike.
        return clock != nullptr ? clock() : juce::Time::currentTimeMillis();
    }

    //==============================================================================
    void McpPluginBridge::start()
    {
        // On any other thread nothing is initialised here, because that calls the plugin's
        // callbacks; the first due tick does it on the message thread.
        if (isOnMessageThread())
        {
            if (const auto started = initialise(); started.wasOk())
            {
                initialised = true;
            }
            else
            {
                setLastError (started.getErrorMessage());
                // A failure is not final: the timer starts regardless and tries again after 1000
                // ms.
                nextInitialiseAttemptMs = now() + initialiseRetryMs;
            }
        }

        startTimer (tickIntervalMs);
    }

    // May run repeatedly, since folders that already exist are accepted. The callbacks are checked
    // before the disk is touched, and the bridge counts as initialised only once its presence file
    // exists.
    juce::Result McpPluginBridge::initialise()
    {
        if (config.exportJson == nullptr)
            return juce::Result::fail ("Missing MCP exportJson callback");

        if (config.validateJson == nullptr)
            return juce::Result::fail ("Missing MCP validateJson callback");

        if (config.applyJson == nullptr)
            return juce::Result::fail ("Missing MCP applyJson callback");

        if (config.describe == nullptr)
            return juce::Result::fail ("Missing MCP describe callback");

        // Parents come before children, so each folder is created inside one that is already
        // restricted.
        for (const auto& folder : { instancesRoot, instanceFolder, requestsFolder, responsesFolder })
            if (const auto secured = createPrivateFolder (folder); secured.failed())
                return secured;

        if (const auto refreshed = refreshCurrentSnapshot(); refreshed.failed())
            return refreshed;

        writePresenceNow();

        // writePresenceNow returns nothing and reports through lastError. It sets or clears that
        // on every path, so an error from an earlier attempt cannot fail this one.
        if (const auto error = getLastError(); error.isNotEmpty())
            return juce::Result::fail (error);

        if (! presenceFile.existsAsFile())
            return juce::Result::fail ("Could not publish MCP instance presence");

        return juce::Result::ok();
    }

    juce::Result McpPluginBridge::createPrivateFolder (const juce::File& folder) const
    {
        if (const auto created = folder.createDirectory(); created.failed())
            return juce::Result::fail ("Could not create MCP bridge folder: " + folder.getFullPathName()
                                       + " (" + created.getErrorMessage() + ")");

        if (folder.isSymbolicLink() || ! folder.isDirectory())
            return juce::Result::fail ("MCP bridge path is not a real directory: " + folder.getFullPathName());

        return restrictDirectoryToCurrentUser (folder);
    }

    void McpPluginBridge::timerCallback()
    {
        // One time for the whole tick, so both expiry steps judge by the same moment.
        const auto tickStart = now();

        if (! initialised)
        {
            if (tickStart < nextInitialiseAttemptMs)
                return;

            if (const auto started = initialise(); started.failed())
            {
                setLastError (started.getErrorMessage());
                nextInitialiseAttemptMs = tickStart + initialiseRetryMs;
                return;
            }

            initialised = true;
            clearLastError();
        }

        // Expiry comes before polling, so a request handled in this tick does not meet a
        // transaction whose time has already run out.
        expireFinalizedTransactions (tickStart);
        expireTransactionIfNeeded (tickStart);
        const auto requestsWait = pollRequests();

        // A presence written since, as after an applied edit, has already moved nextPresenceMs
        // ahead, which spares a second write in the same tick.
        if (tickStart >= nextPresenceMs)
            writePresenceNow();

        // Requests left over are taken up by an async update instead of after another 100 ms, and
        // the message loop can handle other events in between.
        if (requestsWait)
            triggerAsyncUpdate();
    }

    void McpPluginBridge::handleAsyncUpdate()
    {
        timerCallback();
    }

    void McpPluginBridge::writePresenceNow()
    {
        // The refresh comes first so that the revisions in the file describe the project as it is
        // now.
        if (const auto refreshed = refreshCurrentSnapshot(); refreshed.failed())
        {
            // The old presence stays; nextPresenceMs is left so the next tick tries again.
            setLastError (refreshed.getErrorMessage());
            return;
        }

        const auto description = getDescription();
        const auto writtenAt = now();

        auto* presence = new juce::DynamicObject();
        presence->setProperty ("format", "varnik-mcp-instance");
        presence->setProperty ("version", 1);
        presence->setProperty ("instanceId", instanceId);
        presence->setProperty ("product", description.product);
        presence->setProperty ("pluginVersion", description.pluginVersion);
        presence->setProperty ("displayName", description.displayName);
        presence->setProperty ("instanceName", description.instanceName);
        presence->setProperty ("roleId", description.roleId);
        presence->setProperty ("instrumentId", description.instrumentId);
        presence->setProperty ("activeSectionName", description.activeSectionName);
        presence->setProperty ("sectionCount", description.sectionCount);
        presence->setProperty ("writable", description.writable);
        presence->setProperty ("readOnlyReason", description.readOnlyReason);
        presence->setProperty ("revision", currentSnapshot.revision);
        presence->setProperty ("contentRevision", currentSnapshot.contentRevision);
        presence->setProperty ("updatedAtMs", writtenAt);
        presence->setProperty ("leaseUntilMs", writtenAt + presenceLeaseMs);

        if (const auto written = writeJsonAtomically (presenceFile, juce::var (presence), presenceByteLimit); written.failed())
            setLastError (written.getErrorMessage());
        else
            clearLastError();

        // Also moved after a failed write, so that one is repeated by the timer after 5000 ms,
        // unlike a failed refresh, which is retried on the next tick.
        nextPresenceMs = writtenAt + presenceIntervalMs;
    }

    McpPluginBridge::Description McpPluginBridge::getDescription() const
    {
        // Without the callback the instance is described as read-only, so its presence does not
        // invite edits.
        if (config.describe == nullptr)
        {
            Description unavailable;
            unavailable.writable = false;
            unavailable.readOnlyReason = "MCP describe callback is unavailable";
            return unavailable;
        }

        auto description = config.describe();
        description.sectionCount = juce::jmax (0, description.sectionCount);

        // A blank name is built from the parts at hand: product "Synth", section "Verse" and an id
        // starting with 1a2b3c4d give "Synth - Verse - 1a2b3c4d". The id part tells apart
        // instances that share product and section.
        if (varnik::blanks::trim (description.displayName).isEmpty())
        {
            const auto product = varnik::blanks::trim (description.product);
            const auto section = varnik::blanks::trim (description.activeSectionName);

            description.displayName = product.isNotEmpty() ? product : juce::String ("Plugin");

            if (section.isNotEmpty())
                description.displayName << " - " << section;

            description.displayName << " - " << instanceId.substring (0, 8);
        }

        // Keeps flag and reason in step: a writable instance has no reason, a read-only one always
        // has one.
        if (description.writable)
            description.readOnlyReason.clear();
        else if (description.readOnlyReason.isEmpty())
            description.readOnlyReason = "INSTANCE_READ_ONLY";

        return description;
    }

    //==============================================================================
    juce::String McpPluginBridge::getLastError() const
    {
        // Returns a copy made under the lock, so the caller never reads the string while another
        // thread replaces it.
        const juce::SpinLock::ScopedLockType lock (lastErrorLock);
        return lastError;
    }

    void McpPluginBridge::setLastError (const juce::String& error)
    {
        const juce::SpinLock::ScopedLockType lock (lastErrorLock);
        lastError = error;
    }

    void McpPluginBridge::clearLastError()
    {
        const juce::SpinLock::ScopedLockType lock (lastErrorLock);
        lastError.clear();
    }
}
