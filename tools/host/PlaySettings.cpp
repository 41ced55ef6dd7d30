/*
 * Reads the playback options into one settings object and converts between beats and samples at a
 * fixed tempo. Each number goes through the same range check, and the length has a step of its own
 * because it may be given in bars or in beats. The result is filled in only when every option has
 * been read successfully, so a caller never gets partly read settings.
 */
#include "PlaySettings.h"

#include <algorithm>
#include <cmath>

namespace CadrelleHost
{
    namespace
    {
        // Bounds that keep a run finite and its sample positions exact in 64-bit integers.
        constexpr double maximumBeats = 40000.0;
        constexpr double maximumStartBeat = 1.0e6;

        // One numeric option and its accepted range; both bounds belong to the range.
        struct NumberOption
        {
            const char* name;
            double minimum;
            double maximum;
            bool wholeNumber;
        };

        juce::String describeRange (const NumberOption& option)
        {
            return juce::String (option.wholeNumber ? "a whole number" : "a number")
                   + " from " + juce::String (option.minimum) + " to " + juce::String (option.maximum);
        }

        /** The option's value, `fallback` when it is not given; nothing when it is out of range. */
        std::optional<double> readNumber (const Invocation& invocation, const NumberOption& option, double fallback, juce::String& error)
        {
            // The fallback is returned without a range check. The --state-stack option relies on
            // this: its fallback of 0 lies below its minimum of 64, so 0 can only mean that the
            // option was left out.
            if (! invocation.hasOption (option.name))
                return fallback;

            const auto text = invocation.getOption (option.name);
            const auto value = parseNumber (text);

            // For a whole-number option, 512.5 differs from its floor of 512 and is refused, while
            // 512.0 passes.
            if (! value.has_value() || *value < option.minimum || *value > option.maximum
                || (option.wholeNumber && *value != std::floor (*value)))
            {
                error = "--" + juce::String (option.name) + " must be " + describeRange (option) + " (got '" + text + "')";
                return std::nullopt;
            }

            return value;
        }

        std::optional<double> readLengthInBeats (const Invocation& invocation, juce::String& error)
        {
            const auto hasBars = invocation.hasOption ("bars");

            // The two flags are equal when both options are given or neither is, and either case
            // leaves the length undecided.
            if (hasBars == invocation.hasOption ("beats"))
            {
                error = "give how long to play with either --bars N or --beats B";
                return std::nullopt;
            }

            // The same limit in bars: 40000 beats / 4 = 10000 bars.
            const NumberOption bars { "bars", 0.0, maximumBeats / beatsPerBar, false };
            const NumberOption beats { "beats", 0.0, maximumBeats, false };
            const auto& option = hasBars ? bars : beats;
            // The option is known to be present here, so the fallback of 0.0 is never used.
            const auto value = readNumber (invocation, option, 0.0, error);

            if (! value.has_value())
                return std::nullopt;

            // The range check above lets 0 through because its lower bound is inclusive; a length
            // must be greater than that.
            if (*value <= 0.0)
            {
                error = "--" + juce::String (option.name) + " must be more than 0";
                return std::nullopt;
            }

            // The result is in beats either way: --bars 2 gives 8.
            return hasBars ? *value * beatsPerBar : *value;
        }
    }

    double Transport::beatsIn (double samples) const
    {
        // At 120 bpm and 48000 Hz, 24000 samples give 24000 * 120 / 2880000 = 1 beat.
        return samples * bpm / (60.0 * sampleRate);
    }

    juce::int64 Transport::samplesIn (double beats) const
    {
        // The inverse of beatsIn, rounded to the nearest sample: 1.5 beats at 120 bpm and 48000 Hz
        // give 36000.
        return std::llround (beats * 60.0 * sampleRate / bpm);
    }

    juce::int64 PlaySettings::getLengthInSamples() const
    {
        // A very short length may round to no samples at all: 0.00001 beats at 24000 samples per
        // beat is 0.24, which rounds to 0 and is raised to 1.
        return std::max<juce::int64> (1, transport.samplesIn (lengthBeats));
    }

    std::optional<PlaySettings> parsePlaySettings (const Invocation& invocation, juce::String& error)
    {
        PlaySettings settings;

        // Every option is read before the results are checked. Each failure overwrites the error
        // text, so with several bad values the last one read is reported.
        const auto length = readLengthInBeats (invocation, error);
        const auto startBeat = readNumber (invocation, { "start-beat", -maximumStartBeat, maximumStartBeat, false }, 0.0, error);
        const auto bpm = readNumber (invocation, { "bpm", 1.0, 1000.0, false }, 120.0, error);
        const auto sampleRate = readNumber (invocation, { "sample-rate", 1000.0, 768000.0, false }, 48000.0, error);
        const auto blockSize = readNumber (invocation, { "block", 1.0, 65536.0, true }, 512.0, error);
        const auto stackKb = readNumber (invocation, { "state-stack", 64.0, 65536.0, true }, 0.0, error);

        if (! length || ! startBeat || ! bpm || ! sampleRate || ! blockSize || ! stackKb)
            return std::nullopt;

        settings.lengthBeats = *length;
        // Filled by position, so the values must follow the order of the fields in Transport:
        // tempo, sample rate, start beat.
        settings.transport = { *bpm, *sampleRate, *startBeat };
        settings.blockSize = (int) *blockSize;
        // Kilobytes to bytes: 64 becomes 65536, and 0 stays 0, which selects restoring without an
        // extra thread.
        settings.stateRestoreStackBytes = (size_t) *stackKb * 1024;
        return settings;
    }
}
