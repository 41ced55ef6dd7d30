#include "EditorWindow.h"
#include "editor/EditorProbe.h"
#include "kit/widgets/PopupMenuPlacement.h"
#include "processor/PlaybackTestSupport.h"
#include "sync/InstanceSync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>
#include <tuple>

// The piano roll under the X server's own pointer: a click opens a chord, a hold sounds it, a
// move cancels both, the hover hints, the menus, the wheel, a playing host and a follower,
// and what the roll paints.

namespace
{
    // Made before main, so before JUCE's message loop looks the atoms up (tests/TestMain.cpp).
    const CadrelleHost::WindowManagerAtoms windowManagerAtoms;

    using PlaybackTestSupport::Event;

    /** C F G Am with a shimmer note on top, so a hold sounds every layer. */
    SectionMode::SectionData demoSection()
    {
        auto section = PlaybackTestSupport::sectionWith ("A", "C F G Am");
        section.shimmerTopNote = true;
        return section;
    }

    /** The same chords spread over more rows than the roll's view shows. */
    SectionMode::SectionData tallSection()
    {
        auto section = demoSection();
        section.bassOctave = -2;
        section.shimmerOctave = 3;
        return section;
    }

    /** Counts the paints of the component it lies over; clicks pass through it. */
    struct PaintCounter : juce::Component
    {
        explicit PaintCounter (juce::Component& watchedComponent) : watched (watchedComponent)
        {
            setInterceptsMouseClicks (false, false);
            watched.addAndMakeVisible (this);
            setBounds (watched.getLocalBounds());
        }

        ~PaintCounter() override { watched.removeChildComponent (this); }

        void paint (juce::Graphics&) override { ++paints; }

        juce::Component& watched;
        int paints = 0;
    };

    /** What the roll last heard from the pointer, so that a step of a gesture can wait until
        the window has seen it. */
    struct PointerWatch : juce::MouseListener
    {
        void mouseEnter (const juce::MouseEvent& e) override { inside = true; at = e.getPosition(); }
        void mouseExit (const juce::MouseEvent&) override { inside = false; }
        void mouseMove (const juce::MouseEvent& e) override { at = e.getPosition(); }
        void mouseDrag (const juce::MouseEvent& e) override { at = e.getPosition(); }
        void mouseDown (const juce::MouseEvent& e) override { down = true; at = e.getPosition(); }
        void mouseUp (const juce::MouseEvent&) override { down = false; }

        juce::Point<int> at;
        bool inside = false, down = false;
    };

    /** The window, under catppuccin mocha, on one section, with a host to read what it sounds. */
    struct TimelineWindow
    {
        explicit TimelineWindow (const SectionMode::SectionData& section = demoSection())
        {
            SectionMode::SectionChain chain;
            chain.add (section);
            open.processor.commitSectionChain (chain, 0, CadrelleProcessor::SelectedSection::apply);
            open.editor->syncFromProcessor (CadrelleEditor::Refresh::full);
            open.handled();

            // The poll hands the roll the compiled chords; every test reads them.
            const auto compiled = [this]
            {
                const auto bank = open.processor.getActiveBank();
                return ! open.processor.isRecompilePending() && bank != nullptr && roll.shownSnapshot != nullptr
                       && roll.shownSnapshot == bank->snapshotFor (0) && ! roll.chords.empty();
            };

            if (! EditorWindow::waitUntil (compiled))
                throw std::runtime_error ("the roll never showed the section's chords");

            roll.addMouseListener (&pointer, false);

            // A pointer left where the last window stood would be inside this one without ever
            // moving, and a move to where it already is sends no motion.
            pointAway();
        }

        ~TimelineWindow() { roll.removeMouseListener (&pointer); }

        juce::Viewport& viewport() { return *roll.findParentComponentOfClass<juce::Viewport>(); }

        PianoRollGeometry::Horizontal horizontal() const { return PianoRollGeometry::horizontalOf (roll.chords, roll.getWidth(), roll.showAddChordColumn); }

