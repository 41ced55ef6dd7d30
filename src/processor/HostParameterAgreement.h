#pragma once

#include "io/OutsideNumbers.h"
#include "processor/HostParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cmath>
#include <optional>

/** The seven host parameters, and for each the value the processor and its host last agreed it
    holds.

    The host writes a parameter on any thread, the audio thread among them, and nothing may hold
    that write back. Nor does a write's callback carry the news: JUCE's value-tree adapter reads
    the parameter when its callback runs, so the value it hands over may be another thread's
    later write, and it drops a callback whose value it read before, which two writers at once can
    make it do. So the parameter itself tells: one that holds another value than the agreed one
    holds a value the host set that the processor has not taken up yet, the host's newest,
    whichever thread it came on. The processor agrees a value before it writes it and marks the
    write while it runs, so its own writes never read as the host's; no lock is held meanwhile, as
    a write calls into the host.

    Threads: the agreed values and the write marks change under the processor's state lock, so a
    save or a take-up that holds it reads them together; bind runs in the processor's constructor;
    the rest is lock-free and free of allocation, so any thread may ask, the audio thread too.
*/
class HostParameterAgreement
{
public:
    /** The parameters in the order of the parameter layout. */
    enum Index
    {
        syncMode,
        outputLayerMode,
        bassLegato,
        bodyLegato,
        shimmerLegato,
        bodyVoicing,
        shimmerVoicing,
        count
    };

    /** Index of a parameter ID, or -1 for any other. */
    static int indexOf (const juce::String& parameterID) noexcept
    {
        for (size_t i = 0; i < HostParameterIds::all.size(); ++i)
            if (parameterID == HostParameterIds::all[i])
                return (int) i;

        return -1;
    }

    /** The parameter behind an index, and the value that stands for any value outside the
        parameter's range, as the state reads it; the agreed value starts as what it holds. */
    void bind (Index index, juce::RangedAudioParameter& parameter, int fallback)
    {
        auto& entry = entries[(size_t) index];
        entry.parameter = &parameter;
        entry.numValues = juce::jlimit (2, maxValues, parameter.getNumSteps());
        entry.fallback = fallback;
        entry.agreed = valueOf (index);
    }

    juce::RangedAudioParameter& parameter (Index index) const noexcept { return *entries[(size_t) index].parameter; }

    /** A value as the parameter can hold it: one outside its range is the fallback. */
    int inRange (Index index, int value) const noexcept
    {
        const auto& entry = entries[(size_t) index];
        return value >= 0 && value < entry.numValues ? value : entry.fallback;
    }

    /** The value the parameter holds now, as the state reads it. */
    int valueOf (Index index) const noexcept
    {
        const auto& parameter = *entries[(size_t) index].parameter;

        // A host may hand over any float; one that is no number or far out of range must not
        // become an undefined integer.
        const auto plain = (double) parameter.convertFrom0to1 (parameter.getValue());
        return std::isfinite (plain) ? inRange (index, varnik::outside::toInt (std::round (plain))) : entries[(size_t) index].fallback;
    }

    int agreedValue (Index index) const noexcept { return entries[(size_t) index].agreed.load(); }

    /** The value the host set that waits to be taken up; none while the processor writes. */
    std::optional<int> waitingHostValue (Index index) const noexcept
    {
        if (entries[(size_t) index].writes.load() > 0)
            return std::nullopt;

        const auto value = valueOf (index);
        return value != agreedValue (index) ? std::optional<int> (value) : std::nullopt;
    }

    bool anyHostValueWaits() const noexcept
    {
        for (int i = 0; i < count; ++i)
            if (waitingHostValue ((Index) i).has_value())
                return true;

        return false;
    }

    /** Under the processor's state lock. */
    void agree (Index index, int value) noexcept { entries[(size_t) index].agreed = value; }

    /** Under the processor's state lock: agrees a value that the processor now writes itself,
        outside the lock, and then ends with endWrite. */
    void beginWrite (Index index, int value) noexcept
    {
        auto& entry = entries[(size_t) index];
        entry.agreed = value;
        entry.valuesWritten = entry.valuesWritten.load() | bitOf (value);
        ++entry.writes;
    }

    /** Under the processor's state lock, once the write begun last has reached the parameter.
        Two of the processor's threads may write one parameter at once, and the older value may
        land last: then the agreed value must be written again, the write is begun anew and true
        is returned.
    */
    bool endWrite (Index index) noexcept
    {
        auto& entry = entries[(size_t) index];

        if (--entry.writes > 0)
            return false;

        const auto written = entry.valuesWritten.exchange (0);
        const auto held = valueOf (index);

        if (held == entry.agreed.load() || (written & bitOf (held)) == 0)
            return false;

        beginWrite (index, entry.agreed.load());
        return true;
    }

private:
    static constexpr int maxValues = 32;

    static unsigned int bitOf (int value) noexcept { return 1u << (unsigned int) juce::jlimit (0, maxValues - 1, value); }

    struct Entry
    {
        juce::RangedAudioParameter* parameter = nullptr;
        int numValues = 2;
        int fallback = 0;
        std::atomic<int> agreed { 0 };
        std::atomic<int> writes { 0 };                  // the processor's writes under way
        std::atomic<unsigned int> valuesWritten { 0 }; // one bit per value they agreed
    };

    std::array<Entry, count> entries;
};
