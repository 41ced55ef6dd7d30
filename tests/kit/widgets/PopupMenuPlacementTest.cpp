/*
 * Checks where popup menus open inside an editor, and how a rounded look-and-feel draws menus and
 * text editor outlines. The placement tests build a small component tree, pass menu options
 * through placeWithinEditor and compare the returned options, and the bounds given to the host,
 * with worked numbers. The drawing tests paint into in-memory images and compare pixels, so no
 * menu is opened. For the rounded look-and-feel the alpha of the menu background is a switch: 255
 * keeps the base drawing and 254 selects the rounded shapes.
 */
#include "kit/widgets/PopupMenuPlacement.h"
#include "kit/theme/RoundedShapes.h"
#include "kit/theme/ThemeTestSupport.h"

#include <gtest/gtest.h>

using varnik::PopupMenuPlacement::Host;
using varnik::PopupMenuPlacement::placeWithinEditor;
using Direction = juce::PopupMenu::Options::PopupDirection;

namespace
{
    /** A 600 x 860 canvas at the screen's origin holding a host and a target. */
    struct Canvas
    {
        // The canvas does not own its children. With no parent and its corner at (0, 0), its
        // coordinates equal screen coordinates, so the table below needs one set of numbers.
        Canvas()
        {
            canvas.setBounds (0, 0, 600, 860);
            canvas.addAndMakeVisible (target);
            canvas.addAndMakeVisible (host);
        }

        juce::Component canvas, target;
        Host host;
    };
}

// The usable area is the canvas less 4 px on each side, { 4, 4, 592, 852 }. A target centred below
// y = 430 sends the menu up, any other sends it down, and the anchor is a 1 px strip just outside
// the target on that side. In the first row the centre is 712, so the anchor is at 700 - 1 = 699
// and the region runs from 4 to 700, 696 high.
TEST (PopupMenuPlacement, KeepsMenusInsideTheCanvas)
{
    // The 47 and 48 px rows fix the smallest side that is used alone: 51 - 4 = 47 is too little
    // and 52 - 4 = 48 is enough. Targets are fitted into the usable area before the sides are
    // measured, so the one at x = 580 with width 60 moves to 596 - 60 = 536.
    const struct
    {
        const char* name;
        juce::Rectangle<int> targetArea;
        juce::Rectangle<int> expectedRegion; // where the menu may open
        juce::Rectangle<int> expectedAnchor;
        Direction expectedDirection;
    } cases[] = {
        { "lower half opens upwards", { 100, 700, 120, 24 }, { 4, 4, 592, 696 }, { 100, 699, 120, 1 }, Direction::upwards },
        { "upper half opens downwards", { 100, 100, 120, 24 }, { 4, 124, 592, 732 }, { 100, 124, 120, 1 }, Direction::downwards },
        { "centre exactly at the middle opens downwards", { 50, 418, 80, 24 }, { 4, 442, 592, 414 }, { 50, 442, 80, 1 }, Direction::downwards },
        { "47 px above: the whole usable area", { 10, 51, 80, 760 }, { 4, 4, 592, 852 }, { 10, 50, 80, 1 }, Direction::upwards },
        { "48 px above: only that side", { 10, 52, 80, 760 }, { 4, 4, 592, 48 }, { 10, 51, 80, 1 }, Direction::upwards },
        { "wider than the canvas", { -20, 200, 1000, 24 }, { 4, 224, 592, 632 }, { 4, 224, 592, 1 }, Direction::downwards },
        { "zero width", { 300, 200, 0, 24 }, { 4, 224, 592, 632 }, { 300, 224, 1, 1 }, Direction::downwards },
        { "above the margin is clamped first", { 40, -30, 60, 24 }, { 4, 28, 592, 828 }, { 40, 28, 60, 1 }, Direction::downwards },
        { "right of the canvas is pulled in", { 580, 300, 60, 24 }, { 4, 324, 592, 532 }, { 536, 324, 60, 1 }, Direction::downwards },
    };

    for (const auto& c : cases)
    {
        Canvas canvas;
        canvas.target.setBounds (c.targetArea.withWidth (juce::jmax (1, c.targetArea.getWidth())));

        // The order matters: withTargetComponent also sets the target area to the component's
        // screen bounds, so the row's own area has to be set after it.
        const auto placed = placeWithinEditor (juce::PopupMenu::Options()
                                                   .withTargetComponent (&canvas.target)
                                                   .withTargetScreenArea (c.targetArea)
                                                   .withItemThatMustBeVisible (7)
                                                   .withMinimumNumColumns (2));

        EXPECT_EQ (placed.getParentComponent(), &canvas.host) << c.name;
        // The host is the region plus room around the anchor: JUCE drops an anchor that lies
        // within the menu's border of the host's edge and opens the menu at the host's corner.
        const auto host = canvas.host.getBounds();
        EXPECT_TRUE (host.contains (c.expectedRegion)) << c.name;
        // The room is 8 px on each side, cut off at the canvas edge. In the first row the anchor
        // grows to { 92, 691, 136, 17 }, so the host has to reach y = 708 although the region ends
        // at 700.
        EXPECT_TRUE (host.contains (c.expectedAnchor.expanded (8).getIntersection (canvas.canvas.getLocalBounds()))) << c.name;
        EXPECT_TRUE (canvas.canvas.getLocalBounds().contains (host)) << c.name;
        EXPECT_EQ (placed.getTargetScreenArea(), c.expectedAnchor) << c.name;
        EXPECT_EQ (placed.getPreferredPopupDirection(), c.expectedDirection) << c.name;
        EXPECT_EQ (placed.getItemThatMustBeVisible(), 0) << c.name;
        EXPECT_EQ (placed.getMinimumNumColumns(), 2) << c.name << ": other settings pass through";
        EXPECT_EQ (placed.getTargetComponent(), &canvas.target) << c.name;
    }
}

