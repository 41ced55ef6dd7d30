#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The rounded panel with a header band and a bold title that the editor's modal surfaces
    draw as their background; dialogs derive from it and paint their content over it.
    Message thread.
*/
class PanelComponent : public juce::Component
{
public:
    PanelComponent() = default;

    void paint (juce::Graphics& g) override;

    /** The panel's face in area of any component: body, header band, title and outline. */
    static void paintPanel (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& titleText);

    /** The header band's text; none is drawn while empty. The owner repaints after writing it. */
    juce::String title;

    static constexpr int headerHeight = 55;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelComponent)
};
