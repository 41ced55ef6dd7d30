/*
 * Builds, measures and paints the scrolling body of the help dialog. The constructor sets what
 * does not depend on width: captions, addresses and click handlers. layout() then walks down the
 * page with a running y, wrapping texts into blocks, placing the child components and ending with
 * the content's own height; paint() draws just the boxes and blocks it left behind. Text colours
 * are stored in the blocks, so a changed palette needs layout() as well as applyColours(), and a
 * changed updateVersion shows only after layout().
 */
#include "HelpDialog.h"
#include "kit/services/TelemetryClient.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"
#include "platform/SystemClipboard.h"

namespace varnik
{
    namespace
    {
        constexpr int copiedCaptionMs = 1200;

        const theme::Palette& palette() { return theme::detail::state().palette; }
        juce::Colour accent() { return theme::detail::state().accent; }

        // A null disclosure becomes an empty string, which makes layout() leave out the paragraph.
        juce::String disclosureText()
        {
            const auto* text = TelemetryClient::getSummaryDisclosureText();
            return text != nullptr ? juce::String::fromUTF8 (text) : juce::String();
        }
    }

    // Runs while the owner is still being built. Only its configuration and pages may be read
    // here, because they are declared before the content; the viewport and buttons after it do not
    // exist yet.
    HelpDialog::Content::Content (HelpDialog& ownerDialog)
        : owner (ownerDialog)
    {
        const auto& dialogConfig = owner.getConfig();
        const auto& makerPages = owner.getPages();

        for (auto* link : { &updateLink, &mcpLink, &termsLink, &noticesLink, &extraLink })
        {
            addAndMakeVisible (*link);
            // The false keeps the font at 14 px instead of scaling it to the button's height.
            link->setFont (juce::Font (14.0f, juce::Font::bold), false, juce::Justification::centredLeft);
            link->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        }

        updateLink.setButtonText ("Download update");
        mcpLink.setButtonText ("Set up Varnik MCP");
        mcpLink.setAddress (makerPages.mcpSetup);
        termsLink.setButtonText ("Terms & Privacy");
        termsLink.setAddress (makerPages.terms);
        noticesLink.setButtonText ("Third-party notices");
        noticesLink.setAddress (makerPages.notices);
        extraLink.setButtonText (dialogConfig.extraLinkText);
        extraLink.setAddress (dialogConfig.extraLinkUrl);

        usageToggle.setButtonText ("Help improve " + dialogConfig.productName);
        usageToggle.setTooltip (disclosureText());
        // The owner's callback is looked up at click time, so it may be assigned after
        // construction or left empty. By then the toggle already holds its new state.
        usageToggle.onClick = [this]
        {
            if (owner.onUsageStatisticsToggled)
                owner.onUsageStatisticsToggled (usageToggle.getToggleState());
        };
        addAndMakeVisible (usageToggle);

        copyIdButton.setButtonText ("Copy ID");
        copyIdButton.setTooltip ("Copy this " + dialogConfig.productName + " MCP instance ID");
        copyIdButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        copyIdButton.onClick = [this] { copyInstanceId(); };
        addAndMakeVisible (copyIdButton);

        instanceIdLabel.setFont (juce::Font (13.0f));
        instanceIdLabel.setBorderSize ({ 0, 0, 0, 0 });
        instanceIdLabel.setTitle ("Current instance ID");
        addAndMakeVisible (instanceIdLabel);

        applyColours();
    }

    HelpDialog::Content::~Content() = default;

    // With an empty id, neither the clipboard nor the caption changes.
    void HelpDialog::Content::copyInstanceId()
    {
        if (instanceId.isEmpty())
            return;

        platform::copyTextToClipboard (instanceId);
        copyIdButton.setButtonText ("Copied");

        // The dialog may be destroyed before the delay ends, so the callback holds a SafePointer,
        // which turns null, rather than a bare this.
        juce::Timer::callAfterDelay (copiedCaptionMs, [safeThis = juce::Component::SafePointer<Content> (this)]
        {
            if (safeThis != nullptr)
                safeThis->copyIdButton.setButtonText ("Copy ID");
        });
    }

