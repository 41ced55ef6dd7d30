/*
 * Fixes the popover's geometry and colours in each of its faces. LookPopover sizes it, sets the
 * key and brings it into a face, after which the tests read the children's bounds or render to an
 * image and sample pixels. The popover's own paint and a button's paintButton are called directly,
 * so a sample holds one layer at a time. Tests that compare rendered pixels choose a theme first,
 * because the expected colours come from the palette in force. Most x positions follow from a
 * content column running from 25 to 555, with its middle at 290.
 */
#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeTestSupport.h"
#include "kit/widgets/TextWidth.h"
#include "views/ChordEditPopover.h"

#include <gtest/gtest.h>

#include <set>

// The popover's look at the editor's 580 x 335: where every child sits in each face, the line
// beside the chord button, what Expert mode says of the chord, and a few key colours of the
// popover and its two held buttons.

namespace
{
    using Rect = juce::Rectangle<int>;

    // Easy and expert are the two modes of an open chord, empty is the state without a chord, and
    // insert opens a new chord instead of editing one in place.
    enum class Face { easy, expert, empty, insert };

    const char* nameOf (Face face)
    {
        switch (face)
        {
            case Face::easy:   return "easy";
            case Face::expert: return "expert";
            case Face::empty:  return "empty";
            case Face::insert: return "insert";
        }

        return "";
    }

    /** A popover of the editor's size, open in C major in one face. */
    struct LookPopover
    {
        // The size is set first, as the layout is worked out from it. The empty face returns early
        // because it has no chord to open, so its token is ignored. Expert is reached by a click
        // after opening in Easy, the same way a user gets there.
        explicit LookPopover (Face face, const juce::String& token = "C", int width = 580, int height = 335)
        {
            popover.setSize (width, height);
            popover.setScaleLensDefaults ("C", "Major");

            if (face == Face::empty)
            {
                popover.openEmptyState();
                return;
            }

            popover.open (1, parseProgressionToken (token), face == Face::insert ? ChordEditPopover::Opening::insertion : ChordEditPopover::Opening::inPlace);

            if (face == Face::expert)
                popover.buttonClicked (&popover.expertButton);
        }

        ChordEditPopover popover;
    };

    /** What the popover itself draws, without its children. */
    juce::Image paintOwnSurface (ChordEditPopover& popover)
    {
        // Starts out transparent, so a pixel that paint leaves untouched cannot pass for one of
        // the opaque theme colours.
        juce::Image image (juce::Image::ARGB, popover.getWidth(), popover.getHeight(), true);
        juce::Graphics g (image);
        popover.paint (g);
        return image;
    }

    template <typename Button>
    juce::Image paintOnMantle (Button& button, bool highlighted = false, bool down = false)
    {
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        // The popover's body colour goes underneath first, so translucent fills blend as they
        // would in place and an unfilled spot reads as mantle.
        g.fillAll (varnik::theme::palette().mantle);
        button.paintButton (g, highlighted, down);
        return image;
    }

    // Allows one step per channel, since blending a translucent colour can round differently in
    // the renderer and in the expected value. Alpha is not compared.
    void expectNear (juce::Colour actual, juce::Colour expected, const char* what)
    {
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 1) << what;
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 1) << what;
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 1) << what;
    }

    // Controls that a face does not use are given empty bounds and not just hidden, so a control
    // left over from the face before shows up here.
    template <typename Buttons>
    void expectAllEmpty (const Buttons& buttons, const char* what)
    {
        for (const auto& button : buttons)
            EXPECT_TRUE (button.getBounds().isEmpty()) << what << " " << button.getBounds().toString();
    }
}

