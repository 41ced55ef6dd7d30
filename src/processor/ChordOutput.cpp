#include "ChordOutput.h"
#include "CadrelleProcessor.h"
#include "MidiNotes.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int chordVelocity = 110;
    constexpr int maxBoundariesPerBlock = 16;
    constexpr double sampleTolerance = 1.0e-6;

    bool covers (const Compiled::CompiledChord& chord, double tick) noexcept
    {
        return chord.chord.startTick <= tick && tick < chord.chord.startTick + chord.chord.lengthTicks;
    }


    const Compiled::OutputNote* findOutputNote (const std::vector<Compiled::OutputNote>& list, int channel, int note) noexcept
    {
        const auto found = std::lower_bound (list.begin(), list.end(), std::pair<int, int> (channel, note),
                                             [] (const Compiled::OutputNote& n, const std::pair<int, int>& key)
                                             { return std::pair<int, int> (n.channel, n.note) < key; });

        return found != list.end() && found->channel == channel && found->note == note ? &*found : nullptr;
    }
}

int ChordOutput::findChordIndexAtTick (const std::vector<Compiled::CompiledChord>& chords, double tick, int hint) noexcept
{
    const auto count = (int) chords.size();

    if (count == 0)
        return -1;

    if (hint >= 0 && hint < count)
    {
        if (covers (chords[(size_t) hint], tick))
            return hint;

        if (const auto next = (hint + 1) % count; covers (chords[(size_t) next], tick))
            return next;
    }

    const auto firstAfter = std::upper_bound (chords.begin(), chords.end(), tick,
                                              [] (double t, const Compiled::CompiledChord& c) { return t < c.chord.startTick; });

    if (firstAfter == chords.begin())
        return -1;

    const auto candidate = (int) std::distance (chords.begin(), firstAfter) - 1;
    return covers (chords[(size_t) candidate], tick) ? candidate : -1;
}

void CadrelleProcessor::playChords (const Compiled::CompiledSectionBank& bank, int section, double ppq, double tempo,
                                    double blockBeats, juce::MidiBuffer& midi, int numSamples) noexcept
{
    const auto& snapshotPointer = bank.snapshotFor (section);
    const auto* snapshot = snapshotPointer.get();

    if (snapshot == nullptr || snapshot->lengthBeats <= 0.0 || snapshot->chords.empty())
    {
        playbackStatus.publishIdle();
        switchOffSoundingNotes (midi);
        lastChordIndex = lastOutputLayerMode = -1;
        lastSnapshotSerial = snapshot != nullptr ? snapshot->serial : 0;
        return;
    }

    const auto length = snapshot->lengthBeats;
    auto beat = std::fmod (ppq - sectionStartBeat, length);

    if (beat < 0.0)
        beat += length;

    playbackStatus.publish ({ section, beat, length, tempo / 60.0,
                              numSamples / juce::jmax (currentSampleRate, 1.0),
                              juce::Time::getMillisecondCounterHiRes() });

    const auto& chords = snapshot->chords;
    const auto tick = beat * Ticks::perQuarterNote;
    const auto lengthTicks = length * Ticks::perQuarterNote;
    const auto storedMode = activeOutputLayerMode.load();
    const auto mode = storedMode >= 0 && storedMode < numOutputLayerModes ? storedMode : 0;
    const auto sameSnapshot = snapshot->serial == lastSnapshotSerial.load();
    auto chord = ChordOutput::findChordIndexAtTick (chords, tick, sameSnapshot ? lastChordIndex : -1);

    if (! (sameSnapshot && mode == lastOutputLayerMode && chord == lastChordIndex))
        sendChordNotes (*snapshot, chord, mode, chord == lastChordIndex && ! sameSnapshot, midi, 0, numSamples);

    const auto ticksPerSample = numSamples > 0 ? blockBeats * Ticks::perQuarterNote / numSamples : 0.0;

    if (ticksPerSample > 0.0)
    {
        auto cursor = tick;

        for (int pass = 0; pass < maxBoundariesPerBlock; ++pass)
        {
            double boundary = lengthTicks;

            if (chord >= 0)
            {
                const auto& current = chords[(size_t) chord].chord;
                boundary = juce::jmin (current.startTick + current.lengthTicks, lengthTicks);
            }
            else
            {
                for (const auto& c : chords)
                {
                    if (c.chord.startTick > cursor)
                    {
                        if (c.chord.startTick < lengthTicks)
                            boundary = c.chord.startTick;

                        break;
                    }
                }
            }

            // A boundary that falls on the next block's first sample can come out a hair below
            // numSamples; it belongs to the next block, not to this block's last sample.
            const auto offset = (boundary - tick) / ticksPerSample + sampleTolerance;

            if (cursor >= boundary || offset >= numSamples)
                break;

            const auto sectionEnds = boundary >= lengthTicks;

            // The next block's section choice switches to the upcoming section at its first sample.
            if (sectionEnds && upcomingSectionIndex.load() >= 0)
                break;

            const auto lookup = sectionEnds ? 0.0 : boundary;
            const auto next = ChordOutput::findChordIndexAtTick (chords, lookup, chord);

            if (next != chord)
                sendChordNotes (*snapshot, next, mode, false, midi, juce::jlimit (0, numSamples - 1, (int) offset), numSamples);

            if (sectionEnds)
                break;

            chord = next;
            cursor = lookup;
        }
    }

    lastSnapshotSerial = snapshot->serial;
}

