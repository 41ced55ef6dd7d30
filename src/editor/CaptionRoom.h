#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** How much room captions need, and rows of segments that give it them. Fonts differ between
    platforms, so room fixed for one platform's font can clip another's caption; the layout asks
    these instead. Message thread (fonts are measured).
*/
namespace CaptionRoom
{
    /** A caption may be narrowed this far before it counts as not fitting, as labels may. */
    inline constexpr float minimumScale = 0.72f;

    /** The narrowest width at which button draws its caption whole, narrowed at most to
        narrowest (1 for a caption drawn at its natural width), at the given height: the
        caption in the button's font plus the indents a JUCE button leaves at its ends
        (narrower on a connected edge). For buttons at least as wide as high.
    */
    int buttonWidthFor (juce::TextButton& button, int height, float narrowest = minimumScale);

    /** Widths for a row of segments that share total, from the width each needs. They start
        as equal shares (the last takes what rounding leaves); a segment that needs more takes
        it from the spare room of its nearest neighbours first, so the fewest boundaries move
        and none moves further than it must. Where the row cannot hold every need, the rest
        stays short. Pure arithmetic; any thread.
    */
    std::vector<int> shareRow (const std::vector<int>& needed, int total);

    /** What each button of a row needs so that its caption reads unsqueezed, where the row's
        total holds all of that; else what each needs narrowed to minimumScale.
    */
    std::vector<int> naturalWidthsWhereTheyFit (const std::vector<juce::TextButton*>& buttons, int height, int total);

    /** Sets buttons side by side across row, from left to right, in the widths that shareRow
        gives their needs.
    */
    void placeRow (const std::vector<juce::TextButton*>& buttons, const std::vector<int>& needed, juce::Rectangle<int> row);
}