// Placement needs a target component, whose parents are searched, and a host in one of those
// parents. When either is absent the options come back as given, without a parent component.
TEST (PopupMenuPlacement, WithoutTargetOrHostOptionsPassUnchanged)
{
    juce::Component lonely;
    lonely.setBounds (10, 20, 30, 40);

    const auto noHost = placeWithinEditor (juce::PopupMenu::Options().withTargetComponent (&lonely).withItemThatMustBeVisible (3));
    EXPECT_EQ (noHost.getParentComponent(), nullptr);
    EXPECT_EQ (noHost.getItemThatMustBeVisible(), 3);
    EXPECT_EQ (noHost.getTargetScreenArea(), lonely.getScreenBounds());

    const auto noTarget = placeWithinEditor (juce::PopupMenu::Options().withTargetScreenArea ({ 1, 2, 3, 4 }));
    EXPECT_EQ (noTarget.getParentComponent(), nullptr);
    EXPECT_EQ (noTarget.getTargetScreenArea(), juce::Rectangle<int> (1, 2, 3, 4));
}

// The search goes outwards from the target and stops at the first parent that holds a host, so the
// panel's host is taken before the canvas's.
TEST (PopupMenuPlacement, NearestLevelWithAHostWins)
{
    Canvas outer;
    juce::Component panel;
    juce::Component button;
    Host innerHost;
    outer.canvas.addAndMakeVisible (panel);
    panel.setBounds (100, 100, 300, 300);
    panel.addAndMakeVisible (button);
    panel.addAndMakeVisible (innerHost);
    button.setBounds (10, 10, 50, 20);

    const auto placed = placeWithinEditor (juce::PopupMenu::Options().withTargetComponent (&button));
    EXPECT_EQ (placed.getParentComponent(), &innerHost);
    // On screen the button starts at (100 + 10, 100 + 10) and is 20 high, so the strip below it is
    // at y = 130.
    EXPECT_EQ (placed.getTargetScreenArea(), juce::Rectangle<int> (110, 130, 50, 1)) << "anchor back in screen space";
}

namespace
{
    // The image starts out transparent, so a pixel that draw leaves alone has alpha 0. The corner
    // and outline checks rely on this.
    juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        draw (g);
        return image;
    }

    bool sameImages (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }
}

