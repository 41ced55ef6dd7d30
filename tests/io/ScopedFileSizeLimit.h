#pragma once

#include <juce_core/juce_core.h>

#include <csignal>
#include <sys/resource.h>

/** While it lives, no file of this process grows past maxBytes: a write beyond fails part of the
    way, as on a full disk, and root is held to it as well, since the limit is no permission. The
    signal such a write raises is ignored meanwhile, so the write only reports its failure.

    One thread at a time: the limit and the signal's handling are the whole process's.
*/
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t maxBytes)
        : previousSignal (std::signal (SIGXFSZ, SIG_IGN))
    {
        ::getrlimit (RLIMIT_FSIZE, &previous);
        const rlimit limited { maxBytes, previous.rlim_max };
        ::setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~ScopedFileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousSignal);
    }

private:
    rlimit previous {};
    void (*previousSignal) (int);

    JUCE_DECLARE_NON_COPYABLE (ScopedFileSizeLimit)
};