void CadrelleProcessor::sendChordNotes (const CompiledSnapshot& snapshot, int chordIndex, int mode, bool keepIfUnchanged,
                                        juce::MidiBuffer& midi, int sampleOffset, int numSamples) noexcept
{
    static const std::vector<OutputNote> noNotes;
    const auto& target = chordIndex >= 0 && chordIndex < (int) snapshot.chords.size()
                             ? snapshot.chords[(size_t) chordIndex].outputNotes[(size_t) mode]
                             : noNotes;
    const auto targetCount = juce::jmin ((int) target.size(), maxSoundingNotes);

    auto unchanged = keepIfUnchanged && targetCount == numSoundingNotes;

    for (int i = 0; unchanged && i < targetCount; ++i)
        unchanged = soundingNotes[(size_t) i].channel == target[(size_t) i].channel && soundingNotes[(size_t) i].note == target[(size_t) i].note;

    if (! unchanged)
    {
        for (int i = 0; i < numSoundingNotes; ++i)
        {
            const auto& sounding = soundingNotes[(size_t) i];
            const auto* held = findOutputNote (target, sounding.channel, sounding.note);

            if (held == nullptr || ! held->legato)
                midi.addEvent (makeNoteMessage (false, sounding.channel, sounding.note, 0), sampleOffset);
        }

        const auto restrike = juce::jmin (juce::jmax (numSamples - 1, 0), sampleOffset + 1);

        for (int i = 0; i < targetCount; ++i)
        {
            const auto& note = target[(size_t) i];

            if (! note.legato)
            {
                midi.addEvent (makeNoteMessage (true, note.channel, note.note, chordVelocity), restrike);
                continue;
            }

            auto alreadySounding = false;

            for (int s = 0; s < numSoundingNotes && ! alreadySounding; ++s)
                alreadySounding = soundingNotes[(size_t) s].channel == note.channel && soundingNotes[(size_t) s].note == note.note;

            if (! alreadySounding)
                midi.addEvent (makeNoteMessage (true, note.channel, note.note, chordVelocity), sampleOffset);
        }

        for (int i = 0; i < targetCount; ++i)
            soundingNotes[(size_t) i] = { target[(size_t) i].channel, target[(size_t) i].note };

        numSoundingNotes = targetCount;
    }

    chordNotesSounding = numSoundingNotes > 0;
    lastChordIndex = chordIndex;
    lastOutputLayerMode = mode;
}
