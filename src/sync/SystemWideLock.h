#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace varnik
{
    /** A named lock that excludes every other holder of the same name: other threads, other
        objects of this process and other processes of the user.

        JUCE's InterProcessLock cannot serve here: its fcntl lock belongs to the whole process,
        so two instances inside one host never exclude each other and one of them closing its
        file releases the other. This lock takes a process-wide timed mutex of the name first,
        then an flock on a file of that name in the user's own "VARNIK/Locks" folder (0700, file
        0600); a lock file that cannot be opened makes the enter fail rather than pass.

        Not recursive: a thread that enters twice waits for itself and fails. Any thread; enter
        and exit of one hold on the same thread.
    */
    class SystemWideLock
    {
    public:
        /** The name becomes a file name: characters other than letters, digits, '.', '-' and
            '_' are replaced.
        */
        explicit SystemWideLock (const juce::String& name);
        ~SystemWideLock();

        /** Waits at most maxWaitMs; true when this object now holds the lock. */
        bool enter (int maxWaitMs);

        /** Releases a hold; does nothing when not held. */
        void exit();

        bool isHeld() const noexcept { return held; }

        /** The file whose flock excludes other processes. */
        juce::File getLockFile() const { return lockFile; }

        /** Holds the lock for a scope when it could be entered in time. */
        class ScopedEnter
        {
        public:
            ScopedEnter (SystemWideLock& lockToEnter, int maxWaitMs)
                : lock (lockToEnter), entered (lockToEnter.enter (maxWaitMs)) {}

            ~ScopedEnter()
            {
                if (entered)
                    lock.exit();
            }

            bool isEntered() const noexcept { return entered; }

        private:
            SystemWideLock& lock;
            const bool entered;

            JUCE_DECLARE_NON_COPYABLE (ScopedEnter)
        };

    private:
        struct NamedMutex;
        static std::shared_ptr<NamedMutex> namedMutexFor (const juce::String& name);

        std::shared_ptr<NamedMutex> mutex;
        const juce::File lockFile;
        int fileDescriptor = -1;
        bool held = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemWideLock)
    };
}
