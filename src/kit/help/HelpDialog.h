#pragma once

#include "HelpDialogConfig.h"
#include "kit/theme/RoundedShapes.h"
#include "kit/services/ServiceEndpoints.h"
#include "kit/widgets/SmoothViewport.h"
#include "platform/DefaultBrowser.h"

#include <functional>

namespace varnik
{
    /** The kit's "Help & Privacy" overlay: it covers the whole editor, dims it and shows a
        centred panel with a header (title, icon links, Close), a scrolling body and a footer
        with the version. Everything product-specific comes from the configuration; whatever
        the product must do in response leaves through the three callbacks.

        Built hidden; the owner shows it, gives it the whole canvas and the keyboard focus. Close
        or Escape hide it and call onClose.

        Message thread only.
    */
    class HelpDialog : public juce::Component
    {
    public:
        /** The dialog's look: the kit's rounded shapes in the theme's standard colours, flat
            rounded text buttons and a 13 px button font. Message thread.
        */
        class LookAndFeel : public theme::RoundedShapes<juce::LookAndFeel_V4>
        {
        public:
            ~LookAndFeel() override = default;

            void applyPalette();

            void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                       bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
            juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
        };

        /** The scrolling body. Texts are wrapped once per layout into fixed-width text layouts
            and painting only draws those, so scrolling shapes no text. Message thread.
        */
        class Content : public juce::Component
        {
        public:
            struct TextBlock
            {
                std::unique_ptr<juce::TextLayout> textLayout;
                juce::Rectangle<float> bounds;
            };

            explicit Content (HelpDialog& ownerDialog);
            ~Content() override;

            /** Rebuilds every text block, places every child and sizes the content to
                width x the height the texts need.
            */
            void layout (int width);

            /** Wraps text into a new block at (x, y) and returns its height in whole pixels. */
            int addText (const juce::String& text, int x, int y, int width, float fontSize, juce::Colour colour, juce::Font::FontStyleFlags style);

            void applyColours();
            void paint (juce::Graphics& g) override;

            /** "Copy ID": puts the id on the clipboard and reads "Copied" for 1200 ms. */
            void copyInstanceId();

            const std::vector<TextBlock>& getBlocks() const noexcept { return blocks; }
            juce::Rectangle<int> getUpdateBox() const noexcept { return updateBox; }
            juce::Rectangle<int> getMcpBox() const noexcept { return mcpBox; }

            // Declared in building order; the owner writes the public members directly.
            juce::String updateVersion;
            juce::String instanceId;
            platform::BrowserLinkButton updateLink;
            juce::ToggleButton usageToggle;
            juce::TextButton copyIdButton;
            juce::Label instanceIdLabel;

        private:
            HelpDialog& owner;
            std::vector<TextBlock> blocks;
            juce::Rectangle<int> updateBox;
            juce::Rectangle<int> mcpBox;

        public:
            platform::BrowserLinkButton mcpLink;
            platform::BrowserLinkButton termsLink;
            platform::BrowserLinkButton noticesLink;
            platform::BrowserLinkButton extraLink;

        private:
            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Content)
        };

        explicit HelpDialog (HelpDialogConfig configToUse, MakerPages pages = getMakerPages());
        ~HelpDialog() override;

        /** Shows "Update available" with a download link; an empty or non-https link removes the
            notice. Laid out again before it returns.
        */
        void setUpdateNotice (const juce::String& version, const juce::String& downloadUrl);

        void applyColours();
        void setupIcon (juce::DrawableButton& button, const juce::String& tooltip, const juce::String& url);
        void applyIcon (juce::DrawableButton& button, const char* svg);

        void lookAndFeelChanged() override;
        void paint (juce::Graphics& g) override;
        bool keyPressed (const juce::KeyPress& key) override;
        void resized() override;

        const HelpDialogConfig& getConfig() const noexcept { return config; }
        const MakerPages& getPages() const noexcept { return pages; }

        /** Where the frame's parts go in a dialog of the given size. */
        struct Geometry
        {
            juce::Rectangle<int> panel;
            juce::Rectangle<int> closeButton;
            std::vector<juce::Rectangle<int>> icons; ///< website, Discord, e-mail, then the guide when shown
            juce::Rectangle<int> viewport;
            int contentWidth = 0;
            juce::Rectangle<int> title;
            juce::Rectangle<int> footer;
            juce::Rectangle<int> version;
        };

        static Geometry geometryFor (int width, int height, bool withGuide);

        std::function<void()> onClose;
        std::function<void()> onContactSupport;
        std::function<void (bool)> onUsageStatisticsToggled;

    private:
        void close();

        // Declared in building order: the content reads the configuration as it is built, and
        // the look-and-feel outlives every child that uses it.
        LookAndFeel lookAndFeel;
        HelpDialogConfig config;
        MakerPages pages;

    public:
        Content content;
        SmoothViewport viewport;
        juce::TextButton closeButton { "Close" };
        juce::DrawableButton websiteButton { "Website", juce::DrawableButton::ImageFitted };
        juce::DrawableButton discordButton { "Discord", juce::DrawableButton::ImageFitted };
        juce::DrawableButton emailButton { "Email", juce::DrawableButton::ImageFitted };
        juce::DrawableButton documentationButton { "Documentation", juce::DrawableButton::ImageFitted };

    private:
        juce::TooltipWindow tooltipWindow { this, 700 };
        bool shuttingDown = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpDialog)
    };
}
