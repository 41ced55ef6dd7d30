#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** One contextual chord idea of the chord edit popover. A click uses it; a left press held
    for 250 ms auditions it until the press ends, and that release is no click. Every
    onHoldStart is followed by exactly one onHoldEnd, also when the button is hidden mid-hold.
    It paints itself from the palette, whatever the look-and-feel. Message thread.
*/
class ContextualChordSuggestionButton : public juce::TextButton
                                      , private juce::Timer
{
public:
    ContextualChordSuggestionButton() = default;
    ~ContextualChordSuggestionButton() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void visibilityChanged() override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** Where the texts go in the button's current size, and what they read: the degree label,
        the chord, the role's tag (none while auditioning, for role 0, or without room) and the
        reason, which gives way to the tag and to "Playing in context" while auditioning.
    */
    struct Face
    {
        juce::Rectangle<int> label, chord, tag, reason;
        juce::String tagText, reasonText;
        bool reasonBold = true;
    };

    Face face() const;

    /** Ends the hold timer, and a running audition as a release would. */
    void stopHold();

    std::function<void()> onHoldStart;
    std::function<void()> onHoldEnd;

    juce::String label, chordSymbol, reason;
    int role = 0; // 0 plain, 1 best fit, 2 the current chord, 3 outside the key
    bool auditioning = false;

    static constexpr int holdDelayMs = 250;

private:
    void timerCallback() override;
    void endAudition();

    double pressedAtMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContextualChordSuggestionButton)
};

/** The button that shows the chord being edited and plays it while any mouse button holds it.
    It has no click action; every onPressStart is followed by one onPressEnd, on release, when
    it or a parent is disabled, or through stopPreview. It paints itself from the palette,
    tinted in the success colour while pressed. Message thread.
*/
class HoldToPreviewButton : public juce::TextButton
{
public:
    HoldToPreviewButton() = default;
    ~HoldToPreviewButton() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void enablementChanged() override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void stopPreview();

    /** The chord text's font, for painting and for the layout that measures it. */
    static juce::Font chordFont();

    std::function<void()> onPressStart;
    std::function<void()> onPressEnd;

    juce::String chordText;
    bool pressing = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoldToPreviewButton)
};
