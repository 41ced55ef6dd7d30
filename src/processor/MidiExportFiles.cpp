#include "MidiExportFiles.h"

#include "engine/MusicTheory.h"
#include "io/JsonText.h"
#include "processor/CadrelleProcessor.h"
#include "processor/compiler/OutputLayerLegatoMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace MidiExport
{
    namespace
    {
        constexpr int ticksPerQuarterNote = 128;
        constexpr juce::uint8 noteOnVelocity = 110;

        // A detached note stops this many ticks before the next strike, so a pitch the next chord
        // repeats is heard as struck again rather than tied.
        constexpr double detachedGapTicks = 4.0;

        const juce::String markerPrefix { "VARNIK_CADRELLE_V1:" };

        bool isLayer (int layer) { return layer >= 1 && layer <= 3; }

        double snapshotEndTick (const Compiled::CompiledSnapshot& snapshot)
        {
            if (snapshot.chords.empty())
                return 0.0;

            const auto& last = snapshot.chords.back().chord;
            return last.startTick + last.lengthTicks;
        }

        /** One note as the exports build it, in snapshot ticks. */
        struct TimedNote
        {
            int channel, key;
            double start, end;
        };

        /** Where a file's time lies: it holds whole ticks only. */
        double wholeTick (double tick) { return std::round (tick); }

        /** Adds both ends of every note in whole ticks, each note-on before its note-off, the
            notes of one (channel, key) given in the order they are struck. Readers pair a
            note-off with the note already sounding and, at one tick, take note-offs first, so a
            note whose note-off is not later than its note-on would sound to the end of the file:
            a note too short for a tick ends one tick after it starts, yet never after its key's
            next strike, and one that its key strikes again at its own tick is left out, as that
            strike sounds in its place. A time that is no finite number stays as it is, for the
            file check to refuse. Equal times keep the order in which events were added.
        */
        void addNotes (juce::MidiMessageSequence& sequence, const std::vector<TimedNote>& notes)
        {
            const auto fileKey = [] (const TimedNote& n) { return std::pair (juce::jlimit (1, 16, n.channel), n.key & 0x7f); };

            constexpr auto none = std::numeric_limits<double>::infinity();
            std::vector<double> nextStrike (notes.size(), none);
            std::map<std::pair<int, int>, double> laterStrike;

            for (auto i = notes.size(); i-- > 0;)
            {
                auto& later = laterStrike.try_emplace (fileKey (notes[i]), none).first->second;
                nextStrike[i] = later;
                later = wholeTick (notes[i].start);
            }

            for (size_t i = 0; i < notes.size(); ++i)
            {
                const auto start = wholeTick (notes[i].start);

                if (nextStrike[i] <= start)
                    continue;

                const auto end = std::min (std::max (wholeTick (notes[i].end), start + 1.0), nextStrike[i]);
                const auto [channel, key] = fileKey (notes[i]);
                sequence.addEvent (juce::MidiMessage::noteOn (channel, key, noteOnVelocity), start);
                sequence.addEvent (juce::MidiMessage::noteOff (channel, key, (juce::uint8) 0), end);
            }
        }

        void finish (juce::MidiMessageSequence& sequence)
        {
            sequence.sort();
            sequence.updateMatchedPairs();
        }

        /** Whether juce's writer can store every event of the sorted sequence truthfully: it
            rounds each time to an int and stores the gap to the previous event as a
            variable-length quantity of at most four bytes (28 bits). Beyond either it writes a
            file that reads back with other times, or cannot be read at all.
        */
        bool timesFitAFile (const juce::MidiMessageSequence& sequence)
        {
            constexpr auto latestTick = (double) std::numeric_limits<int>::max();
            constexpr int longestGap = 0x0fffffff;
            auto previous = 0;

            for (const auto* event : sequence)
            {
                const auto time = event->message.getTimeStamp();

                // Written so that a time that is not a number fails as well.
                if (! (time >= 0.0 && time <= latestTick - 0.5))
                    return false;

                const auto tick = juce::roundToInt (time);

                if (tick - previous > longestGap)
                    return false;

                previous = tick;
            }

            return true;
        }

        constexpr size_t trackLengthOffset = 18, trackDataOffset = 22;

        /** Whether the track chunk's length field holds the length of what follows it: a 32-bit
            field that juce fills without a check.
        */
        bool trackLengthFits (const juce::MemoryBlock& bytes)
        {
            if (bytes.getSize() < trackDataOffset)
                return false;

            const auto length = juce::ByteOrder::bigEndianInt (static_cast<const char*> (bytes.getData()) + trackLengthOffset);
            return (juce::uint64) length == (juce::uint64) (bytes.getSize() - trackDataOffset);
        }
    }

    juce::String layerText (int layer)
    {
        switch (layer)
        {
            case 1: return "Bass";
            case 2: return "Body";
            case 3: return "Shimmer";
            default: return "All";
        }
    }

    juce::String makeLayerMarkerText (const Compiled::CompiledSnapshot& snapshot, int layer)
    {
        auto* marker = new juce::DynamicObject();
        const juce::var json (marker);

        marker->setProperty ("role", layerText (layer));
        marker->setProperty ("lengthBeats", snapshotEndTick (snapshot) / ticksPerQuarterNote);

        const auto& section = snapshot.section;
        const auto root = MusicTheory::pitchClassForNote (section.rootKey);

        if (root >= 0 && section.scale.isNotEmpty())
        {
            marker->setProperty ("root", root);
            marker->setProperty ("scale", section.scale);
        }

        return markerPrefix + varnik::json::write (json, varnik::json::Layout::oneLine);
    }

    juce::MidiMessageSequence makeLayerSequence (const Compiled::CompiledSnapshot& snapshot, int layer)
    {
        juce::MidiMessageSequence sequence;

        if (! isLayer (layer))
            return sequence;

        sequence.addEvent (juce::MidiMessage::textMetaEvent (3, layerText (layer)), 0.0);
        sequence.addEvent (juce::MidiMessage::textMetaEvent (1, makeLayerMarkerText (snapshot, layer)), 0.0);

        // The layer's notes, legato ties resolved, in the order they close.
        std::vector<TimedNote> notes;

        for (const auto& note : CadrelleProcessor::renderArrangementLayerNotes (snapshot, layer))
            notes.push_back ({ layer + 1, note.note, note.startTick, note.endTick });

        addNotes (sequence, notes);

        finish (sequence);
        return sequence;
    }

    juce::MidiMessageSequence makeAllSequence (const Compiled::CompiledSnapshot& snapshot)
    {
        struct Sounding
        {
            double start;
            double detachedEnd; // where a note struck without legato ends unless the next chord ties it; < 0 for a legato one
        };

        std::vector<TimedNote> notes; // in the order they close, so each key's in the order struck
        std::map<std::pair<int, int>, Sounding> sounding; // (channel, note), ascending

        for (const auto& compiled : snapshot.chords)
        {
            const auto start = compiled.chord.startTick;
            const auto length = compiled.chord.lengthTicks;
            const auto legatoMap = SectionCompiler::makeOutputLayerNoteLegatoMap (compiled, 0, snapshot.section);

            for (auto note = sounding.begin(); note != sounding.end();)
            {
                const auto held = legatoMap.find (note->first);

                // A chord that holds a sounding note with legato ties it, however it was struck,
                // as playback does.
                if (held != legatoMap.end() && held->second)
                {
                    ++note;
                    continue;
                }

                const auto& [begin, detachedEnd] = note->second;
                const auto end = detachedEnd >= 0.0 ? detachedEnd
                               : held == legatoMap.end() ? start
                                                         : std::max (start - detachedGapTicks, begin); // struck again: heard as a new strike
                notes.push_back ({ note->first.first, note->first.second, begin, end });
                note = sounding.erase (note);
            }

            for (const auto& [key, legato] : legatoMap)
            {
                if (! legato)
                    sounding[key] = { start, std::max (start + length - detachedGapTicks, start) };
                else if (auto tied = sounding.find (key); tied != sounding.end())
                    tied->second.detachedEnd = -1.0;
                else
                    sounding[key] = { start, -1.0 };
            }
        }

        const auto end = snapshotEndTick (snapshot);

        for (const auto& [key, note] : sounding)
            notes.push_back ({ key.first, key.second, note.start, note.detachedEnd >= 0.0 ? note.detachedEnd : end });

        juce::MidiMessageSequence sequence;
        addNotes (sequence, notes);
        finish (sequence);
        return sequence;
    }

    juce::MemoryBlock makeFileBytes (const juce::MidiMessageSequence& sequence)
    {
        if (! timesFitAFile (sequence))
            return {};

        juce::MidiFile file;
        file.setTicksPerQuarterNote (ticksPerQuarterNote);
        file.addTrack (sequence);

        juce::MemoryOutputStream out;

        if (! file.writeTo (out, 1))
            return {};

        auto bytes = out.getMemoryBlock();
        return trackLengthFits (bytes) ? bytes : juce::MemoryBlock();
    }

    juce::MemoryBlock makeExportBytes (const Compiled::CompiledSnapshot& snapshot, int layer)
    {
        return makeFileBytes (isLayer (layer) ? makeLayerSequence (snapshot, layer) : makeAllSequence (snapshot));
    }

    bool writeExportFile (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        juce::FileOutputStream out (file, 16384);

        if (! out.openedOk() || ! out.setPosition (0) || out.truncate().failed())
            return false;

        if (! out.write (bytes.getData(), bytes.getSize()))
            return false;

        out.flush();
        return out.getStatus().wasOk();
    }
}
