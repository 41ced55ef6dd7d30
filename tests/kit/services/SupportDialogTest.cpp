/*
 * Drives the real support form against a loopback HTTP server. OpenSupportDialog owns both: a test
 * sets the reply, fills the form and calls sendAndSettle(), which runs the message loop until the
 * answer is on show; then it checks the form's state, and the server's record shows what really
 * went out. The reply has to be set before sending. Forms the dialog refuses by itself are told by
 * a connection count of zero. Dismissal in mid-request, a Turkish locale and the layout have tests
 * of their own.
 */
#include "HostLocale.h"
#include "LoopbackHttpServer.h"
#include "kit/services/SupportDialog.h"

#include <gtest/gtest.h>

namespace
{
    using Reply = LoopbackHttpServer::Reply;

    /** A support dialog at the editor's canvas size, sending to a loopback server, whose reply
        it waits for patiently: a loaded machine's slow loopback is no time-out.
    */
    struct OpenSupportDialog
    {
        explicit OpenSupportDialog (const juce::String& daw = "Reaper", bool withEndpoint = true, const juce::String& format = "vst3")
            : dialog ({ "cadrelle", "Cadrelle", "1.3.7", format, "Include current project JSON",
                        withEndpoint ? server.url ("/api/plugin-support") : juce::String(), [daw] { return daw; }, TestWaits::patientMs })
        {
            dialog.onDismissed = [this] { ++dismissals; };
            dialog.setBounds (0, 0, 600, 860);
            dialog.open ({});
        }

        void fill (const juce::String& address, const juce::String& message)
        {
            dialog.getReplyEmailEditor().setText (address);
            dialog.getMessageEditor().setText (message);
        }

        /** Sends and runs the message loop until the request has ended and its answer shown. */
        void sendAndSettle()
        {
            dialog.sendRequest();

            // Both conditions are needed: as the dismissal test shows, a request can have ended
            // while the text still says it is sending. A form refused at once meets both straight
            // away. ADD_FAILURE lets the test's own checks still run and say what state was
            // reached.
            if (! TestWaits::runMessagesUntil ([this] { return ! dialog.isRequestRunning() && dialog.getStatusText() != "Sending securely..."; }))
                ADD_FAILURE() << "the request never ended";
        }

        bool formEnabled() { return dialog.getReplyEmailEditor().isEnabled() && dialog.getMessageEditor().isEnabled() && dialog.getSendButton().isEnabled(); }

        // Declared before dialog, whose initialiser asks it for its URL; being destroyed in
        // reverse, the dialog goes while the server still stands.
        LoopbackHttpServer server;
        varnik::SupportDialog dialog;
        int dismissals = 0;
    };

    using SupportDialogInATurkishHost = InATurkishHost<>;
}

TEST (SupportDialog, ChecksTheFormInOrderBeforeAnythingIsSent)
{
    // Each refused row passes the checks before the one it names; the first breaks two rules and
    // must report the address. Lengths count after trimming: "  123456789  " leaves 9 and is
    // refused, while ten digits are just enough.
    const struct
    {
        const char* address;
        const char* message;
        bool attachProject;
        const char* snapshot;
        const char* status; // nullptr: sent
    } cases[] = {
        { "not an address", "short", false, "", "Enter a valid reply email." },
        { "", "The chords stop after bar four.", false, "", "Enter a valid reply email." },
        { "someone@example.com", "  123456789  ", false, "", "Describe the issue in at least 10 characters." },
        { "someone@example.com", "1234567890", true, "   ", "The current project could not be captured." },
        { "someone@example.com", "1234567890", false, "", nullptr },
        { "  someone@example.com  ", "1234567890", true, R"({"project": 1})", nullptr },
    };

    for (const auto& c : cases)
    {
        OpenSupportDialog open;
        open.server.setDefaultReply (Reply::json (200, R"({"ok": true})"));
        const juce::String snapshot (c.snapshot);
        open.dialog.onCaptureProject = [snapshot] { return snapshot; };
        open.fill (c.address, c.message);
        open.dialog.getIncludeProjectToggle().setToggleState (c.attachProject, juce::dontSendNotification);
        open.sendAndSettle();

        if (c.status != nullptr)
        {
            EXPECT_EQ (open.dialog.getStatusText(), c.status) << c.address << " / " << c.message;
            EXPECT_TRUE (open.dialog.isStatusError());
            EXPECT_TRUE (open.formEnabled());
            // Connections, not requests, so that even one opened and given up would show.
            EXPECT_EQ (open.server.connectionCount(), 0);
            continue;
        }

        ASSERT_EQ (open.server.requestCount(), 1) << c.address;
        const auto body = juce::JSON::parse (open.server.requests().front().body);
        EXPECT_EQ (body["reply_email"].toString(), "someone@example.com");
        // The snapshot travels as a string, unchanged. Left out, the property reads as an empty
        // string.
        EXPECT_EQ (body["project_json"].toString(), c.attachProject ? juce::String (c.snapshot) : juce::String());
    }
}

