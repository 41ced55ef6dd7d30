/*
 * Checks where the theme picker opens and what closing it does to the theme and the stored
 * settings. The placement test calls placePicker with plain numbers, while the fixture tests put a
 * real button on a canvas and drive it with clicks and keys. A key press applies a trial at once;
 * a click on the backdrop or the button keeps it, whereas Escape or destroying the button takes it
 * back. Clicks and deletions are handled through posted messages, so the tests run the message
 * queue between steps.
 */
#include "TestWaits.h"
#include "kit/widgets/PopupMenuPlacement.h"
#include "kit/theme/ThemeButton.h"
#include "ThemeControlsFixture.h"

using namespace varnik;

TEST (ThemeButtonPlacement, PickerFitsBesideTheButton)
{
    const auto widthFor = [] (int r) { return ThemePicker::familyColumnWidth (r) + ThemePicker::modeColumnWidth (r) + 28; };

    // The picker lines up with the button's right edge, 4 pixels from the button and from the
    // parent's edges. Its expected height is ten rows plus 16: 256 at row height 24, 246 at 23 and
    // 196 at 18. With the button at 258 there are 258 - 4 - 4 = 250 pixels above it, too few for
    // 256 but enough for 246, hence 23. Where neither side has room, the rows stay at 18 and the
    // picker starts at the top margin, cut to the parent's height less 8 if need be.
    const struct
    {
        const char* name;
        juce::Rectangle<int> button;
        int parentWidth, parentHeight;
        bool hasTargets;
        int expectedRowHeight;
        juce::Rectangle<int> expectedBounds;
    } cases[] = {
        { "tall canvas, button near the top", { 500, 12, 80, 24 }, 600, 860, true, 24, { 580 - widthFor (24), 40, widthFor (24), 256 } },
        { "button near the bottom opens above", { 470, 824, 108, 24 }, 600, 860, false, 24, { 578 - widthFor (24), 824 - 256 - 4, widthFor (24), 256 } },
        { "250 free above", { 500, 258, 80, 24 }, 600, 300, true, 23, { 580 - widthFor (23), 258 - 246 - 4, widthFor (23), 246 } },
        { "no side has room", { 500, 100, 80, 24 }, 600, 210, true, 18, { 580 - widthFor (18), 4, widthFor (18), 196 } },
        { "no side has room, shorter than the picker", { 500, 80, 80, 24 }, 600, 150, false, 18, { 580 - widthFor (18), 4, widthFor (18), 142 } },
        { "button at the left edge: centred", { 4, 12, 60, 24 }, 600, 860, false, 24, { (592 - widthFor (24)) / 2 + 4, 40, widthFor (24), 256 } },
        { "narrow parent: the whole width", { 10, 12, 60, 24 }, 200, 860, false, 24, { 4, 40, 192, 256 } },
    };

    for (const auto& c : cases)
    {
        const auto placement = ThemeButton::placePicker (c.button, c.parentWidth, c.parentHeight, c.hasTargets);
        EXPECT_EQ (placement.rowHeight, c.expectedRowHeight) << c.name;
        EXPECT_EQ (placement.bounds, c.expectedBounds) << c.name;
    }
}

namespace
{
    /** A 600 x 860 canvas with a popup host and a theme button in its status row. */
    struct ThemeButtonFixture : ThemeControlsFixture
    {
        ThemeButtonFixture()
        {
            canvas.setBounds (0, 0, 600, 860);
            canvas.addAndMakeVisible (button);
            canvas.addAndMakeVisible (host);
            button.setBounds (470, 824, 108, 24);
        }

        // Also needed after triggerClick, which posts the click instead of handling it on the
        // spot.
        void flushDeferredDeletions() { TestWaits::runPostedMessages(); }

        // Declared before its children, so it is destroyed after them.
        juce::Component canvas;
        ThemeButton button { menu };
        PopupMenuPlacement::Host host;
    };

    juce::Component* childNamed (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
            if (child->getName() == name)
                return child;

        return nullptr;
    }
}

