/*
 * Times a read and a read-modify-write of a small settings file, each first alone and then while a
 * second process keeps writing the same file. That second process is this same executable, started
 * again with a benchmark filter and an environment variable holding the scratch folder's path.
 * Only a process that finds the variable set at startup registers the contender benchmark, so the
 * ordinary run never lists it. Parent and child share nothing but the folder: the child writes
 * there until a "stop" file appears in it.
 */
#include "kit/settings/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
    const char* const contenderBaseVariable = "CADRELLE_BENCH_SETTINGS_CONTENDER_BASE";

    /** A scratch settings file of about 1 KB in the form the plug-in writes. */
    struct OneKilobyteSettings
    {
        OneKilobyteSettings()
        {
            base.createDirectory();
            auto* ui = new juce::DynamicObject();
            ui->setProperty ("theme", "catppuccin");
            ui->setProperty ("themeMode", "dark");
            ui->setProperty ("scale", 1.25);
            ui->setProperty ("openGL", false);

            auto* telemetry = new juce::DynamicObject();

            // Filler that brings the file to its size; i = 3, for example, stores "counter3" as
            // "value-23757".
            for (int i = 0; i < 24; ++i)
                telemetry->setProperty ("counter" + juce::String (i), "value-" + juce::String (i * 7919));

            // The juce::var holds a counted reference to the raw DynamicObject, so nothing here
            // deletes it by hand.
            store.setSection ("ui", juce::var (ui));
            store.setSection ("telemetry", juce::var (telemetry));
        }

        ~OneKilobyteSettings() { base.deleteRecursively(); }

        const juce::File base = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getChildFile ("cadrelle-bench-settings-" + juce::Uuid().toString());
        // Declared after base because members are initialised in declaration order and the store
        // is built from base.
        const varnik::SettingsStore store { "VARNIK/Cadrelle", base };
    };

    /** This benchmark program started again, writing the same settings file every 2 ms until
        the parent leaves a "stop" file. JUCE's interprocess lock retries every 10 ms, so a
        writer with no pause at all would starve every other process; real writers are rare.
    */
    class ContendingProcess
    {
    public:
        explicit ContendingProcess (const juce::File& base)
            : stopFile (base.getChildFile ("stop"))
        {
            ::setenv (contenderBaseVariable, base.getFullPathName().toRawUTF8(), 1);
            const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
            // The child inherits the environment as it stands at this call, so the variable has to
            // be set before it and can be removed straight after.
            child.start (juce::StringArray { self, "--benchmark_filter=SettingsContender" }, 0);
            ::unsetenv (contenderBaseVariable);
        }

        ~ContendingProcess()
        {
            // The child looks for this file between writes, so it leaves its loop after the write
            // and the 2 ms sleep in progress. The wait, 10 seconds at most, lets it finish before
            // the folder is deleted.
            stopFile.create();
            child.waitForProcessToFinish (10000);
        }

    private:
        const juce::File stopFile;
        juce::ChildProcess child;
    };

    void settingsLockedRead (benchmark::State& state)
    {
        const OneKilobyteSettings settings;
        // Declared after settings so that it is destroyed first: the child is told to stop while
        // its folder still exists.
        std::unique_ptr<ContendingProcess> contender;

        if (state.range (0) != 0)
            contender = std::make_unique<ContendingProcess> (settings.base);

        for (auto _ : state)
            benchmark::DoNotOptimize (settings.store.getSection ("ui"));
    }

    void settingsReadModifyWrite (benchmark::State& state)
    {
        const OneKilobyteSettings settings;
        std::unique_ptr<ContendingProcess> contender;

        if (state.range (0) != 0)
            contender = std::make_unique<ContendingProcess> (settings.base);

        double scale = 1.0;

        for (auto _ : state)
        {
            // Runs 1.25, 1.5, 1.75, 2.0, 2.25, 1.0 and round again, so no write repeats the value
            // of the one before.
            scale = scale > 2.0 ? 1.0 : scale + 0.25;

            if (! settings.store.setProperty ("ui", "scale", scale))
                state.SkipWithError ("a write failed");
        }
    }

    // Argument: 0 alone, 1 while another process writes the same file.
    BENCHMARK (settingsLockedRead)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
    BENCHMARK (settingsReadModifyWrite)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

    void settingsContender (benchmark::State& state)
    {
        const juce::File base (juce::String (std::getenv (contenderBaseVariable)));
        const varnik::SettingsStore store ("VARNIK/Cadrelle", base);
        int count = 0;

        // Registered with a single iteration, so the outer loop runs once and the inner one lasts
        // until the parent's "stop" file appears.
        for (auto _ : state)
            while (! base.getChildFile ("stop").exists())
            {
                store.setProperty ("contender", "writes", ++count);
                juce::Thread::sleep (2);
            }
    }

    // Present only in the child that ContendingProcess starts.
    const bool contenderRegistered = std::getenv (contenderBaseVariable) != nullptr
                                  && benchmark::RegisterBenchmark ("SettingsContender", settingsContender)->Iterations (1) != nullptr;
}
