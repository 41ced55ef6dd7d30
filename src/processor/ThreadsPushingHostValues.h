#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <thread>

/** The threads that are handing a processor's own values to its host parameters right now.

    A push comes back at once as a parameter callback on the thread that pushes, and only
    there is the callback the processor's own echo. A host change that arrives meanwhile on any
    other thread (the audio thread, a host's worker) is the host's and must not be lost, so
    one flag for every thread will not do.

    Any thread. Lock-free and free of allocation, so the audio thread may ask; no thread-local
    storage either, whose first use on a thread can allocate in a plug-in loaded at run time.
*/
class ThreadsPushingHostValues
{
public:
    /** Marks the calling thread as pushing until destroyed; nested marks on one thread are one. */
    class ScopedPush
    {
    public:
        explicit ScopedPush (ThreadsPushingHostValues& owner) noexcept
            : slot (owner.isCallingThreadPushing() ? nullptr : owner.claimSlot())
        {
        }

        ~ScopedPush()
        {
            if (slot != nullptr)
                slot->store (std::thread::id());
        }

    private:
        std::atomic<std::thread::id>* slot;

        JUCE_DECLARE_NON_COPYABLE (ScopedPush)
    };

    bool isCallingThreadPushing() const noexcept
    {
        const auto self = std::this_thread::get_id();

        for (const auto& thread : threads)
            if (thread.load() == self)
                return true;

        return false;
    }

private:
    std::atomic<std::thread::id>* claimSlot() noexcept
    {
        const auto self = std::this_thread::get_id();

        for (auto& thread : threads)
        {
            auto free = std::thread::id();

            if (thread.compare_exchange_strong (free, self))
                return &thread;
        }

        // More threads push at once than any host runs; this one's echo then reads as a host
        // change of the value just pushed, which applies it a second time and loses nothing.
        jassertfalse;
        return nullptr;
    }

    // The message thread and a host's restore thread push; a few more leave room to spare.
    static constexpr size_t capacity = 8;

    static_assert (std::atomic<std::thread::id>::is_always_lock_free);
    std::array<std::atomic<std::thread::id>, capacity> threads {};
};
