/*
 * Shows a help panel over a dimmed backdrop, with icon links and a close button in the header,
 * scrolling content, and the version in the footer. geometryFor computes the layout from the size
 * and the presence of a guide alone; resized() and paint() both call it, so child components and
 * painted bands agree without any stored layout. Colours are applied in the constructor and again
 * when the look-and-feel changes, after which the content is wrapped anew. The panel starts
 * hidden, and close() only hides it.
 */
#include "HelpDialog.h"
#include "HelpIcons.h"
#include "io/AsciiCase.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

namespace varnik
{
    namespace
    {
        constexpr int headerHeight = 55;
        constexpr int footerHeight = 38;
        constexpr float cornerRadius = 6.0f;
        const juce::Colour iconStroke { 0xffcad3f5 };

        // Only a secure page may be offered as a download; anything else counts as no link.
        juce::String secureDownloadLink (const juce::String& link)
        {
            // Trimmed before the scheme is read and compared without regard to case, so HTTPS
            // passes too.
            return ascii::equalsIgnoreCase (juce::URL (link.trim()).getScheme(), "https") ? link.trim() : juce::String();
        }
    }

    HelpDialog::Geometry HelpDialog::geometryFor (int width, int height, bool withGuide)
    {
        Geometry geometry;

        // The margin shrinks to a sixth of the shorter side in small windows: a height of 120
        // gives 20 instead of 40.
        const auto margin = juce::jmin (40, juce::jmin (width, height) / 6);
        const auto availableWidth = width - 2 * margin;
        const auto aw = juce::jmax (availableWidth, 0);
        const auto ah = juce::jmax (height - 2 * margin, 0);

        const auto pw = juce::jmin (aw, 880);
        const auto ph = juce::jmin (ah, 680);
        // Centres the panel in the area inside the margins. A 1200 x 900 window leaves 1120 x 820,
        // so the 880 x 680 panel lands at 160, 110.
        const auto px = (aw - pw) / 2 + margin;
        const auto py = (ah - ph) / 2 + margin;
        geometry.panel = { px, py, pw, ph };

        // Items anchored to the right edge assume a width of at least 50, which also keeps vw - 50
        // below from going negative. The 93 is the button's 68 plus 25 to the edge.
        const auto rw = juce::jmax (pw, 50);
        geometry.closeButton = { px + rw - 93, py + 15, 68, 24 };

        const bool largeIcons = availableWidth >= 560;
        const auto side = largeIcons ? 24 : 20;
        const auto pitch = largeIcons ? 30 : 24;
        const auto count = withGuide ? 4 : 3;
        // The row is anchored at its right end. With a guide and a pitch of 30 the icons start
        // 132, 102, 72 and 42 to the left of the close button; without one, the three that remain
        // use the last three places.
        for (int k = 0; k < count; ++k)
            geometry.icons.emplace_back (geometry.closeButton.getX() - 12 - (count - k) * pitch,
                                         geometry.closeButton.getY() + geometry.closeButton.getHeight() / 2 - side / 2,
                                         side, side);

        // In a short panel the header takes its height first, then the footer, and the body gets
        // the rest. At the full 680 that is 55, 38 and 587, which leaves a viewport of 567.
        const auto header = juce::jmin (ah, headerHeight);
        const auto rest = ph - header;
        const auto footer = juce::jmin (rest, footerHeight);
        const auto body = rest - footer;
        geometry.viewport = { px + 10, py + header + 10, juce::jmax (pw - 20, 0), juce::jmax (body - 20, 0) };
        // Keeps 12 free beside the text for the scroll bar and never falls below 1.
        // lookAndFeelChanged() repeats this formula, so the two must change together.
        geometry.contentWidth = juce::jmax (geometry.viewport.getWidth(), 13) - 12;

        // The title starts 25 inside the panel and ends 8 before the leftmost icon.
        geometry.title = { px + 25, py, juce::jmax (geometry.icons.front().getX() - px - 33, 1), headerHeight };
        geometry.footer = { px, py + ph - footerHeight, pw, footerHeight };

        const auto vw = juce::jmin (rw, 140);
        geometry.version = { px + rw - vw + 25, py + ph - footerHeight, vw - 50, footerHeight };
        return geometry;
    }

