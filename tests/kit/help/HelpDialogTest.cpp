/*
 * Checks the help dialog twice over: as numbers from the static geometryFor, and as a live dialog
 * whose components take those numbers. The content tests call layout with a width and read back
 * text blocks, boxes and buttons, so no window is needed. The behaviour tests send keys, clicks
 * and update notices, with recorders in place of the clipboard and the browser. Clicks arrive as
 * posted messages, so a test runs the queue before it looks at the outcome. The theme is shared
 * state, which the theme test puts back before its checks.
 */
#include "TestWaits.h"
#include "kit/help/HelpDialog.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"
#include "platform/PlatformRecorders.h"

#include <gtest/gtest.h>

namespace
{
    using Rect = juce::Rectangle<int>;

    // One section with two label and value rows is enough for the row checks. Passing {} as the
    // address gives a dialog without a guide.
    varnik::HelpDialogConfig sampleConfig (juce::String guideUrl = "https://example.com/guide")
    {
        varnik::HelpDialogConfig config;
        config.productName = "Cadrelle Control";
        config.version = "1.4.0";
        config.guideUrl = guideUrl;
        config.sections = { { "Getting started", "Type chords.", { { "Cmaj7:1", "one bar" }, { "R", "a rest" } } } };
        config.mcpDescription = "Let an AI client read and edit the project.";
        config.noticesText = "VST is a trademark of Steinberg Media Technologies GmbH.";
        return config;
    }

    // Compares floats exactly, which holds because the expected positions are whole pixels. The
    // first match wins, and nullptr means no block starts there. Read the block before the next
    // layout, which may rebuild the list.
    const varnik::HelpDialog::Content::TextBlock* blockAt (const varnik::HelpDialog::Content& content, float x, float y)
    {
        for (const auto& block : content.getBlocks())
            if (block.bounds.getX() == x && block.bounds.getY() == y)
                return &block;
        return nullptr;
    }
}

TEST (HelpDialogFrame, PlacesThePanelIconsAndBodyForTheDialogSize)
{
    // The panel keeps 40 px on both sides (600 - 80 = 520) and is centred vertically: (860 - 680)
    // / 2 = 90. Icons step by 24, so 20 px icons stand 4 px apart, and the last ends at 451, 16 px
    // before the close button. The body starts 65 px below the panel's top, at 155, and the
    // content is 12 px narrower than the viewport: 500 - 12 = 488.
    const auto geometry = varnik::HelpDialog::geometryFor (600, 860, true);
    EXPECT_EQ (geometry.panel, Rect (40, 90, 520, 680));
    EXPECT_EQ (geometry.closeButton, Rect (467, 105, 68, 24));
    ASSERT_EQ (geometry.icons.size(), 4u);
    const int iconXs[] = { 359, 383, 407, 431 };
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ (geometry.icons[k], Rect (iconXs[k], 107, 20, 20));
    EXPECT_EQ (geometry.title, Rect (65, 90, 286, 55));
    EXPECT_EQ (geometry.viewport, Rect (50, 155, 500, 567));
    EXPECT_EQ (geometry.contentWidth, 488);

    // Both limits apply here: (2000 - 880) / 2 = 560 and (1200 - 680) / 2 = 260. The larger icons
    // also stand further apart, 24 px plus a gap of 6.
    const auto large = varnik::HelpDialog::geometryFor (2000, 1200, true);
    EXPECT_EQ (large.panel, Rect (560, 260, 880, 680)) << "at most 880 x 680, centred";
    EXPECT_EQ (large.icons.front().getWidth(), 24);
    EXPECT_EQ (large.icons[1].getX() - large.icons[0].getX(), 30);

    // The icon size switches where the room beside the margins reaches 560.
    EXPECT_EQ (varnik::HelpDialog::geometryFor (640, 860, true).icons.front().getWidth(), 24);
    // One pixel less leaves 639 - 80 = 559, just under the switch.
    EXPECT_EQ (varnik::HelpDialog::geometryFor (639, 860, true).icons.front().getWidth(), 20);

    const auto noGuide = varnik::HelpDialog::geometryFor (600, 860, false);
    ASSERT_EQ (noGuide.icons.size(), 3u);
    EXPECT_EQ (noGuide.icons[2].getX(), 431) << "the e-mail icon takes the guide icon's place";

    // A width of 30 is less than the two 40 px margins together, so plain subtraction would go
    // negative. The viewport may shrink to nothing, but the title and the content keep at least
    // one pixel.
    const auto tiny = varnik::HelpDialog::geometryFor (30, 20, true);
    EXPECT_GE (tiny.viewport.getWidth(), 0);
    EXPECT_GE (tiny.title.getWidth(), 1);
    EXPECT_GE (tiny.contentWidth, 1);
}