    int HelpDialog::Content::addText (const juce::String& text, int x, int y, int width, float fontSize, juce::Colour colour, juce::Font::FontStyleFlags style)
    {
        juce::AttributedString attributed;
        attributed.setWordWrap (juce::AttributedString::byWord);
        attributed.setJustification (juce::Justification::topLeft);
        attributed.setLineSpacing (1.0f);
        attributed.append (text, juce::Font (fontSize, style), colour);

        auto textLayout = std::make_unique<juce::TextLayout>();
        // Wrapping needs a positive width, so narrow columns that come out at zero or below are
        // wrapped at 1 px.
        textLayout->createLayout (attributed, (float) juce::jmax (width, 1));

        // Rounded up so that the next block, placed from this height, cannot overlap the last
        // line: 33.2 becomes 34.
        const auto height = (int) std::ceil (textLayout->getHeight());
        blocks.push_back ({ std::move (textLayout), juce::Rectangle<int> (x, y, width, height).toFloat() });
        return height;
    }

    // Must run again after a change of width, palette or updateVersion. Every y below depends on
    // the wrapped heights above it, so the order of the steps is the order on the page.
    void HelpDialog::Content::layout (int width)
    {
        const auto& dialogConfig = owner.getConfig();
        const auto& colours = palette();
        const auto headingColour = theme::ink (accent());
        const auto paragraphColour = theme::ink (colours.subtext1);

        // Leaves a 20 px margin on both sides and keeps inner at 1 or more: a width of 30 gives w
        // = 41 and inner = 1.
        const auto w = juce::jmax (width, 41);
        const auto inner = w - 40;

        // Blocks from the previous layout must go first, or paint() would draw the old texts along
        // with the new ones.
        blocks.clear();
        updateLink.setVisible (updateVersion.isNotEmpty());
        updateBox = {};

        auto y = 20;

        if (updateVersion.isNotEmpty())
        {
            // A wide box has the link to the right of the text, a narrow one below it. At width
            // 600, inner is 560 and the text spans 32 to 424; the link spans 430 to 568, 12 px
            // inside the box's right edge at 580.
            const bool wide = width >= 520;
            const auto textWidth = wide ? inner - 168 : inner - 24;
            const auto boxHeight = wide ? 64 : 90;
            updateBox = { 20, 20, inner, boxHeight };

            const auto h1 = addText ("Update available: v" + updateVersion, 32, 30, textWidth, 15.0f, colours.text, juce::Font::bold);
            addText ("Download the latest " + dialogConfig.productName + " version.", 32, h1 + 34, textWidth, 13.0f, paragraphColour, juce::Font::plain);
            updateLink.setBounds (wide ? w - 170 : 32, wide ? 40 : 78, 138, 24);
            // The box starts at 20, so this leaves 24 px under it: a height of 64 ends at 84 and y
            // becomes 108.
            y = boxHeight + 44;
        }

        // Labels get two fifths of the width, at most 220 px. With inner = 400, keyWidth is 160:
        // labels span 20 to 168 and values 180 to 420, which is the right margin.
        const auto keyWidth = juce::jmin (2 * inner / 5, 220);

        for (const auto& section : dialogConfig.sections)
        {
            if (section.title.isNotEmpty())
                y += addText (section.title, 20, y, inner, 18.0f, headingColour, juce::Font::bold) + 8;

            if (section.body.isNotEmpty())
                y += addText (section.body, 20, y, inner, 14.0f, paragraphColour, juce::Font::plain) + 12;

            for (const auto& [label, value] : section.rows)
            {
                const auto hl = addText (label, 20, y, keyWidth - 12, 14.0f, colours.text, juce::Font::plain);
                const auto hv = addText (value, keyWidth + 20, y, inner - keyWidth, 14.0f, colours.text, juce::Font::plain);
                // The taller column sets the row height, with a minimum of 22: a label of 17 and a
                // value of 34 advance y by 36.
                y += juce::jmax (hl, hv, 22) + 2;
            }

            // Added for each section, even one whose parts are all empty.
            y += 12;
        }

        const bool showMcp = dialogConfig.mcpDescription.isNotEmpty();
        for (auto* child : std::initializer_list<juce::Component*> { &mcpLink, &copyIdButton, &instanceIdLabel })
            child->setVisible (showMcp);
        // An empty box tells paint() to draw no frame when the block is hidden.
        mcpBox = {};

        if (showMcp)
        {
            // From 460 px up the copy button sits beside the id. At width 500 the label spans 32
            // to 380 and the button 392 to 468; below 460 the button moves under the label and the
            // box grows to 88.
            const bool wide = width >= 460;

            y += addText ("Varnik MCP", 20, y, inner, 18.0f, headingColour, juce::Font::bold) + 8;
            y += addText (dialogConfig.mcpDescription, 20, y, inner, 14.0f, paragraphColour, juce::Font::plain) + 12;

            const auto boxHeight = wide ? 58 : 88;
            mcpBox = { 20, y, inner, boxHeight };
            addText ("Current instance ID", 32, y + 8, w - 64, 12.0f, colours.subtext0, juce::Font::bold);
            instanceIdLabel.setBounds (32, y + 28, wide ? inner - 112 : inner - 24, 18);
            copyIdButton.setBounds (w - 108, wide ? y + 17 : y + 56, 76, 24);
            mcpLink.setBounds (20, y + boxHeight + 8, 190, 24);
            // Covers the box, an 8 px gap, the 24 px link and 24 px before the next heading.
            y += boxHeight + 56;
        }

        const auto privacyHeight = addText ("Privacy", 20, y, inner, 18.0f, headingColour, juce::Font::bold);
        usageToggle.setBounds (20, y + privacyHeight + 8, inner, 24);
        y += privacyHeight + 8 + 32;

        const auto disclosure = disclosureText();
        if (disclosure.isNotEmpty())
            y += addText (disclosure, 20, y, inner, 14.0f, paragraphColour, juce::Font::plain) + 12;

        termsLink.setBounds (20, y, 160, 24);
        y += 48;

        y += addText ("Third-party notices", 20, y, inner, 18.0f, headingColour, juce::Font::bold) + 8;
        const auto notices = dialogConfig.noticesText.isNotEmpty() ? "Built with JUCE. " + dialogConfig.noticesText : juce::String ("Built with JUCE.");
        y += addText (notices, 20, y, inner, 14.0f, paragraphColour, juce::Font::plain) + 12;

        extraLink.setVisible (dialogConfig.extraLinkUrl.isNotEmpty());
        // isVisible() reports the link's own flag, not whether it is on screen, so this also works
        // while the dialog is hidden.
        if (extraLink.isVisible())
        {
            extraLink.setBounds (20, y, inner, 24);
            y += 32;
        }

        noticesLink.setBounds (20, y, 180, 24);
        y += 44;

        // The height is known only now that all texts are wrapped. The explicit repaint matters
        // when the size comes out unchanged, since setSize() then triggers none although the
        // blocks are new.
        setSize (width, y);
        repaint();
    }

