#include "PublishedBanks.h"

PublishedBanks::~PublishedBanks()
{
    audioReadableBank = nullptr;
}

void PublishedBanks::publish (BankPtr bank)
{
    const juce::ScopedLock lock (retiredBanksLock);

    audioReadableBank = bank.get();

    if (activeBank != nullptr)
        retiredBanks.push_back (std::move (activeBank));

    activeBank = std::move (bank);
    freeUnusedRetiredBanksLocked();
}

void PublishedBanks::freeUnusedRetiredBanksLocked()
{
    const auto* inUse = audioThreadBankInUse.load();

    // A retired bank can lose holders at any time but gain none (load() only hands out the
    // active bank, under this lock), so a count of 1 means this list is its last owner.
    std::erase_if (retiredBanks, [inUse] (const BankPtr& retired)
                   { return retired.use_count() == 1 && retired.get() != inUse; });
}

PublishedBanks::BankPtr PublishedBanks::load() const
{
    const juce::ScopedLock lock (retiredBanksLock);
    return activeBank;
}

const Compiled::CompiledSectionBank* PublishedBanks::acquireForAudioThread() noexcept
{
    // Announce, then confirm: once the announced bank is still the active one, a publisher that
    // replaces it afterwards sees the announcement and keeps the bank alive.
    for (;;)
    {
        const auto* bank = audioReadableBank.load();
        audioThreadBankInUse.store (bank);

        if (audioReadableBank.load() == bank)
            return bank;
    }
}

void PublishedBanks::releaseFromAudioThread() noexcept
{
    audioThreadBankInUse.store (nullptr);
}

int PublishedBanks::numRetiredBanks() const
{
    const juce::ScopedLock lock (retiredBanksLock);
    return (int) retiredBanks.size();
}
