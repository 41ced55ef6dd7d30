#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A low-emphasis chip of the chord edit popover (the Rest, add and remove chips and the bass
    chips): quiet fill, an outline that turns mauve when selected, a caption kept readable on
    its fill, and a focus ring only while the keyboard moves the focus. Message thread.
*/
class QuietChipButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;

    /** The width the popover's layout gives the chip: its caption plus room on both sides. */
    int getIdealWidth() const;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuietChipButton)
};

/** A text button on which a menu click opens a shortcut menu instead of pressing it; the
    release that ends that click is swallowed too. Message thread.
*/
class ShortcutTextButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    std::function<void()> onShortcutMenu;
    bool shortcutClickActive = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShortcutTextButton)
};

/** A text field with the same menu click, which leaves its text and caret alone, and a call
    after it gains the keyboard focus. Message thread.
*/
class ShortcutTextEditor : public juce::TextEditor
{
public:
    using juce::TextEditor::TextEditor;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void focusGained (FocusChangeType cause) override;

    std::function<void()> onShortcutMenu;
    std::function<void()> onFocusGained;
    bool shortcutClickActive = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShortcutTextEditor)
};
