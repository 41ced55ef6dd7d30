#include "CadrelleEditor.h"

#include "kit/widgets/PopupMenuPlacement.h"

// The Channel 1 knob's quick-choice menu, placed inside the window.

void CadrelleEditor::showOutputLayerKnobMenu()
{
    using Mode = CadrelleProcessor::OutputLayerMode;
    static const char* const names[] { "All", "Bass", "Body", "Shimmer", "Bass + Body", "Bass + Shimmer", "Body + Shimmer" };

    const auto hasShimmer = currentProgressionHasShimmerOutput();
    auto current = (Mode) juce::jlimit (0, CadrelleProcessor::numOutputLayerModes - 1, processorRef.copyPersistentState().outputLayerMode);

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

    juce::Component::SafePointer<CadrelleEditor> safeEditor (this);
    menu.showMenuAsync (varnik::PopupMenuPlacement::placeWithinEditor (juce::PopupMenu::Options().withTargetComponent (&outputLayerKnob)),
                        [safeEditor] (int chosen)
                        {
                            if (chosen <= 0 || safeEditor == nullptr)
                                return;

                            safeEditor->setOutputLayerModeFromUi ((Mode) (chosen - 1));
                        });
}
