#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

namespace varnik
{
    /** Tells the user when a newer version of the product exists, by asking the maker's update
        feed once per object on its own thread ("UpdateChecker") and broadcasting what it found.

        Listeners hear about changes on the message thread. checkOnStartup and the destructor
        are called on the message thread.
    */
    class UpdateChecker : public juce::ChangeBroadcaster
        , private juce::Thread
    {
    public:
        struct Config
        {
            juce::String productId;
            juce::String productName;
            juce::String currentVersion;
            juce::String endpoint;
            juce::String settingsFolder;
        };

        explicit UpdateChecker (Config configToUse);

        /** Stops the checker's thread, waiting at most 5000 ms. */
        ~UpdateChecker() override;

        /** Runs at most once per object and never waits. Without a feed endpoint or a current
            version it does nothing at all, so such a build makes no network request.
        */
        void checkOnStartup();

        using juce::Thread::isThreadRunning;

        /** What the last check found; any thread. Only a version with an https download link
            counts: a feed must not be able to make the window open any other kind of link.
        */
        bool isUpdateAvailable() const;
        juce::String getLatestVersion() const;
        juce::String getDownloadUrl() const;

        /** Opens the download link of an available update in the browser; nothing otherwise.
            Message thread.
        */
        void openDownloadPage() const;

        /** Records a newer version and tells the listeners; an empty version clears it.
            Message thread.
        */
        void setFoundUpdate (const juce::String& version, const juce::String& downloadUrl);

    private:
        void run() override;

        const Config config;
        std::atomic<bool> startupCheckStarted { false };

        mutable juce::CriticalSection foundLock;
        juce::String latestVersion;
        juce::String downloadUrl;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateChecker)
    };
}