        /** A point of a chord's column in the roll's pixels, below the chord names in view. */
        juce::Point<int> inColumn (int index, int belowNames = 60)
        {
            const auto& chord = roll.chords.at ((size_t) index);
            const auto h = horizontal();
            const auto x = juce::roundToInt (h.xOf (chord) + h.widthOf (chord) / 2.0f);
            return { x, viewport().getViewPositionY() + PianoRollGeometry::gridTop + belowNames };
        }

        /** A point of a chord's name cell, wherever the band stands, clear of its texts. */
        juce::Point<int> inNameCell (int index)
        {
            const auto& chord = roll.chords.at ((size_t) index);
            const auto h = horizontal();
            const auto x = juce::roundToInt (h.xOf (chord) + h.widthOf (chord)) - 10;
            return { x, viewport().getViewPositionY() + PianoRollGeometry::headerTop + 20 };
        }

        void pointAt (juce::Point<int> inRoll)
        {
            open.input.movePointerTo (open.screenPointOf (roll, inRoll));
            open.handled();
            EXPECT_TRUE (pointer.inside && pointer.at == inRoll) << "the roll saw the pointer at " << inRoll.toString();
        }

        void pointAway()
        {
            open.input.movePointerTo ({ 1279, 1 });
            open.handled();
            EXPECT_FALSE (pointer.inside);
        }

        void setButton (int button, bool down)
        {
            open.input.setButton (button, down);
            open.handled();
            EXPECT_EQ (pointer.down, down) << "button " << button << (down ? " down" : " up");
        }

        /** A button pressed at a point of the roll and kept down until release(). */
        void pressAt (juce::Point<int> inRoll, int button = 1)
        {
            open.waitForWindowFocus();
            pointAt (inRoll);
            setButton (button, true);
        }

        void release (int button = 1)
        {
            setButton (button, false);
        }

        /** A press and release at a hand's speed, let go well before a hold would begin: the X
            server times the release, so a loaded machine cannot stretch the click into a hold. */
        void clickAt (juce::Point<int> inRoll, int button = 1)
        {
            pointAt (inRoll);
            open.clickAtPoint (roll, inRoll, button == 3 ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier);
            EXPECT_FALSE (pointer.down) << "button " << button << " up";
        }

        /** The left button pressed at a point of the roll and moved by an offset at once, as one
            gesture the X server plays: no hold can begin between the press and the move however
            late the window runs. Let go a hand's hold later, or kept down until release(). */
        void pressAndMove (juce::Point<int> inRoll, juce::Point<int> offset, bool letGo)
        {
            using Input = CadrelleHost::XTestInput::TimedInput;
            open.waitForWindowFocus();
            pointAt (inRoll);
            const auto to = open.screenPointOf (roll, inRoll + offset);

            if (letGo)
                open.input.sendTimed ({ Input::press (1), Input::moveTo (to), Input::release (1, EditorWindow::holdMs) });
            else
                open.input.sendTimed ({ Input::press (1), Input::moveTo (to) });

            open.handled();
            EXPECT_TRUE (pointer.at == inRoll + offset) << "the roll saw the move to " << (inRoll + offset).toString();
            EXPECT_EQ (pointer.down, ! letGo);
        }

        /** Once the hold's delay has passed since the last press, or the press was cancelled. */
        bool holdSettled() { return EditorWindow::waitUntil ([this] { return ! probe.isChordHoldPending(); }); }

        /** The note events the processor sends in its next block while the host stands still. */
        std::vector<Event> nextBlock() { return host.block (0.0, 64, false); }

        bool popoverOpenOn (int index) { return probe.popover().isVisible() && probe.popover().editIndex == index; }

        static int openMenus() { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }

        /** The open menu's window, null when none is open. */
        juce::Component* openMenu()
        {
            auto* menuHost = varnik::PopupMenuPlacement::findHost (roll);
            return menuHost != nullptr && menuHost->getNumChildComponents() > 0 ? menuHost->getChildComponent (0) : nullptr;
        }

        juce::Image capture() { return open.capture(); }

        juce::Colour pixelOf (const juce::Image& image, juce::Point<int> inRoll) const
        {
            const auto inEditor = open.editor->getLocalPoint (&roll, inRoll);
            return image.getPixelAt (inEditor.x, inEditor.y);
        }

