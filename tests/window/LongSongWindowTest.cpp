#include "EditorWindow.h"
#include "editor/EditorProbe.h"

#include <gtest/gtest.h>

#include <functional>

// A song whose first chord is held ten million bars, restored as a host restores a project: the
// window answers the pointer as it does for a short song, since what a paint of the roll costs
// follows its pixels, not the song's bars.

namespace
{
    // Made before main, so before JUCE's message loop looks the atoms up (tests/TestMain.cpp).
    const CadrelleHost::WindowManagerAtoms windowManagerAtoms;

    /** A saved song handed over as a host restores a project. */
    void restoreSong (CadrelleProcessor& processor, const juce::File& file)
    {
        const auto xml = juce::parseXML (file);
        ASSERT_NE (xml, nullptr) << file.getFullPathName();

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    /** Runs the message loop until done holds, true if it held within ten seconds of the clock:
        a paint that blocks the loop past them counts as no answer, even if done holds after it.
    */
    bool answersWithinTenSeconds (const std::function<bool()>& done)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        return EditorWindow::waitUntil (done, 10000) && juce::Time::getMillisecondCounterHiRes() - start <= 10000.0;
    }

    /** The hover the roll showed at its last paint, read by a child that covers the roll, lets
        the pointer through and paints right after it in the same pass.
    */
    struct PaintedHover : juce::Component
    {
        explicit PaintedHover (PianoRollComponent& watchedRoll) : roll (watchedRoll)
        {
            setInterceptsMouseClicks (false, false);
            roll.addAndMakeVisible (this);
            setBounds (roll.getLocalBounds());
        }

        ~PaintedHover() override { roll.removeChildComponent (this); }

        void paint (juce::Graphics&) override { chord = roll.hoveredChordIndex; }

        PianoRollComponent& roll;
        int chord = -2;
    };
}

TEST (LongSongWindow, TheRollOfAChordHeldTenMillionBarsAnswersEachPointerMove)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    EditorWindow open;
    CadrelleEditorProbe probe { *open.editor };
    auto& roll = probe.pianoRoll();

    // Away from the window first: a move to where the pointer already is sends no motion.
    open.input.movePointerTo ({ 1279, 1 });
    // The demo song with section A's first chord held ten million bars: C:10000000 F G.
    restoreSong (open.processor, juce::File (CADRELLE_DEMO_SONG).getSiblingFile ("long-song.xml"));
    ASSERT_TRUE (answersWithinTenSeconds ([&roll]
    {
        return roll.chords.size() == 3 && roll.chords[0].lengthTicks == 10000000 * Ticks::perBar;
    })) << "the roll shows the song";

    const PaintedHover painted { roll };
    const auto top = roll.findParentComponentOfClass<juce::Viewport>()->getViewPositionY();

    // The other two chords are far narrower than a pixel; above the chord names lies the title row.
    const struct { const char* where; juce::Point<int> inRoll; int chord; } moves[] {
        { "over the long chord", { 200, top + PianoRollGeometry::gridTop + 60 }, 0 },
        { "onto the title row", { 250, top + PianoRollGeometry::headerTop / 2 }, -1 },
        { "back over the long chord", { 300, top + PianoRollGeometry::gridTop + 60 }, 0 },
    };

    for (const auto& move : moves)
    {
        open.input.movePointerTo (open.screenPointOf (roll, move.inRoll));
        EXPECT_TRUE (answersWithinTenSeconds ([&] { return painted.chord == move.chord; }))
            << move.where << ": the roll last painted chord " << painted.chord << " as hovered";
    }

    EXPECT_EQ (probe.hoveredChordLabel().getText(), "C | III") << "the hint names the chord under the pointer";
}
