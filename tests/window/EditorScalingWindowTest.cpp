/*
 * Reads the scale that a fresh EditorScaling settles on when initialised with its own app-data
 * folder. Both tests make the same call but expect 1.0 and 0.5, so each holds only on a matching
 * display.
 */
#include "kit/display/EditorScaling.h"
#include "io/ScopedAppDataFolder.h"

#include <gtest/gtest.h>

namespace
{
    double firstFitOnThisScreen()
    {
        ScopedAppDataFolder appData;
        juce::Component editor;
        juce::ComponentBoundsConstrainer constrainer;
        varnik::EditorScaling scaling (editor, constrainer, "VARNIK/Cadrelle", {});
        scaling.initialise();
        return scaling.getScale();
    }
}

// xvfb-run's default screen holds the whole canvas at full size.
TEST (EditorScalingWindow, TheLargeScreenFitsAtFullSize)
{
    EXPECT_DOUBLE_EQ (firstFitOnThisScreen(), 1.0);
}

TEST (EditorScalingWindow, SmallScreenFitsAtTheSmallestScale)
{
    EXPECT_DOUBLE_EQ (firstFitOnThisScreen(), 0.5);
}