TEST (HelpDialogFrame, TheDialogLaysItselfOutAndHidesTheGuideIconWithoutAGuide)
{
    // The empty address has to reach the geometry as "no guide": the e-mail button then stands at
    // 431, where the guide icon is in a full row. Setting the bounds is enough to lay out the
    // children, with no message loop involved.
    varnik::HelpDialog dialog (sampleConfig ({}));
    dialog.setBounds (0, 0, 600, 860);

    EXPECT_FALSE (dialog.documentationButton.isVisible());
    EXPECT_EQ (dialog.emailButton.getBounds(), Rect (431, 107, 20, 20));
    EXPECT_EQ (dialog.viewport.getBounds(), Rect (50, 155, 500, 567));
    EXPECT_EQ (dialog.content.getWidth(), 488);
}

TEST (HelpDialogContent, LaysOutTheProductWidthWithAndWithoutAnUpdateNotice)
{
    varnik::HelpDialog dialog (sampleConfig());
    auto& content = dialog.content;

    // 488 is the content width that a 600 px wide dialog gives, so these numbers belong to the
    // same size as the frame tests.
    content.layout (488);
    EXPECT_TRUE (content.getUpdateBox().isEmpty());
    EXPECT_NE (blockAt (content, 20.0f, 20.0f), nullptr) << "without a notice the sections start at 20";

    // Setting the field directly goes round the link check in setUpdateNotice. The notice shows up
    // with the next layout, which is why one follows. The box is 488 - 40 = 448 wide with its text
    // inset by 12 on both sides (448 - 24 = 424), and the sections begin 24 px under its bottom
    // edge: 20 + 90 + 24 = 134.
    content.updateVersion = "2.0.0";
    content.layout (488);
    EXPECT_EQ (content.getUpdateBox(), Rect (20, 20, 448, 90));
    EXPECT_EQ (content.updateLink.getBounds(), Rect (32, 78, 138, 24));
    const auto* headline = blockAt (content, 32.0f, 30.0f);
    ASSERT_NE (headline, nullptr);
    EXPECT_EQ (headline->bounds.getWidth(), 424.0f);
    EXPECT_NE (blockAt (content, 20.0f, 134.0f), nullptr) << "the sections start under the notice";

    // Rows: labels wrap at 167 px from x 20, values at 269 px from x 199.
    bool labelFound = false, valueFound = false;
    // The two columns and the 12 px between them fill the width inside the margins: 167 + 12 + 269
    // = 448. Only x and width are compared, because the y of a row depends on the height of the
    // text above it.
    for (const auto& block : content.getBlocks())
    {
        labelFound = labelFound || (block.bounds.getX() == 20.0f && block.bounds.getWidth() == 167.0f);
        valueFound = valueFound || (block.bounds.getX() == 199.0f && block.bounds.getWidth() == 269.0f);
    }
    EXPECT_TRUE (labelFound);
    EXPECT_TRUE (valueFound);

    // The box sits below wrapped text, so its parts are checked relative to its top. The button is
    // centred in the height, (58 - 24) / 2 = 17, and ends 12 px inside the right edge: 380 + 76 =
    // 456 against 468.
    const auto box = content.getMcpBox();
    EXPECT_EQ (box.getHeight(), 58);
    EXPECT_EQ (content.instanceIdLabel.getBounds(), Rect (32, box.getY() + 28, 336, 18));
    EXPECT_EQ (content.copyIdButton.getBounds(), Rect (380, box.getY() + 17, 76, 24));

    // The content ends 20 px under the notices link.
    EXPECT_EQ (content.getHeight(), content.noticesLink.getBottom() + 20);
}

