#include "FolderReveal.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace varnik::platform
{
    namespace
    {
        FolderRevealBackend* installedBackend = nullptr;

        /** xdg-open with the folder as its one argument. The opener may stay until the file
            manager closes, so it runs as a grandchild that the system adopts: the window waits
            only for the short-lived child between them, and no finished process is left for
            the host to reap. Between fork and exec only calls safe in a forked copy of a
            threaded host are made.
        */
        void openInFileManager (const juce::File& folder)
        {
            const std::string path = folder.getFullPathName().toStdString();
            char opener[] = "xdg-open";
            char* arguments[] = { opener, const_cast<char*> (path.c_str()), nullptr };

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

    void revealFolder (const juce::File& folder)
    {
        if (installedBackend != nullptr)
            installedBackend->reveal (folder);
        else
            openInFileManager (folder);
    }

    void setFolderRevealBackend (FolderRevealBackend* backend)
    {
        installedBackend = backend;
    }
}
