/*
 * Checks how varnik::getAppDataFolder turns a relative path into a folder, below a redirected root
 * in the first test and below the user's application data folder in the second. Results are
 * compared as full path names, so none of the expected folders has to exist. The redirect comes
 * from the environment, so each scoped helper has to stay alive across the calls it is meant to
 * affect.
 */
#include "io/AppDataFolder.h"
#include "ScopedAppDataFolder.h"

#include <gtest/gtest.h>

TEST (AppDataFolder, AppendsEachNonEmptyPieceInOrder)
{
    const ScopedAppDataFolder appData;
    const auto root = appData.getFolder();

    const struct
    {
        // Slash and backslash both separate pieces, and a run of them counts as one: "/\\/" has no
        // piece left and gives the root itself, as the empty path does.
        const char* relativePath;
        juce::File expected;
    } cases[] = {
        { "VARNIK/Cadrelle", root.getChildFile ("VARNIK").getChildFile ("Cadrelle") },
        { "VARNIK\\Cadrelle", root.getChildFile ("VARNIK").getChildFile ("Cadrelle") },
        { "//VARNIK//Cadrelle//", root.getChildFile ("VARNIK").getChildFile ("Cadrelle") },
        { "VARNIK/\\MCP\\bridge/v1/instances", root.getChildFile ("VARNIK/MCP/bridge/v1/instances") },
        { "Shared Stuff/a b", root.getChildFile ("Shared Stuff").getChildFile ("a b") },
        { "", root },
        { "/\\/", root },
    };

    for (const auto& c : cases)
        EXPECT_EQ (varnik::getAppDataFolder (c.relativePath).getFullPathName(), c.expected.getFullPathName()) << "path: " << c.relativePath;

    EXPECT_EQ (root.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "nothing may be created on disk";
}

TEST (AppDataFolder, WithoutUsableRedirectUsesUserApplicationData)
{
    const auto userFolder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("VARNIK").getChildFile ("Shared");

    {
        const ScopedEnvironmentVariable unset ("VARNIK_APP_DATA_DIR", nullptr);
        EXPECT_EQ (varnik::getAppDataFolder ("VARNIK/Shared").getFullPathName(), userFolder.getFullPathName());
    }

    // An empty value and a relative path both have to end in the same folder as an unset variable.
    for (const auto* unusable : { "", "relative/folder" })
    {
        const ScopedEnvironmentVariable redirect ("VARNIK_APP_DATA_DIR", unusable);
        EXPECT_EQ (varnik::getAppDataFolder ("VARNIK/Shared").getFullPathName(), userFolder.getFullPathName()) << "redirect: '" << unusable << "'";
    }
}