TEST_F (ThemeButtonFixture, OpensInsideTheCanvasAndAnyClickElsewhereKeeps)
{
    button.triggerClick();
    flushDeferredDeletions();

    auto* picker = button.getPicker();
    ASSERT_NE (picker, nullptr);
    EXPECT_EQ (picker->getParentComponent(), &canvas);
    EXPECT_EQ (picker->getBottom(), 824 - 4);
    auto* backdrop = childNamed (canvas, "Theme picker backdrop");
    ASSERT_NE (backdrop, nullptr);
    EXPECT_EQ (backdrop->getBounds(), canvas.getLocalBounds());
    // A lower child index is further back, so the backdrop lies behind the picker and catches only
    // the clicks that miss it.
    EXPECT_LT (canvas.getIndexOfChildComponent (backdrop), canvas.getIndexOfChildComponent (picker));

    picker->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  backdrop, backdrop, juce::Time(), {}, juce::Time(), 1, false);
    backdrop->mouseDown (click);

    EXPECT_EQ (button.getPicker(), nullptr);
    // Checked before the queue runs: the picker has to leave the canvas straight away, even though
    // its deletion comes later.
    EXPECT_EQ (childNamed (canvas, "Theme picker"), nullptr) << "off the screen at once";
    EXPECT_EQ (storedTheme (ownFolder), "dracula/dark");
    flushDeferredDeletions();

    // The button itself keeps an open picker's trial rather than opening a second one.
    button.triggerClick();
    flushDeferredDeletions();
    ASSERT_NE (button.getPicker(), nullptr);
    button.getPicker()->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    button.triggerClick();
    flushDeferredDeletions();
    EXPECT_EQ (button.getPicker(), nullptr);
    EXPECT_EQ (storedTheme (ownFolder), "dracula/light");
    EXPECT_EQ (themePickersOpen(), 0);
}

TEST_F (ThemeButtonFixture, WithoutAHostThePickerGoesToTheTopLevel)
{
    juce::Component window;
    window.setBounds (0, 0, 400, 500);
    juce::Component panel;
    window.addAndMakeVisible (panel);
    panel.setBounds (0, 300, 400, 200);
    ThemeButton lonely (menu);
    panel.addAndMakeVisible (lonely);
    lonely.setBounds (300, 10, 80, 24);

    lonely.showPicker();
    ASSERT_NE (lonely.getPicker(), nullptr);
    // The button's own parent is the panel, so this shows that the picker climbs to the outermost
    // component when no host is found.
    EXPECT_EQ (lonely.getPicker()->getParentComponent(), &window);
    EXPECT_NE (childNamed (window, "Theme picker backdrop"), nullptr);
}

TEST_F (ThemeButtonFixture, DestroyedWithThePickerOpenEverythingGoesBack)
{
    installProduct ("VARNIK/Korvu");
    ASSERT_TRUE (theme::saveSelection (storeOf ("VARNIK/Korvu"), { 6, 0 }));
    // The running theme and Korvu's stored one differ on purpose, so the test can tell whether
    // each goes back to its own earlier value.
    theme::apply ({ 2, 1 }, false);

    {
        ThemeButton doomed (menu);
        canvas.addAndMakeVisible (doomed);
        doomed.setBounds (10, 10, 80, 24);
        doomed.showPicker();
        doomed.getPicker()->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        EXPECT_EQ (storedTheme ("VARNIK/Korvu"), "gruvbox/light");

        // Retired but not yet deleted, a second one still open.
        doomed.getPicker()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        doomed.showPicker();
        // Up from Everforest, family 2, gives family 1. Had Escape left the trial at Gruvbox,
        // family 3, this key would have given Everforest instead.
        doomed.getPicker()->keyPressed (juce::KeyPress (juce::KeyPress::upKey));
        EXPECT_STREQ (theme::currentAppearance().id, "alucard") << "Escape went back to Everforest before";
        EXPECT_EQ (storedTheme ("VARNIK/Korvu"), "dracula/light");
    }

    // The button is already gone here, so the deletions it left pending have to run without it.
    flushDeferredDeletions();
    EXPECT_STREQ (theme::currentAppearance().id, "everforest-light");
    EXPECT_EQ (storedTheme ("VARNIK/Korvu"), "solarized/dark");
    EXPECT_EQ (themePickersOpen(), 0);
    // The two that remain are the fixture's own button and the host.
    EXPECT_EQ (canvas.getNumChildComponents(), 2) << "picker and backdrop are gone";
}
