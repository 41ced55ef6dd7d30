/*
 * Runs a CadrelleProcessor block by block without an audio device. Calls to block() and
 * bypassedBlock() go through run(), which moves the play head, hands the processor an empty MIDI
 * buffer and turns the note messages it finds there afterwards into Event values. Sections are put
 * together with sectionWith() and chainOf() and handed over with setSectionsAndWait(); check its
 * result before running blocks, because the bank is made on another thread.
 */
#pragma once

#include "ProcessorTestSupport.h"

#include <vector>

/** A host for playback tests: a play head the test moves, and the MIDI each block produced. */
namespace PlaybackTestSupport
{
    struct TestPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (playing);
            info.setBpm (bpm);
            info.setPpqPosition (ppq);
            return info;
        }

        bool playing = true;
        double bpm = 120.0;
        double ppq = 0.0;
    };

    struct Event
    {
        /* Offset from the start of the block it was produced in, not a position in the song. */
        int sample;
        bool on;
        int channel;
        int note;
        int velocity;

        /* Compares all five fields, so a test can compare whole event lists, order included. */
        bool operator== (const Event&) const = default;
    };

    class TestHost
    {
    public:
        explicit TestHost (CadrelleProcessor& p, double sampleRateToUse = 48000.0)
            : processor (p), sampleRate (sampleRateToUse)
        {
            processor.setPlayHead (&playHead);
            processor.prepareToPlay (sampleRate, 4096);
            midi.ensureSize (8192);
        }

        /* The processor is only referenced and may outlive this host, so it must let go of the
           play head that is destroyed with it. */
        ~TestHost() { processor.setPlayHead (nullptr); }

        /** Runs one block at the given position and returns its note events in buffer order. */
        std::vector<Event> block (double ppq, int numSamples, bool playing = true)
        {
            return run (ppq, numSamples, playing, false);
        }

        /** Runs one block as a host does while the user bypasses the plug-in. */
        std::vector<Event> bypassedBlock (double ppq, int numSamples)
        {
            return run (ppq, numSamples, true, true);
        }

        CadrelleProcessor& processor;
        double sampleRate;
        TestPlayHead playHead;
        juce::MidiBuffer midi;

    private:
        std::vector<Event> run (double ppq, int numSamples, bool playing, bool bypassed)
        {
            playHead.ppq = ppq;
            playHead.playing = playing;
            /* No audio channels: the block carries its length and nothing else, and the results
               come back as MIDI. */
            juce::AudioBuffer<float> audio (0, numSamples);
            /* The buffer is reused, so without this the last block's output would come in as this
               block's input. */
            midi.clear();

            if (bypassed)
                processor.processBlockBypassed (audio, midi);
            else
                processor.processBlock (audio, midi);

            std::vector<Event> events;

            for (const auto metadata : midi)
            {
                const auto message = metadata.getMessage();

                if (message.isNoteOnOrOff())
                    events.push_back ({ metadata.samplePosition, message.isNoteOn(), message.getChannel(),
                                        message.getNoteNumber(), message.getVelocity() });
            }

            return events;
        }
    };

    /** Sets the sections and waits, bounded, for the generation thread to publish them. */
    inline bool setSectionsAndWait (CadrelleProcessor& processor, const SectionMode::SectionChain& chain)
    {
        processor.setSectionChain (chain);

        /* The null check must come before the size is read. Comparing the counts rejects a bank
           built for a chain of another length. */
        return ProcessorTestSupport::waitForPublishedBank (processor)
            && processor.getActiveBank() != nullptr
            && (int) processor.getActiveBank()->sectionSnapshots.size() == chain.size();
    }

    inline SectionMode::SectionData sectionWith (const char* name, const char* progression)
    {
        SectionMode::SectionData section;
        section.name = name;
        section.progression = progression;
        return section;
    }

    inline SectionMode::SectionChain chainOf (std::initializer_list<SectionMode::SectionData> sections)
    {
        SectionMode::SectionChain chain;

        for (const auto& section : sections)
            chain.add (section);

        return chain;
    }
}
