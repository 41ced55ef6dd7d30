#include "EditorWindow.h"
#include "editor/EditorProbe.h"
#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeState.h"
#include "processor/PlaybackTestSupport.h"

#include <gtest/gtest.h>

// Typing, undo and the host's keys through the X server's own keyboard, as a user presses them.

namespace
{
    // Made before main, so before JUCE's message loop looks the atoms up (tests/TestMain.cpp).
    const CadrelleHost::WindowManagerAtoms windowManagerAtoms;

    const CadrelleHost::KeyCombo selectAll { "a", false, true, false };
    const CadrelleHost::KeyCombo undo { "z", false, true, false };
    const CadrelleHost::KeyCombo redo { "z", true, true, false };
    const CadrelleHost::KeyCombo undoWithAlt { "z", false, true, true };

    /** The window with its progression field open and focused, and the song's sections. */
    struct TypingWindow
    {
        explicit TypingWindow (EditorWindow::Placement placement = EditorWindow::Placement::ownWindow) : open (placement) {}

        juce::String progression() const { return open.processor.copyPersistentState().progression; }
        juce::StringArray sectionProgressions() const
        {
            juce::StringArray texts;
            for (const auto& section : open.processor.getSectionChain())
                texts.add (section.progression);
            return texts;
        }

        int selected() const { return open.processor.copyPersistentState().selectedSectionViewIndex; }
        juce::String status() { return probe.statusLabel().getText(); }

        /** Opens the text panel and replaces the field's text by typing. */
        void retype (const juce::String& text)
        {
            probe.openProgressionTextPanel();
            open.handled();
            open.clickAt (probe.progressionEditor());
            open.pressKey (selectAll);
            open.type (text);
        }

        /** A click outside every text field: the window, not the field, hears the next keys. */
        void leaveTheField() { open.clickAt (open.label); }

        /** Chooses a section as a click on its chip does. */
        void viewSection (int index)
        {
            open.processor.selectSection (index);
            open.editor->syncFromProcessor (CadrelleEditor::Refresh::full);
            open.handled();
        }

        EditorWindow open;
        CadrelleEditorProbe probe { *open.editor };
    };

    SectionMode::SectionChain threeSections()
    {
        SectionMode::SectionChain chain;
        chain.add (PlaybackTestSupport::sectionWith ("A", "C"));
        chain.add (PlaybackTestSupport::sectionWith ("B", "F"));
        chain.add (PlaybackTestSupport::sectionWith ("C", "G"));
        return chain;
    }
}

TEST (EditorKeysWindow, TypedTextIsSentInItsCanonicalSpellingHalfASecondAfterTheLastKey)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    TypingWindow window;

    const struct
    {
        const char* typed;
        const char* sent;
        const char* fieldAfter;
    } cases[] {
        { "C  G", "C G", "C G" },       // inner blanks collapse, in the field too
        { "Am F ", "Am F", "Am F " },   // a trailing blank alone never rewrites the field
    };

    // The keys after the first come this long after it, by the X server's clock: a delay
    // counted from the first key would send the text half a second after it, a quarter second
    // after the last.
    constexpr int pauseMs = 250;

    for (const auto& c : cases)
    {
        const auto before = window.progression();
        const juce::String typed (c.typed);
        window.retype (typed.substring (0, 1));
        // The window has handled the first key. The server plays the others no sooner than
        // pauseMs after this stamp of its clock, and the window hears them later still, however
        // late either runs: the stamp bounds when the delay may start counting from the last key.
        const auto lastKeysNotBefore = window.open.input.serverTime() + (juce::uint32) pauseMs;
        ASSERT_TRUE (window.open.input.typeTextAfter (pauseMs, typed.substring (1)));

        // Until the text is sent, a send waits and the line says so. A window held up past half
        // a second between the keys sends the first one alone first, as it would for a typist
        // who paused that long; the whole text comes half a second after the last key or later.
        auto waitingShown = true;
        ASSERT_TRUE (EditorWindow::waitUntil ([&]
        {
            if (window.progression() == before)
                waitingShown = waitingShown && window.probe.isTypingPending() && window.status() == "Status: Typing...";

            return window.progression() == c.sent;
        })) << c.typed << ": sent " << window.progression();
        const auto sentBy = window.open.input.serverTime();
        EXPECT_TRUE (waitingShown) << c.typed;
        // Both stamps count whole milliseconds, the later one can lag its moment by one.
        EXPECT_GE ((juce::int32) (sentBy - lastKeysNotBefore), 499) << c.typed << ": sent before the delay ran from the last key";
        EXPECT_EQ (window.probe.progressionEditor().getText(), c.fieldAfter) << c.typed;
        EXPECT_EQ (window.status(), "Status: Progression generated") << c.typed;
    }
}

