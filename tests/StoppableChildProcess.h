#pragma once

#include "TestWaits.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

/** A program in another process, with this process's environment and output, that the test
    ends as a user's session ends it: with SIGTERM, after which the program closes the normal
    way. One thread; Linux.
*/
class StoppableChildProcess
{
public:
    /** Starts the program at once: the first argument is its path. */
    explicit StoppableChildProcess (const juce::StringArray& arguments)
    {
        std::vector<std::string> texts;

        for (const auto& argument : arguments)
            texts.push_back (argument.toStdString());

        std::vector<char*> argv;

        for (auto& text : texts)
            argv.push_back (text.data());

        argv.push_back (nullptr);

        if (texts.empty() || ::posix_spawn (&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            pid = -1;
    }

    /** A program still running is killed: a test that failed early leaves nothing behind. */
    ~StoppableChildProcess()
    {
        if (pid > 0 && ! exitCode.has_value())
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
    }

    bool hasStarted() const noexcept { return pid > 0; }

    /** Asks the program to stop and close, as the end of a session does. */
    void requestStop() const
    {
        if (pid > 0 && ! exitCode.has_value())
            ::kill (pid, SIGTERM);
    }

    /** The program's exit code once it ended within limitMs (128 plus the signal for one a
        signal ended), or nothing while it runs.
    */
    std::optional<int> waitForExit (int limitMs = TestWaits::patientChildProcessMs)
    {
        TestWaits::sleepUntil ([this] { return hasEnded(); }, limitMs);
        return exitCode;
    }

private:
    bool hasEnded()
    {
        if (pid <= 0 || exitCode.has_value())
            return true;

        int status = 0;

        if (::waitpid (pid, &status, WNOHANG) != pid)
            return false;

        exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
        return true;
    }

    pid_t pid = -1;
    std::optional<int> exitCode;

    JUCE_DECLARE_NON_COPYABLE (StoppableChildProcess)
};
