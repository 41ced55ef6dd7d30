/*
 * Checks how the sections of a state become a bank of compiled snapshots, first by calling
 * compileBank directly and then by letting the processor's generation thread publish its own. A
 * bank has a snapshot for each section and a fallback made from the current fields, and a compile
 * that is given an earlier bank takes over the snapshots that still fit. Requests are numbered by
 * revision: a compile for a stale number stops early, and publishing an older bank leaves a newer
 * request pending. The other tests cover the compile key, shutdown during a compile and extreme
 * octaves.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    using ProcessorTestSupport::sectionsNamed;
    using ProcessorTestSupport::waitForPublishedBank;

    CadrelleProcessor::PersistentState stateWithSections (SectionMode::SectionChain chain)
    {
        CadrelleProcessor::PersistentState state;
        state.sections = std::move (chain);
        return state;
    }

    // The result is returned, not published, so the active bank stays as it is and a test can
    // compare several banks. Without a previous bank there is nothing to take over and every
    // snapshot is made anew.
    std::shared_ptr<const CadrelleProcessor::CompiledSectionBank> compile (const CadrelleProcessor& processor,
                                                                         const CadrelleProcessor::PersistentState& state,
                                                                         const std::shared_ptr<const CadrelleProcessor::CompiledSectionBank>& previous = {})
    {
        // Compiled for the request the active bank answers, which is still the newest one.
        return std::make_shared<CadrelleProcessor::CompiledSectionBank> (processor.compileBank (state, processor.getActiveBank()->compileRevision, previous));
    }
}

class BankCompilation : public ProcessorTestSupport::MessageThreadTest
{
protected:
    CadrelleProcessor processor;
};

TEST_F (BankCompilation, FreshProcessorHasABankBeforeItsThreadRuns)
{
    const auto bank = processor.getActiveBank();
    ASSERT_NE (bank, nullptr);
    EXPECT_NE (bank->fallbackSnapshot, nullptr);
    EXPECT_TRUE (bank->sectionSnapshots.empty());
    // Index 3 is past the end of an empty chain, and snapshotFor answers with the fallback, not
    // with null.
    EXPECT_EQ (bank->snapshotFor (3), bank->fallbackSnapshot);
    EXPECT_FALSE (processor.isRecompilePending());
}

TEST_F (BankCompilation, ReusesUnchangedSectionsAndRecompilesRenamedOnes)
{
    const auto first = compile (processor, stateWithSections (sectionsNamed ({ "A", "B", "C" })));
    ASSERT_EQ (first->sectionSnapshots.size(), 3u);
    ASSERT_EQ (first->sectionFeedback.size(), 3u);

    auto renamed = sectionsNamed ({ "A", "Bridge", "C" });
    const auto second = compile (processor, stateWithSections (renamed), first);

    // These compare pointers: A and C have to be the very snapshots of the first bank, not equal
    // copies. The renamed section gets a new one although the compile key leaves names out,
    // because a snapshot carries its section's name.
    EXPECT_EQ (second->sectionSnapshots[0], first->sectionSnapshots[0]);
    EXPECT_NE (second->sectionSnapshots[1], first->sectionSnapshots[1]);
    EXPECT_EQ (second->sectionSnapshots[1]->section.name, "Bridge");
    EXPECT_EQ (second->sectionSnapshots[2], first->sectionSnapshots[2]);
    // The fallback is named after the first free automatic name, which the rename freed.
    EXPECT_EQ (second->fallbackSnapshot->section.name, "B");

    auto state = stateWithSections (renamed);
    state.defaultDuration = "2";
    // The second bank is offered for reuse, so an equal pointer below would mean that a snapshot
    // made with the old length was kept.
    const auto third = compile (processor, state, second);

    for (size_t i = 0; i < 3; ++i)
        EXPECT_NE (third->sectionSnapshots[i], second->sectionSnapshots[i]) << "a new default length recompiles every section";
}

TEST_F (BankCompilation, SectionsLikeTheCurrentFieldsShareTheFallback)
{
    auto chain = sectionsNamed ({ "A", "B" });
    // This section gets the same fields that the fallback is made from and then a name of its own,
    // which must not keep the two from sharing one snapshot.
    chain[1] = CadrelleProcessor::makeSectionDataFromState (CadrelleProcessor::PersistentState());
    chain[1].name = "Other name";

    const auto bank = compile (processor, stateWithSections (chain));
    EXPECT_EQ (bank->sectionSnapshots[1], bank->fallbackSnapshot);
    EXPECT_NE (bank->sectionSnapshots[0], bank->fallbackSnapshot);
}

TEST_F (BankCompilation, AStaleRequestStopsTheCompileEarly)
{
    const auto state = stateWithSections (sectionsNamed ({ "A", "B", "C" }));
    // A number that is not the processor's newest revision makes the request stale; 1000 ahead, it
    // cannot be reached by chance during the test.
    const auto staleRevision = processor.getActiveBank()->compileRevision + 1000;
    const auto bank = processor.compileBank (state, staleRevision, {});

    // How far the compile gets before it notices is left open; fewer than three snapshots shows
    // that it stopped.
    EXPECT_LT (bank.sectionSnapshots.size(), 3u);
    EXPECT_EQ (bank.compileRevision, staleRevision);
}

TEST (SectionCompileKey, CoversEveryCompileInput)
{
    SectionMode::SectionData section;
    const auto base = CadrelleProcessor::makeSectionCompileKey (section, "1");

    // Counts the separators by how much shorter the key is without them. A field added to the key
    // or dropped from it changes the count, so this number has to follow.
    EXPECT_EQ (base.length() - base.removeCharacters (juce::String::charToString (0x1f)).length(), 23);
    EXPECT_NE (CadrelleProcessor::makeSectionCompileKey (section, "2"), base);

    auto renamed = section;
    renamed.name = "B";
    renamed.ownScale = true;
    EXPECT_EQ (CadrelleProcessor::makeSectionCompileKey (renamed, "1"), base);

    auto lowered = section;
    lowered.bassOctave = -2;
    // The separator in front makes sure that -2 begins a field and is not found in the middle of
    // another one.
    EXPECT_TRUE (CadrelleProcessor::makeSectionCompileKey (lowered, "1").contains (juce::String::charToString (0x1f) + "-2"));

    auto otherCase = section;
    otherCase.bodyVoicing = "smooth";
    EXPECT_NE (CadrelleProcessor::makeSectionCompileKey (otherCase, "1"), base);
}

namespace
{
    // Repeats four chords of length 0.25 in turn: 64 chords are sixteen rounds of them.
    juce::String longProgression (int chords)
    {
        juce::StringArray tokens;

        for (int i = 0; i < chords; ++i)
            tokens.add (juce::StringArray { "Cmaj13#11", "Am9", "Dm11", "G13b9" }[i % 4] + ":0.25");

        return tokens.joinIntoString (" ");
    }
}

TEST_F (BankCompilation, TheGenerationThreadPublishesOnlyTheNewestRequest)
{
    processor.setSectionChain (sectionsNamed ({ "A", "B", "C" }));

    // Nothing waits between the four calls, so the compiles for the earlier progressions may be
    // cut short or never start; only the last one has to reach the bank.
    for (const auto* progression : { "C", "C G", "C G Am", "C G Am F" })
        processor.setProgression (progression);

    ASSERT_TRUE (waitForPublishedBank (processor));
    const auto bank = processor.getActiveBank();
    EXPECT_EQ (bank->sectionSnapshots.size(), 3u);
    EXPECT_EQ (bank->fallbackSnapshot->section.progression, "C G Am F");
    EXPECT_EQ (bank->fallbackSnapshot->chords.size(), 4u);
}

TEST_F (BankCompilation, ARequestMadeAsAnOlderBankIsPublishedStaysPending)
{
    ASSERT_TRUE (waitForPublishedBank (processor));
    // The copy keeps its compileRevision, so publishing it later acts like a compile that finished
    // just too late.
    const auto older = std::make_shared<CadrelleProcessor::CompiledSectionBank> (*processor.getActiveBank());
    auto pendingAfterThePublish = false;

    // The generation thread copies the state under its lock before it compiles, so while this
    // thread holds that lock a new request can be neither compiled nor published. Meanwhile the
    // bank of the request before is published, as when the new request comes in between the
    // thread's revision check and its publish.
    processor.readStoredState ([&] (const CadrelleProcessor::PersistentState&)
    {
        // The request has to come first, so that the bank published next no longer answers the
        // newest one.
        processor.requestRecompile();
        processor.publishCompiledBank (older);
        // Read while the lock is still held; once it is released, the generation thread may finish
        // the request at any moment.
        pendingAfterThePublish = processor.isRecompilePending();
    });

    EXPECT_TRUE (pendingAfterThePublish) << "the newest request is not compiled yet";
    ASSERT_TRUE (waitForPublishedBank (processor));
    EXPECT_EQ (processor.getActiveBank()->compileRevision, processor.getRecompileRevision());
}

TEST (BankCompilationShutdown, DestroyingTheProcessorDuringALongCompileStopsTheThread)
{
    // This test has no fixture, so the message manager has to be created here, before the first
    // processor.
    juce::MessageManager::getInstance();

    // There is nothing to compare: the processor is destroyed at the end of each run, and a thread
    // that did not stop would show as a hang or a crash.
    for (int run = 0; run < 3; ++run)
    {
        CadrelleProcessor processor;
        SectionMode::SectionChain chain;

        // Sixteen sections of 64 chords give 1024 chords to voice, enough work for the shutdown to
        // fall inside it.
        for (int i = 0; i < 16; ++i)
        {
            SectionMode::SectionData section;
            section.name = juce::String (i);
            section.progression = longProgression (64);
            section.bodyVoicing = section.voicing = section.shimmerVoicing = "Pianist";
            chain.add (section);
        }

        processor.setSectionChain (chain);
        juce::Thread::sleep (run * 5); // stop before, during and later in the compile
    }
}

TEST_F (BankCompilation, AnyStoredOctaveCompilesWithoutOverflow)
{
    // The two ends of int would overflow in careless octave arithmetic, while 40 octaves are 480
    // semitones, which fit an int but lie far above MIDI's top note, 127.
    for (const auto octave : { std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 40, -40 })
    {
        CadrelleProcessor::PersistentState state;
        state.baseOctave = octave;
        state.progression = "Cmaj7 G7/B R Am";
        state.arrangeShimmerColorNotesEnabled = true;

        const auto bank = compile (processor, state);
        ASSERT_NE (bank->fallbackSnapshot, nullptr);

        for (const auto& chord : bank->fallbackSnapshot->chords)
            for (const auto note : chord.allNotes)
                EXPECT_TRUE (note >= 0 && note <= 127) << octave;
    }
}
