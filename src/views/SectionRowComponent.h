#pragma once

#include "state/SectionChain.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The row of section chips: at most five sections at a time, an overflow chip listing the
    rest and an add chip. It shows which section is edited, playing and next, and reports
    selection, double-clicks, reordering drags, adding, hover and context-menu clicks. It owns
    no song data: the editor gives it a copy of the chain and the indices and reads the
    reordered copy back; a drag carries the selection along with the dragged section, so the
    selected index read back still names the same section. Message thread.
*/
class SectionRowComponent : public juce::Component
                          , public juce::TooltipClient
{
public:
    SectionRowComponent() = default;

    struct Layout
    {
        std::vector<int> visibleIndices; // chain indices shown as chips, from the left
        bool showOverflow = false;
        float chipWidth = 58.0f;
    };

    /** Hit codes besides a section's chain index. */
    static constexpr int addChipCode = -1, overflowChipCode = -2, noChipCode = -99;

    Layout getLayout() const;
    std::vector<int> getHiddenSectionIndices (const Layout& layout) const;
    int getChipAtPosition (juce::Point<int> position) const;

    /** The height of every chip in a row of this height. */
    int getChipHeight() const;

    /** The short chip label: the part before " - " (or the en-dash form), a one-character name,
        else the letter or number of the position.
    */
    static juce::String sectionLabel (const juce::String& name, int index);

    /** The label and the rest of the name, for menus, tooltips and the section name line. */
    static juce::String fullDisplayName (const juce::String& name, int index);

    /** The root and short scale name of a section with a scale of its own; empty otherwise. */
    static juce::String scaleBadgeText (const SectionMode::SectionData& section);

    void drawUtilityChip (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, bool hovered) const;
    void showOverflowMenu();

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    juce::String getTooltip() override;

    std::function<void (int)> onSectionSelected;
    std::function<void (int)> onSectionDoubleClicked;
    std::function<void()> onSectionsReordered;
    std::function<void()> onAddSection;
    std::function<void()> onHoverChanged;
    std::function<void (int, juce::Component*, juce::Point<int>)> onSectionContextMenu;

    SectionMode::SectionChain sections;
    int playingIndex = -1;
    int selectedIndex = -1;
    int upNextIndex = -1;
    int hoverCode = noChipCode;
    int dragIndex = -1;
    bool dragMoved = false;

private:
    juce::Rectangle<float> chipArea (const Layout& layout, int position) const;
    juce::Rectangle<float> overflowChipArea (const Layout& layout) const;
    juce::Rectangle<float> addChipArea (const Layout& layout) const;
    void paintSectionChip (juce::Graphics& g, const Layout& layout, int position) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionRowComponent)
};
