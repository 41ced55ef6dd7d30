/*
 * Exercises the clickable mood table that the panel draws itself. Painting records rectangles for
 * the rows and their keys, and the mouse handlers look positions up in those, so PaintedPanel
 * paints into a throwaway image before a test points at something. Tests find a zone by its text,
 * send made-up mouse events to the panel, and read back the hover, the combos and the count of
 * stored changes. A click's choice is reported through posted messages, so dispatch has to run
 * before the final count is read.
 */
#include "MoodTableZones.h"
#include "TestWaits.h"
#include "kit/theme/ThemeTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    /** A laid-out panel painted once, so its table's zones are those a user would point at. */
    struct PaintedPanel
    {
        PaintedPanel()
        {
            panel.setSize (480, 672);
            panel.onSettingsChanged = [this] { ++stored; };
            paint();
        }

        void paint()
        {
            juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
            juce::Graphics g (image);
            panel.paintEntireComponent (g, false);
        }

        // The panel is named as the event's component, so the position counts as the panel's own
        // coordinates; the table ignores events that name a child.
        juce::MouseEvent at (juce::Point<int> position)
        {
            const auto time = juce::Time::getCurrentTime();
            const auto p = position.toFloat();
            return { juce::Desktop::getInstance().getMainMouseSource(), p, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                     &panel, &panel, time, p, time, 1, false };
        }

        juce::Rectangle<int> keyZone (const juce::String& mood, const juce::String& key) const { return MoodTableZones::keyZone (panel, mood, key); }
        juce::Rectangle<int> rowZone (const juce::String& mood) const { return MoodTableZones::rowZone (panel, mood); }

        static void dispatch() { TestWaits::runPostedMessages(); }

        // Set by name because the colour test compares pixels, and declared before the panel so
        // that the panel is built under it.
        const ScopedTheme theme { ScopedTheme::selectionOf ("catppuccin-mocha") };
        MoodGeneratorComponent panel;
        int stored = 0;
    };
}

TEST (MoodReferenceTable, GroupsLieWhereTheTableFitsThePanel)
{
    const auto geometry = MoodGeneratorComponent::tableGeometry();

    // The numbers hang together: a divider lies 8 above its title, a group's first row 30 below
    // it, and rows are 20 apart. The last group's five rows start at 518 + 30 = 548, so the last
    // one is at 548 + 4 x 20 = 628 and ends at 648.
    EXPECT_EQ (geometry.titleY, (std::array<int, 3> { 214, 376, 518 }));
    EXPECT_EQ (geometry.dividerY, (std::array<int, 3> { 206, 368, 510 }));
    ASSERT_EQ (geometry.rowY.size(), 16u);
    EXPECT_EQ (geometry.rowY.front(), 244);
    EXPECT_EQ (geometry.rowY.back(), 628);
    EXPECT_EQ (geometry.end, 648);
    EXPECT_LE (geometry.end, 672);
}

TEST (MoodReferenceTable, PaintingLeavesARowZoneForEveryMoodAndOneZonePerKey)
{
    PaintedPanel painted;
    const auto& rows = painted.panel.getRowZones();

    ASSERT_EQ (rows.size(), 16u);
    // The zone starts one pixel above the first rowY of 244, and its 438 pixels from x = 21 leave
    // 21 free on the right of 480.
    EXPECT_EQ (rows.front().first, juce::Rectangle<int> (21, 243, 438, 20));
    EXPECT_EQ (rows.front().second, "Space");
    EXPECT_EQ (rows.back().second, "Ember");
    EXPECT_EQ (painted.panel.getKeyHitZones().size(), 64u);

    // Keys run left to right from the MOOD KEY column without overlapping.
    const auto c = painted.keyZone ("Space", "C");
    const auto f = painted.keyZone ("Space", "F");
    EXPECT_EQ (c.getX(), 333);
    EXPECT_EQ (c.getY(), 243);
    EXPECT_LT (c.getX(), f.getX());
    EXPECT_LE (c.getRight() - 4, f.getX());

    // A repaint rebuilds the zones rather than adding to them.
    painted.paint();
    EXPECT_EQ (painted.panel.getRowZones().size(), 16u);
    EXPECT_EQ (painted.panel.getKeyHitZones().size(), 64u);
}

