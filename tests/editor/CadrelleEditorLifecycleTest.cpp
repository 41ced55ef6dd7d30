#include "EditorProbe.h"
#include "kit/services/LoopbackServices.h"
#include "io/AppDataFolder.h"
#include "kit/settings/SettingsFileKinds.h"
#include "kit/theme/ThemeTestSupport.h"
#include "processor/CadrelleProcessor.h"
#include "processor/PlaybackTestSupport.h"
#include "processor/ProcessorTestSupport.h"
#include "sync/InstanceSync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    void runMessageLoopFor (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    class CadrelleEditorLifecycle : public ::testing::Test
    {
    protected:
        EditorFixtureSettings settings;
        const ScopedTheme restoreTheme;
        CadrelleProcessor processor;
    };
}

TEST_F (CadrelleEditorLifecycle, OpeningAndClosingWhileThePluginPlaysLeavesNothingBehind)
{
    PlaybackTestSupport::TestHost host (processor);
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        double ppq = 0.0;
        while (! stop.load())
        {
            host.block (ppq, 512);
            ppq += 0.25;
            ++blocks;
        }
    });

    // The windows open while it plays, however late a loaded machine lets it start.
    ASSERT_TRUE (TestWaits::sleepUntil ([&blocks] { return blocks.load() > 0; })) << "the host plays";

    for (int i = 0; i < 50; ++i)
    {
        auto editor = openEditorOf (processor);
        ASSERT_NE (editor, nullptr);
        EXPECT_TRUE (processor.onSharedSelectionApplied);

        // Timers and the poll tick get their turn while the window is open.
        runMessageLoopFor (i % 10 == 0 ? 60 : 5);
        editor.reset();

        EXPECT_FALSE (processor.onSharedSelectionApplied) << "open " << i;
    }

    stop = true;
    audio.join();

    // Another instance's section selection arrives after the last close and reaches no editor.
    processor.applySharedSectionSelection (0, false);
    settle();
}

TEST_F (CadrelleEditorLifecycle, TheFirstPollTickReReadsTheProcessorOnce)
{
    auto editor = openEditorOf (processor);
    CadrelleEditorProbe probe (*editor);
    EXPECT_EQ (editor->getSyncCount(), 0);
    ASSERT_TRUE (settleUntil ([&probe] { return probe.hasPolled(); })) << "the poll's timer ticks";
    EXPECT_EQ (editor->getSyncCount(), 1);

    for (int tick = 0; tick < 3; ++tick)
        editor->timerCallback (1);

    EXPECT_EQ (editor->getSyncCount(), 1) << "the ticks after the first read again only what changed";

    processor.onSharedSelectionApplied();
    EXPECT_EQ (editor->getSyncCount(), 2);
}

TEST_F (CadrelleEditorLifecycle, TheEditorOpenHeartbeatWaitsAQuarterSecond)
{
    LoopbackHttpServer server;
    CadrelleProcessor withHeartbeat (servicesWithHeartbeatAt (server));
    withHeartbeat.getTelemetryClient().setTelemetryEnabled (true);

    openEditorOf (withHeartbeat).reset();
    runMessageLoopFor (400);
    EXPECT_EQ (server.requestCount(), 0) << "a window closed within 250 ms asks for nothing";

    // However slow the machine, the heartbeat comes about a quarter second after the window
    // opens (JUCE's timer thread counts from its own last tick, so it may be a tick early), and
    // comes once.
    const auto opened = juce::Time::getMillisecondCounterHiRes();
    auto editor = openEditorOf (withHeartbeat);

    ASSERT_TRUE (settleUntil ([&server] { return server.requestCount() > 0; })) << "the open window's heartbeat";
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - opened, 200.0);
    EXPECT_EQ (server.requestCount(), 1);
    runMessageLoopFor (300);
    EXPECT_EQ (server.requestCount(), 1);
}

TEST_F (CadrelleEditorLifecycle, TheEditorOpensAndFollowsWhateverIsAtTheSettingsPath)
{
    const auto file = varnik::getAppDataFolder ("VARNIK/Cadrelle").getChildFile ("settings.json");

    for (const auto& kind : SettingsFileKinds::allKinds())
    {
        file.deleteRecursively();
        const SettingsFileKinds::FifoUnblocker unblocker (file);
        ASSERT_TRUE (kind.create (file)) << kind.name;

        // Opening reads the theme, and the open window polls the file for shared themes.
        auto editor = openEditorOf (processor);
        runMessageLoopFor (300);
        editor.reset();
        EXPECT_FALSE (unblocker.hasFreedAReader()) << kind.name << ": no read waits on the file";

        if (kind.outcome == SettingsFileKinds::Outcome::untouched)
        {
            EXPECT_TRUE (kind.isUnchanged (file)) << kind.name;
        }
    }

    file.deleteRecursively();
}

TEST_F (CadrelleEditorLifecycle, ClosingPublishesAPendingSharedChangeOnlyWhenTheBankIsCurrent)
{
    auto& sync = processor.getInstanceSync();

    // A song with a section: opening the window has nothing to add.
    SectionMode::SectionChain first;
    first.add (PlaybackTestSupport::sectionWith ("Intro", "C:1"));
    ASSERT_TRUE (PlaybackTestSupport::setSectionsAndWait (processor, first));
    processor.selectSection (0);
    ASSERT_TRUE (ProcessorTestSupport::waitForPublishedBank (processor));
    sync.flushPendingPublish();

    // Nothing pending: the close writes nothing.
    auto editor = openEditorOf (processor);
    ASSERT_FALSE (sync.isPublishPending());
    const auto buildsBefore = sync.getBuildCount();
    editor.reset();
    EXPECT_EQ (sync.getBuildCount(), buildsBefore);

    // A section edit whose bank is compiled is written by the close, not left to the timer.
    editor = openEditorOf (processor);
    SectionMode::SectionChain chain;
    chain.add (PlaybackTestSupport::sectionWith ("Verse", "Am:1 F:1"));
    ASSERT_TRUE (PlaybackTestSupport::setSectionsAndWait (processor, chain));
    ASSERT_TRUE (sync.isPublishPending());
    ASSERT_TRUE (sync.isCompiledBankCurrent());
    editor.reset();
    EXPECT_FALSE (sync.isPublishPending());
}

TEST_F (CadrelleEditorLifecycle, AnUpdateFoundAfterTheWindowClosedReachesNoEditor)
{
    auto editor = openEditorOf (processor);
    auto& checker = processor.getUpdateChecker();

    checker.setSnapshot ({ varnik::UpdateChecker::updateAvailable, "9.9.9", "https://example.com/download", {} });
    settle();
    EXPECT_TRUE (checker.isUpdateAvailable());
    EXPECT_EQ (checker.getLatestVersion(), "9.9.9");

    editor.reset();
    checker.setSnapshot ({ varnik::UpdateChecker::upToDate, "9.9.9", {}, {} });
    settle();
    EXPECT_FALSE (checker.isUpdateAvailable());
}