TEST (RoundedShapes, OpaqueBackgroundDrawsAsTheBaseAndAlpha254RoundedAndOpaque)
{
    const ScopedTheme mocha;
    const auto menuColour = juce::Colour (0xff181825);
    const juce::PopupMenu::Options options;

    juce::LookAndFeel_V4 plain;
    varnik::theme::RoundedShapes<juce::LookAndFeel_V4> rounded;

    for (auto* lookAndFeel : { static_cast<juce::LookAndFeel_V4*> (&plain), static_cast<juce::LookAndFeel_V4*> (&rounded) })
    {
        lookAndFeel->setColour (juce::PopupMenu::backgroundColourId, menuColour);
        lookAndFeel->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff45475a));
    }

    const auto drawMenu = [&] (juce::LookAndFeel_V4& lf)
    {
        return render (120, 60, [&] (juce::Graphics& g)
        {
            lf.drawPopupMenuBackgroundWithOptions (g, 120, 60, options);
            // An active, highlighted item without tick or submenu. It covers rows 10 to 33, which
            // leaves bare menu background above and below it for the pixel checks.
            lf.drawPopupMenuItem (g, { 0, 10, 120, 24 }, false, true, true, false, false, "Item", {}, nullptr, nullptr);
        });
    };

    EXPECT_TRUE (sameImages (drawMenu (plain), drawMenu (rounded))) << "alpha 255 keeps the base drawing";

    rounded.setColour (juce::PopupMenu::backgroundColourId, menuColour.withAlpha ((juce::uint8) 254));
    const auto image = drawMenu (rounded);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "the corner lies outside the rounded shape";
    EXPECT_EQ (image.getPixelAt (60, 50), menuColour) << "254 is painted fully opaque";
    EXPECT_EQ (image.getPixelAt (1, 20), menuColour) << "the highlight keeps 2 px clear at the sides";
    EXPECT_EQ (image.getPixelAt (60, 12), juce::Colour (0xff45475a)) << "rounded highlight";
}

// Without a compositing window manager JUCE marks every menu window opaque and paints it white
// first, which showed at the rounded corners of a menu inside the editor.
TEST (RoundedShapes, AMenuInsideAComponentStaysSeeThroughAtItsCorners)
{
    varnik::theme::RoundedShapes<juce::LookAndFeel_V4> lookAndFeel;
    juce::Component parent, placed, onDesktop;
    parent.addChildComponent (placed);

    const struct { juce::uint8 alpha; juce::Component* window; bool opaque; } cases[] {
        { 254, &placed, false },
        { 254, &onDesktop, true },  // a window of its own: JUCE's choice stands
        { 255, &placed, true },     // the square base drawing fills it whole
    };

    for (const auto& c : cases)
    {
        lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff181825).withAlpha (c.alpha));
        // Starts from the opaque state JUCE would set. It also undoes the first case, which leaves
        // placed non-opaque before the third case uses it again.
        c.window->setOpaque (true);
        lookAndFeel.preparePopupMenuWindow (*c.window);
        EXPECT_EQ (c.window->isOpaque(), c.opaque) << (int) c.alpha << (c.window == &placed ? " inside" : " alone");
    }
}

TEST (RoundedShapes, TextEditorOutlines)
{
    const ScopedTheme mocha;
    varnik::theme::RoundedShapes<juce::LookAndFeel_V4> lookAndFeel;
    const auto outline = juce::Colour (0xff585b70);
    const auto focused = juce::Colour (0xffb4befe);

    juce::TextEditor editor;
    editor.setColour (juce::TextEditor::outlineColourId, outline);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, focused);
    editor.setSize (100, 30);

    // Samples the middle of the top edge, clear of the corners. The editor has no keyboard focus
    // here, so the focused colour must not appear.
    const auto outlineAt = [&] (juce::TextEditor& e)
    {
        return render (100, 30, [&] (juce::Graphics& g) { lookAndFeel.drawTextEditorOutline (g, 100, 30, e); }).getPixelAt (50, 0);
    };

    EXPECT_EQ (outlineAt (editor), outline);

    editor.setEnabled (false);
    EXPECT_EQ (outlineAt (editor).getAlpha(), 0) << "a disabled editor has no outline";

    juce::Component disabledParent;
    disabledParent.addChildComponent (editor);
    // The editor's own flag is switched back on, so only the parent disables it: in JUCE a
    // component counts as disabled when a parent is.
    editor.setEnabled (true);
    disabledParent.setEnabled (false);
    EXPECT_EQ (outlineAt (editor).getAlpha(), 0) << "nor one inside a disabled component";
}