        const ScopedTheme theme { ScopedTheme::selectionOf ("catppuccin-mocha") };
        EditorWindow open;
        CadrelleEditorProbe probe { *open.editor };
        PianoRollComponent& roll = probe.pianoRoll();
        PlaybackTestSupport::TestHost host { open.processor };
        PointerWatch pointer;
    };

    using ChannelNotes = std::set<std::tuple<int, int, int>>; // channel, note, velocity

    ChannelNotes notesOf (const std::vector<Event>& events, bool on)
    {
        ChannelNotes notes;

        for (const auto& event : events)
            if (event.on == on)
                notes.insert ({ event.channel, event.note, on ? event.velocity : 0 });

        return notes;
    }

    juce::String hex (juce::Colour colour) { return colour.toDisplayString (true); }
}

TEST (ChordTimelineWindow, AClickOnAColumnOpensThatChord)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    TimelineWindow window;

    window.clickAt (window.inColumn (2));

    EXPECT_TRUE (window.popoverOpenOn (2)) << "open " << (int) window.probe.popover().isVisible() << ", index " << window.probe.popover().editIndex;
    EXPECT_TRUE (window.nextBlock().empty()) << "a click sounds nothing";
}

TEST (ChordTimelineWindow, AHoldSoundsTheChordOnEveryChannelUntilTheReleaseAndOpensNothing)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    using Mode = CadrelleProcessor::OutputLayerMode;

    // Channel 1 carries the layers the output mode plays; 2, 3 and 4 carry Bass, Body and
    // Shimmer whatever the mode.
    const struct
    {
        Mode mode;
        int chord;
        bool channelOneLayers[3];
    } cases[] { { Mode::all, 1, { true, true, true } }, { Mode::body, 3, { false, true, false } } };

    TimelineWindow window;

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("chord " + juce::String (c.chord));
        window.open.processor.setOutputLayerMode (c.mode);
        window.open.handled();

        const auto& compiled = window.open.processor.getActiveBank()->snapshotFor (0)->chords.at ((size_t) c.chord);
        const std::vector<int>* layers[] { &compiled.bassNotes, &compiled.bodyNotes, &compiled.shimmerNotes };
        ChannelNotes expected;

        for (int layer = 0; layer < 3; ++layer)
        {
            ASSERT_FALSE (layers[layer]->empty()) << "layer " << layer;

            for (const auto note : *layers[layer])
            {
                expected.insert ({ layer + 2, note, 100 });

                if (c.channelOneLayers[layer])
                    expected.insert ({ 1, note, 100 });
            }
        }

        window.pressAt (window.inColumn (c.chord));
        ASSERT_TRUE (window.holdSettled());
        const auto held = window.nextBlock();
        window.release();
        const auto released = window.nextBlock();

        EXPECT_EQ (notesOf (held, true), expected);
        EXPECT_TRUE (notesOf (held, false).empty());
        EXPECT_TRUE (notesOf (released, true).empty());

        ChannelNotes expectedOffs;
        for (const auto& [channel, note, velocity] : expected)
            expectedOffs.insert ({ channel, note, 0 });

        EXPECT_EQ (notesOf (released, false), expectedOffs);
        EXPECT_FALSE (window.probe.popover().isVisible()) << "a hold is no click";
        EXPECT_TRUE (window.nextBlock().empty()) << "nothing sounds after the release";
    }
}

TEST (ChordTimelineWindow, AMoveOfSixPixelsDuringAPressCancelsTheClickAndTheHold)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";

    const struct
    {
        juce::Point<int> move;
        bool opens;
    } cases[] { { { 5, 0 }, true }, { { 0, -5 }, true }, { { 6, 0 }, false }, { { 0, 6 }, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("move " + c.move.toString());
        TimelineWindow window;
        const auto start = window.inColumn (1);

        // Brisk, so a click's release comes well before the hold would begin.
        window.pressAndMove (start, c.move, c.opens);

        if (! c.opens)
        {
            // Past the hold's delay: a cancelled press sounds nothing either.
            ASSERT_TRUE (window.holdSettled());
            EXPECT_TRUE (window.nextBlock().empty());
            window.release();
        }

        EXPECT_EQ (window.popoverOpenOn (1), c.opens);
        EXPECT_TRUE (window.nextBlock().empty());
    }
}

