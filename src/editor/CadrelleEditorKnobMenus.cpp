/*
 * Builds a menu of the output layer modes and applies the one chosen. Entries are numbered mode +
 * 1 because a JUCE menu reports 0 when it is dismissed, and the callback takes the 1 off again
 * before it calls setOutputLayerModeFromUi.
 */
#include "CadrelleEditor.h"

#include "kit/widgets/PopupMenuPlacement.h"

// The Channel 1 knob's quick-choice menu, placed inside the window.

juce::PopupMenu CadrelleEditor::makeOutputLayerKnobMenu() const
{
    using Mode = CadrelleProcessor::OutputLayerMode;
    // Indexed by the numeric value of OutputLayerMode, so the order must follow the enum and there
    // must be a name for each of numOutputLayerModes.
    static const char* const names[] { "All", "Bass", "Body", "Shimmer", "Bass + Body", "Bass + Shimmer", "Body + Shimmer" };

    const auto hasShimmer = currentProgressionHasShimmerOutput();
    auto current = currentOutputLayerMode();

    // Without Shimmer notes a Shimmer mode sounds like All, so All is the one ticked.
    if (! hasShimmer && (current == Mode::shimmer || current == Mode::bassShimmer || current == Mode::bodyShimmer))
        current = Mode::all;

    juce::PopupMenu menu;

    for (int mode = 0; mode < CadrelleProcessor::numOutputLayerModes; ++mode)
    {
        const auto needsShimmer = mode == (int) Mode::all || mode == (int) Mode::shimmer
                               || mode == (int) Mode::bassShimmer || mode == (int) Mode::bodyShimmer;
        menu.addItem (mode + 1, names[mode], hasShimmer || ! needsShimmer, mode == (int) current);
    }

    return menu;
}

void CadrelleEditor::showOutputLayerKnobMenu()
{
    // The choice arrives in a callback, by which time the editor may have been deleted. The
    // SafePointer then reads as null and the choice is dropped.
    juce::Component::SafePointer<CadrelleEditor> safeEditor (this);
    varnik::PopupMenuPlacement::showWithinEditor (makeOutputLayerKnobMenu(), juce::PopupMenu::Options().withTargetComponent (&outputLayerKnob),
                                                  [safeEditor] (int chosen)
                                                  {
                                                      if (chosen <= 0 || safeEditor == nullptr)
                                                          return;

                                                      safeEditor->setOutputLayerModeFromUi ((CadrelleProcessor::OutputLayerMode) (chosen - 1));
                                                  });
}
