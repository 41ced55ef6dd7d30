#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <ostream>
#include <vector>

namespace CadrelleHost
{
    /** One `--param NAME=VALUE`: a parameter named by the plug-in's identifier for it
        ("bodyVoicing", "activeSection"), by its name as `info` prints it (any letter case) or by
        its numeric id as `info` prints it; and a normalised value 0..1.
        Plain data; any thread. */
    struct ParameterSetting
    {
        juce::String parameter;
        float value = 0.0f;
    };

    /** Reads the arguments of every --param in order; on one without a name or with a value
        that is not a number from 0 to 1, returns nothing and says why. Any thread. */
    std::optional<std::vector<ParameterSetting>> parseParameterSettings (const juce::StringArray& arguments, juce::String& error);

    /** Sets each parameter as a host does when the user moves it, one after another: after
        each change the message thread runs for a moment, so the plug-in has taken in one
        change before the next comes (its answer to one may move another parameter). Reports
        each value's text as the plug-in shows it to `out`. Fails, before setting anything, when
        a name matches no parameter of the plug-in.
        Message thread only. */
    juce::Result applyParameterSettings (juce::AudioPluginInstance& plugin,
                                         const std::vector<ParameterSetting>& settings,
                                         std::ostream& out);
}
