#pragma once

#include "editor/CadrelleEditor.h"
#include "editor/EditorProbe.h"
#include "processor/CadrelleProcessor.h"

#include <cstdlib>
#include <memory>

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
        processor.resetToPersistentState (state, true);
        return waitForPublishedBank (processor);
    }

    /** A processor holding the song, in C Major when asked, and its window open on the first
        section with its first polls done, on a scratch application-data folder of the given
        name that goes with it. The window is never put on the desktop; it is made visible so
        that repaint requests travel up to it.
    */
    struct OpenWindow
    {
        OpenWindow (const char* appDataName, bool inCMajor)
            : appData (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (appDataName))
        {
            ::setenv ("VARNIK_APP_DATA_DIR", appData.getFullPathName().toRawUTF8(), 1);
            ::setenv ("VARNIK_OPENGL", "0", 1);
            processor = std::make_unique<CadrelleProcessor>();

            if (! load (*processor, inCMajor))
                return;

            window.reset (dynamic_cast<CadrelleEditor*> (processor->createEditor()));

            if (window == nullptr)
                return;

            probe = std::make_unique<CadrelleEditorProbe> (*window);
            window->setVisible (true);

            for (int tick = 0; tick < 3; ++tick)
                settle();
        }

        ~OpenWindow()
        {
            probe.reset();
            window.reset();
            processor.reset();
            appData.deleteRecursively();
        }

        bool isReady() const { return window != nullptr && ! processor->isRecompilePending(); }

        /** The compile an edit asked for, then the poll tick that takes the new bank in. */
        void settle()
        {
            waitForPublishedBank (*processor);
            window->timerCallback (1);
        }

        const juce::File appData;
        std::unique_ptr<CadrelleProcessor> processor;
        std::unique_ptr<CadrelleEditor> window;
        std::unique_ptr<CadrelleEditorProbe> probe;
    };
}
