/*
 * Turns --param texts into name and value pairs, then applies them to a loaded plug-in. Parsing
 * needs no plug-in, so a malformed argument can be reported before one is loaded; whether a name
 * exists is found out only when the settings are applied. Applying first looks up each name and
 * only then changes values, pumping the message loop between changes.
 */
#include "ParameterSettings.h"

#include "CommandLine.h"


namespace CadrelleHost
{
    namespace
    {
        constexpr int maximumTextLength = 1024;

        // Long enough for the plug-in's asynchronous update, which the change posts, to run.
        constexpr int pauseAfterChangeMs = 50;

        // JUCE's VST3 wrapper numbers a parameter by the hash of its identifier, with the top bit
        // cleared for hosts that read the number as signed; so a JUCE plug-in's own identifiers
        // name its parameters through VST3 as well.
        juce::String getVst3NumberOfIdentifier (const juce::String& identifier)
        {
            // The mask keeps the lower 31 bits, so a hash of -1 becomes 2147483647 and the text
            // never carries a minus sign.
            return juce::String ((juce::uint32) identifier.hashCode() & 0x7fffffffu);
        }

        // Returns the first parameter, in the plug-in's own order, that matches by name, by
        // identifier or by the number derived from the identifier. Names ignore letter case,
        // identifiers do not. When two parameters share a name, the earlier one wins.
        juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& wanted)
        {
            const auto numberOfIdentifier = getVst3NumberOfIdentifier (wanted);

            for (auto* parameter : plugin.getParameters())
            {
                if (parameter->getName (maximumTextLength).equalsIgnoreCase (wanted))
                    return parameter;

                // Only hosted parameters expose an identifier; a parameter of another kind can be
                // found by its name alone.
                if (const auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
                    if (hosted->getParameterID() == wanted || hosted->getParameterID() == numberOfIdentifier)
                        return parameter;
            }

            return nullptr;
        }

        // Both ends of the range count as valid, so 0 and 1 are accepted and 1.01 gives nothing.
        std::optional<float> parseNormalisedValue (const juce::String& text)
        {
            const auto value = parseNumber (text);

            if (! value.has_value() || *value < 0.0 || *value > 1.0)
                return std::nullopt;

            return (float) *value;
        }
    }

    std::optional<std::vector<ParameterSetting>> parseParameterSettings (const juce::StringArray& arguments, juce::String& error)
    {
        std::vector<ParameterSetting> settings;

        for (const auto& argument : arguments)
        {
            // Split at the last '=' so that a name may hold one.
            const auto separator = argument.lastIndexOfChar ('=');
            // With "a=b=0.5" the name is "a=b" and the value text "0.5". Spaces around the name
            // are dropped, so " =0.5" leaves an empty name and is refused below.
            const auto name = argument.substring (0, separator).trim();
            // The separator is -1 without any '=' and 0 when the name is missing; neither case
            // tries to read a value.
            const auto value = separator > 0 ? parseNormalisedValue (argument.substring (separator + 1)) : std::nullopt;

            if (separator <= 0 || name.isEmpty() || ! value.has_value())
            {
                error = "--param needs NAME=VALUE with a value from 0 to 1 (got '" + argument + "')";
                return std::nullopt;
            }

            settings.push_back ({ name, *value });
        }

        return settings;
    }

    juce::Result applyParameterSettings (juce::AudioPluginInstance& plugin,
                                         const std::vector<ParameterSetting>& settings,
                                         std::ostream& out)
    {
        // Filled completely before the first change, so an unknown name in the last setting leaves
        // the plug-in untouched.
        std::vector<juce::AudioProcessorParameter*> parameters;

        for (const auto& setting : settings)
        {
            auto* parameter = findParameter (plugin, setting.parameter);

            if (parameter == nullptr)
                return juce::Result::fail ("unknown parameter '" + setting.parameter + "' (info lists the names and ids)");

            parameters.push_back (parameter);
        }

        // Both vectors have one entry per setting in the same order, so one index serves them
        // both. A parameter named twice is set twice, and the later value comes last.
        for (size_t i = 0; i < settings.size(); ++i)
        {
            auto& parameter = *parameters[i];
            parameter.setValueNotifyingHost (settings[i].value);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (pauseAfterChangeMs);

            // The text is made from the requested value, not read back from the parameter, so it
            // does not show a change the plug-in made to it during the pause.
            out << "parameter: \"" << parameter.getName (maximumTextLength) << "\" = " << settings[i].value
                << " \"" << parameter.getText (settings[i].value, maximumTextLength) << "\"\n";
        }

        return juce::Result::ok();
    }
}