TEST (ChordTimelineWindow, HoverNamesTheChordAndHighlightsItsNameCellUntilThePointerLeaves)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    TimelineWindow window;
    const auto surface1 = varnik::theme::palette().surface1;

    window.pointAt (window.inColumn (1));

    EXPECT_EQ (window.roll.hoveredChordIndex, 1);
    EXPECT_EQ (window.probe.hoveredChordLabel().getText(), "F | IV");
    EXPECT_EQ (window.probe.dockTipLabel().getText(), "Click to edit; hold to preview");

    const auto shot = window.capture();
    ASSERT_TRUE (shot.isValid());
    EXPECT_EQ (hex (window.pixelOf (shot, window.inNameCell (1))), hex (surface1));
    EXPECT_NE (hex (window.pixelOf (shot, window.inNameCell (2))), hex (surface1)) << "only the hovered chord is highlighted";

    window.pointAway();
    EXPECT_EQ (window.roll.hoveredChordIndex, -1);
    EXPECT_EQ (window.probe.hoveredChordLabel().getText(), "");
    EXPECT_EQ (window.probe.dockTipLabel().getText(), "");
}

TEST (ChordTimelineWindow, TheMenuOnAChordOrOnAnEmptyPlaceOpensItsChoiceAndStaysInsideTheWindow)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";

    enum class Opened { chord, progressionPanel };
    const struct
    {
        bool onChord;
        int items;
        int chosen;
        bool byKeyboard;
        Opened opened;
    } cases[] {
        { true, 2, 0, false, Opened::chord },             // Edit chord
        { true, 2, 1, false, Opened::progressionPanel },  // Edit progression
        { false, 1, 0, true, Opened::progressionPanel },  // Edit progression, the only choice
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("on chord " + juce::String ((int) c.onChord) + ", item " + juce::String (c.chosen));
        TimelineWindow window;

        // Above the chord names lies no chord.
        const auto where = c.onChord ? window.inColumn (1) : juce::Point<int> (window.roll.getWidth() / 2, 3);
        ASSERT_EQ (window.open.editor->getComponentAt (window.open.editor->getLocalPoint (&window.roll, where)), &window.roll);

        window.clickAt (where, 3);

        ASSERT_TRUE (EditorWindow::waitUntil ([&] { return window.openMenu() != nullptr; })) << "a menu opened";
        auto* menu = window.openMenu();
        ASSERT_NE (menu, nullptr);
        ASSERT_EQ (menu->getNumChildComponents(), c.items);
        const auto area = window.open.editor->getLocalArea (menu->getParentComponent(), menu->getBounds());
        EXPECT_TRUE (window.open.editor->getLocalBounds().contains (area)) << area.toString();
        EXPECT_FALSE (window.probe.popover().isVisible()) << "a right click opens no chord";

        if (c.byKeyboard)
        {
            for (int step = 0; step <= c.chosen; ++step)
                window.open.pressKey ("Down");

            window.open.pressKey ("Return");
        }
        else
        {
            EditorWindow::waitUntilTheMenuTakesAPick (juce::Time::getMillisecondCounter());
            window.open.clickAt (*menu->getChildComponent (c.chosen));
        }

        EXPECT_TRUE (EditorWindow::waitUntil ([&] { return TimelineWindow::openMenus() == 0; }));
        EXPECT_TRUE (EditorWindow::waitUntil ([&] { return window.popoverOpenOn (1) || window.probe.progressionPanel().isVisible(); }))
            << "the choice opened";
        EXPECT_EQ (window.popoverOpenOn (1), c.opened == Opened::chord);
        EXPECT_EQ (window.probe.progressionPanel().isVisible(), c.opened == Opened::progressionPanel);
        EXPECT_TRUE (window.nextBlock().empty()) << "a menu sounds nothing";
    }
}

