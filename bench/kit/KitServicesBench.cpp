/*
 * Times five operations: recording a block of host playback, destroying a processor, building the
 * JSON of a support request, opening the support dialog over the editor, and painting the welcome
 * dialog. The benchmarks that make a processor or the welcome dialog create a ScratchAppData
 * first, which points the application-data variable at a temporary folder and removes that folder
 * at the end. It has to come before the objects that read settings and outlive them. Set-up that
 * would distort a figure stays outside the loop or between PauseTiming and ResumeTiming.
 */
#include "editor/CadrelleEditor.h"
#include "kit/services/LoopbackHttpServer.h"
#include "kit/services/SupportDialog.h"
#include "kit/services/SupportRequestClient.h"
#include "kit/services/TelemetryClient.h"
#include "kit/services/WelcomeDialog.h"
#include "processor/CadrelleProcessor.h"
#include "processor/ProductInfo.h"

#include <benchmark/benchmark.h>

namespace
{
    /** A scratch application-data folder with the welcome seen, for the editor's settings. */
    struct ScratchAppData
    {
        ScratchAppData()
        {
            folder.getFile().createDirectory();
            ::setenv ("VARNIK_APP_DATA_DIR", folder.getFile().getFullPathName().toRawUTF8(), 1);
            // Comes after the folder is made and the variable set, so that the store can find the
            // scratch folder when it is constructed.
            varnik::SettingsStore (ProductInfo::settingsFolder).updateSection ("telemetry", [] (juce::DynamicObject& t)
            {
                t.setProperty ("welcome_version", ProductInfo::welcomeVersion);
            });
        }

        // The folder has contents by now, and the clean-up of juce::TemporaryFile removes only a
        // file or an empty folder.
        ~ScratchAppData() { folder.getFile().deleteRecursively(); }

        const juce::TemporaryFile folder;
    };

    // Target: under 20 ns per block: the one kit call on the audio thread.
    void recordHostPlayback (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        varnik::TelemetryClient client ({});
        client.prepareForHostPlayback (1.0e15); // armed, never reached

        for (auto _ : state)
            client.recordHostPlayback (512, varnik::TelemetryClient::HostTransport::playing);
    }

    // Target: under 100 ms: a host scan destroys processors at once, feed request in flight.
    void destroyProcessorMidRequest (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const ScratchAppData appData;
        LoopbackHttpServer feed;
        // The feed leaves the request unanswered, so that it is still open when the processor
        // goes.
        feed.setDefaultReply (LoopbackHttpServer::Reply::of (LoopbackHttpServer::Reply::Kind::silence));
        CadrelleProcessor::ServiceSettings services;
        // Arg 0: no feed, the processor's own teardown alone, for comparison.
        if (state.range (0) != 0)
            services.updateFeedEndpoint = feed.url ("/api/updates/cadrelle.json");

        for (auto _ : state)
        {
            state.PauseTiming();
            // The count runs on over the iterations, so the wait below is for one more than it was
            // before this processor: 1 on the first pass, 2 on the second if nothing else asked.
            // Read after the construction, it could already include the request, and the wait
            // would be for another.
            const auto before = feed.requestCount();
            auto processor = std::make_unique<CadrelleProcessor> (services);
            if (state.range (0) != 0)
                feed.waitForRequests (before + 1);
            state.ResumeTiming();

            // The only timed step; construction and the wait for the request are paused out.
            processor.reset();
        }
    }

    // Target: under 20 ms for a request carrying a megabyte of project.
    void supportPayloadWithAMegabyteOfProject (benchmark::State& state)
    {
        varnik::SupportRequest request { "someone@example.com", "The chords stop after bar four.", "cadrelle", "Cadrelle", "1.3.7",
                                         "macos", "au", "Logic Pro", "11.1", {} };
        // 1,048,576 / 18 gives 58,254 copies of a 16-character piece, about 932,000 bytes. The
        // escaped quotes keep the project valid JSON.
        request.projectJson = "{\"notes\":\"" + juce::String::repeatedString ("Cmaj7:1 \\\"Am7\\\" ", 1024 * 1024 / 18) + "\"}";

        for (auto _ : state)
            benchmark::DoNotOptimize (varnik::SupportRequestClient::createPayloadJson (request));

        // Counts the bytes of the project text alone, not of the finished payload.
        state.SetBytesProcessed ((int64_t) state.iterations() * request.projectJson.getNumBytesAsUTF8());
    }

    // Targets: under 15 ms at 1x and 40 ms at 2x, the editor's snapshot behind it included.
    void supportOpenWithBackdrop (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const ScratchAppData appData;
        CadrelleProcessor processor;
        // The caller owns what createEditor returns. Declared after the processor, the editor is
        // destroyed before it, as JUCE requires.
        std::unique_ptr<CadrelleEditor> editor (dynamic_cast<CadrelleEditor*> (processor.createEditor()));
        editor->getEditorScaling().applyScale ((double) state.range (0));

        varnik::SupportDialog dialog ({ "cadrelle", "Cadrelle", "1.3.7", "au", "Include current project JSON", {}, nullptr });
        // Added without being made visible, so the dialog starts hidden and the first open has the
        // same work as the later ones.
        editor->getContent().addChildComponent (dialog);
        dialog.setBounds (0, 0, CadrelleEditor::logicalWidth, CadrelleEditor::logicalHeight);

        for (auto _ : state)
        {
            dialog.open ({});
            state.PauseTiming();
            // Closes the dialog outside the timing, so that each pass opens it afresh.
            dialog.dismiss();
            state.ResumeTiming();
        }

        editor->getContent().removeChildComponent (&dialog);
    }

    // Target: under 3 ms for the welcome over the editor's canvas.
    void welcomePaint (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const ScratchAppData appData;
        varnik::TelemetryConfig config;
        config.productName = "Cadrelle";
        // The welcome is given this client by name, so the client is declared first and outlives
        // it.
        varnik::TelemetryClient client (std::move (config));
        varnik::WelcomeDialog welcome (client, { "Cadrelle turns chords into layered arrangements. MIDI only. Place it before an instrument. Use ? for details.",
                                                 "https://example.com/terms" });
        welcome.setVisible (true);
        welcome.setBounds (0, 0, 600, 860);
        juce::Image image (juce::Image::ARGB, 600, 860, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            welcome.paintEntireComponent (g, false);
        }
    }

    BENCHMARK (recordHostPlayback);
    // The iterations are fixed at five because the library would otherwise pick their number from
    // the timed part alone, and the untimed construction and waiting could make the run very long.
    BENCHMARK (destroyProcessorMidRequest)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (5);
    BENCHMARK (supportPayloadWithAMegabyteOfProject)->Unit (benchmark::kMillisecond);
    BENCHMARK (supportOpenWithBackdrop)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
    BENCHMARK (welcomePaint)->Unit (benchmark::kMillisecond);
}
