/*
 * Compares the help texts from HelpComponent::makeConfig with literals, checks which parts of the
 * built dialog are visible, and samples pixels of ArrangementHelpComponent. For the pixel tests a
 * ScopedTheme is set first, then paintCard draws the card into a LookCanvas. Single points are
 * read where a flat colour is expected; anyNear searches an area for one colour, and anyInk for
 * whatever stands out from the background. The areas are fixed coordinates of the card's layout,
 * so moving a line there means moving its numbers here.
 */
#include "look/CadrelleUiColours.h"
#include "look/LookPixels.h"
#include "kit/services/ServiceEndpoints.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"
#include "kit/theme/ThemeTestSupport.h"
#include "panels/ArrangementHelpComponent.h"
#include "panels/HelpComponent.h"
#include "TestWaits.h"

#include <gtest/gtest.h>

// The product's help content in the kit's dialog, and the MIDI routing card drawn into images.

namespace
{
    using Pairs = std::vector<std::pair<juce::String, juce::String>>;

    /** The card painted alone on black, at its editor size unless told otherwise. */
    LookCanvas paintCard (int width = 420, int height = 380)
    {
        // paint is called directly, so the card draws without its children: the Close button is
        // not in the image and cannot pass for text. No window is needed.
        ArrangementHelpComponent card;
        card.setSize (width, height);
        LookCanvas canvas (width, height, juce::Colours::black);
        juce::Graphics g (canvas.image);
        card.paint (g);
        return canvas;
    }

    /** True when some pixel of the rows y0..y1 right of x is near the colour. */
    bool anyNear (const LookCanvas& canvas, juce::Colour colour, int x0, int x1, int y0, int y1, int tolerance = 2)
    {
        // x1 and y1 are excluded, and an empty range gives false. One pixel is enough, because
        // letter edges blend with the background and only fully covered pixels show the pure
        // colour.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (coloursNear (canvas.at (x, y), colour, tolerance))
                    return true;
        return false;
    }

    /** True when some pixel of the area differs from the background by more than a trace. */
    bool anyInk (const LookCanvas& canvas, juce::Colour background, int x0, int x1, int y0, int y1)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (! coloursNear (canvas.at (x, y), background, 24))
                    return true;
        return false;
    }
}

