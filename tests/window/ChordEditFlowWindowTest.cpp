#include "EditorWindow.h"
#include "editor/EditorProbe.h"
#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeTestSupport.h"
#include "processor/PlaybackTestSupport.h"
#include "views/PianoRollGeometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <span>
#include <stdexcept>

// The chord edit popover's round trip under the X server's own pointer and keyboard, on a song
// in A minor: opened from the piano roll, edited, heard while held, applied or cancelled.

namespace
{
    // Made before main, so before JUCE's message loop looks the atoms up (tests/TestMain.cpp).
    const CadrelleHost::WindowManagerAtoms windowManagerAtoms;

    using PlaybackTestSupport::Event;
    using Notes = std::set<std::pair<int, int>>; // channel, note

    /** The notes of the events turned on (or off); every note-on at velocity 100. */
    Notes notesOf (const std::vector<Event>& events, bool on)
    {
        Notes notes;

        for (const auto& event : events)
            if (event.on == on)
            {
                EXPECT_TRUE (! on || event.velocity == 100) << "note " << event.note << " at velocity " << event.velocity;
                notes.insert ({ event.channel, event.note });
            }

        return notes;
    }

    /** The window on one section, Am7 Fmaj7 C G in A minor, and a host reading the processor's
        blocks while the transport stands, as the previews play then.
    */
    struct FlowWindow
    {
        FlowWindow()
        {
            auto section = PlaybackTestSupport::sectionWith ("A - Intro", "Am7 Fmaj7 C G");
            section.rootKey = "A";
            section.scale = "Minor";
            section.ownScale = true;
            open.processor.commitSectionChain (PlaybackTestSupport::chainOf ({ section }), 0, CadrelleProcessor::SelectedSection::apply);
            ProcessorTestSupport::waitForPublishedBank (open.processor);
            open.editor->syncFromProcessor (CadrelleEditor::Refresh::full);
            open.handled();

            // The poll hands the roll the compiled chords, which every test clicks.
            if (! EditorWindow::waitUntil ([this] { return probe.pianoRoll().chords.size() == 4; }))
                throw std::runtime_error ("the roll never showed the section's chords");

            nextBlock();

            // The host's next block falls just as the window starts an audition, so it plays the
            // audition's first step. The window's timer moves to the next step 800 ms later: a
            // block played once the test had seen the audition start could come after that on a
            // loaded machine. Here no message, the timer's included, comes between the two.
            auto& popover = probe.popover();
            popover.onAuditionInContext = [this, startAudition = popover.onAuditionInContext] (int index, const juce::String& token)
            {
                startAudition (index, token);
                heardAsTheAuditionStarted = notesOf (nextBlock(), true);
            };
        }

        juce::String progression() const { return open.processor.copyPersistentState().progression; }

        /** A click in the middle of a chord's column, in the part of the roll its viewport shows,
            once the roll shows the song as stored: an applied edit moves the columns only when
            its compile reaches the window, and a click placed before then lands on another chord. */
        void clickChord (int index)
        {
            auto& roll = probe.pianoRoll();
            ASSERT_TRUE (EditorWindow::waitUntil ([&] { return roll.chords == open.processor.makePianoRollRenderDataForProgression (progression()).chords; }))
                << "the roll shows " << progression();
            const auto& chord = roll.chords.at ((size_t) index);
            const auto across = PianoRollGeometry::horizontalOf (roll.chords, roll.getWidth(), roll.showAddChordColumn);
            auto* viewport = roll.getParentComponent();
            const auto shown = roll.getLocalArea (viewport, viewport->getLocalBounds()).getIntersection (roll.getLocalBounds());
            open.clickAtPoint (roll, { juce::roundToInt (across.xOf (chord) + across.widthOf (chord) / 2.0f), shown.getCentreY() });
        }

        /** The left button pressed on the target's centre and kept down until release(). */
        void press (const juce::Component& target)
        {
            open.waitForWindowFocus();
            open.input.movePointerTo (open.screenCentreOf (target));
            open.handled();
            open.input.setButton (1, true);
            open.handled();
        }

        void release()
        {
            open.input.setButton (1, false);
            open.handled();
        }

