#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <bit>
#include <cstdint>
#include <type_traits>

/** A host parameter's value together with the number of writes that set it, in one atomic, so
    that the processor can replace a value only where nobody wrote it since the processor read it.
    A host writes on any thread, the audio thread among them, and nothing may hold that write
    back: only the processor's own writes are the conditional ones.

    Lock-free and free of allocation: any thread.
*/
class CountedParameterValue
{
public:
    struct Reading
    {
        float value = 0.0f;
        std::uint32_t writes = 0;
    };

    explicit CountedParameterValue (float initial) noexcept : packed (pack ({ initial, 0 })) {}

    Reading read() const noexcept { return unpack (packed.load()); }

    /** A write that lands whatever came before it. */
    void write (float value) noexcept
    {
        auto seen = packed.load();

        while (! packed.compare_exchange_weak (seen, pack ({ value, unpack (seen).writes + 1 })))
        {
        }
    }

    /** Lands only when nothing was written since seen was read, not even the same value again;
        false when something was. */
    bool writeIfUnchangedSince (Reading seen, float value) noexcept
    {
        auto expected = pack (seen);
        return packed.compare_exchange_strong (expected, pack ({ value, seen.writes + 1 }));
    }

private:
    static std::uint64_t pack (Reading reading) noexcept
    {
        return ((std::uint64_t) reading.writes << 32) | std::bit_cast<std::uint32_t> (reading.value);
    }

    static Reading unpack (std::uint64_t bits) noexcept
    {
        return { std::bit_cast<float> ((std::uint32_t) bits), (std::uint32_t) (bits >> 32) };
    }

    std::atomic<std::uint64_t> packed;

    static_assert (std::atomic<std::uint64_t>::is_always_lock_free, "the audio thread reads and writes host parameters");
};

/** Gives access to the counted value behind a host parameter of either kind. */
class HoldsCountedValue
{
public:
    virtual ~HoldsCountedValue() = default;
    virtual CountedParameterValue& countedValue() noexcept = 0;
};

/** JUCE's choice or switch parameter (JuceParameter: juce::AudioParameterChoice or
    juce::AudioParameterBool), its value kept in a CountedParameterValue. Everything a host sees of
    it (steps, texts, default, range) is JUCE's; what a host writes lands as JUCE's own parameter
    would keep it. Read its value through getValue: the base class's own accessors of the index or
    switch (getIndex, get) read a store this class does not use.

    Threads as any juce::AudioProcessorParameter.
*/
template <typename JuceParameter>
class CountedHostParameter final : public JuceParameter
                                 , public HoldsCountedValue
{
public:
    template <typename... Arguments>
    explicit CountedHostParameter (Arguments&&... arguments)
        : JuceParameter (std::forward<Arguments> (arguments)...)
        , value (static_cast<const juce::AudioProcessorParameter&> (*this).getDefaultValue())
    {
    }

    CountedParameterValue& countedValue() noexcept override { return value; }

private:
    float getValue() const override { return value.read().value; }
    void setValue (float newValue) override { value.write (asKept (newValue)); }

    /** A choice keeps its value inside its range, as JUCE's does; a switch keeps what it is given. */
    float asKept (float newValue) const
    {
        if constexpr (std::is_same_v<JuceParameter, juce::AudioParameterBool>)
            return newValue;
        else
            return this->convertTo0to1 (this->convertFrom0to1 (newValue));
    }

    CountedParameterValue value;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CountedHostParameter)
};
