#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Gives one section its own key and scale, or returns it to the song's. "Apply" sends a
    choice only when it differs from what the section uses now, "Song scale" only when the
    section has a scale of its own. Return applies, Escape closes. Message thread.
*/
class SectionScalePopover : public juce::Component
                          , private juce::Button::Listener
                          , private juce::ComboBox::Listener
{
public:
    SectionScalePopover();

    /** Loads a section's values; a choice the user has touched but not applied is kept. */
    void update (bool ownScale, const juce::String& root, const juce::String& scale,
                 const juce::String& songRootKey, const juce::String& songScaleName);

    /** The sharp name of the note's pitch class; "C" when the text names none. */
    static juce::String displayRoot (const juce::String& root);

    /** True while a combo shows a key or scale other than the section's. */
    bool hasPendingChoice() const;
    void refreshApplyButton();

    /** Hides the popover, forgets its section and the user's touch, and tells the owner. */
    void close();

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void applyThemeColours();

    /** Whether an applied section keeps a key and scale of its own or follows the song's. */
    enum class ScaleSource
    {
        own,
        song
    };

    std::function<void (int section, ScaleSource source, const juce::String& root, const juce::String& scale)> onApplyScale;
    std::function<void()> onClosed;
    int sectionIndex = -1;
    bool sectionOwnScale = false;
    bool choiceTouched = false;
    juce::String titleText;
    juce::String songRoot { "C" };
    juce::String songScale { "Major" };
    juce::String currentRoot { "C" };
    juce::String currentScale { "Major" };
    juce::TextButton songScaleButton { "Song scale" };
    juce::TextButton applyButton { "Apply" };
    juce::ComboBox keyCombo;
    juce::ComboBox scaleCombo;

private:
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* combo) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionScalePopover)
};
