/*
 * Writes played events as a tab-separated list or as a MIDI file. Both writers build their whole
 * content in memory first and then pass a small writing function to replaceFile, which handles the
 * temporary file and the errors. The list gives beats on the host's timeline, start beat included,
 * whereas MIDI ticks count from the first block.
 */
#include "PlayedEventFiles.h"

#include <cmath>
#include <functional>
#include <map>

namespace CadrelleHost
{
    namespace
    {
        constexpr int ticksPerQuarterNote = 960;
        constexpr int beatDecimals = 6;

        // Writes to a temporary file and swaps it in at the end, so an existing target keeps its
        // old content when writing fails.
        juce::Result replaceFile (const juce::File& file, const std::function<bool (juce::OutputStream&)>& write)
        {
            // Deletes the temporary file when it goes out of scope, which covers the early returns
            // as well.
            juce::TemporaryFile temporary (file);

            {
                // The inner scope closes the stream before the swap; the file must not still be
                // open for writing when it takes the target's place.
                juce::FileOutputStream stream (temporary.getFile());

                if (! stream.openedOk() || ! write (stream))
                    return juce::Result::fail ("could not write " + file.getFullPathName());

                // Pushes out buffered bytes so that a late write error, such as a full disk, shows
                // in the status checked next.
                stream.flush();

                if (stream.getStatus().failed())
                    return juce::Result::fail ("could not write " + file.getFullPathName() + ": " + stream.getStatus().getErrorMessage());
            }

            if (! temporary.overwriteTargetFileWithTemporary())
                return juce::Result::fail ("could not replace " + file.getFullPathName());

            return juce::Result::ok();
        }
    }

    juce::Result writeEventList (const PlayedEvents& events, const Transport& transport, const juce::File& file)
    {
        juce::String text ("sample\tbeat\tchannel\tkind\tnote\tvelocity\n");

        for (const auto& event : events)
        {
            if (const auto note = asPlayedNote (event.message))
            {
                text << juce::String (event.sample) << '\t'
                     << juce::String (transport.beatAt (event.sample), beatDecimals) << '\t'
                     << note->channel << '\t'
                     << (note->on ? "on" : "off") << '\t'
                     << note->note << '\t'
                     << note->velocity << '\n';
            }
        }

        // The two flags turn off UTF-16 and the byte order mark, so the list is plain UTF-8 with
        // "\n" line ends.
        return replaceFile (file, [&text] (juce::OutputStream& stream)
                            { return stream.writeText (text, false, false, "\n"); });
    }

    juce::Result writeMidiFile (const PlayedEvents& events, const Transport& transport, const juce::File& file)
    {
        juce::MidiMessageSequence conductor;
        // The tempo event takes microseconds per quarter note: 120 bpm gives 60000000 / 120 =
        // 500000.
        conductor.addEvent (juce::MidiMessage::tempoMetaEvent (juce::roundToInt (60.0e6 / transport.bpm)));
        conductor.addEvent (juce::MidiMessage::timeSignatureMetaEvent (beatsPerBar, 4));

        // Events of one channel keep the order they were played in, also at one tick: a note
        // re-struck one sample after its note-off falls on the same tick.
        std::map<int, juce::MidiMessageSequence> channelTracks;

        for (const auto& event : events)
        {
            const auto channel = event.message.getChannel();

            // The channel is 0 for messages that belong to none, such as system exclusive ones;
            // they have no track to go to.
            if (channel < 1)
                continue;

            auto message = event.message;
            // Sample 24000 at 120 bpm and 48000 Hz is beat 1 and so tick 960. One sample there is
            // only 0.04 tick, which is why neighbouring samples can share a tick.
            message.setTimeStamp (std::round (transport.beatsIn ((double) event.sample) * ticksPerQuarterNote));
            channelTracks[channel].addEvent (message);
        }

        juce::MidiFile midiFile;
        midiFile.setTicksPerQuarterNote (ticksPerQuarterNote);
        midiFile.addTrack (conductor);

        // The map iterates by ascending key, which puts the tracks in channel order.
        for (const auto& [channel, track] : channelTracks)
            midiFile.addTrack (track);

        return replaceFile (file, [&midiFile] (juce::OutputStream& stream)
                            { return midiFile.writeTo (stream, 1); });
    }
}