TEST (SupportDialog, AnAcceptedRequestClosesTheFormUntilItOpensAgain)
{
    OpenSupportDialog open;
    // The server's "message" is there to be passed over: the status text is the dialog's own, with
    // just requestId worked in.
    open.server.setDefaultReply (Reply::json (200, R"({"ok": true, "requestId": "R1", "message": "ignored"})"));
    open.fill ("someone@example.com", "The chords stop after bar four.");
    open.sendAndSettle();

    EXPECT_EQ (open.dialog.getStatusText(), "Message sent. Reference: R1");
    EXPECT_FALSE (open.dialog.isStatusError());
    EXPECT_TRUE (open.dialog.wasSent());
    EXPECT_EQ (open.dialog.getCancelButton().getButtonText(), "Close");
    EXPECT_EQ (open.dialog.getSendButton().getButtonText(), "Sent");
    EXPECT_FALSE (open.dialog.getSendButton().isEnabled());
    EXPECT_TRUE (open.dialog.getCancelButton().isEnabled());

    // Called directly, past the disabled button, so the dialog itself must refuse. The posted
    // messages are run next to give anything queued its chance to reach the server.
    open.dialog.sendRequest();
    TestWaits::runPostedMessages();
    EXPECT_FALSE (open.dialog.isRequestRunning());
    EXPECT_EQ (open.server.requestCount(), 1) << "nothing more after an accepted request";

    // Both switched away from their opening state, so that open() has something to put back.
    open.dialog.getIncludeProjectToggle().setToggleState (true, juce::dontSendNotification);
    open.dialog.getIncludeDawToggle().setToggleState (false, juce::dontSendNotification);
    open.dialog.open ("  again@example.com ");
    EXPECT_EQ (open.dialog.getSendButton().getButtonText(), "Send to VARNIK");
    EXPECT_EQ (open.dialog.getCancelButton().getButtonText(), "Cancel");
    EXPECT_EQ (open.dialog.getReplyEmailEditor().getText(), "again@example.com");
    EXPECT_TRUE (open.dialog.getMessageEditor().isEmpty());
    EXPECT_FALSE (open.dialog.getIncludeProjectToggle().getToggleState()) << "off at every opening";
    EXPECT_TRUE (open.dialog.getIncludeDawToggle().getToggleState());
    EXPECT_TRUE (open.dialog.getStatusText().isEmpty());
    EXPECT_TRUE (open.formEnabled());
}

TEST (SupportDialog, ARefusedRequestLeavesTheFormToTryAgain)
{
    OpenSupportDialog open;
    // Used in this order, one for each send. The 429 has no body, so the text must come from the
    // status alone.
    open.server.enqueue (Reply::json (429, {}));
    open.server.enqueue (Reply::json (200, R"({"ok": true})"));
    open.fill ("someone@example.com", "The chords stop after bar four.");
    open.sendAndSettle();

    EXPECT_EQ (open.dialog.getStatusText(), "Too many support requests. Please wait a minute and try again.");
    EXPECT_TRUE (open.dialog.isStatusError());
    EXPECT_EQ (open.dialog.getSendButton().getButtonText(), "Send to VARNIK");
    EXPECT_TRUE (open.formEnabled());

    // Sent again without filling the form, so a refusal must have kept what was typed. With no
    // requestId the text names no reference.
    open.sendAndSettle();
    EXPECT_EQ (open.dialog.getStatusText(), "Message sent.");
}