        juce::TextButton& buttonNamed (std::span<juce::TextButton> buttons, const juce::String& text)
        {
            for (auto& button : buttons)
                if (button.getButtonText() == text)
                    return button;

            throw std::runtime_error ("no button " + text.toStdString());
        }

        /** The notes the first chord sounds with: its layers on channels 2 to 4, all of them on 1. */
        Notes notesOfFirstChord() const
        {
            const auto& chord = open.processor.getActiveBank()->snapshotFor (0)->chords.front();
            Notes notes;

            for (const auto& [channel, layer] : { std::pair { 2, chord.bassNotes }, std::pair { 3, chord.bodyNotes }, std::pair { 4, chord.shimmerNotes } })
                for (const auto note : layer)
                {
                    notes.insert ({ channel, note });
                    notes.insert ({ 1, note });
                }

            return notes;
        }

        std::vector<Event> nextBlock() { return host.block (0.0, 64, false); }

        /** Presses the target and keeps it down until the audition the press (or the hold) starts
            has been heard; the notes the host's block turned on as it started, none without one. */
        std::optional<Notes> holdUntilTheAuditionIsHeard (const juce::Component& target)
        {
            heardAsTheAuditionStarted.reset();
            press (target);
            EditorWindow::waitUntil ([this] { return heardAsTheAuditionStarted.has_value(); });
            return heardAsTheAuditionStarted;
        }

        EditorWindow open;
        CadrelleEditorProbe probe { *open.editor };
        PlaybackTestSupport::TestHost host { open.processor };
        std::optional<Notes> heardAsTheAuditionStarted;
    };

    const CadrelleHost::KeyCombo undo { "z", false, true, false };
}

TEST (ChordEditFlowWindow, AChordOpenedFromTheRollEditedAndAppliedWithReturnIsOneStepAndACancelledEditNone)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    FlowWindow window;
    auto& popover = window.probe.popover();
    auto& chord = popover.holdToPreviewButton;
    const auto steps = window.probe.progressionHistory().undoStack.size();

    window.clickChord (1);
    ASSERT_TRUE (popover.isVisible());
    EXPECT_EQ (popover.editIndex, 1);
    EXPECT_EQ (chord.chordText, "Fmaj7");
    EXPECT_EQ (window.open.editor->getContent().getLocalArea (&popover, popover.getLocalBounds()), juce::Rectangle<int> (10, 134, 580, 335));

    window.open.clickAt (popover.expertButton);
    ASSERT_TRUE (popover.expertMode);
    window.open.clickAt (window.buttonNamed (popover.rootButtons, "D"));
    window.open.clickAt (window.buttonNamed (popover.qualityPadButtons, "Min"));
    EXPECT_EQ (chord.chordText, "Dm");

    window.open.clickAt (popover.longerButton);
    EXPECT_EQ (popover.buildToken(), "Dm:2");
    window.open.clickAt (popover.durationEditor, juce::ModifierKeys::rightButtonModifier);
    window.open.pickFromMenu ("4 bars");
    EXPECT_EQ (popover.buildToken(), "Dm:4");
    EXPECT_EQ (popover.durationEditor.getText(), "4 bars");

    window.open.clickAt (popover.durationEditor);
    window.open.type ("3");
    window.open.handled();
    EXPECT_EQ (popover.buildToken(), "Dm:3");

    window.open.pressKey (undo);
    EXPECT_EQ (popover.buildToken(), "Dm:4") << "the draft stepped back";

    window.open.pressKey ("Return");
    EXPECT_FALSE (popover.isVisible());
    EXPECT_EQ (window.progression(), "Am7 Dm:4 C G");
    EXPECT_EQ (window.probe.progressionHistory().undoStack.size(), steps + 1);
    EXPECT_EQ (window.probe.statusLabel().getText(), "Status: Chord updated");

    // Reopened, edited, cancelled: the song stays as applied.
    window.clickChord (2);
    ASSERT_TRUE (popover.isVisible());
    EXPECT_EQ (chord.chordText, "C");
    window.open.clickAt (window.buttonNamed (popover.rootButtons, "E"));
    EXPECT_EQ (chord.chordText, "E");
    window.open.clickAt (popover.cancelButton);

    EXPECT_FALSE (popover.isVisible());
    EXPECT_EQ (window.progression(), "Am7 Dm:4 C G");
    EXPECT_EQ (window.probe.progressionHistory().undoStack.size(), steps + 1);
    EXPECT_EQ (window.probe.statusLabel().getText(), "Status: Chord edit cancelled");
    EXPECT_FALSE (window.probe.draftActive());
}

