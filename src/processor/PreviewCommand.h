#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

/** The preview handed from the message thread to the audio thread: up to 32 (channel, note)
    pairs, in two slots. The writer fills the spare slot under that slot's own sequence lock and
    then names it active; the audio thread copies the active slot and keeps the copy only when
    the slot was not written meanwhile, so it never acts on a half-written command.
*/
struct PreviewCommand
{
    static constexpr int maxPairs = 32;

    std::array<int, maxPairs> channels {};
    std::array<int, maxPairs> notes {};
    int count = 0;
    int velocity = 100;
    bool allNotesOff = true;
    juce::uint64 sequence = 0;
};

class PreviewSlots
{
public:
    /** Message thread. */
    void publish (const PreviewCommand& command) noexcept
    {
        const auto spare = 1 - active.load (std::memory_order_relaxed);
        auto& slot = slots[(size_t) spare];

        const auto writes = slot.writes.load (std::memory_order_relaxed);
        slot.writes.store (writes + 1, std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_release);
        slot.store (command);
        slot.writes.store (writes + 2, std::memory_order_release);

        active.store (spare, std::memory_order_release);
    }

    /** Audio thread: false when the command could not be copied whole; it is taken next block. */
    bool readActive (PreviewCommand& copy) const noexcept
    {
        for (int attempt = 0; attempt < 4; ++attempt)
        {
            const auto& slot = slots[(size_t) active.load (std::memory_order_acquire)];
            const auto before = slot.writes.load (std::memory_order_acquire);

            if ((before & 1u) != 0)
                continue;

            slot.load (copy);
            std::atomic_thread_fence (std::memory_order_acquire);

            if (slot.writes.load (std::memory_order_relaxed) == before)
                return true;
        }

        return false;
    }

private:
    struct Slot
    {
        std::atomic<juce::uint64> writes { 0 };
        std::array<std::atomic<int>, PreviewCommand::maxPairs> channels {};
        std::array<std::atomic<int>, PreviewCommand::maxPairs> notes {};
        std::atomic<int> count { 0 };
        std::atomic<int> velocity { 100 };
        std::atomic<bool> allNotesOff { true };
        std::atomic<juce::uint64> sequence { 0 };

        void store (const PreviewCommand& c) noexcept
        {
            for (size_t i = 0; i < channels.size(); ++i)
            {
                channels[i].store (c.channels[i], std::memory_order_relaxed);
                notes[i].store (c.notes[i], std::memory_order_relaxed);
            }

            count.store (c.count, std::memory_order_relaxed);
            velocity.store (c.velocity, std::memory_order_relaxed);
            allNotesOff.store (c.allNotesOff, std::memory_order_relaxed);
            sequence.store (c.sequence, std::memory_order_relaxed);
        }

        void load (PreviewCommand& c) const noexcept
        {
            for (size_t i = 0; i < channels.size(); ++i)
            {
                c.channels[i] = channels[i].load (std::memory_order_relaxed);
                c.notes[i] = notes[i].load (std::memory_order_relaxed);
            }

            c.count = count.load (std::memory_order_relaxed);
            c.velocity = velocity.load (std::memory_order_relaxed);
            c.allNotesOff = allNotesOff.load (std::memory_order_relaxed);
            c.sequence = sequence.load (std::memory_order_relaxed);
        }
    };

    std::array<Slot, 2> slots;
    std::atomic<int> active { 0 };
};
