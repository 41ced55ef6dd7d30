/*
 * Checks a named lock that excludes its holders across objects, threads and processes through a
 * lock file in the application data folder. Each test points that folder at a scratch place first,
 * then makes its locks, because the lock file lies below it. enter() gives up after the wait it is
 * given and reports whether it got the lock, so the tests read exclusion from its result.
 */
#include "sync/SystemWideLock.h"

#include "io/AppDataFolder.h"
#include "io/ScopedAppDataFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    constexpr auto lockName = "com.varnik.test.system-wide-lock";

    // Gives -1 when the file cannot be examined, which matches no expected mode.
    int permissionsOf (const juce::File& file)
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 0777) : -1;
    }

    TEST (SystemWideLock, ObjectsOfOneNameExcludeEachOtherUntilTheHolderExits)
    {
        ScopedAppDataFolder appData;
        varnik::SystemWideLock first (lockName), second (lockName), otherName ("com.varnik.test.other");

        ASSERT_TRUE (first.enter (80));
        EXPECT_FALSE (second.enter (20));
        EXPECT_TRUE (otherName.enter (0));

        {
            // An object that never held the lock must not release anything when it goes.
            varnik::SystemWideLock bystander (lockName);
        }
        // The bystander is gone by now, and the first object must still be the holder.
        EXPECT_FALSE (second.enter (0));

        first.exit();
        EXPECT_TRUE (second.enter (0));
        // The roles are swapped: the former holder is now the one shut out, so exit() really
        // handed the lock over.
        EXPECT_FALSE (first.enter (0));
        EXPECT_EQ (permissionsOf (first.getLockFile().getParentDirectory()), 0700);
        EXPECT_EQ (permissionsOf (first.getLockFile()), 0600);
    }

    TEST (SystemWideLock, TwoThreadsNeverHoldItTogether)
    {
        ScopedAppDataFolder appData;
        std::atomic<int> holders { 0 };
        std::atomic<bool> overlapped { false };
        std::atomic<int> entries { 0 };

        auto worker = [&]
        {
            // Each thread has an object of its own, so the exclusion must come from the shared
            // name and not from one object's state.
            varnik::SystemWideLock lock (lockName);

            for (int i = 0; i < 50; ++i)
            {
                varnik::SystemWideLock::ScopedEnter scoped (lock, 80);

                // A wait that ran out is no error here; that round is simply not counted.
                if (! scoped.isEntered())
                    continue;

                ++entries;

                // The increment gives the new count, so 2 means that the other thread is inside as
                // well. The short sleep below widens the window in which that would be seen.
                if (++holders > 1)
                    overlapped = true;

                std::this_thread::sleep_for (std::chrono::microseconds (200));
                --holders;
            }
        };

        std::thread a (worker), b (worker);
        a.join();
        b.join();

        EXPECT_FALSE (overlapped.load());
        // One thread can enter at most 50 times, so a higher count proves that both got in.
        EXPECT_GT (entries.load(), 50);
    }

    TEST (SystemWideLock, ALockFileThatCannotBeOpenedIsAFailedEnter)
    {
        ScopedAppDataFolder appData;
        varnik::getAppDataFolder ("VARNIK").createDirectory();
        // A plain file at the folder's path means that no lock file can be created below it.
        ASSERT_TRUE (varnik::getAppDataFolder ("VARNIK/Locks").replaceWithText ("a file where the folder belongs"));

        varnik::SystemWideLock lock (lockName);
        EXPECT_FALSE (lock.enter (10));
        EXPECT_FALSE (lock.isHeld());
    }

    TEST (SystemWideLock, AnotherProcessHoldingItMakesEnterFail)
    {
        ScopedAppDataFolder appData;
        // The child reports over the first pipe that it has tried to enter, and waits on the
        // second until it may let go.
        int held[2], release[2];
        ASSERT_EQ (::pipe (held), 0);
        ASSERT_EQ (::pipe (release), 0);

        const auto child = ::fork();
        ASSERT_GE (child, 0);

        // Each process keeps only its own ends, so one that dies ends the other's read at once
        // instead of leaving it waiting for ever.
        if (child == 0)
        {
            ::close (held[0]);
            ::close (release[1]);
            varnik::SystemWideLock lock (lockName);
            const char entered = lock.enter (1000) ? 'y' : 'n';
            [[maybe_unused]] const auto written = ::write (held[1], &entered, 1);
            char ignored;
            [[maybe_unused]] const auto read = ::read (release[0], &ignored, 1);
            // Released by hand, because _exit runs no destructors.
            lock.exit();
            ::_exit (0);
        }

        ::close (held[1]);
        ::close (release[0]);
        char entered = 0;
        // Blocks until the child has made its attempt, so the check below cannot run too early.
        ASSERT_EQ (::read (held[0], &entered, 1), 1);
        EXPECT_EQ (entered, 'y');

        varnik::SystemWideLock lock (lockName);
        EXPECT_FALSE (lock.enter (80));

        const char go = 'g';
        ASSERT_EQ (::write (release[1], &go, 1), 1);
        int status = 0;
        ::waitpid (child, &status, 0);

        // The child has been waited for, so its lock is certainly released by now.
        EXPECT_TRUE (lock.enter (80));

        for (auto fd : { held[0], release[1] })
            ::close (fd);
    }
}
