/*
 * Checks the welcome dialog that asks for telemetry consent, first on its own and then inside the
 * plug-in's editor. The tests work its toggle and Continue button, then compare what the settings
 * folder holds with what the client reports. The last one opens the editor against a loopback
 * server and counts requests before and after consent. Each scenario needs a fresh app-data
 * folder, because an answer stored earlier would keep the dialog from appearing.
 */
#include "LoopbackServices.h"
#include "editor/EditorProbe.h"
#include "io/ScopedAppDataFolder.h"
#include "kit/services/WelcomeDialog.h"
#include "kit/settings/SettingsStore.h"
#include "platform/PlatformRecorders.h"
#include "processor/CadrelleProcessor.h"

#include <gtest/gtest.h>

namespace
{
    varnik::TelemetryConfig welcomeConfig (const juce::String& productName = "Cadrelle")
    {
        varnik::TelemetryConfig config;
        config.productId = "cadrelle";
        config.productName = productName;
        config.version = "1.3.7";
        config.settingsFolder = "VARNIK/Cadrelle";
        // Differs from the welcome version, so a mix-up of the two stored properties would show.
        config.consentVersion = "2026-07-10";
        config.welcomeVersion = "2026-08-26";
        return config;
    }

    // Reads through a store of its own, so the checks see what was saved and not just what the
    // client remembers.
    juce::var storedTelemetry (const char* key) { return varnik::SettingsStore ("VARNIK/Cadrelle").getProperty ("telemetry", key); }
}

TEST (WelcomeDialog, AsksOncePerVersionWithTheSwitchOffAndStoresWhatTheUserChose)
{
    // Each answer gets its own folder and client, since a refusal is remembered just as consent is
    // and would leave the second pass with no dialog.
    for (const auto accept : { false, true })
    {
        const ScopedAppDataFolder appData;
        varnik::TelemetryClient client (welcomeConfig());
        varnik::WelcomeDialog welcome (client, { "  Cadrelle turns chords into layered arrangements.  ", "https://example.com/terms" });
        std::vector<bool> completions;
        welcome.onComplete = [&completions] (bool on) { completions.push_back (on); };

        ASSERT_TRUE (welcome.showIfNeeded());
        EXPECT_TRUE (welcome.isVisible());
        EXPECT_FALSE (welcome.getConsentToggle().getToggleState()) << "a pre-ticked box is no consent";

        // Set without a notification, so the choice can take effect only when Continue reads the
        // toggle.
        if (accept)
            welcome.getConsentToggle().setToggleState (true, juce::dontSendNotification);

        welcome.getContinueButton().triggerClick();
        // triggerClick only posts the click, so messages must run before its effects can be seen.
        settle();

        EXPECT_FALSE (welcome.isVisible());
        // Comparing the whole list checks the value and also that the callback ran exactly once.
        EXPECT_EQ (completions, std::vector<bool> { accept });
        EXPECT_EQ (storedTelemetry ("telemetry_enabled"), juce::var (accept));
        EXPECT_EQ (storedTelemetry ("consent_version").toString(), "2026-07-10");
        EXPECT_EQ (storedTelemetry ("welcome_version").toString(), "2026-08-26");
        // An install id exists only after consent; a refusal must not leave one behind.
        EXPECT_EQ (storedTelemetry ("install_id").toString().isNotEmpty(), accept);
        EXPECT_EQ (client.isTelemetryEnabled(), accept);

        EXPECT_FALSE (welcome.showIfNeeded()) << "asked once per welcome version";
    }
}

