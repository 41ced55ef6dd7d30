#pragma once

#include <juce_core/juce_core.h>

namespace varnik
{
    /** The section "telemetry" of the product's settings file as the usage heartbeat reads it:
        one consent, one install id and the days already reported, shared by every instance and
        process of the product. Plain data; any thread.
    */
    struct TelemetryState
    {
        juce::String installId;
        juce::String firstSeenAtUtc;
        bool telemetryEnabled = false;
        juce::String consentVersion;
        juce::String welcomeVersion;
        juce::String lastPingDate;
        juce::var lastPingDatesByHost;

        /** Reads a stored section: strings only where strings are stored, the consent only
            when it is the JSON value true; anything else, a missing section included, reads as
            empty and off.
        */
        static TelemetryState fromSection (const juce::var& section);

        /** Rewrites the section object in its fixed key order, keeping nothing else. */
        void writeTo (juce::DynamicObject& section, bool internalBuild) const;

        /** The local date last reported from this host key, or empty. */
        juce::String lastPingDateFor (const juce::String& hostKey) const;

        /** Records a date for the host key (an empty date removes it), replacing a stored value
            that is no object by a new one.
        */
        void setLastPingDateFor (const juce::String& hostKey, const juce::String& date);
    };
}