TEST (EditorKeysWindow, ReturnSendsAtOnce)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    TypingWindow window;

    window.retype ("Dm7 G7");
    window.open.pressKey ("Return");

    EXPECT_EQ (window.progression(), "Dm7 G7");
    EXPECT_FALSE (window.probe.isTypingPending()) << "the delay is dropped, nothing is sent twice";
}

TEST (EditorKeysWindow, UndoAndRedoWalkBackAndForthAcrossThreeSections)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    TypingWindow window;
    window.open.processor.commitSectionChain (threeSections(), 0, CadrelleProcessor::SelectedSection::apply);
    window.open.editor->syncFromProcessor (CadrelleEditor::Refresh::full);

    const juce::StringArray original { "C", "F", "G" };
    ASSERT_EQ (window.sectionProgressions(), original);

    // One typed change in each section, each section chosen before it is edited.
    for (int section = 0; section < 3; ++section)
    {
        window.viewSection (section);
        window.retype ("Am" + juce::String (section + 1));
        window.open.pressKey ("Return");
    }

    ASSERT_EQ (window.sectionProgressions(), juce::StringArray ({ "Am1", "Am2", "Am3" }));
    window.leaveTheField();

    // Each step puts back both the text and the section that was being edited then.
    const struct { juce::StringArray texts; int selected; } steps[] {
        { { "Am1", "Am2", "G" }, 2 },
        { { "Am1", "F", "G" }, 1 },
        { { "C", "F", "G" }, 0 },
    };

    for (const auto& step : steps)
    {
        window.open.pressKey (undo);
        EXPECT_EQ (window.sectionProgressions(), step.texts);
        EXPECT_EQ (window.selected(), step.selected);
        EXPECT_EQ (window.progression(), step.texts[step.selected]) << "the working state is the section's";
        EXPECT_EQ (window.status(), "Status: Progression undone");
    }

    for (int i = 2; --i >= 0;)
    {
        window.open.pressKey (redo);
        EXPECT_EQ (window.sectionProgressions(), steps[i].texts);
        EXPECT_EQ (window.status(), "Status: Progression redone");
    }

    window.open.pressKey (redo);
    EXPECT_EQ (window.sectionProgressions(), juce::StringArray ({ "Am1", "Am2", "Am3" }));
    EXPECT_EQ (window.selected(), 2);
}

TEST (EditorKeysWindow, TheHostHearsSpaceAndUndoWithAltButNotUndo)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    TypingWindow window (EditorWindow::Placement::insideHostFrame);
    auto& heard = window.open.frame.unconsumed;

    const auto before = window.progression();
    window.retype ("E A");
    window.open.pressKey ("Return");
    window.leaveTheField();
    heard.clear();

    window.open.pressKey (undoWithAlt);
    EXPECT_EQ (window.progression(), "E A") << "Ctrl+Alt+Z is not undo";
    ASSERT_EQ (heard.size(), 1) << "and goes on to the host";
    EXPECT_TRUE (heard[0].getModifiers().isAltDown());

    window.open.pressKey (undo);
    EXPECT_EQ (window.progression(), before);
    EXPECT_EQ (heard.size(), 1) << "undo is the window's own";

    window.open.pressKey ("space");
    ASSERT_EQ (heard.size(), 2) << "the transport key reaches the host";
    EXPECT_EQ (heard[1].getKeyCode(), juce::KeyPress::spaceKey);
    EXPECT_FALSE (window.open.editor->hasKeyboardFocus (true)) << "no widget keeps the focus";
}

TEST (EditorKeysWindow, KeysChangeNothingUnderTheWelcomeDialogOrOnAFollower)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    TypingWindow window (EditorWindow::Placement::insideHostFrame);
    auto& heard = window.open.frame.unconsumed;

    window.retype ("E A");
    window.open.pressKey ("Return");
    window.leaveTheField();
    heard.clear();

    // The welcome dialog swallows every key, the host's space included.
    window.probe.welcomeDialog().setVisible (true);
    for (const auto& key : { undo, CadrelleHost::KeyCombo { "space" } })
        window.open.pressKey (key);

    EXPECT_EQ (window.progression(), "E A");
    EXPECT_TRUE (heard.isEmpty());
    window.probe.welcomeDialog().setVisible (false);

    // A follower's song is its leader's: undo is swallowed, the text panel does not open.
    window.open.processor.setSyncMode (InstanceSync::Mode::follower);
    window.open.handled();
    const auto followed = window.sectionProgressions();
    window.probe.progressionPanel().setVisible (false);

    window.open.pressKey (undo);
    EXPECT_EQ (window.sectionProgressions(), followed);
    EXPECT_TRUE (heard.isEmpty()) << "consumed, not passed on";

    window.probe.openProgressionTextPanel();
    EXPECT_FALSE (window.probe.progressionPanel().isVisible());
}