    HelpDialog::HelpDialog (HelpDialogConfig configToUse, MakerPages makerPages)
        : config (std::move (configToUse))
        , pages (std::move (makerPages))
        , content (*this)
    {
        lookAndFeel.applyPalette();

        // This already triggers lookAndFeelChanged(), and with it applyColours(); the viewport has
        // no width yet, so that call skips the content layout.
        setLookAndFeel (&lookAndFeel);
        setInterceptsMouseClicks (true, true);
        setWantsKeyboardFocus (true);
        setOpaque (false);
        setTitle ("Help & Privacy");

        tooltipWindow.setLookAndFeel (&lookAndFeel);
        tooltipWindow.setOpaque (false);

        // Passing false leaves ownership here, as the content is a member and must not be deleted
        // by the viewport.
        viewport.setViewedComponent (&content, false);
        viewport.setScrollBarsShown (true, false, true, false);
        viewport.scrollPermissions = { true, false };
        viewport.setSingleStepSizes (16, 48);
        viewport.setScrollBarThickness (6);
        addAndMakeVisible (viewport);

        addAndMakeVisible (closeButton);
        closeButton.onClick = [this] { close(); };

        setupIcon (websiteButton, "Open Varnik website", pages.website);
        setupIcon (discordButton, "Join Varnik on Discord", pages.communityInvite);
        setupIcon (emailButton, "Contact VARNIK support", {});
        // Has to follow setupIcon, which installs a handler of its own. An owner's
        // onContactSupport takes precedence over the contact page.
        emailButton.onClick = [this]
        {
            if (onContactSupport)
                onContactSupport();
            else
                platform::openInBrowser (pages.contact);
        };
        setupIcon (documentationButton, "Open " + config.productName + " user guide", config.guideUrl);
        // setupIcon has just made the button visible, so it is hidden afterwards. geometryFor gets
        // the same condition and then leaves out the fourth place.
        documentationButton.setVisible (config.guideUrl.isNotEmpty());

        closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        applyColours();
        setVisible (false);
    }

    HelpDialog::~HelpDialog()
    {
        // Must be set before the look-and-feel is removed, because that calls
        // lookAndFeelChanged(), which would otherwise recolour and lay out a dialog being torn
        // down.
        shuttingDown = true;
        viewport.setViewedComponent (nullptr, false);
        tooltipWindow.setLookAndFeel (nullptr);
        setLookAndFeel (nullptr);
    }

    void HelpDialog::setUpdateNotice (const juce::String& version, const juce::String& downloadUrl)
    {
        const auto link = secureDownloadLink (downloadUrl);
        // A rejected link blanks the version too, so calling this with an empty address also
        // clears an earlier notice.
        content.updateVersion = link.isNotEmpty() ? version : juce::String();
        content.updateLink.setAddress (link);
        resized();
    }

    void HelpDialog::applyColours()
    {
        lookAndFeel.applyPalette();
        viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, theme::detail::state().accent);
        content.applyColours();