TEST (ChordTimelineWindow, TheWheelScrollsThePitchRowsUnderNamesPinnedToTheTop)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    TimelineWindow window (tallSection());
    auto& viewport = window.viewport();
    ASSERT_GT (window.roll.getHeight(), viewport.getHeight()) << "the rows overflow the view";
    ASSERT_EQ (viewport.getViewPositionY(), 0);

    // The pointer rests on a column, whose name cell the hover then highlights.
    const auto hovered = window.roll.chords.size() / 2;
    window.pointAt (window.inColumn ((int) hovered));
    ASSERT_EQ (window.roll.hoveredChordIndex, (int) hovered);

    // Two notches down: X's button 5.
    for (int notch = 0; notch < 2; ++notch)
    {
        window.open.input.setButton (5, true);
        window.open.input.setButton (5, false);
        window.open.handled();
    }

    // The view glides until its animator stops.
    EXPECT_TRUE (EditorWindow::waitUntil ([&] { return ! window.probe.pianoRollViewport().getAnimator().isRunning(); }));

    EXPECT_GT (viewport.getViewPositionY(), 0) << "the rows scrolled";
    EXPECT_EQ (viewport.getViewPositionX(), 0) << "the chords stay across";

    const auto shot = window.capture();
    ASSERT_TRUE (shot.isValid());
    const auto cell = window.inNameCell ((int) hovered);
    EXPECT_EQ (hex (window.pixelOf (shot, cell)), hex (varnik::theme::palette().surface1)) << "the names stand at the visible top";
}

TEST (ChordTimelineWindow, WhileTheHostPlaysAPressOpensNothingAndThePlayheadMoves)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    TimelineWindow window;
    auto ppq = 0.0;

    // A 10 ms block each time the window has run, while it waits for what the host's playing shows.
    const auto playing = [&] (const std::function<bool()>& shown)
    {
        return EditorWindow::waitUntil ([&]
        {
            window.host.block (ppq, 480, true);
            ppq += 0.02;
            return shown();
        });
    };

    ASSERT_TRUE (playing ([&] { return window.roll.hostPlaying; }));

    window.clickAt (window.inColumn (1));
    EXPECT_FALSE (window.probe.popover().isVisible());

    std::set<double> playheads;
    for (int frame = 0; frame < 5; ++frame)
    {
        const auto before = window.probe.playheadBars();
        EXPECT_TRUE (playing ([&] { return window.probe.playheadBars() != before; })) << "frame " << frame;
        playheads.insert (window.probe.playheadBars());
    }

    EXPECT_GE (*playheads.begin(), 0.0);
    EXPECT_GE (playheads.size(), 4u) << "the playhead moved from frame to frame";

    // Once the transport stops, a click opens the chord again.
    window.host.block (ppq, 480, false);
    ASSERT_TRUE (EditorWindow::waitUntil ([&] { return ! window.roll.hostPlaying; }));
    window.clickAt (window.inColumn (1));
    EXPECT_TRUE (window.popoverOpenOn (1));
}

