#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The bottom row the section dialogs share: "Cancel" at the right, then a gap, then the
    action button. A narrow dialog starves the action button first, then the gap, so "Cancel"
    stays usable longest. Message thread.
*/
namespace DialogButtonRow
{
    constexpr int margin = 25, cancelWidth = 88, gap = 10, height = 28, bottomOffset = 46;

    inline void layout (juce::Component& dialog, juce::Button& action, int actionMaxWidth, juce::Button& cancel)
    {
        const auto top = dialog.getHeight() - bottomOffset;
        auto remaining = juce::jmax (dialog.getWidth() - 2 * margin, 0);

        const auto cancelW = juce::jmin (remaining, cancelWidth);
        const auto cancelX = dialog.getWidth() - margin - cancelW;
        cancel.setBounds (cancelX, top, cancelW, height);
        remaining -= cancelW;

        const auto gapW = juce::jmin (remaining, gap);
        remaining -= gapW;

        const auto actionW = juce::jmin (remaining, actionMaxWidth);
        action.setBounds (cancelX - gapW - actionW, top, actionW, height);
    }
}
