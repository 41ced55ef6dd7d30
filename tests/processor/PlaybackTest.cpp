/*
 * Drives a processor block by block through TestHost and checks the note events and playback
 * status that come out. A typical test publishes a section chain, waits until its compiled bank is
 * live, then plays blocks at chosen beat positions, with the transport running or stopped.
 * Requests from the editor or the host go in between two blocks, so the order of those calls is
 * part of what is tested. Two tests call the timeline and chord lookups directly, without a
 * processor. The sample arithmetic rests on 48 kHz and 120 bpm, where a beat lasts 24,000 samples
 * and a bar 96,000.
 */
#include "PlaybackTestSupport.h"
#include "processor/ChordOutput.h"
#include "state/SectionTimeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

using namespace PlaybackTestSupport;

// GoogleTest builds a new fixture for each test, so sections, sounding notes and pending requests
// do not carry over from one test to the next. A test that loops over cases either resets this
// processor itself or makes a local one for each case.
class Playback : public ProcessorTestSupport::MessageThreadTest
{
protected:
    CadrelleProcessor processor;

    // Returns once the bank for these sections is published, so the next block can already play
    // them. A fatal assertion needs a function that returns void and leaves just that function.
    void useSections (std::initializer_list<SectionMode::SectionData> sections)
    {
        SectionMode::SectionChain chain;

        for (const auto& s : sections)
            chain.add (s);

        ASSERT_TRUE (setSectionsAndWait (processor, chain));
    }

    // Uses EXPECT because a function that returns a value cannot hold a fatal assertion. A failed
    // read is recorded as a test failure and the values are still returned.
    PlaybackStatus::Values status() const
    {
        PlaybackStatus::Values values;
        EXPECT_TRUE (processor.playbackStatus.read (values));
        return values;
    }
};

TEST_F (Playback, ChordBoundaryInsideABlockIsSampleAccurate)
{
    useSections ({ sectionWith ("A", "C:1 G:1") });
    TestHost host (processor);

    // C lasts one bar, so G is due at beat 4. That is 0.1 beats into this block, and 0.1 x 24,000
    // puts the change at sample 2400.
    const auto events = host.block (3.9, 4096);
    ASSERT_FALSE (events.empty());

    std::vector<int> offSamples, onSamples;

    for (const auto& e : events)
    {
        if (e.sample <= 1)
        {
            // The first chord starts at the block start; re-struck notes one sample later.
            EXPECT_TRUE (e.on);
            EXPECT_EQ (e.velocity, 110);
            continue;
        }

        (e.on ? onSamples : offSamples).push_back (e.sample);
    }

    // std::all_of is true for an empty range, so without this check the next expectation would
    // pass even if no note-off came.
    ASSERT_FALSE (offSamples.empty());
    EXPECT_TRUE (std::all_of (offSamples.begin(), offSamples.end(), [] (int s) { return s == 2400; }));
    // Bass is not legato by default: its notes are struck one sample after the note-offs.
    EXPECT_TRUE (std::any_of (onSamples.begin(), onSamples.end(), [] (int s) { return s == 2401; }));
    for (const auto s : onSamples)
        EXPECT_TRUE (s == 2400 || s == 2401) << s;
}

TEST_F (Playback, ABoundaryOnABlockStartSoundsAtThatBlocksFirstSample)
{
    useSections ({ sectionWith ("A", "C:1 G:1") });
    TestHost host (processor);

    // 500 samples at 48 kHz and 120 bpm: beat 4 falls exactly on the start of block 192.
    const auto beatsPerBlock = 500.0 * 120.0 / (48000.0 * 60.0);

    // Block 0 strikes C and is exempt. A block is 1/48 beat long, so block 191 ends at 192/48 = 4,
    // and that beat belongs to the block that starts there, not to the one that ends there.
    for (int i = 0; i < 192; ++i)
    {
        const auto events = host.block (i * beatsPerBlock, 500);

        if (i > 0)
        {
            EXPECT_TRUE (events.empty()) << "block " << i << " ends just before the chord change";
        }
    }

    const auto change = host.block (192 * beatsPerBlock, 500);
    ASSERT_FALSE (change.empty());
    EXPECT_TRUE (std::all_of (change.begin(), change.end(), [] (const Event& e) { return e.sample <= 1; }));
}

TEST_F (Playback, AutoAdvanceFollowsTheTimeline)
{
    // A lasts 8 beats and B 4, so the song repeats every 12. Beat 10 is 10 - 8 = 2 beats into B,
    // and beat 13 is 13 - 12 = 1 beat into A. The positions leap about, so the section has to be
    // found from the beat rather than counted on from the block before.
    useSections ({ sectionWith ("A", "C:1 G:1"), sectionWith ("B", "Am:1") });
    processor.setSectionPlaybackModeFromUi (SectionMode::SectionPlaybackMode::advanceSections);
    TestHost host (processor);

    const struct
    {
        double ppq;
        int section;
        double beatInSection;
    } cases[] = { { 10.0, 1, 2.0 }, { 13.0, 0, 1.0 }, { 0.5, 0, 0.5 }, { 8.0, 1, 0.0 } };

    for (const auto& c : cases)
    {
        host.block (c.ppq, 64);
        const auto values = status();
        EXPECT_EQ (values.sectionIndex, c.section) << c.ppq;
        EXPECT_NEAR (values.beatInSection, c.beatInSection, 1e-9) << c.ppq;
        EXPECT_EQ (processor.playingSectionIndex.load(), c.section);
    }
}

TEST_F (Playback, BarJumpStartsAtTheCurrentBar)
{
    useSections ({ sectionWith ("A", "C:1 G:1"), sectionWith ("B", "Am:1 F:1") });
    TestHost host (processor);

    host.block (13.4, 64);
    // Unlike a queued section, a bar jump does not wait for the playing section to end. Beat 13.5
    // lies in the bar that starts at beat 12, so B counts as begun there and stands at 13.5 - 12 =
    // 1.5.
    processor.pendingBarJumpSection = 1;
    host.block (13.5, 64);

    const auto values = status();
    EXPECT_EQ (values.sectionIndex, 1);
    EXPECT_NEAR (values.beatInSection, 1.5, 1e-9);
}

