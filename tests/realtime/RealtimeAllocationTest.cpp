// Replaces the C allocation functions of this test binary, so it shows that processBlock neither
// allocates nor frees memory while it plays: operator new and delete reach them too, and so do
// JUCE's heap blocks, which grow a MIDI buffer with realloc.

#include "processor/PlaybackTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);
}

namespace
{
    thread_local bool countingThisThread = false;
    std::atomic<int> allocations { 0 };
    std::atomic<int> frees { 0 };

    void countAllocation() noexcept
    {
        if (countingThisThread)
            ++allocations;
    }
}

extern "C"
{
    void* malloc (std::size_t size)
    {
        countAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        countAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* memory, std::size_t size)
    {
        countAllocation();
        return __libc_realloc (memory, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** memory, std::size_t alignment, std::size_t size)
    {
        countAllocation();
        *memory = __libc_memalign (alignment, size);
        return *memory != nullptr ? 0 : 12; // ENOMEM
    }

    void free (void* memory)
    {
        if (memory != nullptr && countingThisThread)
            ++frees;

        __libc_free (memory);
    }
}

namespace
{
    using namespace PlaybackTestSupport;

    /** Runs blocks like a host's audio callback, counting what processBlock allocates. */
    class CountingHost
    {
    public:
        explicit CountingHost (CadrelleProcessor& p) : processor (p)
        {
            processor.setPlayHead (&playHead);
            processor.prepareToPlay (48000.0, 512);
            allocations = 0;
            frees = 0;

            // As JUCE's VST3 wrapper sizes the buffer it hands to processBlock.
            midi.ensureSize (2048);
        }

        ~CountingHost() { processor.setPlayHead (nullptr); }

        void play (double fromBeat, int blocks, int blockSize = 512, bool playing = true)
        {
            const auto beatsPerBlock = blockSize * playHead.bpm / (48000.0 * 60.0);

            for (int i = 0; i < blocks; ++i)
            {
                playHead.ppq = fromBeat + i * beatsPerBlock;
                playHead.playing = playing;
                midi.clear();
                audio.setSize (2, blockSize, false, false, true);

                countingThisThread = true;
                processor.processBlock (audio, midi);
                countingThisThread = false;

                eventsSeen += midi.getNumEvents();
            }
        }

        void bypass (int blocks)
        {
            for (int i = 0; i < blocks; ++i)
            {
                midi.clear();
                countingThisThread = true;
                processor.processBlockBypassed (audio, midi);
                countingThisThread = false;
                eventsSeen += midi.getNumEvents();
            }
        }

        CadrelleProcessor& processor;
        TestPlayHead playHead;
        juce::AudioBuffer<float> audio { 2, 4096 };
        juce::MidiBuffer midi;
        int eventsSeen = 0;
    };
}

namespace
{
    void doNothingAtExit() {}

    bool registrationAllocates()
    {
        const auto before = allocations.load();
        countingThisThread = true;
        std::atexit (doNothingAtExit);
        countingThisThread = false;
        return allocations.exchange (before) != before;
    }

    /** Fills the C library's list of exit functions up to its last free entry, so the next
        registration, such as a function-local static's first use, has to allocate; false when
        this C library never shows it.
    */
    bool fillExitFunctionList()
    {
        constexpr int maxRegistrations = 1000;
        int registrations = 0;

        while (registrations++ < maxRegistrations && ! registrationAllocates()) {}

        int entriesPerBlock = 1;

        while (registrations++ < maxRegistrations && ! registrationAllocates())
            ++entriesPerBlock;

        for (int i = 1; i < entriesPerBlock; ++i)
            std::atexit (doNothingAtExit);

        return registrations < maxRegistrations;
    }
}

// First in this file: it needs a process in which no chord was sent yet, as a host has when it
// starts playing, its exit-function list long since full.
TEST (Realtime, TheFirstChordEverSentAllocatesNothing)
{
    juce::MessageManager::getInstance();
    CadrelleProcessor processor;

    SectionMode::SectionChain chain;
    chain.add (sectionWith ("A", "C:1 R:1"));
    ASSERT_TRUE (setSectionsAndWait (processor, chain));

    CountingHost host (processor);

    if (! fillExitFunctionList())
        GTEST_SKIP() << "this C library's exit-function list never allocates";

    host.play (0.0, 1);
    host.play (4.0, 1);
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_EQ (frees.load(), 0);
}

TEST (Realtime, ProcessBlockNeitherAllocatesNorFrees)
{
    juce::MessageManager::getInstance();
    CadrelleProcessor processor;

    SectionMode::SectionChain chain;
    chain.add (sectionWith ("A", "Cmaj13#11:0.5 Am9:0.25 R:0.25 Dm11/G:1 G13b9:0.125 C:0.125"));
    chain.add (sectionWith ("B", "F#m7b5 B7alt Em9 A13"));
    chain.add (sectionWith ("C", ""));
    ASSERT_TRUE (setSectionsAndWait (processor, chain));

    CountingHost host (processor);

    host.play (0.0, 400);                                           // steady playing, many chord boundaries
    processor.pendingNextSection = 1;                               // a queued section
    host.play (20.0, 100);
    processor.pendingBarJumpSection = 0;                            // a bar jump
    host.play (22.0, 100);
    host.play (64.0, 50);                                           // a position jump
    ProcessorTestSupport::sectionParameterOf (processor).setValueNotifyingHost (0.5f); // the selector moves
    host.play (70.0, 50);
    processor.publishPreviewCommand ({ { 1, 60 }, { 2, 64 } }, 100, CadrelleProcessor::PreviewNotes::sound);
    host.play (72.0, 20);
    processor.publishPreviewCommand ({}, 100, CadrelleProcessor::PreviewNotes::allOff);
    host.bypass (5);                                                // the host bypasses us
    host.play (72.5, 5);
    host.play (73.0, 20, 512, false);                               // stop
    host.play (0.0, 20);                                            // restart
    processor.setSectionPlaybackModeFromUi (SectionMode::SectionPlaybackMode::advanceSections);
    host.play (2.0, 100, 64);

    processor.setProgression ("G D Em C");                          // a bank swapped while playing
    chain[0].progression = "Am F C G";
    processor.setSectionChain (chain);

    // Blocks go on while the generation thread compiles the new bank and swaps it in.
    const auto start = juce::Time::getMillisecondCounter();

    for (int i = 0; processor.isRecompilePending() && juce::Time::getMillisecondCounter() - start < (juce::uint32) TestWaits::patientMs; ++i)
    {
        host.play (10.0 + i * 0.002, 1, 64);
        juce::Thread::sleep (2);
    }

    host.play (14.0, 100, 64);

    EXPECT_FALSE (processor.isRecompilePending());
    EXPECT_GT (host.eventsSeen, 0);
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_EQ (frees.load(), 0);
}

TEST (Realtime, ADenseBlockStaysWithinTheBufferTheHostReserved)
{
    juce::MessageManager::getInstance();
    CadrelleProcessor processor;

    // Chords of 21 notes and more over the four channels, each a 128th of a beat long, so a
    // 4096-sample block holds a score of chord changes.
    auto section = sectionWith ("A", "Cmaj13#11:T1 Am13add11:T1 Dm13#11:T1 G13b9:T1 F#m11b5:T1 Bb13#11:T1");
    section.bassAddOctave = section.bassAddFifth = section.bodyWithShimmer = true;
    section.shimmerTopNote = section.shimmerColorNotes = true;
    section.bassLegato = section.bodyLegato = section.shimmerLegato = false;
    SectionMode::SectionChain chain;
    chain.add (section);
    ASSERT_TRUE (setSectionsAndWait (processor, chain));

    for (const auto& chord : processor.getActiveBank()->sectionSnapshots[0]->chords)
    {
        const auto notes = chord.outputNotes[0].size();
        EXPECT_GE (notes, 21u);
    }

    CountingHost host (processor);
    host.play (0.0, 200, 4096);
    processor.setOutputLayerMode (CadrelleProcessor::OutputLayerMode::bassShimmer);
    host.play (20.0, 200, 4096);

    EXPECT_GT (host.eventsSeen, 0);
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_EQ (frees.load(), 0);
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
