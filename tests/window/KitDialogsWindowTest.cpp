/*
 * Drives a real editor window with the pointer and keyboard, then reads back component state and
 * screenshot pixels to check the welcome, help and support dialogs and the update notice. Each
 * test builds its own window, reaches the editor's inner components through a probe, and lets
 * pending messages run before it looks at the result. Tests that need a network reply start a
 * loopback server first and hand its address to the window through the service settings. Pixel
 * checks follow one order: park the pointer, handle messages, capture, compare with the theme's
 * colours.
 */
#include "EditorWindow.h"
#include "editor/EditorProbe.h"
#include "kit/services/LoopbackHttpServer.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

#include <gtest/gtest.h>

namespace
{
    using Reply = LoopbackHttpServer::Reply;

    // Compares channel by channel and ignores alpha. With the default tolerance a red of 100
    // matches 103 but not 104.
    bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }

    juce::Colour pixelOf (const juce::Image& shot, const juce::Component& canvas, const juce::Component& target, juce::Point<int> inTarget)
    {
        // The mapped point indexes the image directly, so the shot must share the canvas's origin
        // and have one pixel per canvas unit.
        const auto point = canvas.getLocalPoint (&target, inTarget);
        return shot.getPixelAt (point.x, point.y);
    }

    /** Whether any pixel of the area, on the canvas, is near the colour. */
    bool anyPixelNear (const juce::Image& shot, juce::Rectangle<int> area, juce::Colour colour)
    {
        // One match is enough and the tolerance is 8, so thin antialiased text can still pass. An
        // empty area gives false.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (near (shot.getPixelAt (x, y), colour, 8))
                    return true;

        return false;
    }
}

TEST (KitDialogsWindow, TheWelcomeTakesEveryClickAndContinueUntouchedStoresNoConsent)
{
    // With false here the welcome is expected on screen; the tests below omit the argument and
    // click the help button straight away.
    EditorWindow window (EditorWindow::Placement::ownWindow, CadrelleProcessor::ServiceSettings::ofBuild(), false);
    CadrelleEditorProbe probe { *window.editor };
    auto& welcome = probe.welcomeDialog();
    ASSERT_TRUE (welcome.isVisible()) << "no welcome stored on a fresh settings folder";

    auto* moodButton = probe.child ("mood");
    auto* helpButton = probe.child ("help");
    ASSERT_NE (moodButton, nullptr);
    ASSERT_NE (helpButton, nullptr);
    window.clickAt (*moodButton);
    window.clickAt (*helpButton);
    EXPECT_FALSE (probe.moodGenerator().isVisible()) << "clicks under the welcome reach nothing";
    EXPECT_FALSE (probe.helpPanel().isVisible());

    // Parks the pointer away from the dialog, so that no hover colour gets into the sampled
    // pixels.
    window.input.movePointerTo ({ 1279, 1 });
    window.handled();
    const auto shot = window.capture();
    const auto& canvas = window.editor->getContent();
    const auto card = welcome.getDialogBounds (welcome.getLocalBounds());
    const auto& palette = varnik::theme::palette();
    EXPECT_TRUE (near (pixelOf (shot, canvas, welcome, { card.getX() + 8, card.getY() + 60 }), palette.base)) << "the card";
    EXPECT_TRUE (near (pixelOf (shot, canvas, welcome.getConsentToggle(), { 2 + 9, 11 }), palette.surface0))
        << "the consent box is empty where a tick would run";

    // The consent toggle is never clicked, so this covers a user who only dismisses the welcome.
    // The stored setting and the running client are checked separately, as one could be right
    // without the other.
    window.clickAt (welcome.getContinueButton());
    EXPECT_FALSE (welcome.isVisible());
    EXPECT_EQ (varnik::SettingsStore ("VARNIK/Cadrelle").getProperty ("telemetry", "telemetry_enabled"), juce::var (false));
    EXPECT_FALSE (window.processor.getTelemetryClient().isTelemetryEnabled());

    window.clickAt (*helpButton);
    EXPECT_TRUE (probe.helpPanel().isVisible()) << "the editor takes clicks again";
}

TEST (KitDialogsWindow, EscapeClosesTheHelpAfterAClickOnItsText)
{
    EditorWindow window;
    CadrelleEditorProbe probe { *window.editor };

    ASSERT_NE (probe.child ("help"), nullptr);
    window.clickAt (*probe.child ("help"));
    auto& help = probe.helpPanel();
    ASSERT_TRUE (help.isVisible());

    // The click comes before Escape because a click can move the keyboard focus, and the key must
    // still reach the help afterwards.
    window.clickAtPoint (help, EditorWindow::bareSpotOf (help));
    ASSERT_TRUE (help.isVisible()) << "a click on the help closes nothing";
    window.pressKey ("Escape");
    EXPECT_FALSE (help.isVisible());
}

