/*
 * Lays out and paints a consent card over its parent and passes the user's answer to the telemetry
 * client. showIfNeeded asks the client whether to appear, and complete stores the answer, hides
 * the card and calls back. getDialogBounds is the one source of the card's place: resized divides
 * it into rows and paint draws into the rows resized left behind. The heights used there, in
 * resized and in fixedRows depend on each other and must be changed together.
 */
#include "WelcomeDialog.h"

#include "DialogDrawing.h"
#include "kit/theme/StandardColours.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

namespace varnik
{
    namespace
    {
        // Header 45, margins 10 and 10, gap 6, heading 18, switch 22, footer 40.
        constexpr int fixedRows = 151;
    }

    WelcomeDialog::WelcomeDialog (TelemetryClient& clientToAsk, Config config)
        : client (clientToAsk)
        , productName (clientToAsk.getConfig().productName.trim().isNotEmpty() ? clientToAsk.getConfig().productName.trim() : juce::String ("Product"))
        , description (config.description.trim())
        , termsLink ("Terms & Privacy", config.termsUrl.trim())
    {
        setName ("Welcome to " + productName);
        // Clicks on the dimmed area count as the dialog's own as well, so they don't reach the
        // components beneath.
        setInterceptsMouseClicks (true, true);

        consentToggle.setLookAndFeel (&toggleLookAndFeel);
        consentToggle.setButtonText ("Help improve " + productName);
        consentToggle.setToggleState (false, juce::dontSendNotification);
        consentToggle.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        consentToggle.setTooltip (TelemetryClient::getSummaryDisclosureText());
        addAndMakeVisible (consentToggle);

        termsLink.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        // Added hidden, then shown only if there is an address to open.
        addChildComponent (termsLink);
        termsLink.setVisible (termsLink.getAddress().isNotEmpty());

        continueButton.setLookAndFeel (&buttonLookAndFeel);
        continueButton.getProperties().set ("isPrimary", true);
        continueButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        continueButton.onClick = [this] { complete(); };
        addAndMakeVisible (continueButton);

        // Runs last, when the children and both look-and-feels it colours are set up.
        applyColours();
    }

    WelcomeDialog::~WelcomeDialog()
    {
        // The look-and-feels are members too. Detaching them here means no button still refers to
        // one while the members are destroyed, whatever their order.
        consentToggle.setLookAndFeel (nullptr);
        continueButton.setLookAndFeel (nullptr);
    }

    bool WelcomeDialog::showIfNeeded()
    {
        if (! client.shouldShowWelcome())
            return false;

        // A tick left from an earlier showing must not count as consent, so the switch is reset
        // before the card appears.
        consentToggle.setToggleState (false, juce::dontSendNotification);
        setVisible (true);
        return true;
    }

    void WelcomeDialog::complete()
    {
        // The choice is passed on before the welcome is acknowledged, and onComplete comes last,
        // when the client has both and the card is hidden.
        const auto accepted = consentToggle.getToggleState();
        client.setTelemetryEnabled (accepted);
        client.acknowledgeWelcome();
        setVisible (false);

        if (onComplete != nullptr)
            onComplete (accepted);
    }

    // Measures text with the font size and the line spacing of 2 that paint passes to
    // drawParagraph. If the two differ, paragraphs no longer fit their rows.
    int WelcomeDialog::wrappedTextHeight (const juce::String& text, int width)
    {
        juce::AttributedString attributed;
        attributed.setJustification (juce::Justification::topLeft);
        attributed.setLineSpacing (2.0f);
        attributed.append (text, juce::Font (textHeight));

        juce::TextLayout layout;
        layout.createLayout (attributed, (float) juce::jmax (width, 1));
        // Rounds up so that the last line isn't cut: 33.2 gives 34 and 33.0 stays 33. Empty text
        // still gets a height of 1.
        return juce::jmax (1, (int) (layout.getHeight() + 0.999f));
    }

    // In an area of 800 by 600 at the origin, with texts 18 and 60 high, the available space is
    // 776 by 592. The card becomes 540 wide and 18 + 60 + 151 = 229 high, at x = 12 + 118 = 130
    // and y = 4 + 181 = 185.
    juce::Rectangle<int> WelcomeDialog::getDialogBounds (juce::Rectangle<int> area) const
    {
        const auto availableWidth = juce::jmax (area.getWidth() - 24, 0);
        const auto cardWidth = juce::jmin (availableWidth, 540);
        // The 36 are the side margins of 18 each; the lower limit of 37 keeps the text width at 1
        // or more.
        const auto textWidth = juce::jmax (cardWidth, 37) - 36;
        const auto bodyHeight = wrappedTextHeight (description, textWidth);
        const auto disclosureHeight = wrappedTextHeight (TelemetryClient::getSummaryDisclosureText(), textWidth);
        const auto availableHeight = juce::jmax (area.getHeight() - 8, 0);
        // The body's minimum of 18 matches the row resized takes for it. In a low area the card is
        // cut to the space there is.
        const auto cardHeight = juce::jmin (availableHeight, juce::jmax (bodyHeight, 18) + disclosureHeight + fixedRows);

        return { area.getX() + 12 + (availableWidth - cardWidth) / 2, area.getY() + 4 + (availableHeight - cardHeight) / 2,
                 cardWidth, cardHeight };
    }

