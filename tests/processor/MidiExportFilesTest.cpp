#include "processor/MidiExportFiles.h"
#include "MidiNoteNumbers.h"

#include "io/ScratchFolder.h"
#include "processor/CadrelleProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace
{
    using Notes = std::vector<int>;

    struct ExportedChord
    {
        double start, length;
        Notes bass, body, shimmer;
    };

    Compiled::CompiledSnapshot snapshotOf (const std::vector<ExportedChord>& chords, const juce::String& rootKey = "C",
                                           const juce::String& scale = "Major", bool bassLegato = false, bool bodyLegato = false)
    {
        Compiled::CompiledSnapshot snapshot;
        snapshot.section.rootKey = rootKey;
        snapshot.section.scale = scale;
        snapshot.section.bassLegato = bassLegato;
        snapshot.section.bodyLegato = bodyLegato;
        snapshot.section.shimmerLegato = false;

        for (const auto& spec : chords)
        {
            Compiled::CompiledChord chord;
            chord.chord.startTick = spec.start;
            chord.chord.lengthTicks = spec.length;
            chord.chord.valid = true;
            chord.bassNotes = spec.bass;
            chord.bodyNotes = spec.body;
            chord.shimmerNotes = spec.shimmer;
            snapshot.chords.push_back (chord);
        }

        return snapshot;
    }

    juce::String hexOf (const void* data, size_t size)
    {
        return juce::String::toHexString (data, (int) size, 1).toUpperCase();
    }

    juce::String hexOf (const juce::String& text)
    {
        return hexOf (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    /** A meta event at delta 0 whose text is shorter than 128 bytes. */
    juce::String metaEvent (int type, const juce::String& text)
    {
        jassert (text.getNumBytesAsUTF8() < 128);
        return "00 FF " + juce::String::toHexString (type).paddedLeft ('0', 2) + " "
             + juce::String::toHexString ((int) text.getNumBytesAsUTF8()).paddedLeft ('0', 2).toUpperCase() + " " + hexOf (text);
    }

    /** The whole file around the given events; the end of track is added here. */
    juce::String fileWith (const juce::StringArray& events)
    {
        const auto track = (events.joinIntoString (" ") + " 00 FF 2F 00").trim();
        const auto length = juce::StringArray::fromTokens (track, " ", {}).size();
        const juce::uint8 lengthBytes[] { (juce::uint8) (length >> 24), (juce::uint8) (length >> 16), (juce::uint8) (length >> 8), (juce::uint8) length };
        return "4D 54 68 64 00 00 00 06 00 01 00 01 00 80 4D 54 72 6B " + hexOf (lengthBytes, 4) + " " + track;
    }

    juce::String hexOf (const juce::MemoryBlock& bytes) { return hexOf (bytes.getData(), bytes.getSize()); }

    using NoteList = std::vector<std::tuple<int, int, int, int>>; // channel, note, on, off; off -1 for a note that never ends

    /** The notes of a file as JUCE's reader pairs them, sorted; an empty list for no file. */
    NoteList notesReadBack (const juce::MemoryBlock& bytes)
    {
        juce::MemoryInputStream in (bytes, false);
        juce::MidiFile file;
        NoteList notes;

        if (! file.readFrom (in) || file.getNumTracks() != 1)
            return notes;

        const auto& track = *file.getTrack (0);

        for (int i = 0; i < track.getNumEvents(); ++i)
            if (const auto* event = track.getEventPointer (i); event->message.isNoteOn())
                notes.emplace_back (event->message.getChannel(), event->message.getNoteNumber(), (int) event->message.getTimeStamp(),
                                    event->noteOffObject != nullptr ? (int) event->noteOffObject->message.getTimeStamp() : -1);

        std::sort (notes.begin(), notes.end());
        return notes;
    }

    /** How many note-offs the file itself holds: the reader adds one for a note struck again
        before it ended.
    */
    int noteOffsWritten (const juce::MemoryBlock& bytes)
    {
        juce::MemoryInputStream in (bytes, false);
        juce::MidiFile file;

        if (! file.readFrom (in, false) || file.getNumTracks() != 1)
            return -1;

        const auto& track = *file.getTrack (0);
        return (int) std::count_if (track.begin(), track.end(), [] (const auto* event) { return event->message.isNoteOff(); });
    }

    using namespace MidiNoteNumbers;
}

//==============================================================================
TEST (MidiExportFiles, AreTheBytesOfTheSectionAsPlayed)
{
    const auto bodyMarker = juce::String (R"(VARNIK_CADRELLE_V1:{"role": "Body", "lengthBeats": 16.0, "root": 0, "scale": "Major"})");

    const struct
    {
        const char* name;
        Compiled::CompiledSnapshot snapshot;
        int layer; // 0 the All file
        juce::String expected;
    } cases[] = {
        // Both note-ons share a status byte, so the second is written without it (running
        // status); each note ends 4 ticks before its chord does.
        { "Body with root and scale", snapshotOf ({ { 0, 2048, {}, { C4, E4 }, {} } }), 2,
          fileWith ({ metaEvent (3, "Body"), metaEvent (1, bodyMarker), "00 92 3C 6E", "00 40 6E", "8F 7C 82 3C 00", "00 40 00" }) },
        { "a root that is no note", snapshotOf ({ { 0, 512, { C2 }, {}, {} } }, "H", "Major"), 1,
          fileWith ({ metaEvent (3, "Bass"), metaEvent (1, R"(VARNIK_CADRELLE_V1:{"role": "Bass", "lengthBeats": 4.0})"),
                      "00 91 24 6E", "83 7C 81 24 00" }) },
        { "no scale", snapshotOf ({ { 0, 512, {}, {}, { C4 } } }, "D", ""), 3,
          fileWith ({ metaEvent (3, "Shimmer"), metaEvent (1, R"(VARNIK_CADRELLE_V1:{"role": "Shimmer", "lengthBeats": 4.0})"),
                      "00 93 3C 6E", "83 7C 83 3C 00" }) },
        { "no chords, layer", snapshotOf ({}), 2,
          fileWith ({ metaEvent (3, "Body"), metaEvent (1, R"(VARNIK_CADRELLE_V1:{"role": "Body", "lengthBeats": 0.0, "root": 0, "scale": "Major"})") }) },
        { "no chords, All", snapshotOf ({}), 0, fileWith ({}) },
        // C2 is held through the second chord and written once, up to the chord that drops it.
        { "a held legato note", snapshotOf ({ { 0, 512, { C2 }, {}, {} }, { 512, 512, { C2 }, {}, {} }, { 1024, 512, { F2 }, {}, {} } }, "A", "Minor", true), 1,
          fileWith ({ metaEvent (3, "Bass"), metaEvent (1, R"(VARNIK_CADRELLE_V1:{"role": "Bass", "lengthBeats": 12.0, "root": 9, "scale": "Minor"})"),
                      "00 91 24 6E", "88 00 81 24 00", "00 91 29 6E", "84 00 81 29 00" }) },
        { "a chord shorter than the gap", snapshotOf ({ { 0, 3, {}, { C4 }, {} } }), 2,
          fileWith ({ metaEvent (3, "Body"), metaEvent (1, R"(VARNIK_CADRELLE_V1:{"role": "Body", "lengthBeats": 0.0234375, "root": 0, "scale": "Major"})"),
                      "00 92 3C 6E", "01 82 3C 00" }) },
        // C3 in Bass (detached) and Body (legato): channel 1 holds it once, as legato wins there;
        // channel 2 strikes it twice, channel 3 holds it.
        { "a note two layers share", snapshotOf ({ { 0, 512, { C3 }, { C3 }, {} }, { 512, 512, { C3 }, { C3 }, {} } }, "C", "Major", false, true), 0,
          fileWith ({ "00 91 30 6E", "00 90 30 6E", "00 92 30 6E", "83 7C 81 30 00", "04 91 30 6E", "83 7C 81 30 00", "04 80 30 00", "00 82 30 00" }) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (hexOf (MidiExport::makeExportBytes (c.snapshot, c.layer)), c.expected) << c.name;
}

TEST (MidiExportFiles, AllFileChannelOneTiesAndRestrikesAsPlaybackDoesWhereLayersOfOtherLegatoMeet)
{
    const auto notesOf = [] (const Compiled::CompiledSnapshot& snapshot)
    {
        NoteList notes;
        const auto sequence = MidiExport::makeAllSequence (snapshot);

        for (int i = 0; i < sequence.getNumEvents(); ++i)
            if (const auto* event = sequence.getEventPointer (i); event->message.isNoteOn() && event->noteOffObject != nullptr)
                notes.emplace_back (event->message.getChannel(), event->message.getNoteNumber(), (int) event->message.getTimeStamp(),
                                    (int) event->noteOffObject->message.getTimeStamp());

        std::sort (notes.begin(), notes.end());
        return notes;
    };

    const struct
    {
        const char* name;
        Compiled::CompiledSnapshot snapshot;
        NoteList expected;
    } cases[] = {
        // Body holds E4 legato, Shimmer strikes it again detached: on channel 1 the tied note
        // ends 4 ticks before that chord and is struck anew there.
        { "legato, then struck again", snapshotOf ({ { 0, 512, { C2 }, { E4 }, {} }, { 512, 512, { C2 }, {}, { E4 } } }, "C", "Major", false, true),
          { { 1, C2, 0, 508 }, { 1, C2, 512, 1020 }, { 1, E4, 0, 508 }, { 1, E4, 512, 1020 },
            { 2, C2, 0, 508 }, { 2, C2, 512, 1020 }, { 3, E4, 0, 512 }, { 4, E4, 512, 1020 } } },
        // Bass strikes C3 detached, then Body holds it legato: playback keeps the sounding note,
        // so channel 1 ties it from the first strike.
        { "struck, then held legato", snapshotOf ({ { 0, 512, { C3 }, {}, {} }, { 512, 512, {}, { C3 }, {} } }, "C", "Major", false, true),
          { { 1, C3, 0, 1024 }, { 2, C3, 0, 508 }, { 3, C3, 512, 1024 } } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (notesOf (c.snapshot), c.expected) << c.name;
}

TEST (MidiExportFiles, EveryNoteOfAShortChordEndsAfterItStartsInEveryFileAsJuceReadsItBack)
{
    const char* progressions[] = {
        "C:T1 G", "C:T2 G", "C:T3 G", "C:T4 G", "C:T3.5 G", "C:T0.4 G", "C:1/256 G", "C:0.005 G", "Am7:T1 F:T2 G",
        // The same chord struck again within a tick, a tick apart and a few ticks apart.
        "C:T0.3 C:T0.3 C", "C:T1 C:T1 C", "C:T3 C:T3 C G:T1 G:T1",
        "Am7:T1 Am7:T2 Fmaj7:T1 Fmaj7:T3 G7:T4 C",
    };

    for (const auto* progression : progressions)
    {
        for (const auto legato : { false, true })
        {
            SectionMode::SectionData section;
            section.progression = progression;
            section.shimmerTopNote = section.shimmerColorNotes = true;
            section.bassLegato = section.bodyLegato = section.shimmerLegato = legato;
            const auto snapshot = CadrelleProcessor::compileSnapshot (section, "1", 1, {}).first;
            ASSERT_NE (snapshot, nullptr) << progression;

            for (int layer = 0; layer < 4; ++layer)
            {
                const auto where = juce::String (progression) + (legato ? ", legato, " : ", ") + MidiExport::layerText (layer);
                const auto bytes = MidiExport::makeExportBytes (*snapshot, layer);
                const auto notes = notesReadBack (bytes);
                ASSERT_FALSE (notes.empty()) << where;

                for (const auto& [channel, note, on, off] : notes)
                    EXPECT_GT (off, on) << where << ": channel " << channel << " note " << note << " from tick " << on;

                EXPECT_EQ (noteOffsWritten (bytes), (int) notes.size()) << where << ": each note ends before its key is struck again";
            }
        }
    }
}

TEST (MidiExportFiles, ANoteShorterThanATickEndsATickLaterUnlessItsKeyIsStruckAgainFirst)
{
    const struct
    {
        const char* name;
        Compiled::CompiledSnapshot snapshot;
        int layer;
        NoteList expected;
    } cases[] = {
        { "a chord of 3 ticks, then another", snapshotOf ({ { 0, 3, { C2 }, {}, {} }, { 3, 512, { F2 }, {}, {} } }), 1,
          { { 2, C2, 0, 1 }, { 2, F2, 3, 511 } } },
        { "a chord of a fraction of a tick at a fractional start", snapshotOf ({ { 0, 2.6, {}, { C4 }, {} }, { 2.6, 0.2, {}, { E4 }, {} } }), 2,
          { { 3, C4, 0, 1 }, { 3, E4, 3, 4 } } },
        // One tick apart the first note ends at the second strike; within one tick the second
        // strike sounds alone.
        { "struck again a tick later", snapshotOf ({ { 0, 1, { C2 }, {}, {} }, { 1, 512, { C2 }, {}, {} } }), 1,
          { { 2, C2, 0, 1 }, { 2, C2, 1, 509 } } },
        { "struck again within the tick", snapshotOf ({ { 0, 0.4, { C2 }, {}, {} }, { 0.4, 512, { C2 }, {}, {} } }), 1,
          { { 2, C2, 0, 508 } } },
        { "struck again within the tick, All", snapshotOf ({ { 0, 0.4, {}, {}, { C4 } }, { 0.4, 512, {}, {}, { C4 } } }), 0,
          { { 1, C4, 0, 508 }, { 4, C4, 0, 508 } } },
        // Legato on Body: the first chord holds C3 into the second, Bass strikes it there, so
        // channel 1 ends the held note a tick after it began, at the second strike.
        { "a legato note struck again a tick later, All", snapshotOf ({ { 0, 1, {}, { C3 }, {} }, { 1, 512, { C3 }, {}, {} } }, "C", "Major", false, true), 0,
          { { 1, C3, 0, 1 }, { 1, C3, 1, 509 }, { 2, C3, 1, 509 }, { 3, C3, 0, 1 } } },
    };

    for (const auto& c : cases)
    {
        const auto bytes = MidiExport::makeExportBytes (c.snapshot, c.layer);
        EXPECT_EQ (notesReadBack (bytes), c.expected) << c.name;
        EXPECT_EQ (noteOffsWritten (bytes), (int) c.expected.size()) << c.name;
    }
}

TEST (MidiExportFiles, EventsBeyondWhatAFileHoldsGiveNoBytesRatherThanABrokenFile)
{
    // Each chord ends its note 4 ticks early, so a chord of longestGap + 4 ticks puts exactly
    // longestGap ticks between the note's two events.
    constexpr double longestGap = 0x0fffffff;
    constexpr double gapChord = longestGap + 4.0;

    const auto chordsOf = [] (int count, double length)
    {
        std::vector<ExportedChord> chords;

        for (int i = 0; i < count; ++i)
            chords.push_back ({ i * length, length, { C2 }, { C4 }, {} });

        return chords;
    };

    const struct
    {
        const char* name;
        std::vector<ExportedChord> chords;
        bool fits;
    } cases[] = {
        { "the longest gap a delta time holds", chordsOf (1, gapChord), true },
        { "one tick more", chordsOf (1, gapChord + 1.0), false },
        { "ten million bars", chordsOf (1, 1.0e7 * 512.0), false },
        // Every gap fits, but the later ticks pass what a 32-bit signed count holds.
        { "eight chords of the longest gap, ending below 2^31", chordsOf (8, longestGap), true },
        { "nine chords of the longest gap, ending past 2^31", chordsOf (9, longestGap), false },
        { "a length without an end", chordsOf (2, std::numeric_limits<double>::max()), false },
    };

    for (const auto& c : cases)
    {
        for (const auto layer : { 0, 1, 2 })
        {
            const auto snapshot = snapshotOf (c.chords);
            const auto bytes = MidiExport::makeExportBytes (snapshot, layer);
            EXPECT_EQ (! bytes.isEmpty(), c.fits) << c.name << ", layer " << layer;

            if (bytes.isEmpty())
                continue;

            // What fits reads back with the very note times that were written.
            juce::MemoryInputStream in (bytes, false);
            juce::MidiFile file;
            ASSERT_TRUE (file.readFrom (in)) << c.name;

            const auto sequence = layer == 0 ? MidiExport::makeAllSequence (snapshot) : MidiExport::makeLayerSequence (snapshot, layer);
            const auto* track = file.getTrack (0);
            ASSERT_EQ (track->getNumEvents(), sequence.getNumEvents() + 1) << c.name << ", layer " << layer << ": the end of track follows";

            for (int i = 0; i < sequence.getNumEvents(); ++i)
                EXPECT_EQ (track->getEventPointer (i)->message.getTimeStamp(), std::round (sequence.getEventPointer (i)->message.getTimeStamp()))
                    << c.name << ", layer " << layer << ", event " << i;
        }
    }
}

TEST (MidiExportFiles, WriteReplacesAnOlderLongerFileWholeAndFailsWithoutItsFolder)
{
    const ScratchFolder scratch;
    const auto file = scratch.base.getChildFile ("x.mid");
    ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("old bytes ", 100)));

    const auto bytes = MidiExport::makeExportBytes (snapshotOf ({ { 0, 512, { C2 }, {}, {} } }), 1);
    ASSERT_TRUE (MidiExport::writeExportFile (file, bytes));

    juce::MemoryBlock read;
    ASSERT_TRUE (file.loadFileAsData (read));
    EXPECT_EQ (read, bytes);

    EXPECT_FALSE (MidiExport::writeExportFile (scratch.base.getChildFile ("missing/x.mid"), bytes));
}