TEST_F (Playback, SelectedSectionIsQueuedAndFollowsAtTheEnd)
{
    useSections ({ sectionWith ("A", "C:1"), sectionWith ("B", "Am:1") });
    TestHost host (processor);

    host.block (0.0, 64);
    // Selecting while A plays queues B: the next block still reports A as playing and B as
    // upcoming. B takes over once the position has passed A's end at beat 4.
    processor.selectSection (1);
    host.block (0.1, 64);
    EXPECT_EQ (processor.playingSectionIndex.load(), 0);
    EXPECT_EQ (processor.upcomingSectionIndex.load(), 1);

    host.block (4.05, 64);
    EXPECT_EQ (processor.playingSectionIndex.load(), 1);
}

TEST_F (Playback, APositionJumpRestartsAtTheBarThatHoldsIt)
{
    useSections ({ sectionWith ("A", "C:1 G:1") });
    TestHost host (processor);

    // 512 samples at 48 kHz and 120 bpm are about 0.02 beats, so moves above 0.25 beats are jumps.
    const struct
    {
        double from, to;
        double beatInSection;
    } cases[] = {
        { 0.0, 0.2, 0.2 },  // within the threshold: the walk goes on
        { 0.0, 5.0, 1.0 },  // a jump: the section restarts at the bar of beat 5 (beat 4)
        { 2.0, 1.7, 1.7 },  // a small step back is no jump either
        { 6.0, 6.3, 2.3 },  // a jump forward within the same bar starts at that bar (beat 4)
    };

    for (const auto& c : cases)
    {
        // The stopped block ends the pass of the previous case, so the playing block after it
        // starts afresh at the "from" beat. In the case 0 to 5, a walk that went on would report
        // 5.0; the restart at beat 4 gives 5 - 4 = 1.0.
        host.block (c.from, 512, false);
        host.block (c.from, 512);
        host.block (c.to, 512);
        EXPECT_NEAR (status().beatInSection, c.beatInSection, 1e-9) << c.from << " -> " << c.to;
    }
}

TEST_F (Playback, StoppingSwitchesEverySoundingNoteOff)
{
    useSections ({ sectionWith ("A", "Cmaj7:1") });
    TestHost host (processor);

    const auto started = host.block (0.0, 256);
    // The number of strikes is the yardstick: the stop has to send exactly as many note-offs,
    // which rules out both hanging notes and doubled offs.
    const auto ons = std::count_if (started.begin(), started.end(), [] (const Event& e) { return e.on; });
    ASSERT_GT (ons, 0);
    EXPECT_TRUE (processor.chordNotesSounding.load());

    // A request still pending when the transport stops is dropped: it reads -1 afterwards, so it
    // cannot take effect when playback starts again.
    processor.pendingNextSection = 0;
    const auto stopped = host.block (0.1, 256, false);
    EXPECT_EQ ((long) stopped.size(), ons);
    EXPECT_TRUE (std::all_of (stopped.begin(), stopped.end(), [] (const Event& e) { return ! e.on && e.sample == 0; }));
    EXPECT_FALSE (processor.chordNotesSounding.load());
    EXPECT_EQ (processor.pendingNextSection.load(), -1);
    EXPECT_EQ (processor.playingSectionIndex.load(), -1);
    // The offs go out once. A second stopped block has nothing left to end.
    EXPECT_TRUE (host.block (0.2, 256, false).empty());
}

TEST_F (Playback, NotesSoundingWhenTheHostPreparesAgainAreSwitchedOffNextBlock)
{
    useSections ({ sectionWith ("A", "Cmaj7:1") });
    TestHost host (processor);

    const auto started = host.block (0.0, 256);
    const auto ons = std::count_if (started.begin(), started.end(), [] (const Event& e) { return e.on; });

    // Releasing and preparing must not forget which notes sound, because a receiver still holds
    // them. No block runs in between that could carry the offs, so they are due at sample 0 of the
    // next one, even though the transport is stopped.
    processor.releaseResources();
    processor.prepareToPlay (44100.0, 512);
    const auto next = host.block (0.0, 256, false);
    EXPECT_EQ ((long) std::count_if (next.begin(), next.end(), [] (const Event& e) { return ! e.on && e.sample == 0; }), ons);
}

TEST_F (Playback, PreviewsKeepTheLastCommandAndAtMost32Pairs)
{
    TestHost host (processor);

    std::vector<std::pair<int, int>> many;

    // Channels 0 and 17 lie outside MIDI's 1 to 16. The twelve pairs on channel 0 come first and
    // must be skipped without using up any of the 32 places.
    for (int channel = 0; channel <= 17; ++channel)
        for (int note = 58; note < 70; ++note)
            many.emplace_back (channel, note);

    many.emplace_back (1, -1);
    many.emplace_back (1, 128);

    // No block runs between the two commands, so the second replaces the first.
    processor.publishPreviewCommand ({ { 1, 60 } }, 100, CadrelleProcessor::PreviewNotes::sound);
    processor.publishPreviewCommand (many, 100, CadrelleProcessor::PreviewNotes::sound);
    auto events = host.block (0.0, 64, false);

    ASSERT_EQ (events.size(), 32u);
    EXPECT_TRUE (std::all_of (events.begin(), events.end(), [] (const Event& e) { return e.on && e.velocity == 100 && e.sample == 0; }));
    EXPECT_EQ (events.front().channel, 1);
    EXPECT_EQ (events.front().note, 58);
    // Channels 1 and 2 fill 24 places with twelve notes each. The remaining 8 go to channel 3,
    // notes 58 to 65, which makes 65 the last note.
    EXPECT_EQ (events.back().channel, 3);
    EXPECT_EQ (events.back().note, 65);

    EXPECT_TRUE (host.block (0.0, 64, false).empty()) << "a command is acted on once";

    // This block runs with the transport playing, yet exactly the 32 preview notes end and nothing
    // is struck.
    processor.publishPreviewCommand ({}, 100, CadrelleProcessor::PreviewNotes::allOff);
    events = host.block (0.0, 64);
    EXPECT_EQ (events.size(), 32u);
    EXPECT_TRUE (std::all_of (events.begin(), events.end(), [] (const Event& e) { return ! e.on; }));
}