TEST (WelcomeDialog, NamesTheProductAndShowsTheTermsLinkOnlyWithAnAddress)
{
    const ScopedAppDataFolder appData;
    // A name of blanks counts as no name, so the texts fall back to "Product".
    varnik::TelemetryClient unnamed (welcomeConfig ("  "));
    varnik::WelcomeDialog withoutTerms (unnamed, { "Hello.", {} });
    EXPECT_EQ (withoutTerms.getName(), "Welcome to Product");
    EXPECT_EQ (withoutTerms.getConsentToggle().getButtonText(), "Help improve Product");
    EXPECT_FALSE (withoutTerms.getTermsLink().isVisible());

    varnik::TelemetryClient named (welcomeConfig());
    varnik::WelcomeDialog withTerms (named, { "Hello.", "https://example.com/terms" });
    EXPECT_TRUE (withTerms.getTermsLink().isVisible());
    EXPECT_EQ (withTerms.getConsentToggle().getTooltip(), varnik::TelemetryClient::getSummaryDisclosureText());

    RecordingBrowser browser;
    withTerms.getTermsLink().triggerClick();
    settle();
    EXPECT_EQ (browser.opened, juce::StringArray ("https://example.com/terms"));
}

TEST (WelcomeDialog, TheCardFitsAnyWindow)
{
    const ScopedAppDataFolder appData;
    varnik::TelemetryClient client (welcomeConfig());
    varnik::WelcomeDialog welcome (client, { "Cadrelle turns chords into layered arrangements. MIDI only. Place it before an instrument. Use ? for details.", {} });

    // The card is centred: (600 - 540) / 2 gives x = 30, and half of 860 is 430. The tolerance of
    // 1 allows for rounding when the card's height is odd.
    const auto wide = welcome.getDialogBounds ({ 0, 0, 600, 860 });
    EXPECT_EQ (wide.getWidth(), 540);
    EXPECT_EQ (wide.getX(), 30);
    EXPECT_NEAR (wide.getCentreY(), 430, 1);

    // For 200 by 120 the card may be at most 176 by 112. For 20 by 6 both margins exceed the
    // window, so the limits are 0 and the card must be empty, never negative in size.
    for (const auto& area : { juce::Rectangle<int> (0, 0, 200, 120), juce::Rectangle<int> (0, 0, 20, 6) })
    {
        const auto card = welcome.getDialogBounds (area);
        EXPECT_LE (card.getWidth(), juce::jmax (area.getWidth() - 24, 0));
        EXPECT_LE (card.getHeight(), juce::jmax (area.getHeight() - 8, 0));
        EXPECT_GE (card.getX(), 12);

        welcome.setBounds (area);
        // Where there is no room the button may shrink to nothing, but a visible one must not
        // stick out of the card.
        EXPECT_TRUE (card.contains (welcome.getContinueButton().getBounds()) || welcome.getContinueButton().getBounds().isEmpty());
    }
}

TEST (WelcomeDialog, ConsentFromTheEditorsWelcomePostsAHeartbeat)
{
    const ScopedAppDataFolder appData;
    const ScopedTheme theme;
    // Declared before the processor so that it outlives it. The editor comes after the processor,
    // as JUCE needs an editor destroyed first.
    LoopbackHttpServer server;
    CadrelleProcessor processor (servicesWithHeartbeatAt (server));
    auto editor = openEditorOf (processor);
    CadrelleEditorProbe probe (*editor);

    ASSERT_TRUE (probe.welcomeDialog().isVisible()) << "a fresh settings folder";
    // A fixed wait, because the absence of a request is no condition that could be waited for.
    settle (400);
    EXPECT_EQ (server.requestCount(), 0) << "nothing before consent";

    probe.welcomeDialog().getConsentToggle().setToggleState (true, juce::dontSendNotification);
    probe.welcomeDialog().getContinueButton().triggerClick();
    ASSERT_TRUE (settleUntil ([&] { return server.requestCount() > 0; })) << "the heartbeat consent allows";

    EXPECT_EQ (server.requestCount(), 1);
    // The help panel has its own usage toggle, which must follow the answer given in the dialog.
    EXPECT_TRUE (probe.helpPanel().content.usageToggle.getToggleState());
    EXPECT_FALSE (probe.welcomeDialog().isVisible());
}