    void HelpDialog::Content::paint (juce::Graphics& g)
    {
        const auto& colours = palette();

        // The boxes are filled before the blocks are drawn, because their texts are ordinary
        // blocks and would otherwise be covered.
        for (const auto& box : { updateBox, mcpBox })
        {
            if (box.getWidth() < 1 || box.getHeight() < 1)
                continue;

            g.setColour (colours.surface0);
            g.fillRoundedRectangle (box.toFloat(), 6.0f);

            // Comparing by value is enough: when both boxes are present, the MCP box lies lower,
            // so they never match.
            g.setColour (box == updateBox ? theme::ink (colours.pink) : colours.surface2);
            // The half-pixel inset puts the 1 px outline on whole pixels inside the box: from 20
            // with width 560, it runs from 20.5 to 579.5.
            g.drawRoundedRectangle ((float) box.getX() + 0.5f, (float) box.getY() + 0.5f,
                                    (float) juce::jmax (box.getWidth() - 1, 0), (float) juce::jmax (box.getHeight() - 1, 0), 6.0f, 1.0f);
        }

        for (const auto& block : blocks)
            block.textLayout->draw (g, block.bounds);
    }

    void HelpDialog::Content::applyColours()
    {
        const auto linkColour = theme::ink (accent());
        for (auto* link : { &mcpLink, &termsLink, &noticesLink, &extraLink })
            link->setColour (juce::HyperlinkButton::textColourId, linkColour);

        // Uses the same pink as the outline of the update box, unlike the other links, which take
        // the accent.
        updateLink.setColour (juce::HyperlinkButton::textColourId, theme::ink (palette().pink));
        instanceIdLabel.setColour (juce::Label::textColourId, palette().text);
    }
}
