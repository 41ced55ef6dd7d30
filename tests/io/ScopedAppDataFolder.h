#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

/** Sets or removes an environment variable for the object's lifetime, then restores it. */
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* nameToSet, const char* value)
        : name (nameToSet)
    {
        if (const auto* old = std::getenv (name))
            previous = old;

        if (value != nullptr)
            ::setenv (name, value, 1);
        else
            ::unsetenv (name);
    }

    ~ScopedEnvironmentVariable()
    {
        if (previous.has_value())
            ::setenv (name, previous->c_str(), 1);
        else
            ::unsetenv (name);
    }

private:
    const char* name;
    std::optional<std::string> previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedEnvironmentVariable)
};

/** Points varnik::getAppDataFolder at a new, empty temporary folder for the object's lifetime
    and deletes that folder afterwards, so no test reads or writes the user's real data.
*/
class ScopedAppDataFolder
{
public:
    // User-provided, so a const member of a fixture needs no initialiser with every compiler.
    ScopedAppDataFolder() {}

    ~ScopedAppDataFolder() { folder.deleteRecursively(); }

    const juce::File& getFolder() const noexcept { return folder; }

private:
    static juce::File createFolder()
    {
        // ctest runs test processes side by side, so the name must not depend on what exists.
        auto created = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("cadrelle-app-data-" + juce::Uuid().toString());
        created.createDirectory();
        return created;
    }

    const juce::File folder = createFolder();
    const ScopedEnvironmentVariable redirect { "VARNIK_APP_DATA_DIR", folder.getFullPathName().toRawUTF8() };

    JUCE_DECLARE_NON_COPYABLE (ScopedAppDataFolder)
};