TEST_F (Playback, PreviewOfArrangementNotesFollowsTheOutputLayerMode)
{
    TestHost host (processor);
    // Two bass, four body and two shimmer notes make 8. The first preview gives 16 events because
    // each note sounds on its layer's own channel and again on channel 1.
    const std::array<std::vector<int>, 3> layers { std::vector<int> { 36, 43 }, std::vector<int> { 60, 64, 67, 71 }, std::vector<int> { 79, 84 } };

    processor.previewArrangementChannelNotes (layers, 100);
    EXPECT_EQ (host.block (0.0, 64, false).size(), 16u);

    // With the bass layer chosen, channel 1 carries just the two bass notes while the layers' own
    // channels keep all 8, hence 10 strikes. Strikes alone are counted, so note-offs for the
    // earlier preview do not disturb the result.
    processor.setOutputLayerMode (CadrelleProcessor::OutputLayerMode::bass);
    processor.previewArrangementChannelNotes (layers, 100);
    const auto events = host.block (0.0, 64, false);
    EXPECT_EQ (std::count_if (events.begin(), events.end(), [] (const Event& e) { return e.on && e.channel == 1; }), 2);
    EXPECT_EQ (std::count_if (events.begin(), events.end(), [] (const Event& e) { return e.on; }), 10);
}

TEST (SectionTimeline, LocatesBeatsOnTheRepeatingSong)
{
    // The empty middle section is treated as 0.0001 beats long, so it can still be located.
    // Section 2 therefore starts at 8.0001 and the song repeats after 12.0001 beats: beat 13 is 13
    // - 12.0001 = 0.9999 into section 0.
    const double lengths[] = { 8.0, 0.0, 4.0 };
    const auto lengthOf = [&] (int i) { return lengths[i]; };

    const struct
    {
        double beat;
        int section;
        double start;
        double inSection;
    } cases[] = {
        { 0.0, 0, 0.0, 0.0 }, { 7.99, 0, 0.0, 7.99 }, { 8.00005, 1, 8.0, 0.00005 }, { 9.0, 2, 8.0001, 0.9999 },
        { 13.0, 0, 12.0001, 0.9999 }, { -1.0, 2, -4.0, 3.0 },
    };

    // Beats before zero count back from the end of the song. The pass before beat 0 starts at
    // -12.0001, its section 2 at -12.0001 + 8.0001 = -4, and beat -1 is 3 beats into it.
    for (const auto& c : cases)
    {
        const auto position = SectionMode::locateSectionTimelinePosition (c.beat, 3, lengthOf);
        EXPECT_EQ (position.sectionIndex, c.section) << c.beat;
        EXPECT_NEAR (position.sectionStartBeat, c.start, 1e-9) << c.beat;
        EXPECT_NEAR (position.beatInSection, c.inSection, 1e-9) << c.beat;
    }

    // With a beat that is not a number, or with no sections, there is no position to report, and
    // the index is -1.
    EXPECT_EQ (SectionMode::locateSectionTimelinePosition (std::nan (""), 3, lengthOf).sectionIndex, -1);
    EXPECT_EQ (SectionMode::locateSectionTimelinePosition (1.0, 0, lengthOf).sectionIndex, -1);
}

TEST (ChordOutputLookup, FindsTheChordCoveringATick)
{
    // The chords cover ticks 0 to 511, 512 to 767 and 1024 to 1535, with a gap from 768 up to
    // 1024. A start tick belongs to its chord and an end tick does not, so 1536 finds nothing.
    std::vector<Compiled::CompiledChord> chords (3);
    chords[0].chord.startTick = 0;   chords[0].chord.lengthTicks = 512;
    chords[1].chord.startTick = 512; chords[1].chord.lengthTicks = 256;
    chords[2].chord.startTick = 1024; chords[2].chord.lengthTicks = 512;

    // The last argument is the index where the search begins. It may speed up the lookup but must
    // not change the answer: -1 means no hint, and a hint past the wanted chord still finds it.
    EXPECT_EQ (ChordOutput::findChordIndexAtTick ({}, 0.0, -1), -1);
    EXPECT_EQ (ChordOutput::findChordIndexAtTick (chords, 0.0, -1), 0);
    EXPECT_EQ (ChordOutput::findChordIndexAtTick (chords, 600.0, 0), 1);
    EXPECT_EQ (ChordOutput::findChordIndexAtTick (chords, 800.0, 1), -1);   // a gap
    EXPECT_EQ (ChordOutput::findChordIndexAtTick (chords, 1100.0, 0), 2);
    EXPECT_EQ (ChordOutput::findChordIndexAtTick (chords, 1536.0, 2), -1);  // past the end
    EXPECT_EQ (ChordOutput::findChordIndexAtTick (chords, 100.0, 2), 0);    // the hint wraps
}