// The header is packed against the right edge at 555: Cancel takes 477 to 555, Apply ends 8 px
// before it at 469, and the Easy and Expert pair ends 8 px before that at 333, the two touching at
// 261.
TEST (ChordEditPopoverLook, TheHeaderAndTheChordButtonSitAlikeInEveryFace)
{
    for (const auto face : { Face::easy, Face::expert, Face::empty, Face::insert })
    {
        LookPopover look (face);
        auto& p = look.popover;
        SCOPED_TRACE (nameOf (face));

        EXPECT_EQ (p.cancelButton.getBounds(), Rect (477, 8, 78, 29));
        EXPECT_EQ (p.applyButton.getBounds(), Rect (341, 8, 128, 29));
        EXPECT_EQ (p.easyButton.getBounds(), Rect (189, 8, 72, 29));
        EXPECT_EQ (p.expertButton.getBounds(), Rect (261, 8, 72, 29));

        // The empty state places no chord button, so the checks below do not apply to it.
        if (face == Face::empty)
            continue;

        // The "+" chips keep their places beside the chord button even while inserting hides them.
        EXPECT_EQ (p.holdToPreviewButton.getBounds(), Rect (230, 52, 120, 40));
        // Each chip stands 21 px from the chord button: 187 + 22 + 21 = 230 on the left and 350 +
        // 21 = 371 on the right. Chips and button share the vertical centre at 72.
        EXPECT_EQ (p.addBeforeChip.getBounds(), Rect (187, 61, 22, 22));
        EXPECT_EQ (p.addAfterChip.getBounds(), Rect (371, 61, 22, 22));
        EXPECT_EQ (p.addBeforeChip.isVisible(), face != Face::insert);
        EXPECT_EQ (p.addAfterChip.isVisible(), face != Face::insert);
        EXPECT_EQ (p.removeChip.isVisible(), face != Face::insert);
    }
}

// Opens in Easy first, so the chord controls already have bounds and openEmptyState has to take
// them away again.
TEST (ChordEditPopoverLook, TheEmptyStateShowsOnlyApplyAndCancelAndPlacesNoChordControl)
{
    LookPopover look (Face::easy);
    auto& p = look.popover;
    p.openEmptyState();

    // These four keep their place in the header. Easy and Expert are hidden in this state but
    // still laid out, so they are left out of the check for empty bounds.
    const std::set<juce::Component*> header { &p.applyButton, &p.cancelButton, &p.easyButton, &p.expertButton };

    for (auto* child : p.getChildren())
    {
        EXPECT_EQ (child->isVisible(), child == &p.applyButton || child == &p.cancelButton) << child->getName();

        if (header.count (child) == 0)
        {
            EXPECT_TRUE (child->getBounds().isEmpty()) << child->getBounds().toString();
        }
    }
}

// The ideas fill the whole column, 530 px from 25 to 555, in rows of 27 px with no gap, so five
// rows from 137 end at 272.
TEST (ChordEditPopoverLook, EasyStacksFiveIdeasUnderTheirLabelAndPlacesNoGrid)
{
    LookPopover look (Face::easy);
    auto& p = look.popover;

    EXPECT_EQ (p.moreIdeasButton.getBounds(), Rect (459, 116, 96, 18));

    for (size_t i = 0; i < p.suggestionButtons.size(); ++i)
        EXPECT_EQ (p.suggestionButtons[i].getBounds(), Rect (25, 137 + 27 * (int) i, 530, 27)) << i;

    EXPECT_EQ (p.suggestionButtons.back().getBottom(), 272);
    expectAllEmpty (p.rootButtons, "root");
    expectAllEmpty (p.qualityPadButtons, "pad");
    expectAllEmpty (p.extensionButtons, "extension");
    EXPECT_TRUE (p.quickChordsButton.getBounds().isEmpty());
}

