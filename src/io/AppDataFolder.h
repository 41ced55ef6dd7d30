#pragma once

#include <juce_core/juce_core.h>

namespace varnik
{
    /** The user's application-data folder with each non-empty piece of relativePath (split at
        '/' or '\') appended in turn as a child folder. An empty or separator-only path gives
        the application-data folder itself. Nothing is created on disk.

        When the environment variable VARNIK_APP_DATA_DIR holds an absolute path, that folder
        stands in for the application-data folder. It is read at every call, so tests and
        command-line tools can point every kit service at a scratch folder.

        Any thread.
    */
    juce::File getAppDataFolder (const juce::String& relativePath);
}
