/*
 * Checks the arguments of cadrelle-host against a table of subcommands and returns them as an
 * Invocation, an error text or a request for help. Parsing stops at the first argument that does
 * not fit. An accepted option is recorded twice, under its name with all its values and in a list
 * that keeps the order of the command line; the accessors read the first of these. Values stay
 * text here, and callers that need a number pass them through parseNumber.
 */
#include "CommandLine.h"

#include <cmath>
#include <cstdlib>

namespace CadrelleHost
{
    namespace
    {
        struct CommandSpec
        {
            const char* name;
            // Names are listed without the two leading dashes, since the parser strips those
            // before it looks a name up.
            juce::StringArray options;
            // The default lets a subcommand without flags leave this list out, as three of the
            // four rows do.
            juce::StringArray flags {}; // options without a value
        };

        // The table is built on the first call and not changed afterwards, so the pointers
        // findCommand hands out stay valid for the rest of the program.
        const std::vector<CommandSpec>& getCommandSpecs()
        {
            // A name is accepted only for the rows that list it: --seconds works with run and is
            // refused for play. Listing it makes the parser take it, while its meaning and the
            // check of its value are left to the code that reads the Invocation.
            static const std::vector<CommandSpec> specs {
                { "info", { "plugin", "save-state" } },
                { "play", { "plugin", "state", "state-stack", "param", "bars", "beats", "start-beat", "bpm", "sample-rate", "block", "midi", "events", "save-state" } },
                { "shot", { "plugin", "state", "param", "theme", "scale", "opengl", "welcome", "projects", "temp-folder", "out", "save-state",
                           "click", "right-click", "hover", "drag", "hold", "key", "type", "wait" },
                  { "leader-elsewhere" } },
                { "run", { "plugin", "state", "param", "seconds", "save-state" } },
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

        // Without an invocation and with helpRequested false, the caller can tell an error from a
        // request for help.
        ParsedCommandLine failure (const juce::String& error)
        {
            return { std::nullopt, false, error };
        }
    }

    // This is the way to test a flag, whose recorded value is empty. It uses find because
    // operator[] would add an entry and cannot be called on a const map.
    bool Invocation::hasOption (const juce::String& name) const
    {
        return options.find (name) != options.end();
    }

    // With "--bpm 100 --bpm 120" this gives 120. An absent option and a flag both give an empty
    // string, so hasOption is needed to tell them apart.
    juce::String Invocation::getOption (const juce::String& name) const
    {
        const auto found = options.find (name);
        return found != options.end() ? found->second.strings.getLast() : juce::String();
    }

    // Suits options that may be repeated, such as --param, where each value counts and not just
    // the last.
    juce::StringArray Invocation::getOptionValues (const juce::String& name) const
    {
        const auto found = options.find (name);
        return found != options.end() ? found->second : juce::StringArray();
    }

    // An absolute path passes through unchanged. Check hasOption first, as runInfoCommand does,
    // because an absent option gives no file name to work with.
    juce::File Invocation::getFileOption (const juce::String& name) const
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (getOption (name));
    }

