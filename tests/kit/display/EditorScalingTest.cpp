/*
 * Checks how the editor's scale is chosen, applied and saved. A first start fits the 600 x 860
 * canvas to the display, a stored scale is restored, and a menu choice resizes the editor; the
 * scale then follows the width the editor really gets. Saving is delayed by a timer, and
 * destroying the scaling object writes what is still pending. Tests therefore either run the
 * message loop or reset the object before they look at the stored value.
 */
#include "TestWaits.h"
#include "io/ScopedAppDataFolder.h"
#include "kit/display/EditorScaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    juce::Displays::Display displayWithUserArea (int width, int height)
    {
        juce::Displays::Display display;
        display.totalArea = { 0, 0, width, height };
        display.userArea = display.totalArea;
        display.isMain = true;
        return display;
    }

    /** An editor on the product's canvas whose host may refuse widths above a limit. */
    struct CappedEditor : juce::Component
    {
        void resized() override
        {
            // setSize calls resized again, but by then the width equals the limit, so the
            // recursion ends after one step.
            if (getWidth() > widthLimit)
                setSize (widthLimit, getHeight());
        }

        int widthLimit = std::numeric_limits<int>::max();
    };

    class EditorScalingTest : public ::testing::Test
    {
    protected:
        // Returns the object before initialise, so a test can store a scale first. The default
        // area leaves 1248 x 952 usable, enough for the full canvas.
        std::unique_ptr<varnik::EditorScaling> makeScaling (std::optional<juce::Point<int>> userArea = juce::Point<int> { 1280, 1024 })
        {
            auto scaling = std::make_unique<varnik::EditorScaling> (editor, constrainer, "VARNIK/Cadrelle", varnik::EditorScalingConfig {});
            // The area is captured by value because the source is called after this function has
            // returned.
            scaling->setDisplayLayoutSource ([userArea]
            {
                varnik::DisplayLayout layout;
                if (userArea.has_value())
                    layout.displays.add (displayWithUserArea (userArea->x, userArea->y));
                return layout;
            });
            return scaling;
        }

        // Reads through the fixture's own store; the result is void when no scale has been saved.
        juce::var storedScale() const { return store.getProperty ("ui", "scale"); }

        static void runMessageLoopFor (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

        ScopedAppDataFolder appData;
        varnik::SettingsStore store { "VARNIK/Cadrelle" };
        CappedEditor editor;
        juce::ComponentBoundsConstrainer constrainer;
    };
}

TEST_F (EditorScalingTest, AFirstStartFitsTheScreenAndWritesNothing)
{
    struct Case
    {
        std::optional<juce::Point<int>> userArea;
        double expectedScale;
    };

    // The usable size is the user area less 32 x 72.
    const Case cases[] = {
        { juce::Point<int> { 1440, 875 }, 0.9 },  // 1408 x 803: 540 x 774 fits, 600 x 860 does not
        { juce::Point<int> { 1280, 1024 }, 1.0 },
        { juce::Point<int> { 632, 722 }, 0.75 },  // 600 x 650: only 450 x 645 fits
        { juce::Point<int> { 640, 480 }, 0.5 },   // nothing fits: the smallest scale
        { std::nullopt, 1.0 },                    // no display known
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expectedScale);
        // A 1280 x 1024 display would also hold 660 x 946, yet the expected scale is 1.0: the
        // first start does not enlarge the canvas to fill the room.
        auto scaling = makeScaling (c.userArea);
        scaling->initialise();

        EXPECT_DOUBLE_EQ (scaling->getScale(), c.expectedScale);
        EXPECT_EQ (editor.getWidth(), juce::roundToInt (600 * c.expectedScale));
        EXPECT_EQ (editor.getHeight(), juce::roundToInt (860 * c.expectedScale));
        EXPECT_FALSE (scaling->isSavePending());
        // Destruction would write a pending save, so looking only afterwards also catches a late
        // write.
        scaling.reset();
        EXPECT_TRUE (storedScale().isVoid()) << "a fitted size waits for the user's choice";
    }
}

