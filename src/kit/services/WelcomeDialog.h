#pragma once

#include "DialogDrawing.h"
#include "TelemetryClient.h"
#include "platform/DefaultBrowser.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace varnik
{
    /** The first-run welcome, shown once per welcome version over the whole editor: a short
        introduction and the question whether to send usage statistics. The switch starts off,
        since consent is only what the user gives; "Continue" stores the choice and the welcome
        version and hides the card, and nothing else dismisses it. While visible it takes every
        click meant for the editor beneath.

        Message thread only. The calls into the telemetry client read and write the settings
        file synchronously.
    */
    class WelcomeDialog : public juce::Component
    {
    public:
        struct Config
        {
            juce::String description;
            juce::String termsUrl; // empty: no "Terms & Privacy" link
        };

        WelcomeDialog (TelemetryClient& client, Config config);
        ~WelcomeDialog() override;

        /** Called after Continue with the stored choice. */
        std::function<void (bool)> onComplete;

        /** Shows the dialog, its switch off, when the stored welcome version is not the current
            one; returns whether it did.
        */
        bool showIfNeeded();

        /** Stores the switch's state and the welcome version, hides the dialog and tells
            onComplete. Continue's click.
        */
        void complete();

        /** The card in an area of the dialog's size: at most 540 wide, tall enough for its
            texts, never within 12 pixels of the sides or 4 of the top and bottom, centred.
        */
        juce::Rectangle<int> getDialogBounds (juce::Rectangle<int> area) const;

        void applyColours();

        void paint (juce::Graphics& g) override;
        void resized() override;
        void lookAndFeelChanged() override;

        /** The "Terms & Privacy" link: the kit's browser link, drawn as the card's text. */
        class LinkButton : public platform::BrowserLinkButton
        {
        public:
            using platform::BrowserLinkButton::BrowserLinkButton;
            void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
        };

        class DialogButtonLookAndFeel : public juce::LookAndFeel_V4
        {
        public:
            void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted, bool down) override;
            void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
        };

        using ToggleLookAndFeel = dialog::CheckBoxLookAndFeel;

        juce::ToggleButton& getConsentToggle() noexcept { return consentToggle; }
        juce::Button& getContinueButton() noexcept { return continueButton; }
        LinkButton& getTermsLink() noexcept { return termsLink; }

        static constexpr float textHeight = 13.5f;

    private:
        static int wrappedTextHeight (const juce::String& text, int width);

        TelemetryClient& client;
        juce::String productName;
        juce::String description;
        DialogButtonLookAndFeel buttonLookAndFeel;
        ToggleLookAndFeel toggleLookAndFeel { textHeight };
        juce::ToggleButton consentToggle;
        LinkButton termsLink;
        juce::TextButton continueButton { "Continue" };
        juce::Rectangle<int> bodyBounds, privacyHeadingBounds, disclosureBounds;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WelcomeDialog)
    };
}