    void WelcomeDialog::resized()
    {
        const auto card = getDialogBounds (getLocalBounds());
        const auto headerHeight = juce::jmin (card.getHeight(), 45);
        // The header has first call on the height and the footer gets what remains: a card 60 high
        // has a header of 45 and a footer of 15.
        const auto footerHeight = juce::jmin (card.getHeight() - headerHeight, 40);
        const auto innerWidth = juce::jmax (card.getWidth() - 36, 0);
        const auto left = card.getX() + 18;

        const auto buttonY = card.getBottom() - footerHeight + 6;
        const auto buttonHeight = juce::jmax (footerHeight - 12, 0);
        const auto continueWidth = juce::jmin (innerWidth, 88);
        continueButton.setBounds (left + innerWidth - continueWidth, buttonY, continueWidth, buttonHeight);
        // Continue takes its width first and the link gets the rest, up to 144. With an inner
        // width of 164 that leaves 76.
        termsLink.setBounds (left, buttonY, juce::jmin (juce::jmax (innerWidth - continueWidth, 0), 144), buttonHeight);

        // The 20 are the margins above and below the rows. The 229 high card leaves 124, exactly
        // the rows below: 18 + 6 + 18 + 22 + 60.
        auto space = juce::jmax (card.getHeight() - headerHeight - footerHeight - 20, 0);
        auto y = card.getY() + headerHeight + 10;
        // Hands out rows from the top down and never more than is left, so on a card that is too
        // low the last rows shrink, to nothing if need be, and don't run into the footer.
        const auto take = [&] (int wanted)
        {
            const auto height = juce::jmin (space, wanted);
            const juce::Rectangle<int> row (left, y, innerWidth, height);
            space -= height;
            y += height;
            return row;
        };

        // The order of these calls is the order on the card. A fixed height changed here must
        // change in fixedRows too.
        bodyBounds = take (juce::jmax (wrappedTextHeight (description, innerWidth), 18));
        take (6);
        privacyHeadingBounds = take (18);
        consentToggle.setBounds (take (22));
        disclosureBounds = take (wrappedTextHeight (TelemetryClient::getSummaryDisclosureText(), innerWidth));
    }

    void WelcomeDialog::paint (juce::Graphics& g)
    {
        const auto& palette = theme::palette();
        // Worked out as in resized, so the painted card, header and footer line up with the
        // buttons placed there.
        const auto card = getDialogBounds (getLocalBounds());
        const auto headerHeight = juce::jmin (card.getHeight(), 45);

        dialog::dimBehind (g, getLocalBounds());
        dialog::fillCard (g, card, { headerHeight, juce::jmin (card.getHeight() - headerHeight, 40), 0.72f, 0.38f, 1.0f });
        dialog::drawLine (g, "Welcome to " + productName, { card.getX() + 18, card.getY(), juce::jmax (card.getWidth() - 36, 0), headerHeight },
                          juce::Font (22.0f, juce::Font::bold), palette.text);
        dialog::drawParagraph (g, description, bodyBounds, juce::Font (textHeight), palette.text, 2.0f);
        dialog::drawLine (g, "Privacy", privacyHeadingBounds, juce::Font (16.0f, juce::Font::bold), theme::ink (dialog::accent()));
        dialog::drawParagraph (g, TelemetryClient::getSummaryDisclosureText(), disclosureBounds, juce::Font (textHeight),
                               theme::ink (palette.subtext1, palette.base, 4.5f), 2.0f);
        // Drawn after the fill and the texts so that they don't cover it.
        dialog::strokeCardOutline (g, card);
    }

    void WelcomeDialog::lookAndFeelChanged()
    {
        // The children hold copies of the colours and need them set again; the painted texts look
        // up the palette in paint, so a repaint is enough for them.
        applyColours();
        repaint();
    }

    void WelcomeDialog::applyColours()
    {
        const auto& palette = theme::palette();
        const auto accent = dialog::accent();

        // The look-and-feels get the general colours. Those set on the components below take
        // precedence over them.
        theme::applyStandardColours (buttonLookAndFeel);
        theme::applyStandardColours (toggleLookAndFeel);

        consentToggle.setColour (juce::ToggleButton::textColourId, palette.text);
        consentToggle.setColour (juce::ToggleButton::tickColourId, accent);
        consentToggle.setColour (juce::ToggleButton::tickDisabledColourId, palette.overlay0);
        termsLink.setColour (juce::HyperlinkButton::textColourId, theme::ink (accent));
        continueButton.setColour (juce::TextButton::buttonColourId, accent);
        continueButton.setColour (juce::TextButton::textColourOffId, theme::onAccent (accent, 4.5f));
        // The same colour as in the off state, so the label doesn't depend on the button's toggle
        // state.
        continueButton.setColour (juce::TextButton::textColourOnId, theme::onAccent (accent, 4.5f));
    }
}
