/*
 * Takes the lock in two stages that share one deadline. enter locks the in-process timed mutex of
 * the name, then polls flock on the lock file; exit gives both back in reverse order. The mutex
 * comes from a registry keyed by the cleaned file name, so objects that would use the same file
 * also share a mutex. fileDescriptor and held are written only while this object owns that mutex.
 */
#include "SystemWideLock.h"

#include "io/AppDataFolder.h"
#include "io/AsciiCase.h"

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnik
{
    struct SystemWideLock::NamedMutex
    {
        std::timed_mutex mutex;
    };

    namespace
    {
        using Clock = std::chrono::steady_clock;

        // Turns the name into a single path component: "host/a b" becomes "host_a_b.lock" and an
        // empty name "unnamed.lock". Names that differ only in replaced characters end up as the
        // same lock.
        juce::String fileNameFor (const juce::String& name)
        {
            juce::String safe;

            for (const auto c : name)
                safe << (ascii::isLetterOrDigit (c) || c == '.' || c == '-' || c == '_' ? c : '_');

            return (safe.isEmpty() ? juce::String ("unnamed") : safe) + ".lock";
        }

        int openLockFile (const juce::File& file)
        {
            const auto folder = file.getParentDirectory();

            if (! folder.isDirectory() && ! folder.createDirectory())
                return -1;

            ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
            // O_NOFOLLOW makes the open fail when the lock file itself is a link. O_CLOEXEC keeps
            // the descriptor, and with it a share in the flock, out of programs started by exec.
            return ::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        }
    }

    // One mutex per name for the whole process, so objects of one name exclude each other
    // before any of them reaches the file.
    std::shared_ptr<SystemWideLock::NamedMutex> SystemWideLock::namedMutexFor (const juce::String& name)
    {
        static std::mutex registryLock;
        // Weak pointers let a mutex die with its last owner; the emptied slot stays and is
        // refilled by the next request for that name.
        static std::map<juce::String, std::weak_ptr<SystemWideLock::NamedMutex>> registry;

        const std::scoped_lock lock (registryLock);
        auto& slot = registry[name];

        if (auto existing = slot.lock())
            return existing;

        auto created = std::make_shared<SystemWideLock::NamedMutex>();
        slot = created;
        return created;
    }

    SystemWideLock::SystemWideLock (const juce::String& name)
        : mutex (namedMutexFor (fileNameFor (name)))
        , lockFile (getAppDataFolder ("VARNIK/Locks").getChildFile (fileNameFor (name)))
    {
    }

    SystemWideLock::~SystemWideLock()
    {
        exit();
    }

    bool SystemWideLock::enter (int maxWaitMs)
    {
        if (held)
            return false;

        // One deadline covers both stages: when the mutex takes 30 ms of a 50 ms wait, 20 ms
        // remain for the file. A negative wait counts as zero, which still gives each stage one
        // try.
        const auto deadline = Clock::now() + std::chrono::milliseconds (juce::jmax (0, maxWaitMs));

        if (! mutex->mutex.try_lock_until (deadline))
            return false;

        fileDescriptor = openLockFile (lockFile);

        if (fileDescriptor >= 0)
        {
            for (;;)
            {
                // flock has no timeout of its own, so a non-blocking try is repeated about every
                // millisecond.
                if (::flock (fileDescriptor, LOCK_EX | LOCK_NB) == 0)
                {
                    held = true;
                    return true;
                }

                if (Clock::now() >= deadline)
                    break;

                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }

            ::close (fileDescriptor);
            fileDescriptor = -1;
        }

        // The file stage failed, so the mutex must go back as well, or other objects of this name
        // would stay locked out.
        mutex->mutex.unlock();
        return false;
    }

    void SystemWideLock::exit()
    {
        if (! held)
            return;

        ::flock (fileDescriptor, LOCK_UN);
        ::close (fileDescriptor);
        fileDescriptor = -1;
        held = false;
        mutex->mutex.unlock();
    }
}