        applyIcon (websiteButton, HelpIcons::website);
        applyIcon (discordButton, HelpIcons::community);
        applyIcon (emailButton, HelpIcons::email);
        applyIcon (documentationButton, HelpIcons::documentation);
    }

    void HelpDialog::setupIcon (juce::DrawableButton& button, const juce::String& tooltip, const juce::String& url)
    {
        button.setTooltip (tooltip);
        button.setEdgeIndent (2);
        button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button.onClick = [url] { platform::openInBrowser (url); };
        addAndMakeVisible (button);
    }

    void HelpDialog::applyIcon (juce::DrawableButton& button, const char* svg)
    {
        auto parsed = juce::parseXML (juce::String::fromUTF8 (svg));
        // An SVG that cannot be parsed leaves the button with the images it had.
        if (parsed == nullptr)
            return;

        auto normal = juce::Drawable::createFromSVG (*parsed);
        if (normal == nullptr)
            return;

        // Copied before any recolouring, since replaceColour looks for the original stroke colour
        // and would no longer find it in the finished normal image.
        auto hover = normal->createCopy();
        const auto& palette = theme::detail::state().palette;
        normal->replaceColour (iconStroke, palette.text);
        hover->replaceColour (iconStroke, theme::ink (theme::detail::state().accent));
        // The button makes its own copies, so both drawables may end with this scope.
        button.setImages (normal.get(), hover.get());
    }

    void HelpDialog::close()
    {
        // Hidden before the callback, so onClose finds the dialog already closed.
        setVisible (false);
        if (onClose)
            onClose();
    }

    void HelpDialog::resized()
    {
        const auto geometry = geometryFor (getWidth(), getHeight(), config.guideUrl.isNotEmpty());

        closeButton.setBounds (geometry.closeButton);
        juce::DrawableButton* const icons[] = { &websiteButton, &discordButton, &emailButton, &documentationButton };
        // Rectangles and buttons are paired by index. The guide button stands last, so it is the
        // one left without a place when there are only three.
        for (size_t k = 0; k < geometry.icons.size(); ++k)
            icons[k]->setBounds (geometry.icons[k]);

        viewport.setBounds (geometry.viewport);
        content.layout (geometry.contentWidth);
        repaint();
    }

    void HelpDialog::paint (juce::Graphics& g)
    {
        const auto& palette = theme::detail::state().palette;
        const auto geometry = geometryFor (getWidth(), getHeight(), config.guideUrl.isNotEmpty());
        const auto panel = geometry.panel;
        // The half-pixel inset puts the 1 pixel outline on pixel centres, which keeps it sharp.
        const juce::Rectangle<float> panelArea ((float) panel.getX() + 0.5f, (float) panel.getY() + 0.5f,
                                                (float) juce::jmax (panel.getWidth() - 1, 0), (float) juce::jmax (panel.getHeight() - 1, 0));

        g.fillAll (palette.dark ? palette.mantle.withAlpha ((juce::uint8) 0xd9) : palette.text.withAlpha ((juce::uint8) 0x6b));

        g.setColour (palette.base);
        g.fillRoundedRectangle (panelArea, cornerRadius);

        const auto headerBand = panel.withHeight (headerHeight).toFloat();
        g.setColour (palette.mantle);
        juce::Path header;
        // Only the top corners are curved, so the band meets the body with a straight edge; the
        // footer mirrors this.
        header.addRoundedRectangle (headerBand.getX(), headerBand.getY(), headerBand.getWidth(), headerBand.getHeight(),
                                    cornerRadius, cornerRadius, true, true, false, false);
        g.fillPath (header);

        g.setColour (palette.text);
        g.setFont (juce::Font (22.0f, juce::Font::bold));
        g.drawFittedText ("Help & Privacy", geometry.title, juce::Justification::centredLeft, 1, 0.75f);

        const auto footerBand = geometry.footer.toFloat();
        g.setColour (palette.mantle);
        juce::Path footer;
        footer.addRoundedRectangle (footerBand.getX(), footerBand.getY(), footerBand.getWidth(), footerBand.getHeight(),
                                    cornerRadius, cornerRadius, false, false, true, true);
        g.fillPath (footer);

        g.setColour (palette.surface2.withAlpha ((juce::uint8) 0x80));
        g.fillRect (juce::Rectangle<int> (panel.getX(), panel.getBottom() - footerHeight, panel.getWidth(), 1));

        g.setColour (palette.subtext0);
        g.setFont (juce::Font (12.0f));
        g.drawText ("v" + config.version, geometry.version, juce::Justification::centredRight, true);

        // Drawn last, so the header and footer fills do not cover the outline.
        g.setColour (palette.overlay2);
        g.drawRoundedRectangle (panelArea, cornerRadius, 1.0f);
    }

    bool HelpDialog::keyPressed (const juce::KeyPress& key)
    {
        // Escape closes only without modifiers; with one held it goes on to the viewport like
        // other keys.
        const auto mods = key.getModifiers();
        if (key.getKeyCode() == juce::KeyPress::escapeKey
            && ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown()))
        {
            close();
            return true;
        }

        // The dialog itself takes keyboard focus, so scrolling keys have to be handed on to the
        // viewport.
        return viewport.keyPressed (key);
    }

    void HelpDialog::lookAndFeelChanged()
    {
        // The destructor sets this flag before it removes the look-and-feel.
        if (shuttingDown)
            return;

        applyColours();

        // The texts carry their colours, so a new theme needs them wrapped again.
        if (viewport.getWidth() > 0)
            content.layout (juce::jmax (viewport.getWidth(), 13) - 12);

        repaint();
    }
}