TEST (ProductHelp, TheNineSectionsWithTheirExactTexts)
{
    const auto config = HelpComponent::makeConfig();

    struct Expected
    {
        const char* title;
        juce::String body;
        Pairs pairs;
    };

    // Order counts, as sections are compared by position. Each row fills either body or pairs and
    // leaves the other empty, and the empty one is checked too.
    const std::vector<Expected> expected {
        { "Quick start",
          "1. Route Cadrelle's MIDI channel 1 to an instrument.\n2. Choose Mood, Key and Bars in Mood Generator, then Generate 5.\n"
          "3. Select a section and start your DAW.\nGenerate 5 replaces all sections. Save first.",
          {} },
        { "Chords",
          "Click a chord to edit; hold to preview. Easy suggests chords; Expert shows all controls. Add chords with the + on either side "
          "of the current chord, or Remove it. Apply & Close saves; Cancel discards the draft.",
          {} },
        { "Sections",
          "+ adds an empty section. Right-click to copy, rename, set its own scale or delete; drag to reorder. Auto-Advance follows the "
          "DAW timeline; clicking a section only changes the editing view. Turn it off to repeat one section: a clicked section plays "
          "after the current one ends (hollow mark), and a double-click plays it now.",
          {} },
        { "MIDI routing", {}, { { "Channel 1", "Selected Output mix" }, { "Channel 2", "Bass" }, { "Channel 3", "Body" }, { "Channel 4", "Shimmer" } } },
        { "Layers",
          {},
          { { "Shimmer", "Top: one note. Color: extensions. Halo: color plus a chord tone. Off: silent." },
            { "Body", "Choose Voicing, Root and 5th; Shimmer includes written color tones." },
            { "Bass", "+Oct: lower octave. +5th: extra fifth." } } },
        { "Legato", "Legato holds shared notes across chords. Off reattacks each chord.", {} },
        { "Sync",
          "Choose one Leader and set other instances to Follower. Edit music on the Leader; choose Output on each Follower. Leaving "
          "Follower restores its previous music.",
          {} },
        { "Save & export",
          "Projects saves sections and playback mode. In {}, APPLY replaces all sections with your JSON.\nDrag an export icon to your "
          "DAW; right-click to copy/save. Export covers the section shown. All holds the full mix on channel 1 and each layer on "
          "channels 2-4, whatever Output is set to.",
          {} },
        { "Shortcuts", {}, { { "Cmd/Ctrl + Z", "Undo chord edits" }, { "Cmd/Ctrl + Shift + Z", "Redo chord edits" } } },
    };

    // ASSERT, since the loop indexes config.sections by the expected size and would read past the
    // end of a shorter list.
    ASSERT_EQ (config.sections.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (expected[i].title);
        EXPECT_EQ (config.sections[i].title, expected[i].title);
        EXPECT_EQ (config.sections[i].body, expected[i].body);
        EXPECT_EQ (config.sections[i].rows, expected[i].pairs);
    }

    EXPECT_EQ (config.productName, "Cadrelle");
    EXPECT_EQ (config.version, "1.3.7");
    EXPECT_EQ (config.guideUrl, varnik::getMakerPages().userGuide) << "a setting of the build";
    EXPECT_EQ (config.mcpDescription, "Connect an AI client to edit Cadrelle or manage saved Projects. Use this instance ID to select the "
                                      "right plugin. Edit Followers through their Leader.");
    EXPECT_TRUE (config.noticesText.isEmpty()) << "the footer reads \"Built with JUCE.\" alone";
    EXPECT_TRUE (config.extraLinkText.isEmpty() && config.extraLinkUrl.isEmpty());
}

TEST (ProductHelp, TheDialogShowsTheMcpBlockAndNoExtraLink)
{
    // Declared before help, so the theme is in force while the dialog is built and until it is
    // destroyed.
    const ScopedTheme theme;
    HelpComponent help;
    help.setBounds (0, 0, 600, 860);

    EXPECT_FALSE (help.content.getMcpBox().isEmpty());
    EXPECT_TRUE (help.content.copyIdButton.isVisible());
    // The guide address may be empty in a build, so the button is compared with the setting and
    // not with a fixed answer.
    EXPECT_EQ (help.documentationButton.isVisible(), varnik::getMakerPages().userGuide.isNotEmpty());
    EXPECT_FALSE (help.content.extraLink.isVisible());
}

