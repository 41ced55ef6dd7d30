#include "EditorWindow.h"
#include "editor/EditorChildren.h"
#include "editor/EditorProbe.h"

#include <gtest/gtest.h>

// The sync segments under the X server's own pointer while another instance of the plug-in, in
// the same process and on the same application-data folder, holds the leadership.

namespace
{
    // Made before main, so before JUCE's message loop looks the atoms up (tests/TestMain.cpp).
    const CadrelleHost::WindowManagerAtoms windowManagerAtoms;

    using Mode = InstanceSync::Mode;

    /** The window, Off, and a second processor that leads. */
    struct LeaderElsewhereWindow
    {
        LeaderElsewhereWindow()
        {
            EXPECT_TRUE (elsewhere.setSyncMode (Mode::leader));
            EXPECT_TRUE (open.processor.hasActiveExternalLeader());
        }

        /** A click on Leader, which opens the take-over question. */
        void clickLeader()
        {
            open.clickAt (leader);
            ASSERT_TRUE (EditorWindow::waitUntil ([this] { return dialog.isShowing(); })) << "the take-over question opens";
        }

        /** Returns once the poll has asked the leader file anew the given number of times, a
            quarter second apart: the sign that the poll ran on. */
        void waitForLeaderChecks (int checks)
        {
            for (int check = 0; check < checks; ++check)
            {
                const auto before = probe.lastLeaderCheckMs();
                ASSERT_TRUE (EditorWindow::waitUntil ([&] { return probe.lastLeaderCheckMs() != before; })) << "the poll asked the leader file";
            }
        }

        EditorWindow open;
        CadrelleEditorProbe probe { *open.editor };
        // Found by its tooltip while no other instance leads; the tooltip changes once one does.
        juce::TextButton& leader = EditorChildren::withTooltip<juce::TextButton> (*open.editor, "Publish progression");
        ConfirmationDialog& dialog = probe.confirmationDialog();
        // Made after the window, so it shares the window's scratch folder and goes first.
        CadrelleProcessor elsewhere;
    };
}

TEST (EditorSyncWindow, LeaderAgainstALiveLeaderAsksAndTheQuestionAloneChangesNothing)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    LeaderElsewhereWindow window;
    auto& tip = window.probe.dockTipLabel();

    window.open.input.movePointerTo (window.open.screenCentreOf (window.leader));
    EXPECT_TRUE (EditorWindow::waitUntil ([&tip] { return tip.getText() == "Another Cadrelle leader is active; click to take over"; }))
        << tip.getText();

    ASSERT_NO_FATAL_FAILURE (window.clickLeader());
    EXPECT_EQ (window.dialog.title, "Take Over Leader");
    EXPECT_EQ (window.dialog.message, "Another Cadrelle leader is already active. Kick it off and make this instance the leader?");
    EXPECT_EQ (window.dialog.confirmButton.getButtonText(), "Kick Off");

    // The poll runs on while the question is open.
    ASSERT_NO_FATAL_FAILURE (window.waitForLeaderChecks (2));
    EXPECT_TRUE (window.dialog.isShowing());
    EXPECT_EQ (window.open.processor.getSyncMode(), Mode::off);
    EXPECT_FALSE (window.leader.getToggleState());
    EXPECT_EQ (window.elsewhere.getSyncMode(), Mode::leader);

    window.open.clickAt (window.dialog.cancelButton);
    EXPECT_FALSE (window.dialog.isShowing());
    EXPECT_EQ (window.open.processor.getSyncMode(), Mode::off);
    EXPECT_EQ (window.elsewhere.getSyncMode(), Mode::leader);
}

// The pointer that clicked Leader is still on it when the question opens; the question's scrim
// covering the canvas must not take the explanation away with the pointer's exit from Leader.
TEST (EditorSyncWindow, TheDockTipNamesTheLeaderElsewhereWhileTheQuestionIsOpen)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    LeaderElsewhereWindow window;

    ASSERT_NO_FATAL_FAILURE (window.clickLeader());
    const auto& pointer = juce::Desktop::getInstance().getMainMouseSource();
    ASSERT_TRUE (EditorWindow::waitUntil ([&] { return pointer.getComponentUnderMouse() != &window.leader; })) << "the pointer left Leader";
    ASSERT_NO_FATAL_FAILURE (window.waitForLeaderChecks (1));
    EXPECT_EQ (window.probe.dockTipLabel().getText(), "Another Cadrelle leader is already active somewhere");
}

// The window last asked the leader file before the take-over; what it saw then must not make
// the next poll tick take the new leadership for a lost one.
TEST (EditorSyncWindow, KickOffMakesThisInstanceTheLeaderAndItStaysTheLeader)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    LeaderElsewhereWindow window;
    const auto status = [&window] { return window.probe.statusLabel().getText(); };

    ASSERT_NO_FATAL_FAILURE (window.clickLeader());
    ASSERT_TRUE (EditorWindow::waitUntil ([&window] { return window.leader.getTooltip().startsWith ("Another Cadrelle leader is already active"); }))
        << "the window has seen the leader elsewhere";

    window.open.waitForWindowFocus();
    window.open.input.movePointerTo (window.open.screenCentreOf (window.dialog.confirmButton));
    window.open.handled();
    window.open.input.setButton (1, true);
    window.open.handled();

    // The window asks the leader file four times a second; here its last answer is moments
    // old when the release takes over, as it is for most clicks.
    window.probe.lastLeaderCheckMs() = juce::Time::getMillisecondCounter();
    window.open.input.setButton (1, false);
    window.open.handled();
    ASSERT_FALSE (window.dialog.isShowing());
    EXPECT_EQ (status(), "Status: Sync Leader");

    // A few poll ticks after the take-over: a step down would end the leadership and say so.
    ASSERT_NO_FATAL_FAILURE (window.waitForLeaderChecks (2));
    EXPECT_EQ (window.open.processor.getSyncMode(), Mode::leader);
    EXPECT_TRUE (window.leader.getToggleState());
    EXPECT_NE (status(), "Status: Sync leadership was taken over");
    EXPECT_FALSE (window.open.processor.hasActiveExternalLeader()) << "the lease is this instance's now";
}
