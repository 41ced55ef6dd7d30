#include "DesktopOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace varnik::platform
{
    // The opener may stay until the file manager or the browser closes, so it runs as a
    // grandchild that the system adopts: the window waits only for the short-lived child
    // between them, and no finished process is left for the host to reap. Between fork and
    // exec only calls safe in a forked copy of a threaded host are made.
    void openWithDesktopOpener (const juce::String& target)
    {
        if (target.isEmpty())
            return;

        const std::string argument = target.toStdString();
        char opener[] = "xdg-open";
        char* arguments[] = { opener, const_cast<char*> (argument.c_str()), nullptr };

        const auto child = ::fork();

        if (child == 0)
        {
            if (::fork() == 0)
            {
                ::execvp (opener, arguments);
                ::_exit (127);
            }

            ::_exit (0);
        }

        if (child > 0)
        {
            int status = 0;
            while (::waitpid (child, &status, 0) < 0 && errno == EINTR) {}
        }
    }
}
