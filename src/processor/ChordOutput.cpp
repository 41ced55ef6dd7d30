#include "ChordOutput.h"
#include "CadrelleProcessor.h"
#include "MidiNotes.h"
#include "SectionWalk.h"
#include "state/SectionTimeline.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int chordVelocity = 110;
    constexpr int maxBoundariesPerBlock = 16;
    constexpr double sampleTolerance = 1.0e-6;

    // JUCE's VST3 wrapper reserves this much for the MIDI buffer of every block. Chord changes
    // inside a block stay within it, so adding them never grows the buffer on the audio thread;
    // one that does not fit waits for the next block's start.
    constexpr int hostMidiBufferBytes = 2048;

    // Measured once when the library loads, as the buffer's layout is JUCE's own.
    const int midiBytesPerNoteEvent = []
    {
        juce::MidiBuffer buffer;
        buffer.addEvent (makeNoteMessage (NoteSwitch::on, 1, 60, chordVelocity), 0);
        return buffer.data.size();
    }();

    // Built when the library loads: a local static would register its destructor on first use,
    // which locks and may allocate on the audio thread.
    const std::vector<Compiled::OutputNote> noNotes;

    // A pass start that moved by more than rounding is a new pass of a section.
    constexpr double samePassTolerance = 1.0e-6;

    bool covers (const Compiled::CompiledChord& chord, double tick) noexcept
    {
        return chord.chord.startTick <= tick && tick < chord.chord.startTick + chord.chord.lengthTicks;
    }

    bool isPlayable (const Compiled::CompiledSnapshot* snapshot) noexcept
    {
        return snapshot != nullptr && snapshot->lengthBeats > 0.0 && ! snapshot->chords.empty();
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

void CadrelleProcessor::playChords (const Compiled::CompiledSectionBank& bank, int sectionCount, double ppq, double tempo,
                                    double blockBeats, bool jumped, juce::MidiBuffer& midi, int numSamples) noexcept
{
    const auto storedMode = activeOutputLayerMode.load();
    const auto mode = storedMode >= 0 && storedMode < numOutputLayerModes ? storedMode : 0;
    const auto* snapshot = bank.snapshotFor (currentSectionIndex).get();
    latestChordStrikeSample = 0;

    if (! isPlayable (snapshot))
    {
        playbackStatus.publishIdle();
        silenceChordNotes (snapshot, midi, 0);
    }
    else
    {
        const auto length = snapshot->lengthBeats;
        // A pass that began a little past the block start is at its first beat.
        const auto beat = ppq < sectionStartBeat ? 0.0 : std::fmod (ppq - sectionStartBeat, length);

        playbackStatus.publish ({ currentSectionIndex, beat, length, tempo / 60.0,
                                  numSamples / juce::jmax (currentSampleRate, 1.0),
                                  juce::Time::getMillisecondCounterHiRes() });

        const auto sameSnapshot = snapshot->serial == lastSnapshotSerial.load();
        const auto tick = beat * Ticks::perQuarterNote;
        auto chord = ChordOutput::findChordIndexAtTick (snapshot->chords, tick, sameSnapshot ? lastChordIndex : -1);

        // A pass that began right at this block's start was not played by the block before.
        const auto newPass = ! jumped && std::abs (sectionStartBeat - lastPlayedPassStartBeat) > samePassTolerance;

        // The block before struck its last chord a little past where this block starts (the tempo
        // slowed, or the host rounds its positions): that chord already sounds.
        if (sameSnapshot && ! newPass && ! jumped && lastChordIndex >= 0 && lastChordIndex < (int) snapshot->chords.size()
            && tick < snapshot->chords[(size_t) lastChordIndex].chord.startTick
            && snapshot->chords[(size_t) lastChordIndex].chord.startTick - tick <= blockBeats * Ticks::perQuarterNote)
            chord = lastChordIndex;

        if (newPass || ! (sameSnapshot && mode == lastOutputLayerMode && chord == lastChordIndex))
            sendChordNotes (*snapshot, chord, mode,
                            ! newPass && chord == lastChordIndex && ! sameSnapshot ? SoundingNotes::keepIfUnchanged : SoundingNotes::strikeAgain,
                            midi, 0, numSamples);
    }

    const auto beatsPerSample = numSamples > 0 ? blockBeats / numSamples : 0.0;
    auto sendsLeft = maxBoundariesPerBlock;

    while (beatsPerSample > 0.0 && sendsLeft > 0)
    {
        if (isPlayable (snapshot))
            playChordBoundariesOfPass (*snapshot, ppq, beatsPerSample, mode, midi, numSamples, sendsLeft);

        const auto passEnd = sectionStartBeat + juce::jmax (snapshot != nullptr ? snapshot->lengthBeats : 0.0, SectionMode::minimumSectionBeats);
        const auto offset = sampleOffsetOf (passEnd, ppq, beatsPerSample);

        if (offset >= numSamples || sendsLeft <= 0)
            break;

        // The next pass begins inside this block, at the sample where this one ends.
        SectionWalk::Position next { currentSectionIndex, queuedSectionIndex, passEnd };
        SectionWalk::beginNextPass (next, sectionCount, advanceAtSectionEnd);
        const auto* nextSnapshot = bank.snapshotFor (next.section).get();
        const auto firstChord = isPlayable (nextSnapshot) ? ChordOutput::findChordIndexAtTick (nextSnapshot->chords, 0.0, -1) : -1;

        if (! chordChangeFits (midi, nextSnapshot, firstChord, mode))
            break;

        enterPass (bank, sectionCount, next, ppq);
        snapshot = nextSnapshot;
        const auto sample = juce::jlimit (0, numSamples - 1, (int) offset);

        if (isPlayable (snapshot))
            sendChordNotes (*snapshot, firstChord, mode, SoundingNotes::strikeAgain, midi, sample, numSamples);
        else
            silenceChordNotes (snapshot, midi, sample);

        --sendsLeft;
    }

    lastSnapshotSerial = snapshot != nullptr ? snapshot->serial : 0;
    lastPlayedPassStartBeat = sectionStartBeat;
}

double CadrelleProcessor::sampleOffsetOf (double beat, double blockStartBeat, double beatsPerSample) noexcept
{
    // A boundary that falls on the next block's first sample can come out a hair below the block
    // size; it belongs to the next block, not to this block's last sample.
    return (beat - blockStartBeat) / beatsPerSample + sampleTolerance;
}

void CadrelleProcessor::playChordBoundariesOfPass (const CompiledSnapshot& snapshot, double ppq, double beatsPerSample, int mode,
                                                   juce::MidiBuffer& midi, int numSamples, int& sendsLeft) noexcept
{
    const auto& chords = snapshot.chords;
    const auto lengthTicks = snapshot.lengthBeats * Ticks::perQuarterNote;
    auto cursor = juce::jmax (0.0, (ppq - sectionStartBeat) * Ticks::perQuarterNote);
    auto chord = lastChordIndex;

    while (sendsLeft > 0)
    {
        double boundary = lengthTicks;

        if (chord >= 0 && chord < (int) chords.size())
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

        // The pass end belongs to the caller, which begins the next pass there.
        if (cursor >= boundary || boundary >= lengthTicks)
            return;

        const auto offset = sampleOffsetOf (sectionStartBeat + boundary / Ticks::perQuarterNote, ppq, beatsPerSample);

        if (offset >= numSamples)
            return;

        const auto next = ChordOutput::findChordIndexAtTick (chords, boundary, chord);

        if (next != chord)
        {
            if (! chordChangeFits (midi, &snapshot, next, mode))
            {
                sendsLeft = 0;
                return;
            }

            sendChordNotes (snapshot, next, mode, SoundingNotes::strikeAgain, midi, juce::jlimit (0, numSamples - 1, (int) offset), numSamples);
            --sendsLeft;
        }

        chord = next;
        cursor = boundary;
    }
}

bool CadrelleProcessor::chordChangeFits (const juce::MidiBuffer& midi, const CompiledSnapshot* snapshot, int chordIndex, int mode) const noexcept
{
    const auto targetCount = snapshot != nullptr && chordIndex >= 0 && chordIndex < (int) snapshot->chords.size()
                                 ? (int) snapshot->chords[(size_t) chordIndex].outputNotes[(size_t) mode].size()
                                 : 0;

    return midi.data.size() + midiBytesPerNoteEvent * (numSoundingNotes + targetCount) <= hostMidiBufferBytes;
}

void CadrelleProcessor::silenceChordNotes (const CompiledSnapshot* snapshot, juce::MidiBuffer& midi, int sampleOffset) noexcept
{
    switchOffSoundingNotes (midi, juce::jmax (sampleOffset, latestChordStrikeSample));
    lastChordIndex = lastOutputLayerMode = -1;
    lastSnapshotSerial = snapshot != nullptr ? snapshot->serial : 0;
}

void CadrelleProcessor::sendChordNotes (const CompiledSnapshot& snapshot, int chordIndex, int mode, SoundingNotes whatSounds,
                                        juce::MidiBuffer& midi, int sampleOffset, int numSamples) noexcept
{
    const auto& target = chordIndex >= 0 && chordIndex < (int) snapshot.chords.size()
                             ? snapshot.chords[(size_t) chordIndex].outputNotes[(size_t) mode]
                             : noNotes;
    const auto targetCount = juce::jmin ((int) target.size(), maxSoundingNotes);

    auto unchanged = whatSounds == SoundingNotes::keepIfUnchanged && targetCount == numSoundingNotes;

    for (int i = 0; unchanged && i < targetCount; ++i)
        unchanged = soundingNotes[(size_t) i].channel == target[(size_t) i].channel && soundingNotes[(size_t) i].note == target[(size_t) i].note;

    if (! unchanged)
    {
        // At one sample the buffer keeps the order of adding: the notes struck there before go
        // on and off in that order.
        sampleOffset = juce::jmax (sampleOffset, latestChordStrikeSample);

        for (int i = 0; i < numSoundingNotes; ++i)
        {
            const auto& sounding = soundingNotes[(size_t) i];
            const auto* held = findOutputNote (target, sounding.channel, sounding.note);

            if (held == nullptr || ! held->legato)
                midi.addEvent (makeNoteMessage (NoteSwitch::off, sounding.channel, sounding.note, 0), sampleOffset);
        }

        const auto restrike = juce::jmin (juce::jmax (numSamples - 1, 0), sampleOffset + 1);

        for (int i = 0; i < targetCount; ++i)
        {
            const auto& note = target[(size_t) i];

            if (! note.legato)
            {
                midi.addEvent (makeNoteMessage (NoteSwitch::on, note.channel, note.note, chordVelocity), restrike);
                latestChordStrikeSample = restrike;
                continue;
            }

            auto alreadySounding = false;

            for (int s = 0; s < numSoundingNotes && ! alreadySounding; ++s)
                alreadySounding = soundingNotes[(size_t) s].channel == note.channel && soundingNotes[(size_t) s].note == note.note;

            if (! alreadySounding)
            {
                midi.addEvent (makeNoteMessage (NoteSwitch::on, note.channel, note.note, chordVelocity), sampleOffset);
                latestChordStrikeSample = juce::jmax (latestChordStrikeSample, sampleOffset);
            }
        }

        for (int i = 0; i < targetCount; ++i)
            soundingNotes[(size_t) i] = { target[(size_t) i].channel, target[(size_t) i].note };

        numSoundingNotes = targetCount;
    }

    chordNotesSounding = numSoundingNotes > 0;
    lastChordIndex = chordIndex;
    lastOutputLayerMode = mode;
}