TEST (ChordEditFlowWindow, TheHeldChordButtonPlaysFromThePreviousChordUntilTheRelease)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    FlowWindow window;
    auto& popover = window.probe.popover();
    window.clickChord (1);
    ASSERT_TRUE (popover.isVisible());
    window.nextBlock();

    const auto firstStep = window.holdUntilTheAuditionIsHeard (popover.holdToPreviewButton);
    ASSERT_TRUE (firstStep.has_value()) << "the press plays an audition";
    EXPECT_TRUE (popover.holdToPreviewButton.pressing);
    const auto sounding = *firstStep;
    EXPECT_EQ (sounding, window.notesOfFirstChord()) << "the audition starts on Am7, before the edited chord";

    window.release();
    EXPECT_FALSE (popover.holdToPreviewButton.pressing);
    const auto released = window.nextBlock();
    EXPECT_TRUE (notesOf (released, true).empty());
    EXPECT_EQ (notesOf (released, false), sounding) << "nothing is left sounding";

    // The audition's later steps were cancelled with the release: its timer no longer runs.
    EXPECT_FALSE (window.probe.isAuditionRunning());
    EXPECT_TRUE (window.nextBlock().empty());
    EXPECT_TRUE (popover.isVisible()) << "a hold applies nothing";
    EXPECT_EQ (window.progression(), "Am7 Fmaj7 C G");
}

TEST (ChordEditFlowWindow, AnIdeaClickedIsUsedAndAnIdeaHeldIsHeardInContextUntilTheRelease)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    FlowWindow window;
    auto& popover = window.probe.popover();
    window.clickChord (1);
    ASSERT_TRUE (popover.isVisible());
    ASSERT_FALSE (popover.expertMode);

    const auto otherIdea = [&popover] (const juce::String& apartFrom) -> ContextualChordSuggestionButton*
    {
        for (auto& button : popover.suggestionButtons)
            if (button.isShowing() && button.role != 2 && button.chordSymbol != apartFrom)
                return &button;

        return nullptr;
    };

    auto* idea = otherIdea ({});
    ASSERT_NE (idea, nullptr);
    const auto used = idea->chordSymbol;
    window.open.clickAt (*idea);
    EXPECT_EQ (popover.holdToPreviewButton.chordText, used);
    EXPECT_FALSE (idea->auditioning) << "a click is no hold";

    auto* held = otherIdea (used);
    ASSERT_NE (held, nullptr);
    window.nextBlock();
    const auto firstStep = window.holdUntilTheAuditionIsHeard (*held);
    ASSERT_TRUE (firstStep.has_value()) << "the hold plays an audition";
    EXPECT_TRUE (held->auditioning);
    EXPECT_EQ (held->face().reasonText, "Playing in context");
    const auto sounding = *firstStep;
    EXPECT_EQ (sounding, window.notesOfFirstChord()) << "heard in context: the chord before it first";

    window.release();
    EXPECT_FALSE (held->auditioning);
    EXPECT_EQ (notesOf (window.nextBlock(), false), sounding);
    EXPECT_EQ (popover.holdToPreviewButton.chordText, used) << "the release of a hold uses nothing";
}

