#include "editor/PlayheadAnimation.h"
#include "processor/CadrelleProcessor.h"
#include "processor/compiler/SectionCompilation.h"
#include "views/PianoRollComponent.h"

#include <benchmark/benchmark.h>

// The roll repaints whole on every change of hover, selection or chords, and in two narrow strips
// on every playhead frame; it hit-tests on every mouse move. Targets: a full paint of a 64-chord
// section at 580 x 510 under 4 ms at scale 1 and under 12 ms at scale 2; a playhead frame under
// 0.3 ms; a hit test among 256 chords under 1 us. A song whose first chord is held ten million
// bars paints whole and in playhead strips in the time of a short one: what a paint costs
// follows its pixels, not its bars.
namespace
{
    const char* const longSong = "C:10000000 F G";

    /** The progression compiled as the processor compiles it, with Shimmer on so that every
        layer has notes.
    */
    Compiled::SnapshotPtr compiledSection (const juce::String& progression)
    {
        SectionMode::SectionData section;
        section.progression = progression;
        section.shimmerTopNote = true;
        section.bassLegato = true;
        return SectionCompiler::compileSnapshot (section, "1", 0, nullptr).first;
    }

    /** A section of the given number of chords from a mix of qualities and lengths. */
    Compiled::SnapshotPtr compiledSection (int numChords)
    {
        const char* chords[] = { "Cmaj7:1", "Am7:0.5", "Dm9:1", "G13:2", "Em7b5:0.5", "A7b9:1", "Fmaj9#11:1", "G7sus4:1" };
        juce::StringArray tokens;

        for (int i = 0; i < numChords; ++i)
            tokens.add (chords[i % 8]);

        return compiledSection (tokens.joinIntoString (" "));
    }

    /** The roll as the editor shows a section: sized to its viewport, one chord selected, one
        hovered, one outside the key, the playhead running.
    */
    struct ShownSection
    {
        explicit ShownSection (Compiled::SnapshotPtr section)
            : snapshot (std::move (section))
        {
            roll.setBounds (0, 0, 580, 510);
            roll.fitHeight = 510;
            roll.showAddChordColumn = true;
            roll.shownSnapshot = snapshot;
            roll.setChords (snapshot->parsedChords);
            roll.chordInfos.resize (roll.chords.size(), { {}, "ii", {}, 1 });

            // A short section takes its own last chord in place of one it lacks.
            const auto last = (int) roll.chords.size() - 1;
            roll.chordInfos[(size_t) juce::jmin (3, last)].scaleFit = 2;
            roll.selectedChordIndex = 1;
            roll.hoveredChordIndex = juce::jmin (5, last);
            roll.playheadBars = 2.5;
        }

        Compiled::SnapshotPtr snapshot;
        CadrelleProcessor processor;
        PianoRollComponent roll { processor };
    };

    void paintWhole (benchmark::State& state, Compiled::SnapshotPtr section)
    {
        ShownSection shown (std::move (section));
        const auto scale = (float) state.range (0);
        juce::Image image (juce::Image::ARGB, juce::roundToInt (580 * scale), juce::roundToInt (510 * scale), true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            shown.roll.paint (g);
        }
    }

    void pianoRollFullPaint (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        paintWhole (state, compiledSection ((int) state.range (1)));
    }

    void pianoRollLongSongFullPaint (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        paintWhole (state, compiledSection (longSong));
    }

    void paintPlayheadFrames (benchmark::State& state, Compiled::SnapshotPtr section)
    {
        ShownSection shown (std::move (section));
        juce::Image image (juce::Image::ARGB, 580, 510, true);
        {
            juce::Graphics g (image);
            shown.roll.paint (g); // records the geometry the strips are placed by
        }

        const auto& roll = shown.roll;
        const PlayheadAnimation::Geometry geometry { roll.playheadOriginX, roll.pixelsPerBar, roll.totalBars, roll.playheadGeometryValid };
        double bars = 2.5;

        for (auto _ : state)
        {
            const auto next = bars + 0.01;
            juce::RectangleList<int> strips;

            for (const auto& area : PlayheadAnimation::repaintAreas (geometry, roll.getLocalBounds(), bars, next))
                strips.addWithoutMerging (area);

            shown.roll.playheadBars = next;
            juce::Graphics g (image);
            g.reduceClipRegion (strips);
            shown.roll.paint (g);
            bars = next < roll.totalBars ? next : 0.0;
        }
    }

    void pianoRollPlayheadFrame (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        paintPlayheadFrames (state, compiledSection (64));
    }

    void pianoRollLongSongPlayheadFrame (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        paintPlayheadFrames (state, compiledSection (longSong));
    }

    void pianoRollHitTest (benchmark::State& state)
    {
        const auto snapshot = compiledSection (256);
        const auto& chords = snapshot->parsedChords;
        int x = 0;

        for (auto _ : state)
        {
            // What a mouse event costs the roll: the scale, then the search.
            const auto horizontal = PianoRollGeometry::horizontalOf (chords, 580, true);
            benchmark::DoNotOptimize (PianoRollGeometry::chordAt (chords, horizontal, { x, 200 }));
            x = (x + 37) % 580;
        }
    }

    BENCHMARK (pianoRollFullPaint)->ArgNames ({ "scale", "chords" })->Args ({ 1, 64 })->Args ({ 2, 64 })->Args ({ 1, 16 })->Args ({ 2, 16 })->Unit (benchmark::kMillisecond);
    BENCHMARK (pianoRollLongSongFullPaint)->ArgNames ({ "scale" })->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
    BENCHMARK (pianoRollPlayheadFrame)->Unit (benchmark::kMicrosecond);
    BENCHMARK (pianoRollLongSongPlayheadFrame)->Unit (benchmark::kMicrosecond);
    BENCHMARK (pianoRollHitTest)->Unit (benchmark::kNanosecond);
}
