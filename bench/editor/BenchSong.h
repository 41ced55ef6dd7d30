#pragma once

#include "editor/BenchEditorWindow.h"
#include "processor/CadrelleProcessor.h"

/** The song the editor benchmarks open: 32 sections of 64 whole-bar chords, the first selected. */
namespace BenchSong
{
    constexpr int sectionCount = 32;
    constexpr int chordsPerSection = 64;

    inline const juce::StringArray songChords { "C", "Am", "F", "G", "Dm7", "Em", "Fmaj7", "G7" };

    /** chordsPerSection whole-bar chords, cycling through chords from the given offset. */
    inline juce::String progressionOf64Chords (const juce::StringArray& cycle, int offset)
    {
        juce::StringArray tokens;

        for (int i = 0; i < chordsPerSection; ++i)
            tokens.add (cycle[(i + offset) % cycle.size()] + ":1");

        return tokens.joinIntoString (" ");
    }

    /** Waits, bounded, until the generation thread has published the newest request. */
    inline bool waitForPublishedBank (const CadrelleProcessor& processor)
    {
        for (int attempt = 0; attempt < 1000 && processor.isRecompilePending(); ++attempt)
            juce::Thread::sleep (1);

        return ! processor.isRecompilePending();
    }

    /** Loads the song, section i starting i chords into the cycle, each section in C major when
        asked, and waits for it to compile; false when it did not in time.
    */
    inline bool load (CadrelleProcessor& processor, bool inCMajor)
    {
        auto state = processor.copyPersistentState();
        state.sections = {};

        for (int i = 0; i < sectionCount; ++i)
        {
            SectionMode::SectionData section;
            section.name = "Section " + juce::String (i + 1);
            section.progression = progressionOf64Chords (songChords, i);

            if (inCMajor)
            {
                section.rootKey = "C";
                section.scale = "Major";
            }

            state.sections.add (section);
        }

        state.selectedSectionViewIndex = 0;
        CadrelleProcessor::applySectionToState (state, state.sections[0]);
        processor.resetToPersistentState (state, CadrelleProcessor::RuntimeSyncFields::keep);
        return waitForPublishedBank (processor);
    }

    /** A processor holding the song, in C Major when asked, and its window open on the first
        section with its first polls done. The window is never put on the desktop; it is made
        visible so that repaint requests travel up to it.
    */
    struct OpenWindow : BenchEditorWindow
    {
        OpenWindow (const char* appDataName, bool inCMajor)
            : BenchEditorWindow (appDataName, [inCMajor] (CadrelleProcessor& p) { return load (p, inCMajor); })
        {
            if (window == nullptr)
                return;

            window->setVisible (true);

            for (int tick = 0; tick < 3; ++tick)
                settle();
        }

        bool isReady() const { return window != nullptr && ! processor->isRecompilePending(); }

        /** The compile an edit asked for, then the poll tick that takes the new bank in. */
        void settle()
        {
            waitForPublishedBank (*processor);
            window->timerCallback (1);
        }
    };
}