TEST_F (Playback, AnEditOfTheChainNeverPlaysASectionTheUserDidNotChoose)
{
    useSections ({ sectionWith ("A", "C:1"), sectionWith ("B", "Dm:1"), sectionWith ("C", "Em:1"), sectionWith ("D", "F:1") });
    processor.setSectionPlaybackModeFromUi (SectionMode::SectionPlaybackMode::advanceSections);
    TestHost host (processor);
    // The sections last 4 beats each, so beat 5 is 1 beat into B, index 1.
    host.block (5.0, 64);

    // The edit is live but the recompile has not published yet: the old four-section bank plays.
    const auto fourSections = processor.getActiveBank();
    auto chain = processor.getSectionChain();
    chain.remove (3);
    ASSERT_TRUE (setSectionsAndWait (processor, chain));
    const auto threeSections = processor.getActiveBank();
    processor.publishCompiledBank (fourSections);

    // No events means that B's chord is neither ended nor struck again, although the number of
    // sections in the chain differs from that in the bank.
    EXPECT_TRUE (host.block (5.01, 64).empty());
    EXPECT_EQ (status().sectionIndex, 1);
    EXPECT_NEAR (status().beatInSection, 1.01, 1e-9);

    processor.publishCompiledBank (threeSections);
    EXPECT_TRUE (host.block (5.02, 64).empty());
    EXPECT_EQ (status().sectionIndex, 1);

    // Looping now; a section is added and automation picks it before the bank holds it.
    processor.setSectionPlaybackModeFromUi (SectionMode::SectionPlaybackMode::loopSection);

    // Steps of 0.01 beats stay far below the jump threshold, so B is walked through its ends at
    // beats 8 and 12 and has to repeat at both.
    for (auto ppq = 5.03; ppq < 13.03; ppq += 0.01)
        host.block (ppq, 64);

    ASSERT_EQ (status().sectionIndex, 1);
    chain.add (sectionWith ("E", "G:1"));
    ASSERT_TRUE (setSectionsAndWait (processor, chain));
    const auto fourAgain = processor.getActiveBank();
    processor.publishCompiledBank (threeSections);
    // With four sections in the chain, 0.75 selects index 3. The bank in use has indices 0 to 2,
    // so the choice has to be remembered until a bank that holds it arrives.
    ProcessorTestSupport::sectionParameterOf (processor).setValueNotifyingHost (0.75f);

    host.block (13.04, 64);
    EXPECT_EQ (status().sectionIndex, 1) << "the section plays on until the new one exists";

    processor.publishCompiledBank (fourAgain);
    // The section chosen by automation starts at the beginning of this block rather than at the
    // bar line: beat 13.05 reads 0.0, where a bar jump would give 1.05.
    EXPECT_FALSE (host.block (13.05, 64).empty());
    EXPECT_EQ (status().sectionIndex, 3);
    EXPECT_NEAR (status().beatInSection, 0.0, 1e-9);
}

TEST_F (Playback, ALoopRequestSurvivesABlockBeforeTheSelectorMoves)
{
    useSections ({ sectionWith ("A", "C:1"), sectionWith ("B", "Dm:1"), sectionWith ("C", "Em:1"), sectionWith ("D", "F:1") });
    processor.setSectionPlaybackModeFromUi (SectionMode::SectionPlaybackMode::advanceSections);
    TestHost host (processor);
    host.block (5.0, 64);

    // Looping asked for from the editor: the request is stored, a block runs, then the selector
    // moves from Auto-Advance to the playing section.
    processor.pendingPlaybackMode = (int) SectionMode::SectionPlaybackMode::loopSection;
    // This block takes up the stored request while the selector still stands on Auto-Advance. The
    // selector's old value must not undo the loop.
    host.block (5.01, 64);
    ProcessorTestSupport::sectionParameterOf (processor).setValueNotifyingHost (0.25f);

    EXPECT_TRUE (host.block (5.02, 64).empty()) << "the playing section goes on, not restarted";
    EXPECT_NEAR (status().beatInSection, 1.02, 1e-9);

    // Beat 8 is where B ends. Auto-advance would now report section 2, while looping gives section
    // 1 again, 8.01 - 8 = 0.01 beats in.
    host.block (8.01, 64);
    EXPECT_EQ (status().sectionIndex, 1) << "the section repeats";
    EXPECT_NEAR (status().beatInSection, 0.01, 1e-9);
}

namespace
{
    /** Sections A ("C:1") and B, played in turn or, without auto-advance, A looped. */
    void useSongOfTwo (CadrelleProcessor& p, const char* progressionOfB, bool autoAdvance)
    {
        SectionMode::SectionChain chain;
        chain.add (sectionWith ("A", "C:1"));
        chain.add (sectionWith ("B", progressionOfB));
        // A failure here returns from this helper alone, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE (setSectionsAndWait (p, chain));

        if (autoAdvance)
            p.setSectionPlaybackModeFromUi (SectionMode::SectionPlaybackMode::advanceSections);
    }
}

TEST_F (Playback, TheNextSectionStartsAtTheSampleWhereTheCurrentOneEnds)
{
    // 700-sample blocks at 48 kHz and 120 bpm: the first section's four beats (96,000 samples)
    // end 100 samples into block 137.
    for (const auto autoAdvance : { false, true })
    {
        CadrelleProcessor p;
        ASSERT_NO_FATAL_FAILURE (useSongOfTwo (p, "Am:1", autoAdvance));
        TestHost host (p);

        const auto beatsPerBlock = 700.0 / 24000.0;
        // The first block has to run before B is selected, so that A is already playing and the
        // selection is queued behind it.
        host.block (0.0, 700);

        if (! autoAdvance)
            p.selectSection (1);

        // Neither the queued selection nor auto-advance may cause an event before A ends. Block
        // 137 starts at sample 137 x 700 = 95,900, which leaves 100 samples of A.
        for (int i = 1; i < 137; ++i)
            ASSERT_TRUE (host.block (i * beatsPerBlock, 700).empty()) << "block " << i;

        const auto change = host.block (137 * beatsPerBlock, 700);
        ASSERT_FALSE (change.empty()) << "auto-advance " << autoAdvance;
        EXPECT_TRUE (std::any_of (change.begin(), change.end(), [] (const Event& e) { return ! e.on; }));

        // Note-offs where the section ends; held notes start there, re-struck ones (Bass is not
        // legato) one sample later.
        for (const auto& e : change)
        {
            // Channel 2 carries Bass alone, so its strikes must all be at 101. Channel 1 mixes the
            // layers and may have both samples, as may the other channels.
            const auto expected = ! e.on ? std::vector<int> { 100 } : e.channel == 2 ? std::vector<int> { 101 } : std::vector<int> { 100, 101 };
            EXPECT_NE (std::find (expected.begin(), expected.end(), e.sample), expected.end())
                << "auto-advance " << autoAdvance << " at " << e.sample << " note " << e.note << " channel " << e.channel;
        }

        EXPECT_EQ (p.playingSectionIndex.load(), 1);
        // The change must not be repeated in the following block: the section counts as started at
        // sample 100 of the one before.
        EXPECT_TRUE (host.block (138 * beatsPerBlock, 700).empty()) << "auto-advance " << autoAdvance;
        EXPECT_EQ (p.playingSectionIndex.load(), 1);
    }
}

