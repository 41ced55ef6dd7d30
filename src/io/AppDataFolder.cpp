/*
 * Builds paths below the user's application-data folder, or below the folder that an environment
 * variable names instead.
 */
#include "AppDataFolder.h"

namespace varnik
{
    namespace
    {
        juce::File applicationDataRoot()
        {
            const auto redirected = juce::SystemStats::getEnvironmentVariable ("VARNIK_APP_DATA_DIR", {});

            // A relative path would depend on the host's working folder; it is ignored.
            if (juce::File::isAbsolutePath (redirected))
                return juce::File (redirected);

            return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
        }
    }

    juce::File getAppDataFolder (const juce::String& relativePath)
    {
        // Splitting comes first so that a leading slash only yields an empty piece, which is
        // skipped. Passed whole to getChildFile, such a path could count as absolute and replace
        // the base folder.
        juce::StringArray pieces;
        pieces.addTokens (relativePath, "/\\", "");

        auto folder = applicationDataRoot();

        for (const auto& piece : pieces)
            if (piece.isNotEmpty())
                folder = folder.getChildFile (piece);

        return folder;
    }
}
