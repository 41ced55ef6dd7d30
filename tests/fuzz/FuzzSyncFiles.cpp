#include "FuzzProcessor.h"
#include "FuzzSupport.h"
#include "io/JsonText.h"
#include "io/UntrustedJson.h"
#include "sync/InstanceSync.h"
#include "sync/SharedAutoAdvance.h"
#include "io/SharedFiles.h"

#include <cstdlib>
#include <limits>

// Bytes another process left in one of the files instances share, read as a follower reads the
// leader file, as the sweep reads a presence file or as the poll reads the auto-advance file:
// never a fault, the leader file's cached reread agrees with a fresh read, an accepted snapshot
// applied twice changes nothing the second time and leaves a state that saves and restores, and
// a write after any file stamps later than what it found.
namespace
{
    using InstanceSync::InstanceSyncCoordinator;

    /** Removed at exit. */
    juce::File scratchFolder()
    {
        struct Scratch
        {
            Scratch() { folder.createDirectory(); }
            ~Scratch() { folder.deleteRecursively(); }

            const juce::File folder = FuzzSupport::scratchFolder ("cadrelle-fuzz-sync");
        };

        static const Scratch scratch;
        return scratch.folder;
    }

    struct Fixture
    {
        Fixture()
        {
            processor.setSyncMode (InstanceSync::Mode::follower);

            // Sections named as in the auto-advance files of the corpus, so their picks apply.
            const auto song = varnik::parseUntrustedJson (R"({"sections":[{"name":"A","progression":"Am F"},{"name":"B","progression":"C G"}]})");
            processor.getInstanceSync().applyFollowerSnapshot ({ 0, song, {} });
            settle();
            processor.getStateInformation (followerState);
        }

        void settle() const { FuzzSupport::waitForCompile (processor); }

        /** Every input starts from the same follower, so a fault replays from its input alone. */
        void resetProcessor()
        {
            // The compile this asks for gives way to any the input asks for; settle waits for that.
            if (touched)
                processor.setStateInformation (followerState.getData(), (int) followerState.getSize());

            touched = false;
        }

        CadrelleProcessor& processor = FuzzSupport::processor();
        juce::MemoryBlock followerState;
        const juce::File folder = scratchFolder();
        bool touched = false;
    };

    Fixture& fixture()
    {
        static auto* instance = new Fixture();
        return *instance;
    }

    /** Overwrites in place, which costs less than the rename a replacement takes. */
    void writeBytes (const juce::File& file, const std::uint8_t* data, std::size_t size)
    {
        juce::FileOutputStream stream (file);

        if (! stream.openedOk() || ! stream.setPosition (0) || stream.truncate().failed() || (size > 0 && ! stream.write (data, size)))
            FuzzSupport::broken ("the fuzz input could not be written", file.getFullPathName());
    }

    juce::String compact (const juce::var& value)
    {
        return varnik::json::write (value, varnik::json::Layout::compact);
    }

    juce::String describe (const InstanceSyncCoordinator::LeaderFile& file)
    {
        return juce::String (file.valid ? "valid" : "invalid") + " id=" + file.leaderId + " updated=" + juce::String (file.updatedAtMs)
             + " lease=" + juce::String (file.leaseUntilMs) + " active=" + juce::String (file.activeSectionIndex) + " payload="
             + compact (file.payload);
    }

    bool sameHeader (const InstanceSyncCoordinator::LeaderFile& a, const InstanceSyncCoordinator::LeaderFile& b)
    {
        return a.valid == b.valid && a.leaderId == b.leaderId && a.updatedAtMs == b.updatedAtMs && a.leaseUntilMs == b.leaseUntilMs
            && a.activeSectionIndex == b.activeSectionIndex;
    }

