#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace varnik::PopupMenuPlacement
{
    /** The invisible parent of every placed popup menu, laid over the editor's content. It lets
        clicks through to the controls beneath and stays on top. placeWithinEditor gives it new
        bounds for each menu. Message thread.
    */
    class Host : public juce::Component
    {
    public:
        Host();
        ~Host() override;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Host)
    };

    /** The first Host among the children of component or of its nearest ancestor that has one;
        null when none has.
    */
    Host* findHost (juce::Component& component);

    /** The menu's options rewritten so the menu opens inside the Host next to its target: above
        or below it, whichever half of the host's parent the target's centre is in, within a 4 px
        margin. Options without a live target or without a Host pass unchanged. Message thread.
    */
    juce::PopupMenu::Options placeWithinEditor (juce::PopupMenu::Options options);

    /** Shows menu as placeWithinEditor places it, drawn with its target's look-and-feel as a
        combo box's list is: a menu that names no look of its own would otherwise be drawn with
        JUCE's default one, which it takes before it has a parent. Message thread.
    */
    void showWithinEditor (juce::PopupMenu menu, const juce::PopupMenu::Options& options, std::function<void (int)> onChosen);

    /** A look-and-feel layer whose combo boxes open their lists inside the editor. */
    template <typename Base>
    class LookAndFeel : public Base
    {
    public:
        using Base::Base;

        juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override
        {
            return placeWithinEditor (Base::getOptionsForComboBoxPopupMenu (box, label));
        }
    };
}
