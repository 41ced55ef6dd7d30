/*
 * Picks a display from a snapshot of the screens and the mouse, so the choice itself asks the
 * desktop nothing. The result points into the snapshot's array: the layout must outlive it, and
 * its displays stay unchanged while it is in use.
 */
#include "DisplayAreas.h"

namespace varnik
{
    DisplayLayout readDesktopDisplayLayout()
    {
        DisplayLayout layout;
        layout.displays = juce::Desktop::getInstance().getDisplays().displays;
        layout.mousePosition = juce::Desktop::getMousePosition();
        return layout;
    }

    const juce::Displays::Display* chooseDisplay (const DisplayLayout& layout, std::optional<juce::Rectangle<int>> windowScreenBounds)
    {
        const juce::Displays::Display* chosen = nullptr;

        if (windowScreenBounds.has_value())
        {
            juce::int64 bestOverlap = 0;
            for (const auto& display : layout.displays)
            {
                const auto overlap = display.totalArea.getIntersection (*windowScreenBounds);
                // Widened before multiplying, so the area is computed in 64 bits.
                const auto area = (juce::int64) overlap.getWidth() * overlap.getHeight();
                // Zero area is no overlap; >= lets a later equal share win, so a window split
                // 240000 to 240000 goes to the second display.
                if (area > 0 && area >= bestOverlap)
                {
                    bestOverlap = area;
                    chosen = &display;
                }
            }
        }
        else
        {
            for (const auto& display : layout.displays)
            {
                if (display.totalArea.contains (layout.mousePosition))
                {
                    chosen = &display;
                    break;
                }
            }

            if (chosen == nullptr)
            {
                // Starts at the largest double so that the first display is taken whatever its
                // distance.
                auto nearest = std::numeric_limits<double>::max();
                for (const auto& display : layout.displays)
                {
                    const auto distance = display.totalArea.getCentre().toDouble().getDistanceFrom (layout.mousePosition.toDouble());
                    if (distance <= nearest)
                    {
                        nearest = distance;
                        chosen = &display;
                    }
                }
            }
        }

        if (chosen == nullptr)
        {
            for (const auto& display : layout.displays)
                if (display.isMain)
                    return &display;

            // With no display marked main the first one stands in; an empty list leaves the result
            // null.
            if (! layout.displays.isEmpty())
                return &layout.displays.getReference (0);
        }

        return chosen;
    }
}
