/*
 * Finds the rectangle of a mood's row, or of one key in it, by a linear search of the zones the
 * panel recorded. A text that matches nothing marks the running test as failed but lets it go on
 * with an empty rectangle.
 */
#pragma once

#include "panels/MoodGeneratorComponent.h"

#include <gtest/gtest.h>

/** The reference table's zones as the panel's last paint left them, found by their texts. */
namespace MoodTableZones
{
    inline juce::Rectangle<int> keyZone (const MoodGeneratorComponent& panel, const juce::String& mood, const juce::String& key)
    {
        for (const auto& zone : panel.getKeyHitZones())
            if (zone.mood == mood && zone.key == key)
                return zone.area;

        ADD_FAILURE() << "no key " << key << " in the row of " << mood;
        return {};
    }

    inline juce::Rectangle<int> rowZone (const MoodGeneratorComponent& panel, const juce::String& mood)
    {
        for (const auto& [area, rowMood] : panel.getRowZones())
            if (rowMood == mood)
                return area;

        ADD_FAILURE() << "no row " << mood;
        return {};
    }
}
