/*
 * Runs the host program for one section at a time, reads the event list it writes, then exports
 * that section from a processor in this process and compares the two lists of notes. Both readers
 * sort their notes with the same operator, because the comparison walks the lists by index. A note
 * whose end was not found carries off -1 on either side. One processor and one scratch folder
 * serve the whole run, so the file names carry the section, and for exports the layer as well.
 */
#include "processor/MidiExportFiles.h"
#include "processor/ProcessorTestSupport.h"

#include "io/ScopedAppDataFolder.h"
#include "io/ScratchFolder.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

// The export files of every demo-song section against what the built plug-in plays for that
// section in cadrelle-host, as a host would hear it: the same strikes at the same ticks, and
// each note released where playback releases it or up to 4 ticks before.

namespace
{
    // Also the divisor that turns a section index into the host's activeSection value: 0, 0.25,
    // 0.5 and 0.75.
    constexpr int sectionCount = 4;
    // Matches the time format fileNotes insists on, so beats from the host and ticks from a file
    // share one scale: beat 1.5 is tick 192.
    constexpr double ticksPerBeat = 128.0;

    struct Note
    {
        int channel, note, on, off;

        // Leaves out the end, which may differ by up to 4 ticks. The tuple holds references, so it
        // must not outlive the note.
        auto strike() const { return std::tie (channel, note, on); }
        bool operator< (const Note& other) const { return std::tie (channel, note, on, off) < std::tie (other.channel, other.note, other.on, other.off); }
    };

    /** cadrelle-host's event list: each note-on paired with the next note-off of its key. */
    std::vector<Note> playedNotes (const juce::File& events)
    {
        juce::StringArray lines;
        lines.addLines (events.loadFileAsString());
        std::vector<Note> notes;
        std::vector<size_t> open;

        // Starts at 1, so the first line is never read as an event.
        for (int i = 1; i < lines.size(); ++i)
        {
            const auto fields = juce::StringArray::fromTokens (lines[i], "\t", {});

            if (fields.size() < 6)
                continue;

            // Rounded to whole ticks, so that strikes can be compared for equality with those of
            // the file.
            const auto tick = juce::roundToInt (fields[1].getDoubleValue() * ticksPerBeat);
            const auto channel = fields[2].getIntValue(), key = fields[4].getIntValue();

            if (fields[3] == "on")
            {
                // An index rather than a pointer, since notes may reallocate as it grows. It is
                // taken before the push, when size() is still the new note's position.
                open.push_back (notes.size());
                notes.push_back ({ channel, key, tick, -1 });
                continue;
            }

            // Whatever is not "on" counts as a note-off. It closes the oldest open note of its
            // key; one that matches nothing is ignored.
            for (auto it = open.begin(); it != open.end(); ++it)
            {
                if (notes[*it].channel == channel && notes[*it].note == key)
                {
                    notes[*it].off = tick;
                    open.erase (it);
                    break;
                }
            }
        }

        // Sorting has to wait until here, because open refers to notes by position.
        std::sort (notes.begin(), notes.end());
        return notes;
    }

    std::vector<Note> fileNotes (const juce::File& file)
    {
        juce::FileInputStream in (file);
        juce::MidiFile midi;
        std::vector<Note> notes;

        if (! in.openedOk() || ! midi.readFrom (in) || midi.getNumTracks() != 1 || midi.getTimeFormat() != 128)
            return notes;

        // getTrack gives a const sequence, so the pairing that fills noteOffObject runs on a copy.
        juce::MidiMessageSequence track (*midi.getTrack (0));
        track.updateMatchedPairs();

        for (int i = 0; i < track.getNumEvents(); ++i)
            if (const auto* event = track.getEventPointer (i); event->message.isNoteOn())
                notes.push_back ({ event->message.getChannel(), event->message.getNoteNumber(), juce::roundToInt (event->message.getTimeStamp()),
                                   event->noteOffObject != nullptr ? juce::roundToInt (event->noteOffObject->message.getTimeStamp()) : -1 });

        std::sort (notes.begin(), notes.end());
        return notes;
    }

