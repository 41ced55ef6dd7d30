#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/** Where playback is, written by the audio thread once per block and read by the editor.

    A sequence lock: the writer makes the counter odd, writes the fields, makes it even again;
    a reader keeps a copy only when the counter was even and unchanged around it.
*/
class PlaybackStatus
{
public:
    struct Values
    {
        int sectionIndex = -1;
        double beatInSection = -1.0;
        double sectionLengthBeats = 0.0;
        double beatsPerSecond = 0.0;
        double blockSeconds = 0.0;
        double publishedAtMs = 0.0;
    };

    /** Audio thread. */
    void publish (const Values& values) noexcept
    {
        const auto count = sequence.load (std::memory_order_relaxed);
        sequence.store (count + 1, std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_release);
        sectionIndex.store (values.sectionIndex, std::memory_order_relaxed);
        beatInSection.store (values.beatInSection, std::memory_order_relaxed);
        sectionLengthBeats.store (values.sectionLengthBeats, std::memory_order_relaxed);
        beatsPerSecond.store (values.beatsPerSecond, std::memory_order_relaxed);
        blockSeconds.store (values.blockSeconds, std::memory_order_relaxed);
        publishedAtMs.store (values.publishedAtMs, std::memory_order_relaxed);
        sequence.store (count + 2, std::memory_order_release);
    }

    void publishIdle() noexcept { publish ({}); }

    /** Any thread; false when no consistent copy was had in 8 tries. */
    bool read (Values& copy) const noexcept
    {
        for (int attempt = 0; attempt < 8; ++attempt)
        {
            const auto before = sequence.load (std::memory_order_acquire);

            if ((before & 1u) != 0)
                continue;

            copy.sectionIndex = sectionIndex.load (std::memory_order_relaxed);
            copy.beatInSection = beatInSection.load (std::memory_order_relaxed);
            copy.sectionLengthBeats = sectionLengthBeats.load (std::memory_order_relaxed);
            copy.beatsPerSecond = beatsPerSecond.load (std::memory_order_relaxed);
            copy.blockSeconds = blockSeconds.load (std::memory_order_relaxed);
            copy.publishedAtMs = publishedAtMs.load (std::memory_order_relaxed);

            std::atomic_thread_fence (std::memory_order_acquire);

            if (sequence.load (std::memory_order_relaxed) == before)
                return true;
        }

        return false;
    }

private:
    std::atomic<juce::uint32> sequence { 0 };
    std::atomic<int> sectionIndex { -1 };
    std::atomic<double> beatInSection { -1.0 };
    std::atomic<double> sectionLengthBeats { 0.0 };
    std::atomic<double> beatsPerSecond { 0.0 };
    std::atomic<double> blockSeconds { 0.0 };
    std::atomic<double> publishedAtMs { 0.0 };
};
