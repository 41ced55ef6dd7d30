#pragma once

#include "io/OutsideNumbers.h"
#include "processor/CountedHostParameter.h"
#include "processor/HostParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <optional>

/** The seven host parameters, and for each the value the processor and its host last agreed it
    holds.

    The host writes a parameter on any thread, the audio thread among them, and nothing may hold
    that write back. Nor does a write's callback carry the news: JUCE's value-tree adapter reads
    the parameter when its callback runs, so the value it hands over may be another thread's
    later write, and it drops a callback whose value it read before, which two writers at once can
    make it do. So the parameter itself tells: one that holds another value than the agreed one
    holds a value the host set that the processor has not taken up yet, the host's newest,
    whichever thread it came on. The processor writes a parameter only in the same step as it
    agrees the value, and only where nobody wrote the parameter since it read it, so its own
    writes never read as the host's and never land over a value the host set meanwhile. Each
    change of the state settles every parameter: a value the host set before it is older than
    the state, one set after it newer, and no push of the state lands over a newer one.

    Threads: agreeing and the processor's writes happen under the processor's state lock, so a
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

    /** The parameter behind an index, where its value is kept, and the value that stands for any
        value outside the parameter's range, as the state reads it; the agreed value starts as
        what it holds. */
    void bind (Index index, juce::RangedAudioParameter& parameter, CountedParameterValue& value, int fallback)
    {
        auto& entry = entries[(size_t) index];
        entry.parameter = &parameter;
        entry.value = &value;
        entry.numValues = juce::jlimit (2, maxValues, parameter.getNumSteps());
        entry.fallback = fallback;
        entry.agreed = valueOf (index);
        entry.settledWrites = read (index).writes;
    }

    juce::RangedAudioParameter& parameter (Index index) const noexcept { return *entries[(size_t) index].parameter; }

    /** A value as the parameter can hold it: one outside its range is the fallback. */
    int inRange (Index index, int value) const noexcept
    {
        const auto& entry = entries[(size_t) index];
        return value >= 0 && value < entry.numValues ? value : entry.fallback;
    }

    /** What the parameter holds now, with the count of writes that set it. */
    CountedParameterValue::Reading read (Index index) const noexcept { return entries[(size_t) index].value->read(); }

    /** The value the parameter holds now, as the state reads it. */
    int valueOf (Index index) const noexcept { return valueOf (index, read (index).value); }

    /** A normalised value of the parameter as the state reads it. */
    int valueOf (Index index, float normalised) const noexcept
    {
        // A host may hand over any float; one that is no number or far out of range must not
        // become an undefined integer.
        const auto plain = (double) entries[(size_t) index].parameter->convertFrom0to1 (normalised);
        return std::isfinite (plain) ? inRange (index, varnik::outside::toInt (std::round (plain))) : entries[(size_t) index].fallback;
    }

    int agreedValue (Index index) const noexcept { return entries[(size_t) index].agreed.load(); }

    /** The value the host set that waits to be taken up. Without the state lock, a hint only:
        the processor's own write may be half done. */
    std::optional<int> waitingHostValue (Index index) const noexcept
    {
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

    /** Under the processor's state lock: agrees the value the host set that waits, if any, and
        returns it. */
    std::optional<int> takeUpWaitingValue (Index index) noexcept
    {
        const auto seen = read (index);
        const auto value = valueOf (index, seen.value);

        if (value == agreedValue (index))
            return std::nullopt;

        settle (index, value, seen.writes);
        return value;
    }

    /** Under the processor's state lock, as the state changes: the state is newer than every
        write the parameters have had so far. */
    void settleAll() noexcept
    {
        for (int i = 0; i < count; ++i)
            entries[(size_t) i].settledWrites = read ((Index) i).writes;
    }

    /** Under the processor's state lock: whether the parameter was written since the last
        step that took every write into account: a value the host set meanwhile, newer than the
        state's own. */
    bool writtenSinceSettled (Index index, CountedParameterValue::Reading seen) const noexcept
    {
        return seen.writes != entries[(size_t) index].settledWrites.load();
    }

    /** Under the processor's state lock: agrees value, having taken every write up to seen into
        account. */
    void agree (Index index, int value, CountedParameterValue::Reading seen) noexcept { settle (index, value, seen.writes); }

    /** Under the processor's state lock: agrees value without taking the writes since the last
        settled step into account, so that a value the host set meanwhile waits to be taken up
        unless it is value itself. */
    void agreeLeavingTheHostsValue (Index index, int value) noexcept { entries[(size_t) index].agreed = value; }

    /** Under the processor's state lock: writes the normalised form of value, where nobody wrote
        the parameter since seen was read, and agrees value either way. Where somebody did, what
        they wrote is newer and waits to be taken up, unless it is value itself; false then, and
        nothing is written. */
    bool write (Index index, CountedParameterValue::Reading seen, float normalised, int value) noexcept
    {
        auto& entry = entries[(size_t) index];

        // Written before it is agreed: a reader without the lock may meanwhile take the new value
        // for one of the host's, which costs a take-up that finds nothing, never the old value
        // for the host's newest.
        if (! entry.value->writeIfUnchangedSince (seen, normalised))
        {
            agreeLeavingTheHostsValue (index, value);
            return false;
        }

        entry.newestOwnWrite = seen.writes + 1;
        settle (index, value, seen.writes + 1);
        return true;
    }

    /** The count of writes that the processor's newest own write of the parameter brought it
        to; each write is told to the host after the lock is released, so an older one may be
        told after it. */
    std::uint32_t newestOwnWrite (Index index) const noexcept { return entries[(size_t) index].newestOwnWrite.load(); }

private:
    static constexpr int maxValues = 32;

    struct Entry
    {
        juce::RangedAudioParameter* parameter = nullptr;
        CountedParameterValue* value = nullptr;
        int numValues = 2;
        int fallback = 0;
        std::atomic<int> agreed { 0 };
        std::atomic<std::uint32_t> settledWrites { 0 }, newestOwnWrite { 0 };
    };

    void settle (Index index, int value, std::uint32_t writes) noexcept
    {
        auto& entry = entries[(size_t) index];
        entry.agreed = value;
        entry.settledWrites = writes;
    }

    std::array<Entry, count> entries;
};