TEST_F (Playback, AOneChordLoopIsStruckAgainAtEveryPassUnlessLegato)
{
    // 512-sample blocks put the section ends inside blocks; 500-sample blocks put them exactly on
    // a block start.
    for (const auto blockSize : { 512, 500 })
    {
        for (const auto legato : { false, true })
        {
            CadrelleProcessor p;
            auto section = sectionWith ("A", "Cmaj7:1");
            section.bassLegato = section.bodyLegato = section.shimmerLegato = legato;
            SectionMode::SectionChain chain;
            chain.add (section);
            ASSERT_TRUE (setSectionsAndWait (p, chain));
            TestHost host (p);

            const auto first = host.block (0.0, blockSize);
            // The first strike gives the size of the chord. The passes that follow are measured in
            // multiples of it.
            const auto chordNotes = std::count_if (first.begin(), first.end(), [] (const Event& e) { return e.on; });
            ASSERT_GT (chordNotes, 0);

            std::vector<Event> later;
            const auto beatsPerBlock = blockSize / 24000.0;

            // Running to beat 16.5 crosses the ends of the four-beat section at 4, 8, 12 and 16,
            // hence four further strikes without legato and none with it.
            for (int i = 1; i * beatsPerBlock < 16.5; ++i)
                for (const auto& e : host.block (i * beatsPerBlock, blockSize))
                    later.push_back (e);

            const auto ons = std::count_if (later.begin(), later.end(), [] (const Event& e) { return e.on; });
            const auto offs = (long) later.size() - ons;
            EXPECT_EQ (ons, legato ? 0 : 4 * chordNotes) << "block " << blockSize << " legato " << legato;
            // The offs balance the later strikes because each new strike ends the one before. The
            // notes struck last are still sounding when the run stops.
            EXPECT_EQ (offs, ons) << "block " << blockSize << " legato " << legato;
        }
    }
}

TEST_F (Playback, ChordChangesThatDoNotFitABlockWaitWithoutLeavingNotesOn)
{
    // A chord of one tick lasts 187.5 samples, so a 4096-sample block spans about 21 changes. The
    // large chords and the added layer notes below make each change as heavy as possible.
    auto section = sectionWith ("A", "Cmaj13#11:T1 Am13add11:T1 Dm13#11:T1 G13b9:T1");
    section.bassAddOctave = section.bassAddFifth = section.bodyWithShimmer = true;
    section.shimmerTopNote = section.shimmerColorNotes = true;
    useSections ({ section });
    TestHost host (processor);
    // The size is in bytes, not in events, and is set before the first block runs.
    host.midi.ensureSize (2048);

    std::map<std::pair<int, int>, int> sounding;
    auto blocksWithChanges = 0;

    for (int i = 0; i <= 40; ++i)
    {
        // Block 40 runs with the transport stopped, so the tally at the end must come out at zero
        // for each channel and note.
        const auto events = host.block (i * 4096 / 24000.0, 4096, i < 40);
        auto changedInside = false;

        for (const auto& e : events)
        {
            auto& count = sounding[std::make_pair (e.channel, e.note)];
            // The count may only move between 0 and 1. Below 0 an off came without a strike, and
            // above 1 a note was struck again without an off in between.
            count += e.on ? 1 : -1;
            ASSERT_GE (count, 0) << "a note switched off twice";
            ASSERT_LE (count, 1) << "a note struck twice";
            changedInside = changedInside || e.sample > 1;
        }

        blocksWithChanges += changedInside ? 1 : 0;
    }

    // Holding back changes must not turn into playing none. Samples 0 and 1 are left out of the
    // count because a change there may just belong to the block start.
    EXPECT_GT (blocksWithChanges, 30) << "chords still change inside blocks";
    EXPECT_TRUE (std::all_of (sounding.begin(), sounding.end(), [] (const auto& entry) { return entry.second == 0; }));
}