TEST (EditorKeysWindow, WhilePlayingTheWindowNamesThePlayingSectionAndDrawsThePlayheadOnlyWhereItPlays)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    EditorWindow open;
    CadrelleEditorProbe probe (*open.editor);
    PlaybackTestSupport::TestHost host (open.processor);

    SectionMode::SectionChain chain;
    chain.add (PlaybackTestSupport::sectionWith ("A", "C:1 F:1"));
    chain.add (PlaybackTestSupport::sectionWith ("B", "G:1 Am:1"));
    open.processor.commitSectionChain (chain, 0, CadrelleProcessor::SelectedSection::apply);
    ASSERT_TRUE (ProcessorTestSupport::waitForPublishedBank (open.processor));

    const auto statusColour = [&probe] { return probe.statusLabel().findColour (juce::Label::textColourId); };
    ASSERT_TRUE (EditorWindow::waitUntil ([&] { return probe.statusLabel().getText() == "Status: Ready"; }));
    EXPECT_EQ (statusColour(), CadrelleUiColours::colorStatusSuccess());

    // Each block is played once the window shows the section the block before it played, so
    // the window sees every section that plays, however slowly its poll comes.
    auto ppq = 0.0;
    const auto play = [&] (int blocks)
    {
        for (int i = 0; i < blocks; ++i, ppq += 0.25)
        {
            host.block (ppq, 6000);
            const auto playing = open.processor.hostPlaying.load() ? open.processor.getActiveSectionIndex() : -1;
            EXPECT_TRUE (EditorWindow::waitUntil ([&] { return probe.sectionRow().playingIndex == playing; })) << "the window shows section " << playing << " playing";
        }
    };

    // Auto-Advance: the window follows playback from A into B, then the user looks at A again.
    open.processor.setSectionPlaybackModeFromUi (SectionMode::SectionPlaybackMode::advanceSections);
    ASSERT_TRUE (EditorWindow::waitUntil ([&] { play (1); return probe.sectionRow().selectedIndex == 1; })) << "followed into B";
    EXPECT_TRUE (open.processor.isAutoAdvanceParameterSelected());
    open.processor.selectSection (0);

    auto& chip = probe.showPlayingSectionButton();
    // No block while the chip is awaited: a host that played at every look could carry B past
    // its end before a loaded window's poll has seen the change.
    ASSERT_TRUE (EditorWindow::waitUntil ([&] { return chip.isVisible(); }));
    EXPECT_EQ (probe.sectionRow().selectedIndex, 0) << "a hand pick is kept while B plays on";
    EXPECT_EQ (chip.getButtonText(), "B is playing. Show it");
    // The playhead is drawn on the display's frames, which come after the poll.
    EXPECT_TRUE (EditorWindow::waitUntil ([&] { play (1); return probe.playheadBars() == -1.0; })) << "no playhead on a section that is not playing";
    // Once the hand pick's recompile is done, the sounding notes are what the line reports.
    EXPECT_TRUE (EditorWindow::waitUntil ([&] { play (1); return probe.statusLabel().getText() == "Status: Generating..."; }));
    EXPECT_EQ (statusColour(), varnik::theme::palette().subtext1);

    // A follower is shown no chip.
    open.processor.setSyncMode (InstanceSync::Mode::follower);
    EXPECT_TRUE (EditorWindow::waitUntil ([&] { return ! chip.isVisible(); }));
    open.processor.setSyncMode (InstanceSync::Mode::off);
    play (1);
    EXPECT_TRUE (EditorWindow::waitUntil ([&] { return chip.isVisible(); }));

    // Viewing the playing section: the playhead runs there, the chip has nothing to offer.
    open.processor.selectSection (1);
    EXPECT_TRUE (EditorWindow::waitUntil ([&] { play (1); return probe.playheadBars() >= 0.0; }));
    EXPECT_FALSE (chip.isVisible());
}