// The grid starts at 109, right of the labels, in columns 64 px apart. The last column takes what
// is left up to 555, which is 62 px from 493.
TEST (ChordEditPopoverLook, ExpertLaysTheRootsPadsAndColoursOutRightOfTheirLabels)
{
    LookPopover look (Face::expert);
    auto& p = look.popover;

    const int sharpX[] { 140, 217, 294, 371, 448 };
    // Indices into rootButtons, which run in semitones from C, so 1 is C# and 10 is A#. The sharps
    // have a row of their own, starting 31 px in from the grid's left edge and set 77 px apart.
    const size_t sharps[] { 1, 3, 6, 8, 10 };
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ (p.rootButtons[sharps[i]].getBounds(), Rect (sharpX[i], 116, i < 4 ? 71 : 75, 20)) << p.rootButtons[sharps[i]].getButtonText();

    const int columnX[] { 109, 173, 237, 301, 365, 429, 493 };
    // The seven natural roots share their columns with the quality pads and the extensions, but
    // they leave a 5 px gap where the other two rows leave 4.
    const size_t naturals[] { 0, 2, 4, 5, 7, 9, 11 };
    for (size_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ (p.rootButtons[naturals[i]].getBounds(), Rect (columnX[i], 139, i < 6 ? 59 : 62, 24)) << p.rootButtons[naturals[i]].getButtonText();
        EXPECT_EQ (p.qualityPadButtons[i].getBounds(), Rect (columnX[i], 172, i < 6 ? 60 : 62, 24)) << i;
        EXPECT_EQ (p.extensionButtons[i].getBounds(), Rect (columnX[i], 202, i < 6 ? 60 : 62, 24)) << i;
    }

    EXPECT_EQ (p.quickChordsButton.getBounds(), Rect (109, 233, 260, 22));
    // The ideas and the grid share the space below the chord button, so whichever belongs to the
    // other mode must have no bounds.
    expectAllEmpty (p.suggestionButtons, "idea");
    EXPECT_TRUE (p.moreIdeasButton.getBounds().isEmpty());

    // Switching back places the ideas again and clears the grid.
    p.buttonClicked (&p.easyButton);
    EXPECT_EQ (p.suggestionButtons[0].getBounds(), Rect (25, 137, 530, 27));
    expectAllEmpty (p.rootButtons, "root after Easy");
}

TEST (ChordEditPopoverLook, TheBottomRowFillsLeftwardsAndInsertingLeavesNoRoomForRemove)
{
    // Measured from loose chips with the same captions, so the expected positions follow the font
    // in use and are not tied to fixed widths.
    const auto removeWidth = QuietChipButton ("Remove").getIdealWidth();
    const auto restWidth = QuietChipButton ("Rest").getIdealWidth();

    // restRight is where the Rest chip has to end: 6 px left of Remove, or at the column's edge,
    // 555, when inserting leaves Remove out.
    const struct { Face face; int height; int restRight; } cases[] {
        { Face::easy, 335, 555 - removeWidth - 6 },
        { Face::expert, 335, 555 - removeWidth - 6 },
        { Face::insert, 335, 555 },
        { Face::easy, 300, 555 - removeWidth - 6 }, // cut off below, never moved up
    };

    for (const auto& c : cases)
    {
        LookPopover look (c.face, "C", 580, c.height);
        auto& p = look.popover;
        SCOPED_TRACE (nameOf (c.face));

        if (c.face == Face::insert)
            EXPECT_TRUE (p.removeChip.getBounds().isEmpty());
        else
            EXPECT_EQ (p.removeChip.getBounds(), Rect (555 - removeWidth, 294, removeWidth, 26));

        EXPECT_EQ (p.restChip.getBounds(), Rect (c.restRight - restWidth, 294, restWidth, 26));

        // Going left from Rest, there are 10 px of space and then the length group of 128 px, made
        // of a 28 px step button, a 72 px field and another 28 px step button. The field is inset
        // by 2 px above and below, and the 50 px label ends 6 px before the group.
        const auto group = c.restRight - restWidth - 10 - 128;
        EXPECT_EQ (p.durationGroupBounds, Rect (group, 294, 128, 26));
        EXPECT_EQ (p.shorterButton.getBounds(), Rect (group, 294, 28, 26));
        EXPECT_EQ (p.durationEditor.getBounds(), Rect (group + 28, 296, 72, 22));
        EXPECT_EQ (p.longerButton.getBounds(), Rect (group + 100, 294, 28, 26));
        EXPECT_EQ (p.lengthLabelBounds, Rect (group - 56, 294, 50, 26));

        // The first bass chip starts right of the 44 px "Bass" label.
        EXPECT_EQ (p.bassChips[0].getBounds(), Rect (69, 294, p.bassChips[0].getIdealWidth(), 26));
    }
}

