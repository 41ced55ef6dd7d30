#pragma once

#include "CompiledTypes.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <vector>

/** Holds the active compiled bank and hands it to readers without ever letting the audio thread
    block or free anything.

    The audio thread reads through a raw pointer guarded by one hazard slot: it announces the
    bank it is about to use and re-checks that the bank is still the active one. The publisher
    frees a replaced bank only once no other holder has it and the audio thread's slot does not
    name it, so every bank is destroyed on the publishing thread (or with this object).

    Threads: publish on the generation thread (or the constructing thread); load on any thread
    but the audio thread; acquireForAudioThread and releaseFromAudioThread on the audio thread
    only (one audio thread per processor).
*/
class PublishedBanks
{
public:
    using BankPtr = std::shared_ptr<const Compiled::CompiledSectionBank>;

    PublishedBanks() = default;
    ~PublishedBanks();

    /** Makes the bank the active one and frees replaced banks that nobody holds any more. */
    void publish (BankPtr bank);

    /** The active bank, or nullptr before the first publish. Takes a short lock. */
    BankPtr load() const;

    /** Audio thread: the active bank, valid until releaseFromAudioThread; never blocks. */
    const Compiled::CompiledSectionBank* acquireForAudioThread() noexcept;
    void releaseFromAudioThread() noexcept;

    /** How many replaced banks are still kept; for tests and diagnostics. */
    int numRetiredBanks() const;

private:
    void freeUnusedRetiredBanksLocked();

    juce::CriticalSection retiredBanksLock;
    BankPtr activeBank;
    std::vector<BankPtr> retiredBanks;

    std::atomic<const Compiled::CompiledSectionBank*> audioReadableBank { nullptr };
    std::atomic<const Compiled::CompiledSectionBank*> audioThreadBankInUse { nullptr };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PublishedBanks)
};