TEST (RoutingCard, DrawsItsFrameAndEachChannelInItsInkedColour)
{
    for (const auto* appearance : { "catppuccin-mocha", "catppuccin-latte" })
    {
        SCOPED_TRACE (appearance);
        const ScopedTheme theme { ScopedTheme::selectionOf (appearance) };
        // Taken after ScopedTheme, so the expected colours come from this pass's appearance; the
        // theme ends with the pass, before the next one is set.
        const auto& palette = varnik::theme::palette();
        const auto inked = [&] (juce::Colour c) { return varnik::theme::ink (c, palette.mantle, 4.5f); };
        const auto card = paintCard();

        // The sample points lie where no text is drawn: y 6 is above the title, y 365 is below the
        // tip, and column 0 is the frame itself.
        EXPECT_TRUE (coloursNear (card.at (200, 6), palette.base)) << "header band";
        EXPECT_TRUE (coloursNear (card.at (200, 365), palette.mantle)) << "body";
        EXPECT_TRUE (coloursNear (card.at (0, 200), palette.overlay2)) << "border";
        // Centred on 300, the line covers 299.5 to 300.5 and so only half of pixel row 300, which
        // gives an even mix of divider and body colour.
        EXPECT_TRUE (coloursNear (card.at (200, 300), palette.mantle.interpolatedWith (palette.surface2, 0.5f), 4)) << "divider, a line one pixel thick centred on y 300";

        EXPECT_TRUE (anyNear (card, palette.text, 25, 200, 10, 45)) << "title";
        EXPECT_TRUE (anyNear (card, palette.text, 25, 200, 65, 87)) << "channel 1";
        EXPECT_TRUE (anyNear (card, inked (CadrelleUiColours::colorVoiceBass()), 25, 200, 87, 111)) << "channel 2";
        EXPECT_TRUE (anyNear (card, inked (CadrelleUiColours::colorVoiceBody()), 25, 200, 151, 175)) << "channel 3";
        EXPECT_TRUE (anyNear (card, inked (palette.mauve), 25, 200, 215, 239)) << "channel 4";
        EXPECT_TRUE (anyNear (card, inked (palette.mauve), 25, 65, 312, 330)) << "tip";
        // A wide tolerance, because thin strokes may not reach the full text colour.
        EXPECT_TRUE (anyNear (card, palette.subtext1, 40, 300, 111, 131, 40)) << "a detail line";
    }
}

TEST (RoutingCard, ANarrowCardCutsEveryLineButTheTipWhichTakesTwoLines)
{
    const ScopedTheme theme { ScopedTheme::selectionOf ("catppuccin-mocha") };
    const auto mantle = varnik::theme::palette().mantle;
    const auto width = 200;
    const auto card = paintCard (width, 380);

    const int rows[][2] { { 65, 87 }, { 87, 111 }, { 111, 131 }, { 129, 149 }, { 151, 175 }, { 175, 195 },
                          { 193, 213 }, { 215, 239 }, { 239, 259 }, { 257, 277 }, { 275, 295 } };

    for (const auto& row : rows)
    {
        // At width 200 a cut line ends 25 pixels from the right edge, at x 175. Ink in x 140..174
        // shows that the line really runs up to the cut, and none may follow in 176..196, which
        // stops short of the border. Three pixels are taken off the top and bottom of each row
        // because some rows overlap by two, such as 111..131 and 129..149, and a neighbour's ink
        // would count.
        SCOPED_TRACE (row[0]);
        EXPECT_TRUE (anyInk (card, mantle, width - 60, width - 25, row[0] + 3, row[1] - 3)) << "text up to the cut";
        EXPECT_FALSE (anyInk (card, mantle, width - 24, width - 3, row[0] + 3, row[1] - 3)) << "nothing past it";
    }

    EXPECT_TRUE (anyInk (card, mantle, 65, width - 25, 313, 328)) << "the tip's first line";
    EXPECT_TRUE (anyInk (card, mantle, 65, width - 25, 331, 346)) << "the tip's second line";
    EXPECT_FALSE (anyInk (card, mantle, 65, width - 25, 350, 370)) << "no third line";
}

TEST (RoutingCard, CloseSitsTopRightAndFiresOnlyWhenSet)
{
    ArrangementHelpComponent card;
    card.setSize (420, 380);
    // 420 - 315 - 80 leaves 25 pixels on the right, the same margin the text keeps.
    EXPECT_EQ (card.closeButton.getBounds(), juce::Rectangle<int> (315, 14, 80, 28));
    EXPECT_EQ (card.closeButton.getButtonText(), "Close");

    // With no onClose set the click must do nothing; calling an empty std::function would throw.
    card.closeButton.triggerClick();
    TestWaits::runPostedMessages();

    // triggerClick only posts a message, so the queue is run before the count is read. The first
    // click also has to be run before onClose is set, or it would be counted and closes would be
    // 2.
    int closes = 0;
    card.onClose = [&closes] { ++closes; };
    card.closeButton.triggerClick();
    TestWaits::runPostedMessages();
    EXPECT_EQ (closes, 1);
}
