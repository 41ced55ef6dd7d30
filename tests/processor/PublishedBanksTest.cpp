/*
 * Tests how compiled banks pass from a publisher to its readers and how long a replaced bank stays
 * alive. Editors hold a bank through a shared pointer, while the audio thread gets a raw pointer
 * and announces its use between acquire and release. The first two tests watch lifetimes through
 * weak pointers, and the last one runs a real reader thread against a publisher.
 */
#include "processor/PublishedBanks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    PublishedBanks::BankPtr makeBank (juce::uint64 revision)
    {
        auto bank = std::make_shared<Compiled::CompiledSectionBank>();
        bank->compileRevision = revision;
        bank->sectionSnapshots.resize (4); // something for a reader to walk
        return bank;
    }
}

TEST (PublishedBanks, ReplacedBanksLiveUntilNobodyHoldsThem)
{
    PublishedBanks banks;
    // Before the first publish both ways of reading give null, and a release without a bank is
    // allowed.
    EXPECT_EQ (banks.load(), nullptr);
    EXPECT_EQ (banks.acquireForAudioThread(), nullptr);
    banks.releaseFromAudioThread();

    banks.publish (makeBank (1));
    const auto heldByEditor = banks.load();
    const auto* heldByAudio = banks.acquireForAudioThread();
    ASSERT_EQ (heldByAudio, heldByEditor.get());

    const std::weak_ptr<const Compiled::CompiledSectionBank> bank1 = heldByEditor;
    std::weak_ptr<const Compiled::CompiledSectionBank> bank2;

    banks.publish (makeBank (2));
    // The pointer from load() is a temporary, so bank 2 has no outside owner left when bank 3
    // replaces it.
    bank2 = banks.load();
    banks.publish (makeBank (3));
    EXPECT_EQ (banks.load()->compileRevision, 3u);
    EXPECT_TRUE (bank2.expired());                 // replaced and held by nobody
    EXPECT_EQ (heldByAudio->compileRevision, 1u);  // held by the editor and announced by the audio thread
    // The one retired bank is bank 1, since bank 2 is already gone.
    EXPECT_EQ (banks.numRetiredBanks(), 1);

    banks.releaseFromAudioThread();
    banks.publish (makeBank (4));
    EXPECT_FALSE (bank1.expired());                // the editor still holds it

    auto editorCopy = heldByEditor;
    EXPECT_EQ (editorCopy->compileRevision, 1u);
}

TEST (PublishedBanks, TheAudioThreadsAnnouncementAloneKeepsABankAlive)
{
    PublishedBanks banks;
    banks.publish (makeBank (1));
    // The weak pointer adds no owner, which leaves the announcement below as the sole reason for
    // bank 1 to live.
    std::weak_ptr<const Compiled::CompiledSectionBank> bank1 = banks.load();

    const auto* inUse = banks.acquireForAudioThread();
    banks.publish (makeBank (2));
    banks.publish (makeBank (3));
    EXPECT_FALSE (bank1.expired());
    EXPECT_EQ (inUse->compileRevision, 1u);

    banks.releaseFromAudioThread();
    banks.publish (makeBank (4));
    EXPECT_TRUE (bank1.expired());
    EXPECT_EQ (banks.numRetiredBanks(), 0);
}

TEST (PublishedBanks, AudioReaderNeverSeesAFreedBankWhilePublishing)
{
    PublishedBanks banks;
    // Published before the thread starts, because the reader uses its pointer without a null
    // check.
    banks.publish (makeBank (0));

    std::atomic<bool> stop { false };
    std::atomic<int> reads { 0 };

    std::thread audio ([&]
    {
        while (! stop.load())
        {
            const auto* bank = banks.acquireForAudioThread();

            // Walks the bank's memory, so a freed bank is a use after free under AddressSanitizer.
            juce::uint64 sum = bank->compileRevision;
            for (const auto& snapshot : bank->sectionSnapshots)
                sum += snapshot == nullptr ? 1u : 0u;

            // The four snapshots are null and add 1 each, so bank 0 gives 0 + 4 = 4 and bank 7
            // gives 11.
            EXPECT_GE (sum, 4u);
            banks.releaseFromAudioThread();
            ++reads;
        }
    });

    // Waits for the first read, or the publishing could be over before the thread has started.
    while (reads.load() == 0)
        std::this_thread::yield();

    // Publish while the reader keeps reading: at least 20000 banks and 1000 reads overlap.
    const auto readsBefore = reads.load();

    for (juce::uint64 revision = 1; revision <= 20000 || reads.load() < readsBefore + 1000; ++revision)
        banks.publish (makeBank (revision));

    stop = true;
    audio.join();

    EXPECT_GT (reads.load(), 0);
    // After more than 20000 publishes the small bound shows that retired banks are cleared along
    // the way.
    EXPECT_LE (banks.numRetiredBanks(), 2);
}
