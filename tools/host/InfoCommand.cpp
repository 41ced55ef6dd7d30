/*
 * Loads the plug-in, prepares it and prints what a host can learn from it: its description, buses,
 * MIDI abilities, tail, programs and parameters. Printing comes before the optional saving of the
 * state, so the report is already out when saving fails. Errors go to the error stream and turn
 * the exit code into a failure, which keeps standard output for the report.
 */
#include "InfoCommand.h"

#include "PluginLoader.h"
#include "SavedState.h"

#include <iostream>
#include <sstream>

namespace CadrelleHost
{
    namespace
    {
        // What a host sees does not depend on the audio settings; these are typical ones.
        constexpr double infoSampleRate = 48000.0;
        constexpr int infoBlockSize = 512;

        // A discrete parameter with more steps than this shows only its default's text.
        constexpr int maximumStepsToList = 40;

        // The limit handed to JUCE wherever a parameter's name or value text is asked for.
        constexpr int maximumTextLength = 1024;

        juce::String quoted (const juce::String& text)
        {
            return "\"" + text + "\"";
        }

        const char* yesNo (bool value)
        {
            return value ? "yes" : "no";
        }

        // A stream's default format keeps up to six significant digits and drops trailing zeros,
        // so 0.5 prints as 0.5 and a third as 0.333333. The stream of its own keeps the result
        // independent of any formatting set on the output.
        std::string formatValue (float value)
        {
            std::ostringstream text;
            text << value;
            return text.str();
        }

        // Writes one line per parameter. The parts after the default appear only where they apply,
        // so a reader of the output should look for their labels and not count columns.
        void printParameter (std::ostream& out, juce::AudioPluginInstance& plugin, int index, juce::AudioProcessorParameter& parameter)
        {
            const auto steps = parameter.getNumSteps();
            const auto defaultValue = parameter.getDefaultValue();

            out << "parameter " << index << ": " << quoted (parameter.getName (maximumTextLength));

            if (parameter.isDiscrete())
                out << "  steps " << steps;
            else
                out << "  steps continuous";

            out << "  default " << formatValue (defaultValue) << ' ' << quoted (parameter.getText (defaultValue, maximumTextLength));

            // At least two steps are required because the loop divides by steps - 1. Values are
            // asked for at even distances over 0 to 1: three steps give 0, 0.5 and 1.
            if (parameter.isDiscrete() && steps >= 2 && steps <= maximumStepsToList)
            {
                out << "  values";

                for (int step = 0; step < steps; ++step)
                    out << ' ' << quoted (parameter.getText ((float) step / (float) (steps - 1), maximumTextLength));
            }

            // Compares addresses, since the bypass parameter is one of the plug-in's own objects.
            // A plug-in without one returns null, which matches no parameter.
            if (&parameter == plugin.getBypassParameter())
                out << "  bypass";

            if (! parameter.isAutomatable())
                out << "  not automatable";

            // The identifier belongs to JUCE's hosted parameter class and not to the base class,
            // hence the cast. A parameter of another kind is printed without an id.
            if (const auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (&parameter))
                out << "  id " << hosted->getParameterID();

            out << '\n';
        }

        // The plug-in has to be prepared before this runs, because the tail is printed in seconds
        // and depends on the sample rate.
        void printInfo (std::ostream& out, juce::AudioPluginInstance& plugin, const juce::File& bundle)
        {
            const auto description = plugin.getPluginDescription();

            out << "plug-in: " << bundle.getFullPathName() << '\n'
                << "name: " << plugin.getName() << '\n'
                << "manufacturer: " << description.manufacturerName << '\n'
                << "version: " << description.version << '\n'
                << "category: " << description.category << '\n'
                << "buses: " << plugin.getBusCount (true) << " in, " << plugin.getBusCount (false) << " out\n"
                << "accepts MIDI: " << yesNo (plugin.acceptsMidi()) << '\n'
                << "produces MIDI: " << yesNo (plugin.producesMidi()) << '\n'
                << "MIDI effect: " << yesNo (plugin.isMidiEffect()) << '\n'
                << "tail: " << plugin.getTailLengthSeconds() << " s\n";

            const auto numPrograms = plugin.getNumPrograms();
            out << "programs: " << numPrograms << '\n';

            for (int i = 0; i < numPrograms; ++i)
                out << "program " << i << ": " << quoted (plugin.getProgramName (i)) << '\n';

            const auto& parameters = plugin.getParameters();
            out << "parameters: " << parameters.size() << '\n';

            // The number printed is the parameter's position in the plug-in's own list, counted
            // from 0.
            for (int i = 0; i < parameters.size(); ++i)
                printParameter (out, plugin, i, *parameters[i]);
        }
    }

    int runInfoCommand (const Invocation& invocation, const juce::File& pluginBundle)
    {
        juce::String error;
        // On failure the result is null and the reason is in error, so the pointer is tested
        // before anything uses it.
        const auto plugin = loadVst3Plugin (pluginBundle, infoSampleRate, infoBlockSize, error);

        if (plugin == nullptr)
        {
            std::cerr << "cadrelle-host: " << error << '\n';
            return ExitCode::failure;
        }

        // A VST3 plug-in reports its tail in samples, which the host converts at the rate it prepared.
        plugin->prepareToPlay (infoSampleRate, infoBlockSize);
        printInfo (std::cout, *plugin, pluginBundle);

        if (invocation.hasOption ("save-state"))
        {
            const auto file = invocation.getFileOption ("save-state");
            const auto saved = savePluginState (*plugin, file, std::cout);

            // The command then counts as failed as a whole, even though the report has been
            // printed.
            if (saved.failed())
            {
                std::cerr << "cadrelle-host: " << saved.getErrorMessage() << '\n';
                return ExitCode::failure;
            }
        }

        return ExitCode::success;
    }
}