TEST_F (EditorScalingTest, RequestedScalesOutsideTheRangeAreSanitised)
{
    struct Case
    {
        double requested;
        double expected;
        const char* caption;
    };

    const Case cases[] = {
        { 2.5, 1.0, "UI 100%" }, // above the maximum means "no sensible value", not "as large as allowed"
        { 0.3, 0.5, "UI 50%" },
        { std::nan (""), 1.0, "UI 100%" },
        { 0.0, 1.0, "UI 100%" },
        { -1.25, 1.0, "UI 100%" },
        { 1.25, 1.25, "UI 125%" },
    };

    auto scaling = makeScaling();
    scaling->initialise();

    // One object takes the rows in turn. The row before NaN leaves the scale at 0.5, so the 1.0
    // after it shows a return to full size, not the last scale being kept.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested);
        scaling->applyScale (c.requested);
        EXPECT_DOUBLE_EQ (scaling->getScale(), c.expected);
        EXPECT_EQ (scaling->getButtonText(), c.caption);
        EXPECT_EQ (editor.getWidth(), juce::roundToInt (600 * c.expected));
    }
}

TEST_F (EditorScalingTest, AStoredScaleIsRestoredAndWrittenBackOnce)
{
    ASSERT_TRUE (store.setProperty ("ui", "scale", 1.15));
    const auto settingsFile = store.getSettingsFile();
    // The write-back stores the same 1.15, so only the file's time can show it. The date is set
    // far back to make the change plain.
    settingsFile.setLastModificationTime (juce::Time (2000, 0, 1, 0, 0));

    auto scaling = makeScaling();
    scaling->initialise();
    EXPECT_EQ (editor.getWidth(), 690);
    EXPECT_TRUE (scaling->isSavePending());

    EXPECT_TRUE (TestWaits::runMessagesUntil ([&scaling] { return ! scaling->isSavePending(); })) << "the save's timer fires";
    EXPECT_DOUBLE_EQ ((double) storedScale(), 1.15);

    const auto writtenAt = settingsFile.getLastModificationTime();
    EXPECT_GT (writtenAt.getYear(), 2000);
    // Gives a timer that was left running time to write a second time.
    runMessageLoopFor (600);
    EXPECT_EQ (settingsFile.getLastModificationTime(), writtenAt) << "written back once, not on every tick";
}

TEST_F (EditorScalingTest, TheLargestPresetSizesTheWindowAndTheCaptionFollowsTheWidthItGets)
{
    auto scaling = makeScaling();
    scaling->initialise();

    scaling->selectMenuItem (1200);
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1200, 1720));
    EXPECT_EQ (scaling->getButtonText(), "UI 200%");
    // The limits follow from the range of scales: 600 x 2.0 = 1200 at most in width, 860 x 0.5 =
    // 430 at least in height.
    EXPECT_EQ (constrainer.getMaximumWidth(), 1200);
    EXPECT_EQ (constrainer.getMinimumHeight(), 430);

    // Back to 600 first, so that the next choice of 200% is a real change of size and meets the
    // new limit. The editor ends at 1000, and 1000 / 600 gives 167%.
    scaling->selectMenuItem (1100);
    editor.widthLimit = 1000;
    scaling->selectMenuItem (1200);
    EXPECT_EQ (scaling->getButtonText(), "UI 167%");
    scaling.reset();
    EXPECT_NEAR ((double) storedScale(), 1000.0 / 600.0, 1.0e-9) << "the stored scale is the width the host allowed";
}

TEST_F (EditorScalingTest, ClosingRightAfterAChangeStillSavesIt)
{
    auto scaling = makeScaling();
    scaling->initialise();
    scaling->selectMenuItem (1150);
    // No messages run between the choice and this reset, so the timer cannot have saved; the write
    // has to come from the destructor.
    scaling.reset();

    EXPECT_DOUBLE_EQ ((double) storedScale(), 1.5);
}

TEST_F (EditorScalingTest, APresetIsTickedWithinHalfALogicalPixelOfItsWidth)
{
    auto scaling = makeScaling();
    scaling->initialise();

    const auto tickedIds = [&scaling]
    {
        juce::Array<int> ids;
        const auto menu = scaling->createMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().isTicked)
                ids.add (it.getItem().itemID);
        return ids;
    };

    // 600 x 0.0008 is 0.48 pixels off the 690 of the 115% preset, so it is still ticked. At 1.16
    // the width is 696, six pixels away, and no preset matches.
    scaling->applyScale (1.15 + 0.0008);
    EXPECT_EQ (tickedIds(), juce::Array<int> ({ 1115 }));

    scaling->applyScale (1.16);
    EXPECT_TRUE (tickedIds().isEmpty());
}