TEST_F (Playback, ChordsShorterThanASampleNeverSwitchANoteOffBeforeItsOwnStrike)
{
    // At 120 bpm and 48 kHz a tick lasts 187.5 samples: these chords begin and end within one
    // sample, inside a block (512-sample blocks) and right at a block's start (500).
    const char* progressions[] = {
        "C:1 G:T0.001 F:1",
        "C:1 C:T0.001 C:1",
        "C:1 G:T0.001 Am:T0.001 F:1",
        "Am7:1 Dm7:T0.0001 G7:T0.0001 Am7:T0.0001 Cmaj7:1",
    };

    for (const auto* progression : progressions)
    {
        // Legato holds notes that two chords share, while without it they are ended and struck
        // again one sample later. Chords shorter than that one sample are where the two orders
        // could collide, so both settings run.
        for (const auto legato : { false, true })
        {
            for (const auto blockSize : { 512, 500 })
            {
                CadrelleProcessor p;
                auto section = sectionWith ("A", progression);
                section.bassLegato = section.bodyLegato = section.shimmerLegato = legato;
                ASSERT_TRUE (setSectionsAndWait (p, chainOf ({ section })));
                TestHost host (p);

                const auto where = juce::String (progression) + (legato ? ", legato" : "") + ", blocks of " + juce::String (blockSize);
                const auto beatsPerBlock = blockSize / 24000.0;
                std::map<std::pair<int, int>, int> sounding;
                // The short chords follow a first chord of one bar, at beat 4. Six beats therefore
                // pass them, and the last block, run with the transport stopped, ends whatever
                // still sounds.
                auto lastBlock = (int) std::ceil (6.0 / beatsPerBlock);

                for (int i = 0; i <= lastBlock; ++i)
                {
                    // In buffer order, as a synthesizer takes them.
                    for (const auto& e : host.block (i * beatsPerBlock, blockSize, i < lastBlock))
                    {
                        auto& count = sounding[std::make_pair (e.channel, e.note)];
                        count += e.on ? 1 : -1;
                        ASSERT_GE (count, 0) << where << ": channel " << e.channel << " note " << e.note << " switched off before it sounds, sample " << e.sample;
                        ASSERT_LE (count, 1) << where << ": channel " << e.channel << " note " << e.note << " struck twice, sample " << e.sample;
                    }
                }

                EXPECT_TRUE (std::all_of (sounding.begin(), sounding.end(), [] (const auto& entry) { return entry.second == 0; })) << where;
            }
        }
    }
}

TEST_F (Playback, ARecompileSendsOnlyWhatChangedTheNotes)
{
    useSections ({ sectionWith ("A", "Cmaj7:1") });
    TestHost host (processor);
    ASSERT_FALSE (host.block (0.0, 512).empty());

    // Fresh snapshots of the same music: other serial numbers, the same notes.
    const auto revision = processor.getRecompileRevision();
    const auto state = processor.copyPersistentState();
    processor.publishCompiledBank (std::make_shared<CadrelleProcessor::CompiledSectionBank> (processor.compileBank (state, revision, nullptr)));
    EXPECT_TRUE (host.block (0.1, 512).empty());

    auto chain = processor.getSectionChain();
    chain[0].progression = "Am7:1";
    ASSERT_TRUE (setSectionsAndWait (processor, chain));
    // An edit that does change the notes is heard at the start of the next block and does not wait
    // for the next chord or section boundary.
    const auto changed = host.block (0.2, 512);
    EXPECT_FALSE (changed.empty());
    EXPECT_TRUE (std::all_of (changed.begin(), changed.end(), [] (const Event& e) { return e.sample <= 1; }));
}

TEST_F (Playback, SwitchingTheOutputLayerWhilePlayingMovesOnlyChannelOne)
{
    useSections ({ sectionWith ("A", "Cmaj7:1") });
    TestHost host (processor);

    // Keeps a running balance for each channel and note, so what sounds at any moment can be read
    // without looking into the processor.
    std::map<std::pair<int, int>, int> sounding;
    const auto tally = [&sounding] (const std::vector<Event>& events)
    {
        for (const auto& e : events)
            sounding[std::make_pair (e.channel, e.note)] += e.on ? 1 : -1;
    };

    // The map is ordered by channel and then note, so the list comes out in ascending order. That
    // makes lists from different channels or moments directly comparable.
    const auto notesOn = [&sounding] (int channel)
    {
        std::vector<int> notes;

        for (const auto& [key, count] : sounding)
            if (key.first == channel && count > 0)
                notes.push_back (key.second);

        return notes;
    };

    tally (host.block (0.0, 512));
    const auto body = notesOn (3);
    const auto shimmer = notesOn (4);

    processor.setOutputLayerMode (CadrelleProcessor::OutputLayerMode::bass);
    const auto switched = host.block (0.1, 512);
    tally (switched);

    EXPECT_FALSE (switched.empty());
    EXPECT_TRUE (std::none_of (switched.begin(), switched.end(), [] (const Event& e) { return e.channel == 3 || e.channel == 4; }))
        << "Body and Shimmer keep their own channels";
    // Channel 1 now holds the same notes as channel 2, Bass's own channel. Body and Shimmer notes
    // that channel 1 carried before must have been ended there.
    EXPECT_EQ (notesOn (1), notesOn (2));
    EXPECT_EQ (notesOn (3), body);
    EXPECT_EQ (notesOn (4), shimmer);
    EXPECT_TRUE (host.block (0.2, 512).empty());
}

TEST_F (Playback, AHostThatPreparesAgainWhilePlayingStartsAfreshWhereItResumes)
{
    useSections ({ sectionWith ("A", "C:1 F:1 G:1 Am:1") });

    // Hosts re-prepare for a new sample rate or an offline render and may resume playing
    // elsewhere without a stopped block in between.
    const struct
    {
        const char* name;
        bool prepareAgain;
    } cases[] = { { "prepared again", true }, { "released only", false } };

    for (const auto& c : cases)
    {
        TestHost host (processor);
        host.block (0.0, 512, false);
        // Beat 100 leaves a pass far away from beat 0, so a position carried over into the next
        // block would show.
        host.block (100.0, 512);

        processor.releaseResources();

        if (c.prepareAgain)
            processor.prepareToPlay (44100.0, 512);

        // Nothing tells the processor that the transport stopped, so releasing alone has to be
        // enough to make this a fresh start. Four one-bar chords leave 16 beats until the end.
        host.block (0.0, 512);
        EXPECT_NEAR (status().beatInSection, 0.0, 1e-9) << c.name;
        EXPECT_NEAR (processor.beatsUntilSectionEnd.load(), 16.0, 1e-9) << c.name;
    }
}

