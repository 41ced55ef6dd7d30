#include "io/WelcomeSeen.h"
#include "platform/WindowManagerAtoms.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
    /** Gives every test a message manager and keeps the kit's files out of the user's folders. */
    class JuceEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            appDataFolder = juce::File::createTempFile ("cadrelle-tests");
            appDataFolder.createDirectory();
            ::setenv ("VARNIK_APP_DATA_DIR", appDataFolder.getFullPathName().toRawUTF8(), 1);
            storeWelcomeAsSeen();
            // JUCE looks the atoms up once, when it starts; window tests run on a bare Xvfb.
            varnik::platform::internWindowManagerAtoms();
            // Held for the whole run, so fixtures that initialise JUCE themselves never shut it down.
            juceInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }

        void TearDown() override
        {
            juceInitialiser.reset();
            appDataFolder.deleteRecursively();
        }

    private:
        juce::File appDataFolder;
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInitialiser;
    };
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment());
    return RUN_ALL_TESTS();
}