TEST (ChordTimelineWindow, AFollowerGetsNoHintNoChordNoMenuAndAPlainCursor)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    TimelineWindow window;
    const auto cursorUnderPointer = [&]
    {
        auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
        EXPECT_EQ (under, &window.roll);
        return under != nullptr ? under->getMouseCursor() : juce::MouseCursor();
    };

    window.pointAt (window.inColumn (1));
    EXPECT_EQ (cursorUnderPointer(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    window.pointAway();

    ASSERT_TRUE (window.open.processor.setSyncMode (InstanceSync::Mode::follower));
    ASSERT_TRUE (EditorWindow::waitUntil ([&] { return ! window.roll.editingEnabled; }));

    window.pointAt (window.inColumn (1));
    EXPECT_EQ (window.roll.hoveredChordIndex, -1);
    EXPECT_EQ (window.probe.hoveredChordLabel().getText(), "");
    EXPECT_NE (window.probe.dockTipLabel().getText(), "Click to edit; hold to preview");
    EXPECT_EQ (cursorUnderPointer(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    window.clickAt (window.inColumn (1));
    EXPECT_FALSE (window.probe.popover().isVisible());

    window.pressAt (window.inColumn (2));
    ASSERT_TRUE (window.holdSettled());
    EXPECT_TRUE (window.nextBlock().empty()) << "a hold sounds nothing";
    window.release();

    window.clickAt (window.inColumn (1), 3);
    EXPECT_EQ (TimelineWindow::openMenus(), 0);
    EXPECT_EQ (window.openMenu(), nullptr);
}

TEST (ChordTimelineWindow, AnIdleWindowPaintsNothingOfTheRoll)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    TimelineWindow window;
    PaintCounter rollPaints (window.roll);
    window.pointAway();
    // A whole repaint, after which nothing of the pointer's leaving is left to paint.
    window.capture();

    // Idle for eight of the poll's leader checks, a quarter of a second apart, while the poll
    // and the frames run.
    rollPaints.paints = 0;
    for (int check = 0; check < 8; ++check)
    {
        const auto last = window.probe.lastLeaderCheckMs();
        ASSERT_TRUE (EditorWindow::waitUntil ([&] { return window.probe.lastLeaderCheckMs() != last; }));
    }
    EXPECT_EQ (rollPaints.paints, 0);

    // The counter does see a change.
    window.pointAt (window.inColumn (1));
    EXPECT_TRUE (EditorWindow::waitUntil ([&] { return rollPaints.paints > 0; }));
}

TEST (ChordTimelineWindow, TheRollTheSelectedChordAndThePlayheadShowTheirMochaColours)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    TimelineWindow window;
    const juce::Colour mantle (0xff181825), mauve (0xffcba6f7), text (0xffcdd6f4);

    // Above the chord names only the roll's background shows.
    window.pointAway();
    auto shot = window.capture();
    ASSERT_TRUE (shot.isValid());
    EXPECT_EQ (hex (window.pixelOf (shot, { window.roll.getWidth() / 2, 3 })), hex (mantle));

    // The chord a click opened is outlined; its top edge runs just below the names.
    window.clickAt (window.inColumn (1));
    ASSERT_TRUE (window.popoverOpenOn (1));
    ASSERT_EQ (window.roll.selectedChordIndex, 1);
    window.pointAway();
    shot = window.capture();
    ASSERT_EQ (window.viewport().getViewPositionY(), 0);
    const auto outlineTop = window.inColumn (1, 1);
    EXPECT_EQ (hex (window.pixelOf (shot, outlineTop)), hex (mauve)) << outlineTop.toString();

    // The playhead: one block places it so that, once the window has carried it forward as far
    // as it may, it stands on a whole pixel. In the first bar: playback that starts mid-song
    // begins its pass at the bar it starts in.
    const auto horizontal = window.horizontal();
    const auto targetX = juce::roundToInt (horizontal.pixelsPerBar * 0.7f);
    const auto blockSeconds = 480.0 / window.host.sampleRate;
    const auto carriedBeats = window.host.playHead.bpm / 60.0 * (2.0 * blockSeconds + 0.05);
    // A loaded machine can reach the window's next look after the block has gone stale; then the
    // host plays that block again, as one looping there does, until the window has seen it in time.
    const auto playTheBlock = [&] { window.host.block ((double) targetX / horizontal.pixelsPerBar * 4.0 - carriedBeats, 480, true); };
    // The playhead passes close to the pixel on its way there: a frame that stops a hundredth of a
    // pixel short paints a blend of line and background, so only a frame on the pixel counts.
    const auto onThePixel = 1.0e-4;
    auto playedAt = juce::Time::getMillisecondCounterHiRes();
    playTheBlock();
    ASSERT_TRUE (EditorWindow::waitUntil ([&]
    {
        if (std::abs (window.probe.playheadBars() * horizontal.pixelsPerBar - targetX) < onThePixel)
            return true;

        if (window.probe.playheadBars() < 0.0 && juce::Time::getMillisecondCounterHiRes() - playedAt > 1000.0 * (2.0 * blockSeconds + 0.05))
        {
            playedAt = juce::Time::getMillisecondCounterHiRes();
            playTheBlock();
        }

        return false;
    }))
        << window.probe.playheadBars() * horizontal.pixelsPerBar << " where " << targetX << " was expected";

    shot = window.capture();
    EXPECT_EQ (hex (window.pixelOf (shot, { targetX, window.viewport().getViewPositionY() + PianoRollGeometry::gridTop + 10 })), hex (text));
}