namespace
{
    /** The first and last columns where two images differ; an empty range when they agree. */
    juce::Range<int> columnsThatDiffer (const juce::Image& a, const juce::Image& b)
    {
        // -1 means that no column has differed yet. The range ends one past the last column, so
        // differences in columns 6 to 12 give 6..13.
        auto first = -1, last = -1;

        for (int x = 0; x < a.getWidth(); ++x)
            for (int y = 0; y < a.getHeight(); ++y)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }

        return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
    }
}

// "✓None": the tick keeps its column and the text starts clear of it, highlighted or not, at
// the window's 1x and 2x.
TEST (RoundedShapes, AMenuItemsTextKeepsClearOfTheTickColumn)
{
    const ScopedTheme mocha;
    varnik::theme::RoundedShapes<juce::LookAndFeel_V4> rounded;
    juce::LookAndFeel_V4 plain;

    for (auto* lookAndFeel : { static_cast<juce::LookAndFeel_V4*> (&plain), static_cast<juce::LookAndFeel_V4*> (&rounded) })
    {
        lookAndFeel->setColour (juce::PopupMenu::textColourId, juce::Colours::white);
        lookAndFeel->setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
        lookAndFeel->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff45475a));
    }

    plain.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff181825));
    rounded.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xfe181825));

    const juce::Rectangle<int> item { 0, 0, 160, 24 };
    // For the 24 px item this is 22 / 1.3 = 16.9. Half of it, cut to 8, is the smallest gap
    // allowed between tick and text at 1x, which makes 16 px at 2x.
    const auto fontHeight = (float) (item.getHeight() - 2) / 1.3f;

    for (const auto scale : { 1, 2 })
    {
        for (const auto highlighted : { false, true })
        {
            SCOPED_TRACE (juce::String (scale) + "x" + (highlighted ? ", highlighted" : ""));

            const auto draw = [&] (juce::LookAndFeel_V4& lf, bool ticked, const juce::String& text)
            {
                return render (item.getWidth() * scale, item.getHeight() * scale, [&] (juce::Graphics& g)
                {
                    // The item is laid out in unscaled units and only the drawing grows, so column
                    // ranges read from the images are in scaled pixels.
                    g.addTransform (juce::AffineTransform::scale ((float) scale));
                    lf.drawPopupMenuItem (g, item, false, true, highlighted, ticked, false, text, {}, nullptr, nullptr);
                });
            };

            // The same item without tick or text. Comparing with it leaves only the columns of the
            // tick or the text, as the highlight is in both images.
            const auto bare = draw (rounded, false, {});
            const auto tick = columnsThatDiffer (draw (rounded, true, {}), bare);
            const auto text = columnsThatDiffer (draw (rounded, false, "None"), bare);
            // An empty range would make the gap measured below meaningless, so the test stops
            // here.
            ASSERT_FALSE (tick.isEmpty());
            ASSERT_FALSE (text.isEmpty());

            EXPECT_GE (text.getStart() - tick.getEnd(), (int) (fontHeight / 2.0f) * scale)
                << "tick " << tick.getStart() << ".." << tick.getEnd() << ", text from " << text.getStart();

            if (! highlighted)
            {
                EXPECT_EQ (tick, columnsThatDiffer (draw (plain, true, {}), draw (plain, false, {}))) << "the tick stays where the base draws it";

                // The menu grows by what the text moved, so the room after the text stays.
                const auto plainText = columnsThatDiffer (draw (plain, false, "None"), draw (plain, false, {}));
                // The widths are in unscaled units and the text starts in pixels, hence the factor
                // below: 5 units of extra width must match a shift of 10 px at 2x.
                int plainWidth = 0, roundedWidth = 0, height = 0;
                plain.getIdealPopupMenuItemSize ("None", false, item.getHeight(), plainWidth, height);
                rounded.getIdealPopupMenuItemSize ("None", false, item.getHeight(), roundedWidth, height);
                EXPECT_EQ ((roundedWidth - plainWidth) * scale, text.getStart() - plainText.getStart());
            }
        }
    }
}