TEST (SupportDialog, TheUserSeesAndDecidesWhatTheHostAdds)
{
    const struct
    {
        const char* daw;
        bool include;
        const char* sentDaw; // nullptr: no "daw"
    } cases[] = {
        { "Reaper", true, "Reaper" },
        { "Reaper", false, nullptr },
        { "", true, "Unknown" },
        { "standalone", true, "standalone" },
    };

    for (const auto& c : cases)
    {
        OpenSupportDialog open (c.daw);
        open.server.setDefaultReply (Reply::json (200, R"({"ok": true})"));
        open.dialog.getIncludeDawToggle().setToggleState (c.include, juce::dontSendNotification);
        // A null sentDaw makes an empty String, so the excluded row looks for "DAW " alone and
        // expects the note to lack it altogether.
        EXPECT_EQ (open.dialog.getPrivacyNote().contains ("DAW " + juce::String (c.sentDaw)), c.include) << c.daw;
        EXPECT_TRUE (open.dialog.getPrivacyNote().contains ("Cadrelle 1.3.7, " + varnik::SupportRequestClient::getPlatformName() + ", vst3"));

        open.fill ("someone@example.com", "The chords stop after bar four.");
        open.sendAndSettle();
        ASSERT_EQ (open.server.requestCount(), 1);
        const auto body = juce::JSON::parse (open.server.requests().front().body);
        EXPECT_EQ (body.hasProperty ("daw"), c.sentDaw != nullptr) << c.daw;
        if (c.sentDaw != nullptr)
        {
            EXPECT_EQ (body["daw"].toString(), c.sentDaw);
        }
        // Checked only where no version may go out; the rows for Reaper included and for no name
        // leave it open.
        if (juce::String (c.daw).equalsIgnoreCase ("standalone") || ! c.include)
        {
            EXPECT_FALSE (body.hasProperty ("daw_version"));
        }
    }
}

TEST_F (SupportDialogInATurkishHost, TheFormTrimsAndFoldsAsTheRequestDoesInAnyLocale)
{
    // Blanks to Unicode that are none to the C library under this locale (no-break, figure and
    // narrow no-break spaces, the next-line character), and a capital I, which it lowers to a
    // dotless i.
    OpenSupportDialog open (juce::CharPointer_UTF8 ("\u00a0Reaper\u2007"), true, "AUDIOUNIT");
    open.server.setDefaultReply (Reply::json (200, R"({"ok": true})"));
    // Lowered by the Turkish rule the format would come out with dotless letters and not match;
    // the request's own "format" is held to the same spelling at the end.
    EXPECT_TRUE (open.dialog.getPrivacyNote().contains (", audiounit, DAW Reaper")) << open.dialog.getPrivacyNote();

    open.dialog.open (juce::CharPointer_UTF8 ("\u00a0someone@example.com\u2007"));
    EXPECT_EQ (open.dialog.getReplyEmailEditor().getText(), "someone@example.com");

    // Nine digits between two blanks: one blank left untrimmed would make ten characters and let
    // the message through.
    open.fill (open.dialog.getReplyEmailEditor().getText(), juce::CharPointer_UTF8 ("\u202f123456789\u0085"));
    open.sendAndSettle();
    EXPECT_EQ (open.dialog.getStatusText(), "Describe the issue in at least 10 characters.");

    open.fill (open.dialog.getReplyEmailEditor().getText(), juce::CharPointer_UTF8 ("\u202fThe chords stop after bar four.\u0085"));
    open.sendAndSettle();
    ASSERT_EQ (open.server.requestCount(), 1);
    const auto body = juce::JSON::parse (open.server.requests().front().body);
    EXPECT_EQ (body["format"].toString(), "audiounit");
    EXPECT_EQ (body["daw"].toString(), "Reaper");
}