    /** The demo song's section as this processor compiles it, or null when it never did. */
    Compiled::SnapshotPtr demoSnapshot (CadrelleProcessor& processor, int section)
    {
        const auto xml = juce::parseXML (juce::File (CADRELLE_DEMO_STATE));
        juce::MemoryBlock state;
        juce::AudioProcessor::copyXmlToBinary (*xml, state);
        processor.setStateInformation (state.getData(), (int) state.getSize());

        if (! ProcessorTestSupport::waitForPublishedBank (processor))
            return {};

        return processor.getActiveBank()->snapshotFor (section);
    }
}

TEST (MidiExportPlayback, EveryFileOfEveryDemoSectionMatchesWhatThePluginPlays)
{
    // Declared before the processor so that both folders outlive it.
    const ScopedAppDataFolder appData;
    const ScratchFolder scratch;
    CadrelleProcessor processor;

    for (int section = 0; section < sectionCount; ++section)
    {
        const auto events = scratch.base.getChildFile ("played-" + juce::String (section) + ".tsv");
        juce::ChildProcess host;
        ASSERT_TRUE (host.start (juce::StringArray { CADRELLE_HOST, "play", "--plugin", CADRELLE_PLUGIN, "--state", CADRELLE_DEMO_STATE,
                                                     "--param", "outputLayerMode=0", "--param", "activeSection=" + juce::String (section / (double) sectionCount),
                                                     "--bars", "4", "--events", events.getFullPathName() },
                                 juce::ChildProcess::wantStdOut));
        // The event list is read after the host has ended with exit code 0, not while it may still
        // be writing.
        ASSERT_TRUE (host.waitForProcessToFinish (TestWaits::patientChildProcessMs));
        ASSERT_EQ (host.getExitCode(), 0u);
        const auto hostOutput = host.readAllProcessOutput();

        const auto played = playedNotes (events);
        ASSERT_FALSE (played.empty()) << "section " << section;

        const auto snapshot = demoSnapshot (processor, section);
        ASSERT_NE (snapshot, nullptr) << "the demo song compiled";
        const auto name = processor.getSectionChain()[section].name;
        // Without this check, a host playing some other section would look like a fault in the
        // export.
        EXPECT_TRUE (hostOutput.contains ("section selector: \"" + name + "\"")) << "the plug-in kept the host's section\n" << hostOutput;

        for (int layer = 0; layer < 4; ++layer)
        {
            const auto file = scratch.base.getChildFile (juce::String (section) + "-" + MidiExport::layerText (layer) + ".mid");
            ASSERT_TRUE (MidiExport::writeExportFile (file, MidiExport::makeExportBytes (*snapshot, layer)));

            auto expected = played;

            // Layer 0 keeps all channels. Layer n sits on channel n + 1, so Body, layer 2, is
            // compared with channel 3.
            if (layer > 0)
                expected.erase (std::remove_if (expected.begin(), expected.end(), [layer] (const Note& n) { return n.channel != layer + 1; }), expected.end());

            const auto exported = fileNotes (file);
            const auto where = "section " + std::to_string (section) + ", " + MidiExport::layerText (layer).toStdString();
            // Must stop the test on a mismatch, as the loop below indexes both lists with one
            // counter.
            ASSERT_EQ (exported.size(), expected.size()) << where;

            for (size_t i = 0; i < exported.size(); ++i)
            {
                EXPECT_EQ (exported[i].strike(), expected[i].strike()) << where << ", note " << i;
                EXPECT_LE (exported[i].off, expected[i].off) << where << ", note " << i;
                // With the line above this allows a window: a note released at 512 in playback may
                // end anywhere from 508 to 512 in the file.
                EXPECT_GE (exported[i].off, expected[i].off - 4) << where << ", note " << i;
            }
        }
    }
}
