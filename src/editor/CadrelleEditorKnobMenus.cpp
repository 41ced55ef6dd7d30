#include "CadrelleEditor.h"

#include "kit/widgets/PopupMenuPlacement.h"

// The quick-choice menus a popup-menu click on a knob opens, placed inside the window.

void CadrelleEditor::showArrangementKnobMenu (juce::Slider& knob, juce::ComboBox& combo)
{
    juce::PopupMenu menu;

    for (int index = 0; index < combo.getNumItems(); ++index)
    {
        const auto id = combo.getItemId (index);
        menu.addItem (id, combo.getItemText (index), true, id == combo.getSelectedId());
    }

    // The menu may outlive the window: both are checked before the choice is applied.
    juce::Component::SafePointer<CadrelleEditor> safeEditor (this);
    juce::Component::SafePointer<juce::ComboBox> safeCombo (&combo);
    menu.showMenuAsync (varnik::PopupMenuPlacement::placeWithinEditor (juce::PopupMenu::Options().withTargetComponent (&knob)),
                        [safeEditor, safeCombo] (int chosen)
                        {
                            if (chosen <= 0 || safeEditor == nullptr || safeCombo == nullptr)
                                return;

                            safeCombo->setSelectedId (chosen, juce::sendNotificationSync);
                            safeEditor->syncArrangementKnobsFromComboBoxes();
                        });
}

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
                            safeEditor->mirrorArrangementControls();
                        });
}