// The button is the text's width plus 40, at least 120 and at most half the column. A text of 81
// gives 121, and one of 300 would give 340 but is held at 265.
TEST (ChordEditPopoverLook, TheChordButtonGrowsWithItsTextUpToHalfTheColumn)
{
    const struct { int text, column, width; } cases[] {
        { 0, 530, 120 }, { 79, 530, 120 }, { 80, 530, 120 }, { 81, 530, 121 }, { 200, 530, 240 }, { 300, 530, 265 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ChordEditPopover::chordButtonWidth (c.text, c.column), c.width) << c.text;

    // The layout measures the chord in the font the button paints it with.
    LookPopover look (Face::easy, "C#m(maj13)/G#");
    auto& p = look.popover;
    const auto measured = juce::roundToInt (varnik::textWidth (HoldToPreviewButton::chordFont(), p.holdToPreviewButton.chordText));
    const auto width = ChordEditPopover::chordButtonWidth (measured, 530);
    // Without this, a chord that stayed at the minimum width would let the position checks pass
    // while showing nothing about growth.
    ASSERT_GT (width, 120) << "a chord long enough to widen the button";

    // The button stays centred on 290, and the chips move out with it. The left chip lies 43 px
    // before it, its own 22 px plus the 21 px gap.
    const auto x = 290 - width / 2;
    EXPECT_EQ (p.holdToPreviewButton.getBounds(), Rect (x, 52, width, 40));
    EXPECT_EQ (p.addBeforeChip.getX(), x - 43);
    EXPECT_EQ (p.addAfterChip.getX(), x + width + 21);
}

// The fifth chip, "Other", names the draft's bass and lights up when no placed chip offers that
// bass. This happens for G7/F at 580, where the F chip has no room, and for G7/A even at 930,
// where A is not among the shortcuts. At 930 the F chip is placed, so "Other" goes back to its
// plain text.
TEST (ChordEditPopoverLook, ABassChipWithoutRoomLeavesItsBassToOther)
{
    // CharPointer_UTF8 is needed because juce::String treats a plain char pointer as ASCII and
    // would not read these bytes as one character.
    const auto arrow = juce::String (juce::CharPointer_UTF8 (" \xe2\x96\xbe"));

    // At 580 only the Root chip fits before the room kept for "Other"; at 930 all of them do.
    const struct { int width; const char* token; int placed; juce::String other; bool otherOn; } cases[] {
        { 580, "G7", 1, "Other" + arrow, false },
        { 580, "G7/F", 1, "Other: F" + arrow, true },
        { 930, "G7/F", 4, "Other" + arrow, false },
        { 930, "G7/A", 4, "Other: A" + arrow, true },
    };

    for (const auto& c : cases)
    {
        LookPopover look (Face::easy, c.token, c.width);
        auto& p = look.popover;
        SCOPED_TRACE (juce::String (c.token) + " at " + juce::String (c.width));

        // The shortcuts and chips go together by index, and the fifth one is read right below, so
        // a different count has to stop the test.
        ASSERT_EQ (p.bassShortcuts.size(), 5u);
        auto& other = p.bassChips[4];
        EXPECT_EQ (other.getButtonText(), c.other);
        EXPECT_EQ (other.getToggleState(), c.otherOn);

        // The expected left edge of the next chip. It moves on by a chip's width and a 4 px gap
        // for placed chips alone, so "Other" is expected right behind the last chip that fitted.
        auto x = 69;
        for (int i = 0; i < 4; ++i)
        {
            auto& chip = p.bassChips[(size_t) i];

            if (i < c.placed)
            {
                EXPECT_EQ (chip.getBounds(), Rect (x, 294, chip.getIdealWidth(), 26)) << i;
                x += chip.getIdealWidth() + 4;
            }
            else
            {
                EXPECT_TRUE (chip.getBounds().isEmpty()) << i;
            }
        }

        EXPECT_EQ (other.getBounds(), Rect (x, 294, other.getIdealWidth(), 26));
    }

    // A rest offers no bass: no chip is placed.
    LookPopover rest (Face::easy, "R");
    expectAllEmpty (rest.popover.bassChips, "bass chip of a rest");
}

// A side has an arrow exactly when there is a neighbour to name there. The connector itself also
// appears without a neighbour when the popover is not inserting, because it then leads to the "+"
// chip.
TEST (ChordEditPopoverLook, TheContextLineShowsTheNeighboursAndWhereAChordCanBeAdded)
{
    // index and replaces describe the owner's slot as in the ranking, while insert chooses how the
    // popover opens. Replacing at -1 acts like replacing at 0: nothing comes before and the rest
    // comes next.
    const struct { int index; bool replaces, insert; const char *previous, *next; bool left, leftArrow, right, rightArrow; } cases[] {
        { 2, true, false, "Rest", "F", true, true, true, true },     // a chord in the middle
        { 0, true, false, "", "Rest", true, false, true, true },     // the first: "+" leads nowhere yet
        { 3, true, false, "Am7", "", true, true, true, false },      // the last
        { 4, false, true, "F", "", true, true, false, false },       // added after the last
        { 2, false, true, "Rest", "Am7", true, true, true, true },   // inserted between two
        { 0, false, true, "", "C", false, false, true, true },       // inserted before the first
        { -1, false, false, "", "C", true, false, true, true },
        { -1, true, false, "", "Rest", true, false, true, true },
        { 9, true, false, "F", "", true, true, true, false },        // past the end counts as the end
    };

    for (const auto& c : cases)
    {
        ChordEditPopover popover;
        popover.setSize (580, 335);
        popover.contextTokens = { parseProgressionToken ("C"), parseProgressionToken ("R"), parseProgressionToken ("Am7"), parseProgressionToken ("F") };
        popover.contextIndex = c.index;
        // Replacing steps over the chord at the index to find the next one. At index 2 the next
        // text is F when replacing and Am7 when inserting.
        popover.contextReplacesChord = c.replaces;
        popover.open (c.index, parseProgressionToken ("G"), c.insert ? ChordEditPopover::Opening::insertion : ChordEditPopover::Opening::inPlace);

        const auto line = popover.contextLine();
        const auto trace = juce::String (c.index) + (c.replaces ? " replacing" : " before") + (c.insert ? " inserting" : "");
        EXPECT_EQ (line.previousText, c.previous) << trace;
        EXPECT_EQ (line.nextText, c.next) << trace;
        EXPECT_EQ (line.leftConnector, c.left) << trace;
        EXPECT_EQ (line.leftArrow, c.leftArrow) << trace;
        EXPECT_EQ (line.rightConnector, c.right) << trace;
        EXPECT_EQ (line.rightArrow, c.rightArrow) << trace;
    }
}

TEST (ChordEditPopoverLook, AConnectorEndsInAnArrowheadOnlyTowardANeighbour)
{
    // Put in force before the popover is made, so the popover and the expected palette use the
    // same theme.
    const ScopedTheme theme (ScopedTheme::selectionOf ("catppuccin-mocha"));
    const auto& palette = varnik::theme::palette();

    // Editing the first chord: a bare connector to the "+" chip on the left, an arrow to the next.
    ChordEditPopover popover;
    popover.setSize (580, 335);
    popover.contextTokens = { parseProgressionToken ("C"), parseProgressionToken ("G") };
    popover.contextIndex = 0;
    popover.contextReplacesChord = true;
    popover.open (0, parseProgressionToken ("C"), ChordEditPopover::Opening::inPlace);

    // Children are not drawn, so the line can be sampled at 200 and 380, where the "+" chips would
    // otherwise cover it.
    const auto image = paintOwnSurface (popover);
    EXPECT_NE (image.getPixelAt (200, 72), palette.mantle) << "the left connector's line";
    // The line runs along y = 72, the chord button's centre. Two rows above it, only an arrowhead
    // would leave a mark, so the body colour here means there is none.
    EXPECT_EQ (image.getPixelAt (218, 70), palette.mantle) << "no arrowhead on the left";
    EXPECT_NE (image.getPixelAt (380, 72), palette.mantle) << "the right connector's line";
    EXPECT_EQ (image.getPixelAt (402, 70), palette.subtext0) << "the arrowhead toward the next chord";
}

// The summary joins the root, the quality and the extension with plus signs and says nothing of
// the bass. The verdict does count the bass, so C/F# reads like a plain C major chord and is still
// outside C major. A rest has no notes that could clash and therefore fits.
TEST (ChordEditPopoverLook, ExpertSaysWhatTheChordIsAndWhetherItFitsTheKey)
{
    const struct { const char* token; const char* summary; bool fits; } cases[] {
        { "Cmaj7", "C + Maj + maj7", true },
        { "Csus2", "C + Sus 2", true },
        { "D#m7", "D# + Min + 7", false },
        { "C/F#", "C + Maj", false }, // a bass outside the key makes the chord outside
        { "G7/F", "G + Maj + 7", true },
        { "R", "Silence", true },
    };

    for (const auto& c : cases)
    {
        LookPopover look (Face::expert, c.token);
        const auto summary = look.popover.chordSummary();
        EXPECT_EQ (summary.summary, c.summary) << c.token;
        EXPECT_EQ (summary.fits, c.fits) << c.token;
        EXPECT_EQ (summary.verdict, juce::String (c.fits ? "Fits " : "Outside ") + "C Major") << c.token;
    }
}

// The summary is set right-aligned against x = 282 and the verdict starts at 298, both 8 px from
// the middle at 290. The accepted ranges leave a few pixels for the blank margin that glyphs carry
// at their sides.
TEST (ChordEditPopoverLook, TheSummaryEndsAndTheVerdictStartsEightPixelsFromTheMiddle)
{
    const ScopedTheme theme (ScopedTheme::selectionOf ("catppuccin-mocha"));
    const auto& palette = varnik::theme::palette();

    for (const auto* token : { "D#m7", "C" })
    {
        LookPopover look (Face::expert, token);
        const auto image = paintOwnSurface (look.popover);
        // Start values that fail the range checks below if a side has no text at all, so an empty
        // line cannot pass.
        int summaryRight = -1, verdictLeft = 1000;
        bool verdictInItsColour = false;
        // C lies in the key and gets the quiet text colour, while D#m7 does not and gets the
        // colour for notes outside the scale.
        const auto verdictColour = juce::String (token) == "C" ? palette.subtext0 : CadrelleUiColours::colorHarmonyOutsideScale();

        for (int y = 97; y < 111; ++y)
            for (int x = 25; x < 555; ++x)
            {
                const auto pixel = image.getPixelAt (x, y);

                if (pixel == palette.mantle)
                    continue;

                if (x < 290)
                    summaryRight = std::max (summaryRight, x);
                else
                    verdictLeft = std::min (verdictLeft, x);

                // One exact match is enough, because the antialiased edges of the letters are
                // blends of the text colour and the background.
                verdictInItsColour = verdictInItsColour || (x >= 290 && pixel == verdictColour);
            }

        EXPECT_GE (summaryRight, 278) << token;
        EXPECT_LE (summaryRight, 282) << token;
        EXPECT_GE (verdictLeft, 298) << token;
        EXPECT_LE (verdictLeft, 301) << token;
        EXPECT_TRUE (verdictInItsColour) << token;
    }
}

TEST (ChordEditPopoverLook, HeaderBodyAndChordButtonTakeTheirRolesInDarkAndLight)
{
    // The colours are written out as numbers and not read from the palette, so a theme that loads
    // the wrong palette fails here instead of agreeing with itself.
    const struct { const char* id; juce::uint32 base, mantle, surface1; } themes[] {
        { "catppuccin-mocha", 0xFF1E1E2E, 0xFF181825, 0xFF45475A },
        { "catppuccin-latte", 0xFFEFF1F5, 0xFFE6E9EF, 0xFFBCC0CC },
    };

    for (const auto& t : themes)
    {
        const ScopedTheme theme (ScopedTheme::selectionOf (t.id));
        SCOPED_TRACE (t.id);

        for (const auto face : { Face::easy, Face::expert, Face::empty })
        {
            LookPopover look (face);
            const auto surface = paintOwnSurface (look.popover);
            EXPECT_EQ (surface.getPixelAt (300, 3).getARGB(), t.base) << nameOf (face) << ": header band";
            // The header band covers rows 0 to 44 and the body starts at 45, so the two samples on
            // either side of that border catch a band that is one pixel too tall or too short.
            EXPECT_EQ (surface.getPixelAt (300, 44).getARGB(), t.base) << nameOf (face) << ": the band's last row";
            EXPECT_EQ (surface.getPixelAt (300, 45).getARGB(), t.mantle) << nameOf (face) << ": the body below it";
            EXPECT_EQ (surface.getPixelAt (10, 200).getARGB(), t.mantle) << nameOf (face) << ": body";
        }

        LookPopover look (Face::easy);
        auto& chord = look.popover.holdToPreviewButton;
        // Coordinates are local to the button. The point lies close to its left edge at half its
        // height of 40, clear of the centred chord text.
        EXPECT_EQ (paintOnMantle (chord).getPixelAt (4, 20).getARGB(), t.surface1) << "the chord button";

        // The flag is set directly, so that the pressed look can be painted with no mouse press,
        // and it is put back afterwards.
        chord.pressing = true;
        // The pressed fill is translucent, so its expected colour is worked out over the mantle
        // that paintOnMantle lays down. The cast picks the overload of withAlpha that takes 0 to
        // 255 and not the one that takes a fraction.
        const auto tinted = varnik::theme::palette().mantle.overlaidWith (CadrelleUiColours::colorStatusSuccess().withAlpha ((juce::uint8) 0x2E));
        expectNear (paintOnMantle (chord).getPixelAt (4, 20), tinted, "the chord button while pressed");
        chord.pressing = false;
    }
}

// The popover is built before the theme changes. A colour stored in a component by setColour stays
// as it was, so applyThemeColours has to run again before the new palette shows.
TEST (ChordEditPopoverLook, ThemeColoursFollowAThemeChange)
{
    LookPopover look (Face::expert);
    auto& p = look.popover;

    const ScopedTheme latte (ScopedTheme::selectionOf ("catppuccin-latte"));
    p.applyThemeColours();
    const auto& palette = varnik::theme::palette();

    // Naming the element type lets buttons of different classes convert to juce::TextButton
    // pointers and share one loop.
    for (auto* button : std::initializer_list<juce::TextButton*> { &p.rootButtons[0], &p.qualityPadButtons[6], &p.extensionButtons[3], &p.applyButton, &p.cancelButton })
        EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId), palette.surface0) << button->getButtonText();

    EXPECT_EQ (p.rootButtons[0].findColour (juce::TextButton::buttonOnColourId), palette.mauve.withAlpha ((juce::uint8) 0x52));
    EXPECT_EQ (p.quickChordsButton.findColour (juce::TextButton::textColourOffId), CadrelleUiColours::colorButtonDimText (0.88f));
    EXPECT_EQ (p.moreIdeasButton.findColour (juce::TextButton::textColourOffId), CadrelleUiColours::colorAccentText());
    // The step buttons and the field have no fill of their own, so whatever the popover paints
    // behind the length group shows through.
    EXPECT_TRUE (p.shorterButton.findColour (juce::TextButton::buttonColourId).isTransparent());
    EXPECT_TRUE (p.durationEditor.findColour (juce::TextEditor::backgroundColourId).isTransparent());
    EXPECT_EQ (p.durationEditor.findColour (juce::TextEditor::textColourId), palette.text);
}