    ParsedCommandLine parseCommandLine (const juce::StringArray& arguments)
    {
        if (arguments.isEmpty())
            return failure ("no command given");

        // Help is recognised only as the first argument. Further along, "--help" is treated like
        // any other option and refused, since no subcommand lists it.
        if (arguments[0] == "help" || arguments[0] == "--help" || arguments[0] == "-h")
            return { std::nullopt, true, {} };

        const auto* spec = findCommand (arguments[0]);

        if (spec == nullptr)
            return failure ("unknown command '" + arguments[0] + "'");

        Invocation invocation { arguments[0], {}, {} };

        // The loop moves on by one, and an option with a value moves i once more when it takes
        // that value. For "play --bars 4 --midi a.mid" i is 1 at --bars and takes 2, then is 3 at
        // --midi and takes 4.
        for (int i = 1; i < arguments.size(); ++i)
        {
            const auto& argument = arguments[i];

            // Only option names are tested here, as values have been consumed by the time the loop
            // comes round. That is why "--start-beat -1" gets through: the -1 is taken as the
            // value whatever it begins with.
            if (! argument.startsWith ("--"))
                return failure ("unexpected argument '" + argument + "'");

            const auto name = argument.substring (2);

            // Flags are looked up before options because they must not swallow the next argument.
            // The empty value creates the map entry that hasOption looks for.
            if (spec->flags.contains (name))
            {
                invocation.options[name].add ({});
                invocation.orderedOptions.emplace_back (name, juce::String());
                continue;
            }

            // The message names the subcommand, because the same option may be valid for another
            // one.
            if (! spec->options.contains (name))
                return failure ("unknown option '" + argument + "' for '" + spec->name + "'");

            if (i + 1 >= arguments.size())
                return failure ("option '" + argument + "' needs a value");

            // Both records must receive the same value. The index moves in the second statement
            // only, so swapping the two would make the map read one argument too far.
            invocation.options[name].add (arguments[i + 1]);
            invocation.orderedOptions.emplace_back (name, arguments[++i]);
        }

        return { std::move (invocation), false, {} };
    }

    std::optional<double> parseNumber (const juce::String& text)
    {
        // Kept in a local string because the end pointer below points into its buffer.
        const auto trimmed = text.trim().toStdString();

        // Needed because strtod converts nothing in an empty text and leaves the end pointer at
        // the start, which is also the end of the text; the check below would then let it through
        // as 0.
        if (trimmed.empty())
            return std::nullopt;

        char* end = nullptr;
        const auto value = std::strtod (trimmed.c_str(), &end);

        // The end pointer has to reach the end of the text, so "120bpm" is refused because strtod
        // stops at the b. The finite check refuses "inf", "nan" and numbers too large for a
        // double, such as 1e999, which strtod returns as infinity.
        if (end != trimmed.c_str() + trimmed.size() || ! std::isfinite (value))
            return std::nullopt;

        return value;
    }

