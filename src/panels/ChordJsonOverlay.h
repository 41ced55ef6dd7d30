#pragma once

#include "ChordPreset.h"
#include "FaultResetSchedule.h"
#include "kit/widgets/AnyLengthTextBox.h"
#include "kit/widgets/MessageLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The full-window panel in which the user sees the song's sections as chord preset JSON,
    edits or pastes it, and applies it. It checks the text itself and shows faults in its own
    label, with the text's outline red for half a second; what it accepts leaves through the
    callbacks (each skipped while empty) before the panel hides, so the owner changes the song
    and reports it. Return in the text starts a new line; Close and Escape hide it unapplied.
    A text too long for the box to lay out quickly, shown or pasted, is kept whole while only its
    start shows, and the label says so; APPLY reads all of it.

    The readers (parsePreset, parsePalette, readText) are pure functions of their arguments and
    may run on any thread; everything else is message thread only.
*/
class ChordJsonOverlay : public juce::Component
{
public:
    /** What a text holds, read as APPLY reads it. */
    struct Reading
    {
        enum class Shape
        {
            refused, // error holds the message
            preset,
            palette  // at least one preset
        };

        Shape shape = Shape::refused;
        ChordPreset preset;
        ChordPalette palette;
        juce::String error;
    };

    /** Where the children and the footer go in an overlay of a given size; pure arithmetic. */
    struct Layout
    {
        juce::Rectangle<int> panel, closeButton, applyButton, jsonEditor, footer, pasteButton, errorLabel, pasteHintLabel;
    };

    ChordJsonOverlay();
    ~ChordJsonOverlay() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    static Layout layoutFor (int width, int height);

    /** Reads one preset object into a new preset. On false, error holds the first fault and the
        preset may be partly written; callers drop it.
    */
    static bool parsePreset (const juce::var& json, ChordPreset& preset, juce::String& error);

    /** Reads an array element by element; the first failing element ends the read, named by its
        index from 0. An empty array is an empty palette.
    */
    static bool parsePalette (const juce::var& json, ChordPalette& palette, juce::String& error);

    /** Any text: a preset, a palette of at least one preset, or the message for the first fault.
        Deep, huge or malformed text is refused as "Invalid JSON syntax.", never followed.
    */
    static Reading readText (const juce::String& text);

    /** Shows the text unchanged and without a message (only its start, and a message that says
        so, where it is too long to lay out quickly), in front, with the keyboard focus in the
        text. The owner sets the bounds first.
    */
    void showText (const juce::String& text);

    /** The message in the label and the text's outline red for 500 ms. */
    void showError (const juce::String& message);

    void applyThemeColours();

    void apply();
    void paste();
    void close();

    // Declared in building order; children are added so that later ones lie on top.
    std::function<void (const ChordPreset&)> onApplyPreset;
    std::function<void (const ChordPalette&)> onApplyPalette;
    std::function<void()> onClosed;

    // Lines of 71 monospaced letters take a word of 4,000 in about 20 ms.
    varnik::AnyLengthTextBox jsonEditor { 4'000 };
    juce::DrawableButton pasteButton { "Paste", juce::DrawableButton::ImageFitted };
    juce::TextButton applyButton { "APPLY" };
    juce::TextButton closeButton { "Close" };
    juce::Label pasteHintLabel;
    varnik::MessageLabel errorLabel;

private:
    /** Puts the outline back 500 ms after each fault, as many times as faults came; owned, so a
        reset still pending when the overlay goes is dropped with it.
    */
    class OutlineReset : public juce::Timer
    {
    public:
        explicit OutlineReset (ChordJsonOverlay& ownerOverlay) : owner (ownerOverlay) {}

        void scheduleAfter (int milliseconds);
        void timerCallback() override;

    private:
        ChordJsonOverlay& owner;
        FaultResetSchedule schedule;
    };

    void updatePasteHint();
    void hideAndReport();
    void putInTheBox (const juce::String& text);

    OutlineReset outlineReset { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordJsonOverlay)
};
