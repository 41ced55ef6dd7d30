#include "CommandLine.h"

namespace CadrelleHost
{
    namespace
    {
        struct CommandSpec
        {
            const char* name;
            juce::StringArray options;
        };

        const std::vector<CommandSpec>& getCommandSpecs()
        {
            static const std::vector<CommandSpec> specs {
                { "info", { "plugin", "save-state" } },
            };

            return specs;
        }

        const CommandSpec* findCommand (const juce::String& name)
        {
            for (const auto& spec : getCommandSpecs())
                if (name == spec.name)
                    return &spec;

            return nullptr;
        }

        ParsedCommandLine failure (const juce::String& error)
        {
            return { std::nullopt, false, error };
        }
    }

    bool Invocation::hasOption (const juce::String& name) const
    {
        return options.find (name) != options.end();
    }

    juce::String Invocation::getOption (const juce::String& name) const
    {
        const auto found = options.find (name);
        return found != options.end() ? found->second.strings.getLast() : juce::String();
    }

    ParsedCommandLine parseCommandLine (const juce::StringArray& arguments)
    {
        if (arguments.isEmpty())
            return failure ("no command given");

        if (arguments[0] == "help" || arguments[0] == "--help" || arguments[0] == "-h")
            return { std::nullopt, true, {} };

        const auto* spec = findCommand (arguments[0]);

        if (spec == nullptr)
            return failure ("unknown command '" + arguments[0] + "'");

        Invocation invocation { arguments[0], {} };

        for (int i = 1; i < arguments.size(); ++i)
        {
            const auto& argument = arguments[i];

            if (! argument.startsWith ("--"))
                return failure ("unexpected argument '" + argument + "'");

            const auto name = argument.substring (2);

            if (! spec->options.contains (name))
                return failure ("unknown option '" + argument + "' for '" + spec->name + "'");

            if (i + 1 >= arguments.size())
                return failure ("option '" + argument + "' needs a value");

            invocation.options[name].add (arguments[++i]);
        }

        return { std::move (invocation), false, {} };
    }

    juce::String getUsage (const juce::String& defaultPluginPath)
    {
        const auto defaultText = defaultPluginPath.isNotEmpty() ? defaultPluginPath
                                                                : juce::String ("none in this build; --plugin is required");
        juce::String usage;
        usage << "usage: cadrelle-host info [--plugin PATH] [--save-state FILE]\n"
              << "\n"
              << "  info                load the plug-in as a host does and print what the host sees\n"
              << "\n"
              << "  --plugin PATH       the VST3 bundle to load (default: " << defaultText << ")\n"
              << "  --save-state FILE   write the plug-in's saved state to FILE\n";
        return usage;
    }
}
