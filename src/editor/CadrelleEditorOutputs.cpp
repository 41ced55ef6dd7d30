/*
 * Translates clicks on the output pills into one output mode and shows that mode on the pills and
 * the knob. A click runs through toggleOutputLayerModeFromUi, which flips one layer in a set of
 * bits, then setOutputLayerModeFromUi, which stores the result, and syncOutputLayerButtons, which
 * redraws the controls. Whether Shimmer is available is asked of the compiled section on screen
 * each time. updateShimmerControlsEnabledState sets the lane buttons and ends in the same button
 * sync, there for display only.
 */
#include "CadrelleEditor.h"

#include <algorithm>

// The output buttons: which layers MIDI channel 1 carries. Clicks toggle layers into one of
// the seven modes; a section without Shimmer notes folds every mode that sends Shimmer back to
// All, and the Shimmer-dependent controls follow the section and the sync mode.

namespace
{
    using Mode = CadrelleProcessor::OutputLayerMode;

    // One bit per layer lets a mode be handled as a set: Bass with Shimmer is 1 | 4 = 5.
    constexpr int bassLayer = 1, bodyLayer = 2, shimmerLayer = 4;

    // Mode::all leaves the switch for the final return, as would a value outside the enum. Without
    // a default label, a compiler can warn when a new mode has no case.
    int layersOf (Mode mode)
    {
        switch (mode)
        {
            case Mode::bass:        return bassLayer;
            case Mode::body:        return bodyLayer;
            case Mode::shimmer:     return shimmerLayer;
            case Mode::bassBody:    return bassLayer | bodyLayer;
            case Mode::bassShimmer: return bassLayer | shimmerLayer;
            case Mode::bodyShimmer: return bodyLayer | shimmerLayer;
            case Mode::all:         break;
        }

        return bassLayer | bodyLayer | shimmerLayer;
    }

    // The inverse of layersOf for the seven modes. An empty set has no mode of its own and becomes
    // All, so switching off the last layer turns the three on again.
    Mode modeOf (int layers)
    {
        switch (layers)
        {
            case bassLayer:                return Mode::bass;
            case bodyLayer:                return Mode::body;
            case shimmerLayer:             return Mode::shimmer;
            case bassLayer | bodyLayer:    return Mode::bassBody;
            case bassLayer | shimmerLayer: return Mode::bassShimmer;
            case bodyLayer | shimmerLayer: return Mode::bodyShimmer;
            default:                       return Mode::all; // none or all three
        }
    }

    /** The modes that send Shimmer and mean All where there is none to send (All included). */
    bool foldsWithoutShimmer (Mode mode)
    {
        return mode == Mode::all || mode == Mode::shimmer || mode == Mode::bassShimmer || mode == Mode::bodyShimmer;
    }

    /** Playback treats a stored mode beyond the seven as All, and so does every display. */
    Mode shownMode (int stored)
    {
        return juce::isPositiveAndBelow (stored, CadrelleProcessor::numOutputLayerModes) ? (Mode) stored : Mode::all;
    }
}

CadrelleProcessor::OutputLayerMode CadrelleEditor::currentOutputLayerMode() const
{
    return shownMode (processorRef.activeOutputLayerMode.load());
}

void CadrelleEditor::setOutputLayerModeFromUi (Mode mode)
{
    // Folded before it is stored: without Shimmer notes bassShimmer becomes All, while bassBody
    // stays as it is.
    const auto effective = ! currentProgressionHasShimmerOutput() && foldsWithoutShimmer (mode) ? Mode::all : mode;
    processorRef.setOutputLayerMode (effective);
    applyPianoRollLayerMode();
    syncOutputLayerButtons (effective, OutputLayerSync::processorToo);
}

void CadrelleEditor::toggleOutputLayerModeFromUi (Mode layer)
{
    // Without Shimmer notes there is no layer to flip, so the click selects All whatever the
    // current mode is.
    if (layer == Mode::shimmer && ! currentProgressionHasShimmerOutput())
        return setOutputLayerModeFromUi (Mode::all);

    // The XOR below adds a missing layer and removes a present one. From bassBody (3) a click on
    // Body (2) leaves 1, Bass; a click on Shimmer (4) gives 7, All. From Bass a second click on
    // Bass gives 0, which is All again.
    const auto current = currentOutputLayerMode();

    // From All a click keeps only the clicked layer.
    setOutputLayerModeFromUi (current == Mode::all ? layer : modeOf (layersOf (current) ^ layersOf (layer)));
}