//==============================================================================
TEST (ContextualChordSuggestionButtonLook, TheTagTakesItsSlotAndTheReasonWhatIsLeft)
{
    // Repeats the button's own rule for a tag, the text's width at a size of 10.5 plus 14 px of
    // room around it, because the real width depends on the font.
    const auto tagWidth = [] (const char* text) { return juce::roundToInt (varnik::textWidth (juce::Font (10.5f), text)) + 14; };

    // While auditioning, the reason is replaced by a fixed text and the tag goes away whatever the
    // role. The reason is bold exactly in the rows without a tag.
    const struct { int width, role; bool auditioning; const char* tag; const char* reason; bool bold; } cases[] {
        { 530, 0, false, "", "Keeps the chord", true },
        { 530, 1, false, "Best fit", "Keeps the chord", false },
        { 530, 2, false, "Current", "Keeps the chord", false },
        { 530, 3, false, "Outside key", "Keeps the chord", false },
        { 530, 3, true, "", "Playing in context", true },
        { 530, 1, true, "", "Playing in context", true },
    };

    for (const auto& c : cases)
    {
        ContextualChordSuggestionButton button;
        button.setSize (c.width, 27);
        button.reason = "Keeps the chord";
        button.role = c.role;
        button.auditioning = c.auditioning;

        const auto face = button.face();
        const auto trace = juce::String (c.role) + (c.auditioning ? " auditioning" : "");
        EXPECT_EQ (face.label, Rect (8, 0, 40, 27)) << trace;
        EXPECT_EQ (face.chord, Rect (48, 0, 118, 27)) << trace;
        EXPECT_EQ (face.tagText, c.tag) << trace;
        EXPECT_EQ (face.reasonText, c.reason) << trace;
        EXPECT_EQ (face.reasonBold, c.bold) << trace;

        const auto tag = juce::String (c.tag).isEmpty() ? 0 : tagWidth (c.tag);
        EXPECT_EQ (face.reason, Rect (166, 0, 356 - (tag > 0 ? tag + 8 : 0), 27)) << trace;

        if (tag > 0)
            EXPECT_EQ (face.tag, Rect (522 - tag, 5, tag, 17)) << trace;
        else
            EXPECT_TRUE (face.tag.isEmpty()) << trace;
    }

    // Narrower than its insets: no text has room, and no tag either.
    ContextualChordSuggestionButton narrow;
    // Two insets of 8 px are more than the 12 px there are, which would make the widths negative
    // if they were not held at 0.
    narrow.setSize (12, 27);
    narrow.role = 1;
    const auto face = narrow.face();

    for (const auto& area : { face.label, face.chord, face.reason })
        EXPECT_EQ (area.getWidth(), 0);

    EXPECT_TRUE (face.tagText.isEmpty());
}

