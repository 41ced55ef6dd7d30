#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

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
            juce::MessageManager::getInstance();
        }

        void TearDown() override
        {
            juce::MessageManager::deleteInstance();
            appDataFolder.deleteRecursively();
        }

    private:
        juce::File appDataFolder;
    };
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment());
    return RUN_ALL_TESTS();
}
