/*
 * Runs one playback from start to finish: it checks the options, loads the plug-in, prepares it,
 * plays, prints a summary and writes the requested files. The order matters, because saved state
 * goes in before the single parameters and the final state is read only after playing. The events
 * collected by playTransport feed both the summary and the output files. The first step that fails
 * ends the run with its exit code, and later steps are skipped.
 */
#include "PlayCommand.h"

#include "NoteSummary.h"
#include "ParameterSettings.h"
#include "PlayedEventFiles.h"
#include "PluginLoader.h"
#include "SavedState.h"
#include "TransportPlayback.h"

#include <iostream>

namespace CadrelleHost
{
    namespace
    {
        constexpr int maximumTextLength = 1024;

        // Messages go to the error stream, which keeps them out of the summary on standard output.
        // Handing the code back lets a caller report and return in one statement.
        int fail (int exitCode, const juce::String& message)
        {
            std::cerr << "cadrelle-host: " << message << '\n';
            return exitCode;
        }

        // The name must match exactly, letter case included. A plug-in without such a parameter
        // gives null, and the caller then leaves out the selector line.
        const juce::AudioProcessorParameter* findSectionSelector (juce::AudioPluginInstance& plugin)
        {
            for (const auto* parameter : plugin.getParameters())
                if (parameter->getName (maximumTextLength) == "Section")
                    return parameter;

            return nullptr;
        }

        void printTransport (std::ostream& out, const PlaySettings& settings)
        {
            const auto& transport = settings.transport;
            const auto length = settings.getLengthInSamples();
            // Rounds up so that a last, shorter block is counted. One beat at 120 bpm and 48000 Hz
            // is 24000 samples; with blocks of 512 that makes 24511 / 512 = 47 blocks, the last
            // holding 448 samples.
            const auto blocks = (length + settings.blockSize - 1) / settings.blockSize;

            out << "played: " << settings.lengthBeats << " beats (" << settings.lengthBeats / (double) beatsPerBar << " bars) from beat "
                << transport.startBeat << " at " << transport.bpm << " bpm, " << transport.sampleRate << " Hz, "
                << blocks << " blocks of up to " << settings.blockSize << " samples, then one with the transport stopped\n"
                << "duration: " << juce::String ((double) length / transport.sampleRate, 3) << " s (" << length << " samples)\n";
        }

        // Writes only the files that were asked for and stops at the first failure, so a MIDI file
        // already written stays in place when the event list fails.
        juce::Result writeOutputs (const Invocation& invocation, const PlayedEvents& events, const Transport& transport)
        {
            if (invocation.hasOption ("midi"))
            {
                const auto file = invocation.getFileOption ("midi");

                if (const auto written = writeMidiFile (events, transport, file); written.failed())
                    return written;

                std::cout << "midi: wrote " << file.getFullPathName() << '\n';
            }

            if (invocation.hasOption ("events"))
            {
                const auto file = invocation.getFileOption ("events");

                if (const auto written = writeEventList (events, transport, file); written.failed())
                    return written;

                std::cout << "events: wrote " << file.getFullPathName() << '\n';
            }

            return juce::Result::ok();
        }
    }

    int runPlayCommand (const Invocation& invocation, const juce::File& pluginBundle)
    {
        juce::String error;
        // The options and the --param texts are checked before the plug-in is loaded, so a usage
        // mistake is reported without starting it.
        const auto settings = parsePlaySettings (invocation, error);

        if (! settings.has_value())
            return fail (ExitCode::badUsage, error);

        const auto parameterSettings = parseParameterSettings (invocation.getOptionValues ("param"), error);

        if (! parameterSettings.has_value())
            return fail (ExitCode::badUsage, error);

        // The plug-in is created with the sample rate and block size that playback uses, so both
        // come from the same settings.
        const auto plugin = loadVst3Plugin (pluginBundle, settings->transport.sampleRate, settings->blockSize, error);

        if (plugin == nullptr)
            return fail (ExitCode::failure, error);

        std::cout << "plug-in: " << pluginBundle.getFullPathName() << '\n';

        // Restored before the parameters are set, so that a --param overrides the value held in
        // the state; the other way round the state could undo it.
        if (invocation.hasOption ("state"))
            if (const auto restored = restorePluginState (*plugin, invocation.getFileOption ("state"), settings->stateRestoreStackBytes, std::cout); restored.failed())
                return fail (ExitCode::failure, restored.getErrorMessage());

        // An unknown name counts as bad usage even though it shows up only now, because the list
        // of parameters comes from the loaded plug-in.
        if (const auto applied = applyParameterSettings (*plugin, *parameterSettings, std::cout); applied.failed())
            return fail (ExitCode::badUsage, applied.getErrorMessage());

        // Read after the state and the parameters have gone in, so it shows the value the
        // transport is about to start with.
        if (const auto* selector = findSectionSelector (*plugin))
            std::cout << "section selector: \"" << selector->getCurrentValueAsText() << "\"\n";

        const auto events = playTransport (*plugin, *settings);

        printTransport (std::cout, *settings);
        printNoteSummary (std::cout, events);

        if (const auto written = writeOutputs (invocation, events, settings->transport); written.failed())
            return fail (ExitCode::failure, written.getErrorMessage());

        // Saved after playback, so the file holds the state as playing left it, not the one that
        // was restored.
        if (invocation.hasOption ("save-state"))
            if (const auto saved = savePluginState (*plugin, invocation.getFileOption ("save-state"), std::cout); saved.failed())
                return fail (ExitCode::failure, saved.getErrorMessage());

        return ExitCode::success;
    }
}