TEST_F (Playback, ABlockWithoutAFiniteBeatLeavesPlaybackAsItWas)
{
    useSections ({ sectionWith ("A", "C:1 G:1") });
    TestHost host (processor);

    for (const auto beat : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity() })
    {
        host.block (0.0, 512, false);
        // The stopped block before this one resets the pass for each kind of beat. Playing then
        // starts at beat 1 of an 8-beat section.
        host.block (1.0, 512);

        // The block is skipped rather than taken as a stop: no note-offs go out and the chord goes
        // on sounding.
        EXPECT_TRUE (host.block (beat, 512).empty()) << beat;
        EXPECT_TRUE (processor.chordNotesSounding.load()) << beat;

        // Beat 1.02 is about where the walk from 1.0 would be after one 512-sample block. Had the
        // odd beat been stored or caused a reset, the chord would be struck again here.
        EXPECT_TRUE (host.block (1.02, 512).empty()) << beat;
        EXPECT_NEAR (status().beatInSection, 1.02, 1e-9) << beat;
        EXPECT_NEAR (processor.beatsUntilSectionEnd.load(), 8.0 - 1.02, 1e-9) << beat;
    }
}

TEST_F (Playback, BypassingSwitchesOffEveryNoteAndResumingStrikesTheChordAgain)
{
    useSections ({ sectionWith ("A", "Cmaj7:1") });
    TestHost host (processor);
    const auto countOf = [] (const std::vector<Event>& events, bool on)
    { return std::count_if (events.begin(), events.end(), [on] (const Event& e) { return e.on == on; }); };

    // Channel 5 is not used by the chord layers, so the preview note can be told apart. It is also
    // the one strike subtracted from the count below.
    processor.publishPreviewCommand ({ { 5, 40 } }, 100, CadrelleProcessor::PreviewNotes::sound);
    const auto started = host.block (0.0, 256);
    const auto chordOns = countOf (started, true) - 1;
    ASSERT_GT (chordOns, 0);

    const auto bypassed = host.bypassedBlock (0.01, 256);
    EXPECT_EQ (countOf (bypassed, false), chordOns + 1) << "the chord and the preview end";
    EXPECT_EQ (countOf (bypassed, true), 0);
    EXPECT_TRUE (std::any_of (bypassed.begin(), bypassed.end(), [] (const Event& e) { return e.channel == 5 && e.note == 40; }));
    EXPECT_FALSE (processor.chordNotesSounding.load());
    EXPECT_TRUE (host.bypassedBlock (0.02, 256).empty());

    // The chord began at beat 0, yet it is struck in full here, in the middle of its bar, because
    // the bypass ended it. The preview does not come back.
    const auto resumed = host.block (0.03, 256);
    EXPECT_EQ (countOf (resumed, true), chordOns) << "the preview ended for good";
    EXPECT_EQ (countOf (resumed, false), 0);
}

TEST_F (Playback, ATempoThatIsNoFiniteNumberPlaysAtTheDefaultTempo)
{
    useSections ({ sectionWith ("A", "C:1 G:1") });
    TestHost host (processor);

    for (const auto bpm : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        // The tempo is set before the stopped block, so the start at beat 9 and the jump back both
        // run under it.
        host.playHead.bpm = bpm;
        host.block (0.0, 512, false);
        host.block (9.0, 512);

        // A move back to beat 1 is a jump, which restarts the section at that bar.
        host.block (1.0, 512);
        // The section lasts 8 beats and restarts at beat 0, so 8 - 1 = 7 remain at beat 1. The 2
        // beats per second below are 120 bpm divided by 60.
        EXPECT_NEAR (processor.beatsUntilSectionEnd.load(), 7.0, 1e-9) << bpm;
        EXPECT_NEAR (status().beatsPerSecond, 2.0, 1e-9) << bpm;
    }
}

TEST_F (Playback, ASectionAskedForBeforeTheBankHoldsItPlaysOnceItDoes)
{
    // Adding a section and choosing it at once: the request can reach the audio thread while the
    // bank it plays still lacks the new section.
    const struct
    {
        const char* name;
        // A pointer to a data member lets one test body store into either of the two request
        // atomics.
        std::atomic<int> CadrelleProcessor::*request;
        int sectionOnceTheBankHoldsIt;
    } cases[] = {
        { "queued", &CadrelleProcessor::pendingNextSection, 0 },
        { "bar jump", &CadrelleProcessor::pendingBarJumpSection, 3 },
    };

    for (const auto& c : cases)
    {
        // The case before leaves four sections and a moved selector behind, so chain, mode and
        // selector are set again, and the stopped block below ends its playback.
        useSections ({ sectionWith ("A", "C:1"), sectionWith ("B", "Dm:1"), sectionWith ("C", "Em:1") });
        processor.setSectionPlaybackModeFromUi (SectionMode::SectionPlaybackMode::loopSection);
        ProcessorTestSupport::sectionParameterOf (processor).setValueNotifyingHost (0.0f);
        const auto threeSections = processor.getActiveBank();
        TestHost host (processor);
        host.block (0.0, 64, false);
        host.block (0.0, 64);

        auto chain = processor.getSectionChain();
        chain.add (sectionWith ("D", "G:1"));
        ASSERT_TRUE (setSectionsAndWait (processor, chain));
        const auto fourSections = processor.getActiveBank();
        // Puts the smaller bank back, so that the request for index 3 arrives while indices 0 to 2
        // are all that can be played.
        processor.publishCompiledBank (threeSections);

        (processor.*c.request) = 3;
        ProcessorTestSupport::sectionParameterOf (processor).setValueNotifyingHost (0.75f);
        host.block (0.01, 64);
        EXPECT_EQ (status().sectionIndex, 0) << c.name;

        processor.publishCompiledBank (fourSections);
        host.block (0.02, 64);
        // Once the bank holds D, the bar jump takes effect at once, while the queued request still
        // waits for A to end at beat 4.
        EXPECT_EQ (status().sectionIndex, c.sectionOnceTheBankHoldsIt) << c.name;

        // The limit lies halfway between two steps, so rounding in the repeated addition cannot
        // change the number of blocks. The last one is at beat 4.01.
        for (auto ppq = 0.03; ppq < 4.015; ppq += 0.01)
            host.block (ppq, 64);

        EXPECT_EQ (status().sectionIndex, 3) << c.name;
        // Both cases meet here: the queued D started at beat 4, and the D of the bar jump, begun
        // at beat 0, has just repeated. The tolerance is wider than elsewhere because the added
        // steps gather rounding error.
        EXPECT_NEAR (status().beatInSection, 0.01, 1e-6) << c.name;
    }
}