TEST (HelpDialogContent, NarrowWidthsStackTheNoticeAndTheInstanceId)
{
    // The expected heights also tell which arrangement applies: 64 is the notice with its link
    // beside the text, 90 the stacked one.
    struct Case
    {
        int width;
        int updateBoxHeight;
        int mcpBoxHeight;
        bool copyBesideTheId;
    };

    // Each limit is tried on both sides: the notice stacks below 520, the instance id below 460.
    // They are independent, so 519 and 460 have a stacked notice and still a button beside the id.
    const Case cases[] = { { 520, 64, 58, true }, { 519, 90, 58, true }, { 460, 90, 58, true }, { 459, 90, 88, false } };

    varnik::HelpDialog dialog (sampleConfig());
    auto& content = dialog.content;
    content.updateVersion = "2.0.0";

    // One dialog goes through the widths from wide to narrow, so a layout must not keep positions
    // from the one before.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        content.layout (c.width);
        EXPECT_EQ (content.getUpdateBox().getHeight(), c.updateBoxHeight);
        EXPECT_EQ (content.getMcpBox().getHeight(), c.mcpBoxHeight);
        // Stacked, the button starts 56 px down and ends at 80, which leaves 8 px in the 88 px
        // box.
        EXPECT_EQ (content.copyIdButton.getY() - content.getMcpBox().getY(), c.copyBesideTheId ? 17 : 56);
        // Beside the text, the 138 px link ends 12 px inside the box: at width 520 it runs from
        // 350 to 488, and the box ends at 500. Stacked, it goes back to the left inset of 32.
        EXPECT_EQ (content.updateLink.getX(), c.updateBoxHeight == 64 ? c.width - 170 : 32);
    }
}

TEST (HelpDialogContent, EmptyPartsOfTheConfigurationHideTheirBlocks)
{
    auto config = sampleConfig();
    config.mcpDescription = {};
    // A section without title, text or rows has to get through the layout too. Whatever room it
    // takes must stay below what the missing MCP block frees, or the comparison of the two toggles
    // fails.
    config.sections.push_back ({});
    varnik::HelpDialog withoutMcp (config);
    withoutMcp.content.layout (488);

    varnik::HelpDialog full (sampleConfig());
    full.content.layout (488);

    EXPECT_TRUE (withoutMcp.content.getMcpBox().isEmpty());
    EXPECT_FALSE (withoutMcp.content.copyIdButton.isVisible());
    EXPECT_FALSE (withoutMcp.content.mcpLink.isVisible());
    EXPECT_LT (withoutMcp.content.usageToggle.getY(), full.content.usageToggle.getY()) << "the privacy block moves up";
    EXPECT_FALSE (withoutMcp.content.extraLink.isVisible());
}

TEST (HelpDialogContent, AThemeChangeRewrapsTheTextsInTheNewColours)
{
    // Other tests may have left another theme behind, so the starting point is set explicitly.
    varnik::theme::apply ({ 0, 0 }, false);
    varnik::HelpDialog dialog (sampleConfig());
    dialog.setBounds (0, 0, 600, 860);
    // Looks the block up again at each call, since the theme change lays the texts out anew.
    // Without a block it gives the default colour both times, and then the check that the colours
    // differ fails instead of the test crashing.
    const auto headingColour = [&dialog]
    {
        const auto* heading = blockAt (dialog.content, 20.0f, 20.0f);
        return heading != nullptr ? heading->textLayout->getLine (0).runs.getFirst()->colour : juce::Colour();
    };
    const auto darkHeading = headingColour();

    varnik::theme::apply ({ 0, 1 }, false);
    // Colours are stored in the runs of the wrapped text, so a repaint alone would keep the old
    // ones. No layout call follows here: this notification by itself must rebuild the blocks.
    dialog.sendLookAndFeelChange();
    const auto lightHeading = headingColour();
    // Has to be read while the second theme is in force, because the line after it restores the
    // first one and the shared accent changes with it.
    const auto readableLightAccent = varnik::theme::ink (varnik::theme::detail::state().accent);
    varnik::theme::apply ({ 0, 0 }, false);

    EXPECT_NE (lightHeading, darkHeading);
    EXPECT_EQ (lightHeading, readableLightAccent);
}

TEST (HelpDialogBehaviour, EscapeClosesButShiftEscapeGoesToTheViewport)
{
    varnik::HelpDialog dialog (sampleConfig());
    dialog.setBounds (0, 0, 600, 860);
    dialog.setVisible (true);
    int closes = 0;
    dialog.onClose = [&closes] { ++closes; };

    // The return value is left unchecked: what counts is that the dialog stays open and onClose is
    // not called.
    dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (closes, 0);

    // Plain Escape is reported as handled, hides the dialog and calls onClose exactly once.
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (closes, 1);
}