TEST (ChordEditFlowWindow, ThePopoverShowsTheThemesColoursAtBothScales)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";

    const struct
    {
        const char* theme;
        double scale;
        juce::uint32 base, mantle, surface1;
    } cases[] {
        { "catppuccin-mocha", 1.0, 0xFF1E1E2E, 0xFF181825, 0xFF45475A },
        { "catppuccin-latte", 1.0, 0xFFEFF1F5, 0xFFE6E9EF, 0xFFBCC0CC },
        { "catppuccin-mocha", 2.0, 0xFF1E1E2E, 0xFF181825, 0xFF45475A },
    };

    for (const auto& c : cases)
    {
        FlowWindow window;
        // Stored, as the theme menu does: the window keeps taking the stored theme.
        const auto selection = ScopedTheme::selectionOf (c.theme);
        const ScopedTheme restore;
        ASSERT_TRUE (varnik::theme::saveSelection (varnik::SettingsStore ("VARNIK/Cadrelle"), selection));
        ASSERT_TRUE (EditorWindow::waitUntil ([&selection] { return varnik::theme::detail::state().selection == selection; })) << c.theme;
        window.open.scaleTo (c.scale);
        auto& popover = window.probe.popover();
        window.clickChord (1);
        ASSERT_TRUE (popover.isVisible()) << c.theme;

        auto& editor = *window.open.editor;
        const auto capture = [&] { return window.open.capture(); };
        const auto canvasPixel = [&c] (const juce::Image& image, int x, int y)
        {
            return image.getPixelAt (juce::roundToInt (x * c.scale), juce::roundToInt (y * c.scale)).getARGB();
        };
        const auto chordPixel = [&] (const juce::Image& image)
        {
            auto& chord = popover.holdToPreviewButton;
            const auto inCanvas = editor.getContent().getLocalPoint (&chord, juce::Point<int> (6, chord.getHeight() / 2));
            return image.getPixelAt (juce::roundToInt (inCanvas.x * c.scale), juce::roundToInt (inCanvas.y * c.scale));
        };
        const auto trace = juce::String (c.theme) + " at " + juce::String (c.scale);

        // Away from the pointer: a hovered chord button is drawn lighter.
        window.open.input.movePointerTo ({ 1279, 1 });
        window.open.handled();
        auto shot = capture();
        ASSERT_TRUE (shot.isValid());
        EXPECT_EQ (shot.getWidth(), juce::roundToInt (600 * c.scale)) << trace;
        EXPECT_EQ (canvasPixel (shot, 580, 176), c.base) << trace << ": header band";
        EXPECT_EQ (canvasPixel (shot, 580, 414), c.mantle) << trace << ": body";
        EXPECT_EQ (chordPixel (shot).getARGB(), c.surface1) << trace << ": chord button";

        window.press (popover.holdToPreviewButton);
        ASSERT_TRUE (popover.holdToPreviewButton.pressing) << trace;
        shot = capture();
        const auto tinted = juce::Colour (c.mantle).overlaidWith (CadrelleUiColours::colorStatusSuccess().withAlpha ((juce::uint8) 0x2E));
        const auto held = chordPixel (shot);
        EXPECT_NEAR (held.getRed(), tinted.getRed(), 3) << trace << ": held chord button";
        EXPECT_NEAR (held.getGreen(), tinted.getGreen(), 3) << trace << ": held chord button";
        EXPECT_NEAR (held.getBlue(), tinted.getBlue(), 3) << trace << ": held chord button";
        window.release();
    }
}

TEST (ChordEditFlowWindow, ReturnAppliesAfterAClickOnTheBackgroundARootOrRest)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    FlowWindow window;
    auto& popover = window.probe.popover();

    // Each click lands inside the popover; none of them may keep Return from applying.
    const struct
    {
        const char* click;
        std::function<void()> press;
        bool changesTheChord;
    } cases[] {
        { "the background", [&] { window.open.clickAtPoint (popover, EditorWindow::bareSpotOf (popover)); }, false },
        { "a root", [&] { window.open.clickAt (popover.expertButton); window.open.clickAt (window.buttonNamed (popover.rootButtons, "D")); }, true },
        { "Rest", [&] { window.open.clickAt (popover.restChip); }, true },
    };

    for (const auto& c : cases)
    {
        window.clickChord (1);
        ASSERT_TRUE (popover.isVisible()) << c.click;
        const auto opened = popover.buildToken();

        c.press();
        const auto shown = popover.buildToken();
        EXPECT_EQ (shown != opened, c.changesTheChord) << c.click << ": " << shown;

        window.open.pressKey ("Return");
        EXPECT_FALSE (popover.isVisible()) << c.click;
        EXPECT_EQ (parseProgressionTokens (window.progression()).at (1).text, shown) << c.click;
    }
}