    void readAutoAdvanceFile (Fixture& f, const std::uint8_t* data, std::size_t size)
    {
        const auto file = f.folder.getChildFile ("auto-advance.json");
        writeBytes (file, nullptr, 0);

        // A fresh reader finds no entry at start, so the fuzzed one counts as another instance's.
        varnik::SharedAutoAdvance reader (file);
        const auto& wired = f.processor.getSharedAutoAdvance();
        reader.provideSectionNames = wired.provideSectionNames;
        reader.applyAutoAdvance = [&f, apply = wired.applyAutoAdvance] (bool autoAdvance)
        {
            f.touched = true;
            apply (autoAdvance);
        };
        reader.applySection = [&f, apply = wired.applySection] (int section, bool autoAdvance)
        {
            f.touched = true;
            apply (section, autoAdvance);
        };

        writeBytes (file, data, size);
        reader.timerCallback();

        // A write over a valid entry must outdate it; over anything else it has nothing to beat.
        const auto found = varnik::SharedAutoAdvance::parse (SharedFiles::readRegularTextFile (file, varnik::SharedAutoAdvance::maxFileBytes).value_or (juce::String()));

        if (! found.valid || f.processor.getSectionNames().isEmpty())
            return;

        reader.write (true, 0);
        const auto written = varnik::SharedAutoAdvance::parse (file.loadFileAsString());

        if (! written.valid || ! written.autoAdvance || written.section != 0 || written.source != reader.getSourceId())
            FuzzSupport::broken ("a write after this file does not read back", file.loadFileAsString());

        if (written.changedAtMs <= found.changedAtMs && written.changedAtMs != std::numeric_limits<juce::int64>::max())
            FuzzSupport::broken ("a write after this file is not stamped later", file.loadFileAsString());
    }

    void sweepPresenceFile (Fixture& f, const std::uint8_t* data, std::size_t size)
    {
        const auto sharedFolder = f.folder.getChildFile ("shared");
        sharedFolder.createDirectory();
        const auto file = sharedFolder.getChildFile ("other-instance.json");
        writeBytes (file, data, size);

        InstanceSync::SharedStatePublisher sweeper (sharedFolder, "fuzz-own-instance");
        sweeper.sweepStaleFiles (4102444800000); // 2100: every lease that ended counts as stale
        file.deleteFile();
    }

    void followLeaderFile (Fixture& f, const std::uint8_t* data, std::size_t size)
    {
        const auto file = f.folder.getChildFile ("leader-sync.json");
        writeBytes (file, data, size);

        const InstanceSyncCoordinator coordinator (file, "com.varnik.fuzz.leader-sync", {}, "fuzz-follower");
        const auto header = coordinator.readLeaderFileHeader();
        const auto leader = coordinator.readLeaderFile();

        // Only a file whose payload parsed can be reused; the check costs three more parses.
        if (const auto text = FuzzSupport::checkedText (data, size); text.has_value() && leader.payload.isObject())
        {
            // A follower that parsed the same payload text before reuses its parse; the result
            // must be what a fresh read gives.
            const auto fresh = InstanceSyncCoordinator::parseLeaderFileText (*text, {}, {});
            const auto reread = InstanceSyncCoordinator::parseLeaderFileText (*text, fresh.payload, fresh.payloadJson);

            if (! sameHeader (fresh, reread) || compact (fresh.payload) != compact (reread.payload))
                FuzzSupport::broken ("a cached reread differs from a fresh read", describe (fresh) + "\n" + describe (reread));

            // The header read sees only the first bytes, so it can agree only with text shaped as
            // the writer shapes it, which is text whose payload a later read may reuse.
            if (fresh.payloadJson.isNotEmpty() && header.valid && leader.valid && ! sameHeader (header, leader))
                FuzzSupport::broken ("the header read differs from the whole read", describe (header) + "\n" + describe (leader));
        }

        if (! leader.valid)
            return;

        auto& sync = f.processor.getInstanceSync();
        const InstanceSync::SharedSnapshot snapshot { leader.activeSectionIndex, leader.payload, {} };
        f.touched = true;
        sync.applyFollowerSnapshot (snapshot);

        juce::uint64 before = 0, after = 0;
        (void) f.processor.copyPersistentState (before);
        sync.applyFollowerSnapshot (snapshot);
        (void) f.processor.copyPersistentState (after);

        if (after != before)
            FuzzSupport::broken ("the same snapshot applied twice changed the state again", compact (leader.payload));

        juce::MemoryBlock saved, restored;
        f.processor.getStateInformation (saved);
        f.processor.setStateInformation (saved.getData(), (int) saved.getSize());
        f.processor.getStateInformation (restored);

        if (saved != restored)
            FuzzSupport::broken ("a followed state does not restore as saved", compact (leader.payload));
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;

    // The first byte picks the file ('0' leader, '1' presence, '2' auto-advance); each reader
    // alone runs twice as many inputs in the time all three take together.
    auto& f = fixture();
    f.resetProcessor();

    switch (data[0] % 3)
    {
        case 0: followLeaderFile (f, data + 1, size - 1); break;
        case 1: sweepPresenceFile (f, data + 1, size - 1); break;
        default: readAutoAdvanceFile (f, data + 1, size - 1); break;
    }

    f.settle();
    return 0;
}