TEST (HelpDialogBehaviour, OnlyASecureDownloadLinkShowsTheUpdateNotice)
{
    struct Case
    {
        const char* link;
        bool shown;
    };

    // The link has to start with https. The second address holds a bare percent sign, a plus and
    // %41, each of which decoding or escaping would alter; %41, for instance, would turn into A.
    const Case cases[] = {
        { "https://example.com/download", true },
        { "https://example.com/dl?p=100%&q=a+b&v=%41", true },
        { "http://example.com/download", false },
        { "file:///tmp/installer", false },
        { "javascript:alert(1)", false },
        { "", false },
    };

    // The same dialog takes the links in turn, so the first refused one arrives while a notice is
    // showing and must remove it.
    varnik::HelpDialog dialog (sampleConfig());
    dialog.setBounds (0, 0, 600, 860);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.link);
        dialog.setUpdateNotice ("2.0.0", c.link);
        EXPECT_EQ (! dialog.content.getUpdateBox().isEmpty(), c.shown) << "shown or gone by the time the call returns";
        EXPECT_EQ (dialog.content.updateLink.isVisible(), c.shown);
        // A refused link also clears the address, so the hidden link does not keep the one from
        // the case before.
        EXPECT_EQ (dialog.content.updateLink.getAddress(), c.shown ? c.link : "") << "the link as the feed gave it";
    }
}

TEST (HelpDialogBehaviour, CopyIdReachesTheClipboardAndItsRestoreIsSafeAfterTheDialogIsGone)
{
    RecordingClipboard clipboard;
    varnik::HelpDialog kept (sampleConfig());
    // Held by pointer so that it can be destroyed while the restore of its caption is still
    // waiting.
    auto closed = std::make_unique<varnik::HelpDialog> (sampleConfig());

    kept.content.instanceId = "cadrelle-1234";
    kept.content.copyIdButton.triggerClick();
    closed->content.instanceId = "cadrelle-5678";
    closed->content.copyIdButton.triggerClick();
    // triggerClick only posts the click. Until the queue runs, nothing is copied and the captions
    // are unchanged.
    TestWaits::runPostedMessages();
    EXPECT_EQ (kept.content.copyIdButton.getButtonText(), "Copied");
    closed.reset();

    // The caption comes back; the gone dialog's restore, due with it, finds nothing.
    EXPECT_TRUE (TestWaits::runMessagesUntil ([&kept] { return kept.content.copyIdButton.getButtonText() == "Copy ID"; }));
    // The other dialog was clicked second, so its restore may come just after the one waited for.
    // Another run lets it happen inside the test.
    TestWaits::runPostedMessages();
    EXPECT_EQ (clipboard.copied, juce::StringArray ({ "cadrelle-1234", "cadrelle-5678" }));

    kept.content.instanceId = {};
    // Called directly rather than by a click, so the count can be read at once.
    kept.content.copyInstanceId();
    EXPECT_EQ (clipboard.copied.size(), 2) << "an empty id copies nothing";
}

TEST (HelpDialogBehaviour, IconsAndLinksOpenTheirPagesAndEmptyPagesOpenNothing)
{
    RecordingBrowser browser;
    // Only two addresses are filled in. The Discord and MCP clicks below must therefore leave no
    // entry in the browser's list.
    varnik::MakerPages pages;
    pages.website = "https://example.com/";
    pages.terms = "https://example.com/terms";
    varnik::HelpDialog dialog (sampleConfig(), pages);
    bool supportAsked = false;

    dialog.websiteButton.triggerClick();
    dialog.discordButton.triggerClick();
    dialog.content.termsLink.triggerClick();
    dialog.content.mcpLink.triggerClick();
    // The e-mail button goes to this callback and opens no page itself, which the list of exactly
    // two pages confirms. Setting it after the first clicks is fine, as none of them has been
    // delivered yet.
    dialog.onContactSupport = [&supportAsked] { supportAsked = true; };
    dialog.emailButton.triggerClick();
    TestWaits::runPostedMessages();

    EXPECT_EQ (browser.opened, juce::StringArray ({ "https://example.com/", "https://example.com/terms" }));
    EXPECT_TRUE (supportAsked);
}