TEST (KitDialogsWindow, ATypedSupportRequestIsSentAndEscapeGoesBackToHelp)
{
    // Declared before the window, so it is destroyed after it and outlives any request the editor
    // makes.
    LoopbackHttpServer server;
    server.setDefaultReply (Reply::json (200, R"({"ok": true, "requestId": "R1"})"));
    auto services = CadrelleProcessor::ServiceSettings::ofBuild();
    services.supportEndpoint = server.url ("/api/plugin-support");
    EditorWindow window (EditorWindow::Placement::ownWindow, services);
    CadrelleEditorProbe probe { *window.editor };

    ASSERT_NE (probe.child ("help"), nullptr);
    window.clickAt (*probe.child ("help"));
    ASSERT_TRUE (probe.helpPanel().isVisible());
    // Calls the help's callback directly instead of clicking a link; the messages it posts are
    // handled next.
    probe.helpPanel().onContactSupport();
    window.handled();

    auto& support = probe.supportDialog();
    ASSERT_TRUE (support.isVisible());
    EXPECT_EQ (support.getBounds(), juce::Rectangle<int> (0, 0, 600, 860));
    // The card is centred in the 600 by 860 editor: (600 - 520) / 2 = 40 and (860 - 326) / 2 =
    // 267.
    EXPECT_EQ (support.getDialogBounds(), juce::Rectangle<int> (40, 267, 520, 326));
    EXPECT_TRUE (support.getReplyEmailEditor().isEmpty()) << "nothing pre-fills the address";

    window.clickAt (support.getReplyEmailEditor());
    window.type ("someone@example.com");
    window.clickAt (support.getMessageEditor());
    window.type ("The chords stop after bar four.");
    window.clickAt (support.getSendButton());

    // The reply arrives asynchronously, so the status text and the recorded request are read only
    // after this wait. R1 in the status comes from the server's requestId.
    ASSERT_TRUE (EditorWindow::waitUntil ([&] { return support.wasSent(); })) << support.getStatusText();
    EXPECT_EQ (support.getStatusText(), "Message sent. Reference: R1");
    ASSERT_EQ (server.requestCount(), 1);
    const auto body = juce::JSON::parse (server.requests().front().body);
    EXPECT_EQ (body["reply_email"].toString(), "someone@example.com");
    EXPECT_EQ (body["message"].toString(), "The chords stop after bar four.");
    EXPECT_FALSE (body.hasProperty ("project_json"));

    window.input.movePointerTo ({ 1279, 1 });
    window.handled();
    const auto shot = window.capture();
    const auto& palette = varnik::theme::palette();
    EXPECT_TRUE (anyPixelNear (shot, support.getStatusArea(), varnik::theme::ink (palette.green))) << "the status line is green";
    // The card's left edge is at x = 40, so 46 lies 6 pixels inside it and 20 lies well outside.
    EXPECT_TRUE (near (shot.getPixelAt (46, 330), palette.base)) << "inside the card";
    EXPECT_FALSE (near (shot.getPixelAt (20, 330), palette.base)) << "the dimmed editor outside it";

    window.pressKey ("Escape");
    EXPECT_FALSE (support.isVisible());
    EXPECT_TRUE (probe.helpPanel().isVisible());
}

TEST (KitDialogsWindow, AnUpdateFoundOnALoopbackFeedLightsTheHelpButton)
{
    LoopbackHttpServer feed;
    feed.setDefaultReply (Reply::json (200, R"({"latest_version": "9.0.0", "download_url": "https://example.com/download"})"));
    auto services = CadrelleProcessor::ServiceSettings::ofBuild();
    services.updateFeedEndpoint = feed.url ("/api/updates/cadrelle.json");
    EditorWindow window (EditorWindow::Placement::ownWindow, services);
    CadrelleEditorProbe probe { *window.editor };

    // No click asks for the check: the window fetches the feed by itself, and exactly one request
    // is expected.
    ASSERT_TRUE (EditorWindow::waitUntil ([&] { return window.processor.getUpdateChecker().isUpdateAvailable(); }));
    EXPECT_EQ (feed.requestCount(), 1);
    // Handles what the found update posted before the pointer moves, so the capture shows the
    // button repainted.
    window.handled();
    window.input.movePointerTo ({ 1279, 1 });
    window.handled();
    const auto shot = window.capture();

    ASSERT_NE (probe.child ("help"), nullptr);
    auto& help = *probe.child ("help");
    EXPECT_TRUE (near (pixelOf (shot, window.editor->getContent(), help, { 4, help.getHeight() / 2 }), varnik::theme::detail::state().accent, 6))
        << "the help button takes the accent";
}