TEST (SupportDialog, WithoutAnEndpointNothingIsSent)
{
    // The server runs all the same, so zero connections at the end mean that the dialog did not
    // try.
    OpenSupportDialog open ("Reaper", false);
    open.fill ("someone@example.com", "The chords stop after bar four.");
    open.sendAndSettle();

    EXPECT_EQ (open.dialog.getStatusText(), "Support requests are not available in this build.");
    EXPECT_TRUE (open.dialog.isStatusError());
    EXPECT_TRUE (open.formEnabled());
    EXPECT_EQ (open.server.connectionCount(), 0);
}

TEST (SupportDialog, DismissingAbandonsTheRequestInFlight)
{
    OpenSupportDialog open;
    // With a server that never answers, the request stays under way until the dialog cuts it.
    open.server.enqueue (Reply::of (Reply::Kind::silence));
    open.fill ("someone@example.com", "The chords stop after bar four.");
    open.dialog.sendRequest();
    // Waits until the server has read the whole request, so that Escape meets one waiting for its
    // answer rather than one not yet sent.
    ASSERT_TRUE (open.server.waitForRequests (1));
    EXPECT_EQ (open.dialog.getStatusText(), "Sending securely...");
    EXPECT_FALSE (open.dialog.getSendButton().isEnabled());

    const auto dismissed = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (open.dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (open.dialog.isVisible());
    EXPECT_EQ (open.dismissals, 1);
    EXPECT_FALSE (open.dialog.keyPressed (juce::KeyPress ('a')));

    // Twice the request's own time-out, so even one left to run out would end within the wait and
    // fail on the next check, with its clearer message.
    ASSERT_TRUE (TestWaits::runMessagesUntil ([&open] { return ! open.dialog.isRequestRunning(); }, 2 * TestWaits::patientMs));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - dismissed, TestWaits::patientMs / 2)
        << "the request is cut, not left to its time-out of " << TestWaits::patientMs << " ms";
    // Runs whatever the ended request may have posted; only then does the unchanged text show that
    // no answer came through.
    TestWaits::runPostedMessages();
    EXPECT_EQ (open.dialog.getStatusText(), "Sending securely...") << "no late answer";

    open.dialog.open ({});
    EXPECT_TRUE (open.formEnabled());
}

TEST (SupportDialog, LaysTheCardOutOnTheEditorCanvas)
{
    OpenSupportDialog open;
    auto& d = open.dialog;

    // Centred: (600 - 520) / 2 = 40 and (860 - 326) / 2 = 267. A margin of 16 on the left and
    // right puts the contents at 40 + 16 = 56 with a width of 520 - 32 = 488.
    EXPECT_EQ (d.getDialogBounds(), juce::Rectangle<int> (40, 267, 520, 326));
    EXPECT_EQ (d.getReplyEmailEditor().getBounds(), juce::Rectangle<int> (56, 330, 488, 25));
    EXPECT_EQ (d.getMessageEditor().getBounds(), juce::Rectangle<int> (56, 375, 488, 68));
    // The toggles share the row in halves, 488 / 2 = 244, the second starting at 56 + 244 = 300.
    EXPECT_EQ (d.getIncludeProjectToggle().getBounds(), juce::Rectangle<int> (56, 448, 244, 22));
    EXPECT_EQ (d.getIncludeDawToggle().getBounds(), juce::Rectangle<int> (300, 448, 244, 22));
    EXPECT_EQ (d.getStatusArea(), juce::Rectangle<int> (56, 505, 488, 30)) << "room for a second line";
    // The buttons end at the contents' right edge, 428 + 116 = 544 = 56 + 488, and 344 + 76 = 420
    // leaves a gap of 8 between them.
    EXPECT_EQ (d.getCancelButton().getBounds(), juce::Rectangle<int> (344, 557, 76, 30));
    EXPECT_EQ (d.getSendButton().getBounds(), juce::Rectangle<int> (428, 557, 116, 30));

    d.setBounds (0, 0, 300, 200);
    // Eight pixels stay free on each side: 300 - 16 = 284 and 200 - 16 = 184.
    EXPECT_EQ (d.getDialogBounds(), juce::Rectangle<int> (8, 8, 284, 184)) << "a small dialog gets a smaller card";
}
