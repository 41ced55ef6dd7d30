#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace varnik
{
    /** Keeps the name of the VST3 host application for the usage heartbeat.

        The plug-in hands this object to JUCE's VST3 wrapper (getVST3ClientExtensions), which
        passes in the host application; in every other format the name stays empty. The name is
        written by setIHostApplication on the message thread and may be read from any thread.
    */
    class TelemetryHostContext : public juce::VST3ClientExtensions
    {
    public:
        TelemetryHostContext() = default;

        /** Asks the host application for its name and keeps a cleaned copy: only letters,
            digits, spaces and "._()+-", no leading punctuation, at most 64 characters. A name
            holding a path separator or a line break, the name "Unknown", a host without the
            interface and a null host all leave the name empty.
        */
        void setIHostApplication (Steinberg::FUnknown* host) override;

        juce::String getHostName() const;

    private:
        juce::CriticalSection lock;
        juce::String hostName;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TelemetryHostContext)
    };
}
