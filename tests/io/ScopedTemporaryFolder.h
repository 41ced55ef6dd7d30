#pragma once

#include "ScratchFolder.h"

#include <cstdlib>

/** Points the process's temporary folder (TMPDIR) at a fresh scratch folder for the object's
    lifetime, so files made "in the temporary folder" stay apart from every other test's and
    go with it. Not for tests that run side by side in one process.
*/
class ScopedTemporaryFolder
{
public:
    ScopedTemporaryFolder()
    {
        if (const auto* value = std::getenv ("TMPDIR"))
            previous = juce::String (value);

        hadPrevious = std::getenv ("TMPDIR") != nullptr;
        ::setenv ("TMPDIR", scratch.base.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedTemporaryFolder()
    {
        if (hadPrevious)
            ::setenv ("TMPDIR", previous.toRawUTF8(), 1);
        else
            ::unsetenv ("TMPDIR");
    }

    const juce::File& folder() const noexcept { return scratch.base; }

private:
    juce::String previous;
    bool hadPrevious = false;
    ScratchFolder scratch; // made before TMPDIR points at it, removed after it no longer does

    JUCE_DECLARE_NON_COPYABLE (ScopedTemporaryFolder)
};
