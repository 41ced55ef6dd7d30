/*
 * Measures how long three small dialogs take to paint in software into an off-screen image. Each
 * benchmark starts JUCE, builds and fills one dialog, then hands it to a shared loop that paints
 * it once per iteration, so construction and filling stay outside the timed part.
 */
#include "look/CustomLookAndFeel.h"
#include "views/ConfirmationDialog.h"
#include "views/SectionRenameDialog.h"
#include "views/SectionScalePopover.h"

#include <benchmark/benchmark.h>

namespace
{
    /** Paints the dialog with its children, through the editor's look, at 1x, once per iteration. */
    void paintRepeatedly (benchmark::State& state, juce::Component& dialog, juce::Rectangle<int> size)
    {
        CustomLookAndFeel look;
        dialog.setLookAndFeel (&look);
        dialog.setVisible (true);
        dialog.setBounds (size);
        // Cleared once, here: later iterations paint over the previous result, so no clearing cost
        // enters the timing.
        juce::Image image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            dialog.paintEntireComponent (g, false);
        }

        // The look is a local that dies on return while the caller's dialog lives on, so the
        // dialog must let go of it first.
        dialog.setLookAndFeel (nullptr);
    }

    // Target: under 0.5 ms for each dialog, so opening one never costs a frame.
    void confirmationDialogPaint (benchmark::State& state)
    {
        // Declared before the dialog so that it is destroyed after it: components need JUCE's
        // message manager for their whole life.
        const juce::ScopedJuceInitialiser_GUI juce;
        ConfirmationDialog dialog;
        dialog.open ("Delete Section", "Delete section \"B - Verse\"? Its chords and settings will be removed.", "Delete", [] {});
        paintRepeatedly (state, dialog, { 0, 0, 500, 170 });
    }

    void sectionRenameDialogPaint (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        SectionRenameDialog dialog;
        // False sends no text-change message to listeners.
        dialog.nameEditor.setText ("B - Verse", false);
        paintRepeatedly (state, dialog, { 0, 0, 420, 170 });
    }

    void sectionScalePopoverPaint (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        SectionScalePopover popover;
        popover.sectionIndex = 1;
        popover.titleText = "Section B scale";
        popover.update (true, "D", "Dorian", "A", "Minor");
        paintRepeatedly (state, popover, { 0, 0, 248, 112 });
    }

    // Reported in microseconds, so the 0.5 ms target reads as 500.
    BENCHMARK (confirmationDialogPaint)->Unit (benchmark::kMicrosecond);
    BENCHMARK (sectionRenameDialogPaint)->Unit (benchmark::kMicrosecond);
    BENCHMARK (sectionScalePopoverPaint)->Unit (benchmark::kMicrosecond);
}