TEST (MoodReferenceTable, AKeyShowsItsMoodAndAClickChoosesMoodAndKeyAtOnce)
{
    PaintedPanel painted;
    auto& panel = painted.panel;
    const AmbientGenerator engine { 1u };
    // Noir is chosen silently, so the description has to be refreshed by hand. Hovering Space must
    // then replace Noir's text.
    panel.moodCombo.setSelectedId (15, juce::dontSendNotification);
    panel.updateDescription();
    painted.paint();

    const auto dSharp = painted.keyZone ("Space", "D#").getCentre();
    panel.mouseMove (painted.at (dSharp));

    EXPECT_EQ (panel.getHoveredMood(), "Space");
    EXPECT_EQ (panel.getHoveredKey(), "D#");
    EXPECT_EQ (panel.descriptionLabel.getText(), engine.getProfiles().at ("Space").description);
    EXPECT_EQ (panel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    panel.mouseDown (painted.at (dSharp));
    painted.dispatch();

    EXPECT_EQ (panel.moodCombo.getText(), "Space");
    EXPECT_EQ (panel.keyCombo.getText(), "D#");
    EXPECT_EQ (panel.barsCombo.getText().getIntValue(), engine.getSuggestedBars ("Space"));
    // The click sets both combos yet counts as one change, not one for the mood and one for the
    // key.
    EXPECT_EQ (painted.stored, 1);
}

TEST (MoodReferenceTable, HoverFollowsRowsAndKeysAndClearsInTheGaps)
{
    PaintedPanel painted;
    auto& panel = painted.panel;
    const auto spaceDescription = panel.descriptionLabel.getText();
    const auto fogRow = painted.rowZone ("Fog");

    // The empty end of a row hovers the row without a key.
    panel.mouseMove (painted.at ({ fogRow.getRight() - 3, fogRow.getCentreY() }));
    EXPECT_EQ (panel.getHoveredMood(), "Fog");
    EXPECT_EQ (panel.getHoveredKey(), "");
    EXPECT_NE (panel.descriptionLabel.getText(), spaceDescription);

    panel.mouseMove (painted.at (painted.keyZone ("Fog", "B").getCentre()));
    EXPECT_EQ (panel.getHoveredKey(), "B");

    // A group's title lies between rows: the hover clears and the mood's own text returns.
    panel.mouseMove (painted.at ({ 100, MoodGeneratorComponent::tableGeometry().titleY[1] + 5 }));
    // y = 376 + 5 = 381 falls after the first group's rows, which end near 364, and before the
    // second group's first row at 406.
    EXPECT_EQ (panel.getHoveredMood(), "");
    EXPECT_EQ (panel.descriptionLabel.getText(), spaceDescription);
    EXPECT_EQ (panel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    // Leaving the panel clears a hover too; rows' edges are half-open.
    const auto rust = painted.rowZone ("Rust");
    // The left edge itself, x = 21, is inside the row; x = 20 is outside.
    panel.mouseMove (painted.at ({ rust.getX(), rust.getY() }));
    EXPECT_EQ (panel.getHoveredMood(), "Rust");
    panel.mouseMove (painted.at ({ rust.getX() - 1, rust.getY() }));
    EXPECT_EQ (panel.getHoveredMood(), "");

    panel.mouseMove (painted.at (rust.getCentre()));
    panel.mouseExit (painted.at ({ -5, -5 }));
    EXPECT_EQ (panel.getHoveredMood(), "");
    EXPECT_EQ (panel.descriptionLabel.getText(), spaceDescription);
}

TEST (MoodReferenceTable, ARowClickChoosesItsMoodLaterAndOnlyWhenItChanges)
{
    PaintedPanel painted;
    auto& panel = painted.panel;
    // Gives a point at the right end of a row, past its keys, so that a click there means the mood
    // alone.
    const auto emptyEnd = [&painted] (const char* mood)
    {
        const auto row = painted.rowZone (mood);
        return juce::Point<int> (row.getRight() - 3, row.getCentreY());
    };

    panel.mouseDown (painted.at (emptyEnd ("Space")));
    painted.dispatch();
    EXPECT_EQ (painted.stored, 0) << "the selected mood's row changes nothing";

    panel.mouseDown (painted.at (emptyEnd ("Ember")));
    // The combo shows the new mood at once, while its change callback is posted. That is why the
    // count is read both before and after dispatch.
    EXPECT_EQ (panel.moodCombo.getText(), "Ember");
    EXPECT_EQ (painted.stored, 0) << "the change arrives asynchronously";
    painted.dispatch();
    EXPECT_EQ (painted.stored, 1);
    EXPECT_EQ (panel.keyCombo.getText(), "C") << "a row leaves the key alone";

    panel.mouseDown (painted.at ({ 100, 30 }));
    painted.dispatch();
    EXPECT_EQ (painted.stored, 1) << "outside the table nothing happens";
}

TEST (MoodReferenceTable, EventsOfTheChildrenAreNotTheTables)
{
    PaintedPanel painted;
    auto& panel = painted.panel;
    const auto time = juce::Time::getCurrentTime();
    const auto point = painted.keyZone ("Noir", "G").getCentre().toFloat();
    // The position would hit Noir's G if read in the panel's coordinates, but the event belongs to
    // a switch, so the panel has to drop it before looking up a zone.
    const juce::MouseEvent fromChild { juce::Desktop::getInstance().getMainMouseSource(), point, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                       &panel.slashChordsToggle, &panel.slashChordsToggle, time, point, time, 1, false };

    panel.mouseMove (fromChild);
    panel.mouseDown (fromChild);
    painted.dispatch();

    EXPECT_EQ (panel.getHoveredMood(), "");
    EXPECT_EQ (panel.moodCombo.getText(), "Space");
    EXPECT_EQ (painted.stored, 0);
}

TEST (MoodReferenceTable, TheSelectedRowIsFilledOverTheMantle)
{
    PaintedPanel painted;
    const auto& palette = varnik::theme::palette();
    juce::Image image (juce::Image::ARGB, 480, 672, true);
    {
        juce::Graphics g (image);
        painted.panel.paintEntireComponent (g, false);
    }

    // The selected row is surface1 at 138 of 255, about 54 percent, laid over the mantle.
    const auto selected = palette.mantle.overlaidWith (palette.surface1.withAlpha ((juce::uint8) 138));
    const auto row = painted.rowZone ("Space");
    const auto pixel = image.getPixelAt (row.getX() + 2, row.getCentreY());

    // Compositing rounds by at most one step per channel.
    for (const auto channel : { &juce::Colour::getRed, &juce::Colour::getGreen, &juce::Colour::getBlue })
        EXPECT_NEAR ((pixel.*channel)(), (selected.*channel)(), 1) << pixel.toDisplayString (false);

    // No rounding allowance here: an unselected row has no fill blended over the mantle, so the
    // colour must match exactly.
    EXPECT_EQ (image.getPixelAt (row.getX() + 2, painted.rowZone ("Forest").getCentreY()), palette.mantle);
    EXPECT_EQ (image.getPixelAt (240, 30), palette.base) << "the header band";
}

TEST (HarmonicOptionButtonLook, TheCaptionKeepsClearOfTheIndicator)
{
    using Look = MoodGeneratorComponent::HarmonicOptionButtonLookAndFeel;
    struct Case { int buttonWidth, textWidth; };

    // The caption starts at 22 and gives up 30 in all, so 8 stay free on the right: 130 - 30 =
    // 100. Below 30 the width stops at 0 instead of going negative.
    for (const auto& c : { Case { 130, 100 }, Case { 31, 1 }, Case { 30, 0 }, Case { 29, 0 }, Case { 10, 0 } })
        EXPECT_EQ (Look::textArea ({ 0, 0, c.buttonWidth, 28 }).getWidth(), c.textWidth) << c.buttonWidth;

    EXPECT_EQ (Look::textArea ({ 0, 0, 130, 28 }).getX(), 22);
}

TEST (HarmonicOptionButtonLook, ADisabledPanelDimsItsSwitches)
{
    const ScopedTheme theme { ScopedTheme::selectionOf ("catppuccin-mocha") };
    MoodGeneratorComponent panel;
    panel.setSize (480, 672);
    auto& toggle = panel.fifthOfFifthToggle;

    const auto fillAt = [&toggle]
    {
        // The image starts transparent, so the alpha read back is the button's own.
        juce::Image image (juce::Image::ARGB, toggle.getWidth(), toggle.getHeight(), true);
        {
            juce::Graphics g (image);
            toggle.paintEntireComponent (g, false);
        }
        // Four pixels from the right edge lies within the 8 that the caption leaves free, so the
        // sample shows fill and no text.
        return image.getPixelAt (toggle.getWidth() - 4, toggle.getHeight() / 2);
    };

    const auto enabled = fillAt();
    panel.setEnabled (false);
    const auto disabled = fillAt();

    // Disabled drawing is at 48 percent: an opaque fill would read about 0.48, give or take 0.02.
    EXPECT_NEAR (disabled.getFloatAlpha(), enabled.getFloatAlpha() * 0.48f, 0.02f);
}
