/*
 * Turns the stored telemetry section into a plain struct and back, and keeps a table of dates by
 * host key inside it. fromSection tolerates wrong types by falling back to defaults, while writeTo
 * produces a complete section from whatever the struct holds. The date table stays a juce::var
 * holding a reference-counted object, so copies of a state share it until setLastPingDateFor swaps
 * in a new one.
 */
#include "TelemetryState.h"

namespace varnik
{
    namespace
    {
        juce::String sectionString (const juce::var& section, const char* key)
        {
            const auto& value = section[key];
            return value.isString() ? value.toString() : juce::String();
        }
    }

    TelemetryState TelemetryState::fromSection (const juce::var& section)
    {
        TelemetryState state;

        if (! section.isObject())
            return state;

        state.installId = sectionString (section, "install_id");
        state.firstSeenAtUtc = sectionString (section, "first_seen_at_utc");
        // Consent is what the user gave, never what a stray value converts to.
        const auto& enabled = section["telemetry_enabled"];
        // A stored 1 or "true" is no bool and so reads as off.
        state.telemetryEnabled = enabled.isBool() && static_cast<bool> (enabled);
        state.consentVersion = sectionString (section, "consent_version");
        state.welcomeVersion = sectionString (section, "welcome_version");
        state.lastPingDate = sectionString (section, "last_ping_date");
        // Taken over unchecked and by reference; the code that reads or writes the table tests for
        // an object itself.
        state.lastPingDatesByHost = section["last_ping_dates_by_host"];
        return state;
    }

    void TelemetryState::writeTo (juce::DynamicObject& section, bool internalBuild) const
    {
        // Setting a key that exists would leave it in its old place, so the order is fixed only by
        // starting empty.
        section.clear();
        section.setProperty ("schema", 1);
        section.setProperty ("install_id", installId);
        section.setProperty ("first_seen_at_utc", firstSeenAtUtc);
        section.setProperty ("telemetry_enabled", telemetryEnabled);
        section.setProperty ("consent_version", consentVersion);
        section.setProperty ("internal_build", internalBuild);
        section.setProperty ("welcome_version", welcomeVersion);
        section.setProperty ("last_ping_date", lastPingDate);
        // The section may share this object with the state. A later setLastPingDateFor doesn't
        // alter it, since it builds another.
        section.setProperty ("last_ping_dates_by_host", lastPingDatesByHost.isObject() ? lastPingDatesByHost : juce::var (new juce::DynamicObject()));
    }

    juce::String TelemetryState::lastPingDateFor (const juce::String& hostKey) const
    {
        if (! lastPingDatesByHost.isObject())
            return {};

        const auto& value = lastPingDatesByHost[juce::Identifier (hostKey)];
        return value.isString() ? value.toString() : juce::String();
    }

    void TelemetryState::setLastPingDateFor (const juce::String& hostKey, const juce::String& date)
    {
        // A fresh object each time, so a state copied from another never shares its dates.
        auto* dates = new juce::DynamicObject();

        if (auto* old = lastPingDatesByHost.getDynamicObject())
            for (const auto& property : old->getProperties())
                dates->setProperty (property.name, property.value);

        // Removing a key that isn't there changes nothing.
        if (date.isEmpty())
            dates->removeProperty (hostKey);
        else
            dates->setProperty (hostKey, date);

        lastPingDatesByHost = juce::var (dates);
    }
}