TEST_F (Playback, ABlockStartingJustBeforeAPassThatAlreadyBeganPlaysOnInThatPass)
{
    // The block from beat 3.98 enters section B at its sample 480 (beat 4); the host then slows
    // down, so the next block starts at beat 3.99, short of where B began.
    for (const auto autoAdvance : { false, true })
    {
        CadrelleProcessor p;
        // B has two chords of half a bar each, so a wrong position in B shows. Taken as 0.01 beats
        // before B's end instead of its start, beat 3.99 would sound F rather than Am.
        ASSERT_NO_FATAL_FAILURE (useSongOfTwo (p, "Am:0.5 F:0.5", autoAdvance));
        TestHost host (p);

        host.block (3.9, 512);

        if (! autoAdvance)
        {
            p.selectSection (1);
            ASSERT_TRUE (ProcessorTestSupport::waitForPublishedBank (p));
        }

        // The steps are close to the 0.0213 beats that a 512-sample block lasts, so the walk
        // reaches the boundary without a jump.
        for (const auto ppq : { 3.92, 3.94, 3.96 })
            host.block (ppq, 512);

        ASSERT_FALSE (host.block (3.98, 512).empty());
        ASSERT_EQ (p.playingSectionIndex.load(), 1);

        // Beat 3.99 alone would point back to A. Falling back would end Am and strike C again,
        // only to change once more at beat 4.
        EXPECT_TRUE (host.block (3.99, 512).empty()) << "auto-advance " << autoAdvance;
        EXPECT_EQ (p.playingSectionIndex.load(), 1) << "auto-advance " << autoAdvance;
        EXPECT_TRUE (host.block (4.01, 512).empty()) << "auto-advance " << autoAdvance;
        EXPECT_EQ (p.playingSectionIndex.load(), 1) << "auto-advance " << autoAdvance;
    }
}

TEST_F (Playback, ABlockStartingJustBeforeAChordThatAlreadySoundsKeepsThatChord)
{
    // The block from beat 3.98 strikes G at its sample 480 (beat 4); the host then slows down,
    // so the next block starts at beat 3.99, before G's start.
    useSections ({ sectionWith ("A", "C:1 G:1") });
    TestHost host (processor);

    for (const auto ppq : { 3.9, 3.92, 3.94, 3.96 })
        host.block (ppq, 512);

    const auto change = host.block (3.98, 512);
    ASSERT_FALSE (change.empty());
    // The strike and its note-offs belong to this block, at sample 480 or just after, and nothing
    // may come earlier.
    EXPECT_TRUE (std::all_of (change.begin(), change.end(), [] (const Event& e) { return e.sample >= 480; }));

    // C must not return for the 0.01 beats before G's start, and G must not be struck a second
    // time once beat 4 is passed.
    EXPECT_TRUE (host.block (3.99, 512).empty());
    EXPECT_TRUE (host.block (4.01, 512).empty());
}

TEST_F (Playback, AnOfflineRenderPlaysWhatTheHostRestoredAndSetFromItsFirstBlock)
{
    // The song and values a host restores and sets on its render thread just before it renders
    // offline, as a bounce right after a project opened and automation moved them does.
    auto restoredChain = chainOf ({ sectionWith ("Verse", "Am7:1 Dm7:1"), sectionWith ("Chorus", "Fmaj7:2") });
    restoredChain[0].bodyLegato = false;

    const struct
    {
        const char* what;
        bool restores;
        bool setsVoicing;
    } cases[] {
        { "a restored song", true, false },
        { "a Body Voicing set by the host", false, true },
        { "both", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // What each should play: a processor that holds it from the start.
        CadrelleProcessor expected;
        // The processor for comparison gets its song and voicing the slow way, with all waiting
        // done before it plays. Where nothing is restored, it holds the same song the rendering
        // processor starts with.
        ASSERT_TRUE (setSectionsAndWait (expected, c.restores ? restoredChain : chainOf ({ sectionWith ("A", "Cmaj7:1 G7:1") })));
        expected.selectSection (0);

        if (c.setsVoicing)
        {
            ProcessorTestSupport::hostSets (expected, "bodyVoicing", 6.0f);
            // Runs a pending asynchronous update at once instead of leaving it to the message
            // loop.
            expected.handleUpdateNowIfNeeded();
        }

        ASSERT_TRUE (ProcessorTestSupport::waitForPublishedBank (expected));
        // The state is saved before the comparison block is played.
        const auto restoredState = ProcessorTestSupport::savedBlock (expected);
        const auto wanted = TestHost (expected).block (0.0, 512);
        ASSERT_FALSE (wanted.empty());

        CadrelleProcessor rendering;
        ASSERT_TRUE (setSectionsAndWait (rendering, chainOf ({ sectionWith ("A", "Cmaj7:1 G7:1") })));
        rendering.selectSection (0);
        // Has to be set before the state and the voicing arrive, since they come in as part of an
        // offline render.
        rendering.setNonRealtime (true);
        TestHost host (rendering);

        if (c.restores)
            rendering.setStateInformation (restoredState.getData(), (int) restoredState.getSize());

        if (c.setsVoicing)
            ProcessorTestSupport::hostSets (rendering, "bodyVoicing", 6.0f);

        // Nothing is awaited or flushed between the host's calls and this block, so the processor
        // itself has to have the new music ready. The whole event lists are compared, including
        // their order.
        EXPECT_EQ (host.block (0.0, 512), wanted);
    }
}