    juce::String getUsage (const juce::String& defaultPluginPath)
    {
        // With no default path the help says that --plugin is required, where it would otherwise
        // name the bundle.
        const auto defaultText = defaultPluginPath.isNotEmpty() ? defaultPluginPath
                                                                : juce::String ("none in this build; --plugin is required");
        juce::String usage;
        // Kept by hand alongside getCommandSpecs: the parser does not read this text, so a new
        // option needs an entry in the table and a line here.
        usage << "usage: cadrelle-host info [--plugin PATH] [--save-state FILE]\n"
              << "       cadrelle-host play [--plugin PATH] [--state FILE [--state-stack KB]]\n"
              << "                          [--param NAME=VALUE]... (--bars N | --beats B) [--start-beat B] [--bpm BPM]\n"
              << "                          [--sample-rate HZ] [--block SAMPLES]\n"
              << "                          [--midi FILE] [--events FILE] [--save-state FILE]\n"
              << "       cadrelle-host shot [--plugin PATH] [--state FILE] [--param NAME=VALUE]...\n"
              << "                          [--theme FAMILY[:dark|light]] [--scale S] [--opengl on|off]\n"
              << "                          [--welcome seen|show] [--projects FOLDER] [--temp-folder DIR] [--leader-elsewhere]\n"
              << "                          [ACTION]... [--save-state FILE] --out FILE.png\n"
              << "       cadrelle-host run [--plugin PATH] [--state FILE] [--param NAME=VALUE]...\n"
              << "                         [--seconds N] [--save-state FILE]\n"
              << "\n"
              << "  info                load the plug-in as a host does and print what the host sees\n"
              << "  play                restore a state, set parameters, run the transport and record\n"
              << "                      the MIDI the plug-in plays, then one block with the transport stopped\n"
              << "  shot                open the plug-in's window as a host does and write it as a PNG\n"
              << "                      (needs an X display: xvfb-run -s \"-screen 0 1280x1024x24\")\n"
              << "  run                 restore a state, set parameters and keep the plug-in alive with a\n"
              << "                      running message loop (timers, instance sync, MCP bridge) for\n"
              << "                      --seconds or until SIGTERM; then save the state and close it\n"
              << "\n"
              << "  --plugin PATH       the VST3 bundle to load (default: " << defaultText << ")\n"
              << "  --save-state FILE   write the plug-in's saved state to FILE (after playing, for play;\n"
              << "                      when stopped, for run; after the window actions, for shot)\n"
              << "  --state FILE        a state handed to the plug-in, unparsed, the way a host restores a\n"
              << "                      project: an XML document as --save-state writes it (root\n"
              << "                      CadrelleState), or any other file as the plug-in's raw state block\n"
              << "  --state-stack KB    restore the state from a thread of its own with this stack, as some\n"
              << "                      hosts do (64 to 65536; default: on the main thread)\n"
              << "  --param NAME=VALUE  set a parameter to a normalised value 0..1 before playing (before\n"
              << "                      the window opens, for shot), in the order given; NAME is the\n"
              << "                      plug-in's identifier (bodyVoicing,\n"
              << "                      activeSection), or the name or numeric id that info prints\n"
              << "                      (\"Body Voicing\", \"Section\"); may be repeated\n"
              << "  --bars N            how long the transport plays, in 4/4 bars\n"
              << "  --beats B           ... or in beats (quarter notes)\n"
              << "  --start-beat B      where the transport starts, in beats (default 0)\n"
              << "  --bpm BPM           tempo (default 120)\n"
              << "  --sample-rate HZ    sample rate (default 48000)\n"
              << "  --block SAMPLES     largest block the plug-in is given (default 512)\n"
              << "  --seconds N         how long run keeps the plug-in alive (default: until SIGTERM)\n"
              << "  --midi FILE         write what the plug-in played as a Standard MIDI File\n"
              << "  --events FILE       write the notes as tab-separated lines: sample, beat, channel,\n"
              << "                      on or off, note, velocity (sample 0 is the first block's start)\n"
              << "  --theme FAMILY      the theme the window opens in: a family id (catppuccin, dracula,\n"
              << "                      everforest, gruvbox, retro, rose-pine, solarized, tokyo-night,\n"
              << "                      cupertino, redmond), dark unless :light follows\n"
              << "  --scale S           the UI scale the window opens at, 0.5 to 2.0 (default 1.0); the\n"
              << "                      screen must hold 600 x 860 times S\n"
              << "  --opengl on|off     draw the window through OpenGL or in software (default off)\n"
              << "  --welcome seen|show whether the scratch settings hold the welcome as seen (default) or\n"
              << "                      leave the plug-in to show it, as on a first start\n"
              << "  --projects FOLDER   the project files (*.json) the window's project library lists\n"
              << "  --temp-folder DIR   the temporary folder the plug-in sees (TMPDIR), for instance one\n"
              << "                      it cannot write to\n"
              << "  --leader-elsewhere  load a second instance of the plug-in into this process, on the\n"
              << "                      same scratch application-data folder, and keep it in Leader mode\n"
              << "                      while the shot runs: the window sees another instance leading\n"
              << "  --out FILE.png      where shot writes the picture\n"
              << "\n"
              << "  Window actions of shot, run in the order given once the window shows, each as the\n"
              << "  X server's own pointer and keyboard events and each followed by a wait until the\n"
              << "  window has repainted. Points are on the 600 x 860 canvas, scaled with --scale.\n"
              << "  --click X,Y         left click          --right-click X,Y   right click\n"
              << "  --hover X,Y         move the pointer    --drag X1,Y1:X2,Y2  drag with the left button\n"
              << "  --hold X,Y          press the left button and keep it down through the picture\n"
              << "  --key COMBO         press a key: a letter, a digit, return, escape, space, tab,\n"
              << "                      backspace, delete, left, right, up, down, home or end, after any\n"
              << "                      of shift+, ctrl+, alt+ (ctrl+z, shift+ctrl+z)\n"
              << "  --type TEXT         type printable ASCII text\n"
              << "  --wait MS           let the window run for MS milliseconds (0 to 60000)\n";
        return usage;
    }
}