// Auditioning wins over the toggle state, and the toggle state wins over hovering and pressing.
// The steps below build on one another: the toggle is still on when auditioning is set, which is
// what proves the first part.
TEST (ContextualChordSuggestionButtonLook, FillsFollowTheStateAndOnlyTintedTagsHaveABox)
{
    const ScopedTheme theme (ScopedTheme::selectionOf ("catppuccin-mocha"));
    const auto& palette = varnik::theme::palette();
    const auto success = CadrelleUiColours::colorStatusSuccess();

    ContextualChordSuggestionButton button;
    button.setSize (530, 27);
    button.chordSymbol = "Am7";

    // The separator lies on row 26, the last one of a 27 px button, and is translucent, so it is
    // compared with a blend and some tolerance.
    expectNear (paintOnMantle (button).getPixelAt (300, 26), palette.mantle.overlaidWith (palette.surface2.withAlpha ((juce::uint8) 0x4C)), "the separator");

    // x = 3 lies inside the 8 px inset on the left, where no text is drawn, so the sample shows
    // the fill alone.
    EXPECT_EQ (paintOnMantle (button).getPixelAt (3, 13), palette.mantle) << "plain: no fill";
    EXPECT_EQ (paintOnMantle (button, true).getPixelAt (3, 13), palette.surface1) << "hovered";
    EXPECT_EQ (paintOnMantle (button, true, true).getPixelAt (3, 13), palette.surface2) << "pressed";

    // The state is set without a notification, so no listener takes it for a click.
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (paintOnMantle (button, true, true).getPixelAt (3, 13), palette.surface1) << "the current chord, even pressed";

    button.auditioning = true;
    expectNear (paintOnMantle (button).getPixelAt (3, 13), palette.mantle.overlaidWith (success.withAlpha ((juce::uint8) 0x29)), "auditioning");

    // Best fit and Current sit on a tint of their colour; Outside key is text alone.
    button.setToggleState (false, juce::dontSendNotification);
    // Back to the plain state, because a fill behind the whole row would colour the spot where the
    // tags are sampled.
    button.auditioning = false;

    for (const auto role : { 1, 2, 3 })
    {
        button.role = role;
        const auto tag = button.face().tag;
        // Two pixels in from the tag's left edge is still within the room left around its text, so
        // the sample meets the box, if there is one, and not a letter.
        const auto pixel = paintOnMantle (button).getPixelAt (tag.getX() + 2, tag.getCentreY());
        // Compares two truth values, so it fails both when a tinted tag has no box and when
        // "Outside key" has one.
        EXPECT_EQ (pixel == palette.mantle, role == 3) << "role " << role;
    }
}