// With processorToo the mode is folded first and stored if the processor holds another one. With
// buttonsOnly it is just displayed, so the refresh and poll paths that pass it do not change the
// stored mode from here.
void CadrelleEditor::syncOutputLayerButtons (Mode mode, OutputLayerSync sync)
{
    const auto shimmer = currentProgressionHasShimmerOutput();

    if (sync == OutputLayerSync::processorToo)
    {
        mode = ! shimmer && foldsWithoutShimmer (mode) ? Mode::all : mode;

        if (mode != currentOutputLayerMode())
        {
            processorRef.setOutputLayerMode (mode);
            applyPianoRollLayerMode();
        }
    }

    // All lights only its own pill: its set is taken as 0 here, not 7. bodyShimmer (6) lights Body
    // and Shimmer, but the Shimmer pill stays dark in a section without Shimmer notes.
    const auto layers = mode == Mode::all ? 0 : layersOf (mode);
    outputAllPill.setToggleState (mode == Mode::all, juce::dontSendNotification);
    outputBassPill.setToggleState ((layers & bassLayer) != 0, juce::dontSendNotification);
    outputBodyPill.setToggleState ((layers & bodyLayer) != 0, juce::dontSendNotification);
    outputShimmerPill.setToggleState (shimmer && (layers & shimmerLayer) != 0, juce::dontSendNotification);

    outputShimmerPill.setEnabled (shimmer);
    outputShimmerPill.setAlpha (shimmer ? 1.0f : 0.45f);
    outputShimmerPill.setMouseCursor (shimmer ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    outputShimmerPill.setTooltip (shimmer ? "Choose whether MIDI channel 1 includes the Shimmer layer"
                                          : "Shimmer is unavailable for MIDI channel 1 in this progression");

    // The Channel 1 knob shows the same mode.
    outputLayerKnob.setValue ((int) mode + 1, juce::dontSendNotification);
    applyOutputLayerKnobColours();

    updateArrangementVoiceTabButtons();
    refreshMidiExportTooltips();
}

bool CadrelleEditor::currentProgressionHasShimmerOutput() const
{
    // The section on screen: another one may be playing.
    const auto snapshot = viewedSectionSnapshot();
    // Until the section on screen has a compiled snapshot the answer is no, and the Shimmer pill
    // stays disabled. After that a single chord with a Shimmer note is enough.
    if (snapshot == nullptr)
        return false;

    return std::any_of (snapshot->chords.begin(), snapshot->chords.end(), [] (const auto& chord) { return ! chord.shimmerNotes.empty(); });
}

void CadrelleEditor::updateShimmerControlsEnabledState()
{
    const auto follower = isFollower();
    auto top = false, colour = false;
    processorRef.readStoredState ([&top, &colour] (const CadrelleProcessor::PersistentState& state)
    {
        top = state.arrangeShimmerTopNoteEnabled;
        colour = state.arrangeShimmerColorNotesEnabled;
    });

    // The two flags form the index into the array below: neither is 0 (off), top alone 1, colour
    // alone 2, both 3 (halo). So exactly one lane button is lit.
    const auto lane = (colour ? 2 : 0) + (top ? 1 : 0);
    const std::array<juce::TextButton*, 4> lanes { &shimmerLaneOffButton, &shimmerLaneTopButton, &shimmerLaneColorButton, &shimmerLaneHaloButton };

    for (size_t i = 0; i < lanes.size(); ++i)
        lanes[i]->setToggleState ((int) i == lane, juce::dontSendNotification);

    const auto laneCursor = follower ? juce::MouseCursor::NormalCursor : juce::MouseCursor::PointingHandCursor;

    // The casts give the braced list one element type; text buttons, a combo box and a knob have
    // no common type that could be deduced.
    for (auto* control : { static_cast<juce::Component*> (lanes[0]), static_cast<juce::Component*> (lanes[1]), static_cast<juce::Component*> (lanes[2]),
                           static_cast<juce::Component*> (lanes[3]), static_cast<juce::Component*> (&shimmerOctaveCombo),
                           static_cast<juce::Component*> (&shimmerOctaveKnob) })
    {
        // Only following disables these. In a section without Shimmer notes they stay usable, and
        // just the output pill is switched off.
        control->setEnabled (! follower);
        control->setMouseCursor (laneCursor);
    }

    shimmerOctaveLabel.setEnabled (! follower);
    updateMidiExportIconStates();
    // The section's Shimmer notes may have come or gone since the pills were drawn. buttonsOnly
    // matters because the poll calls this method, and a tick must not rewrite the user's mode.
    syncOutputLayerButtons (currentOutputLayerMode(), OutputLayerSync::buttonsOnly);
}
