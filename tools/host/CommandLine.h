#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace CadrelleHost
{
    namespace ExitCode
    {
        constexpr int success = 0;
        constexpr int failure = 1;
        constexpr int badUsage = 2;
    }

    /** What the user asked for: a subcommand and its options, each option with the values
        given for it in order (an option may be given more than once).
        Plain data; any thread. */
    struct Invocation
    {
        juce::String command;
        std::map<juce::String, juce::StringArray> options;

        /** Every option with its value, in the order given: the window actions of shot run in
            this order. */
        std::vector<std::pair<juce::String, juce::String>> orderedOptions;

        bool hasOption (const juce::String& name) const;

        /** The last value given for the option, or an empty string. */
        juce::String getOption (const juce::String& name) const;

        /** Every value given for the option, in order. */
        juce::StringArray getOptionValues (const juce::String& name) const;

        /** The option's last value as a file, relative paths taken from the working folder. */
        juce::File getFileOption (const juce::String& name) const;
    };

    struct ParsedCommandLine
    {
        std::optional<Invocation> invocation;
        bool helpRequested = false;
        juce::String error;
    };

    /** Reads the arguments after the program name. Every option has the form `--name VALUE`,
        except a subcommand's flags, which stand alone and are recorded with an empty value;
        each subcommand accepts only its own options. */
    ParsedCommandLine parseCommandLine (const juce::StringArray& arguments);

    /** The whole text, blanks around it aside, as one finite decimal number; else nothing. */
    std::optional<double> parseNumber (const juce::String& text);

    /** The usage text, naming the default plug-in so the user knows what runs without --plugin. */
    juce::String getUsage (const juce::String& defaultPluginPath);
}
