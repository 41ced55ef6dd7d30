/*
 * Sorts mouse events by the component they concern and turns them into a download, an export
 * action or a hint text. mouseEnter tests for export icons first, then output pills, then controls
 * with a dock tip, and stops at the first match. mouseExit repeats the same tests to decide which
 * hint label to clear. hasDockTip and dockTipFor share the table in fixedDockTipFor and add the
 * two buttons whose text depends on the current state.
 */
#include "CadrelleEditor.h"

#include "processor/MidiExportFiles.h"

// The editor listens to the mouse on its own controls: a press on the status line opens the
// download page of an available update, presses on the export icons start their drag or menu,
// and the pointer resting on a control shows its hint, in the output hint line for the four
// output buttons and in the dock tip label for every other hinted control. A hint stays until
// the pointer leaves its control.

bool CadrelleEditor::isOutputPill (const juce::Component* component) const noexcept
{
    return component == &outputAllPill || component == &outputBassPill || component == &outputBodyPill || component == &outputShimmerPill;
}

// An event names both the component whose listener is being called and the one where it started.
// The first is preferred and the second is the fallback, so an icon is found in either role;
// nullptr means neither is an icon.
juce::Component* CadrelleEditor::exportIconOf (const juce::MouseEvent& e) const noexcept
{
    if (midiExportLayerOf (e.eventComponent) >= 0)
        return e.eventComponent;

    return midiExportLayerOf (e.originalComponent) >= 0 ? e.originalComponent : nullptr;
}

juce::String CadrelleEditor::outputHintFor (const juce::Component* pill) const
{
    if (pill == &outputAllPill)  return "All voices active";
    if (pill == &outputBassPill) return "Bass output voice";
    if (pill == &outputBodyPill) return "Body output voice";
    // Reached for the Shimmer pill, but also for any other component, so callers check
    // isOutputPill first, as mouseEnter does.
    return currentProgressionHasShimmerOutput() ? "Shimmer output voice" : "Shimmer unavailable";
}

const char* CadrelleEditor::fixedDockTipFor (const juce::Component* control) const noexcept
{
    // The table holds addresses of this editor's own members, so it is built on each call; a
    // static one would keep the addresses of the first editor created. The texts are literals, so
    // the returned pointer stays valid after the table is gone.
    const std::pair<const juce::Component*, const char*> tips[] {
        { &moodGeneratorButton, "Open mood-based chord generator" },
        { &projectsButton, "Save, load, or delete local projects" },
        { &chordJsonButton, "Import/export chord preset as JSON" },
        { &autoAdvanceButton, "Auto-Advance: Follow the DAW playhead through Sections; the last returns to the first" },
        { &bpmContextLabel, "Recommended range only; DAW tempo is unchanged" },
        { &bassAddOctaveButton, "Bass: Add a lower octave for extra weight" },
        { &bassAddFifthButton, "Bass: Add the fifth for power-chord or cinematic weight" },
        { &bodyAddRootButton, "Body: Include the root in the chord layer" },
        { &bodyAddFifthButton, "Body: Include the fifth in the chord layer" },
        { &bodyWithShimmerButton, "Body includes written Shimmer color tones" },
        { &bodyVoicingKnob, "Drag to change voicing; right-click for exact choices" },
        { &shimmerVoicingKnob, "Drag to change voicing; right-click for exact choices" },
        { &bassOctaveKnob, "Drag to change octave; right-click for exact choices" },
        { &bodyOctaveKnob, "Drag to change octave; right-click for exact choices" },
        { &shimmerOctaveKnob, "Drag to change octave; right-click for exact choices" },
        { &shimmerLaneOffButton, "No separate Shimmer lane" },
        { &shimmerLaneTopButton, "One high note from the voicing." },
        { &shimmerLaneColorButton, "Written 7ths, 9ths, 11ths, 13ths, #11s, etc." },
        { &shimmerLaneHaloButton, "Color notes plus an extra shimmer chord anchor." },
        { &syncOffButton, "Keep this Cadrelle instance independent" },
        { &syncFollowerButton, "Follow the shared musical context from the active leader" },
        { &bassTabButton, "Show Bass arrangement controls" },
        { &bodyTabButton, "Show Body arrangement controls" },
        { &shimmerTabButton, "Show Shimmer arrangement controls" },
        { &legatoButton, "Tie common notes for the selected voice" },
    };

    for (const auto& [component, tip] : tips)
        if (component == control)
            return tip;

    return nullptr;
}

// Has to accept the same controls as dockTipFor. A new control with a fixed text needs only a
// table entry, while one with a state-dependent text must be named in both functions, or
// mouseEnter will not ask for its hint.
bool CadrelleEditor::hasDockTip (const juce::Component* control) const noexcept
{
    return control == &helpButton || control == &syncLeaderButton || fixedDockTipFor (control) != nullptr;
}

juce::String CadrelleEditor::dockTipFor (const juce::Component* control) const
{
    if (control == &helpButton)
        return processorRef.getUpdateChecker().isUpdateAvailable() ? "Update available - show details" : "Show Help";

    // Read when asked: the hint must name a leader that is there now.
    if (control == &syncLeaderButton)
        return processorRef.hasActiveExternalLeader() && processorRef.getSyncMode() != InstanceSync::Mode::leader
                   ? "Another Cadrelle leader is active; click to take over"
                   : "Publish progression, key, scale, BPM, and sections to followers";

    // A control without an entry gives a null pointer here, which juce::String turns into an empty
    // string.
    return fixedDockTipFor (control);
}

void CadrelleEditor::mouseDown (const juce::MouseEvent& e)
{
    // The status line acts as a link only while an update is available; at other times a press on
    // it goes on to the export handling like any other.
    if (e.originalComponent == &statusLabel && processorRef.getUpdateChecker().isUpdateAvailable())
    {
        processorRef.getUpdateChecker().openDownloadPage();
        return;
    }

    handleMidiExportPress (e);
}

void CadrelleEditor::mouseDrag (const juce::MouseEvent& e)
{
    handleMidiExportDrag (e);
}

void CadrelleEditor::mouseEnter (const juce::MouseEvent& e)
{
    if (auto* icon = exportIconOf (e))
    {
        const auto layer = midiExportLayerOf (icon);
        // Layer 3 is Shimmer. Its icon explains why there is no clip when the progression has no
        // Shimmer output, instead of offering a drag.
        dockTipLabel.setText (layer == 3 && ! currentProgressionHasShimmerOutput()
                                  ? juce::String ("Shimmer MIDI clip is unavailable for this progression")
                                  : "Drag " + MidiExport::layerText (layer) + " MIDI clip | Right-click: copy or save",
                              juce::dontSendNotification);
        return;
    }

    if (isOutputPill (e.eventComponent))
    {
        outputHintLabel.setText (outputHintFor (e.eventComponent), juce::dontSendNotification);
        return;
    }

    if (hasDockTip (e.eventComponent))
        dockTipLabel.setText (dockTipFor (e.eventComponent), juce::dontSendNotification);
}

void CadrelleEditor::mouseExit (const juce::MouseEvent& e)
{
    const auto onIcon = exportIconOf (e) != nullptr;
    const auto onPill = isOutputPill (e.eventComponent);

    // Leaving an icon or a pill clears both hint labels, whichever of them showed the text.
    if (onPill || onIcon)
        outputHintLabel.setText ({}, juce::dontSendNotification);

    // The question covers the Leader button as it opens; its explanation stays while it asks.
    if (takeOverQuestionOpen && e.eventComponent == &syncLeaderButton)
        return;

    // The leader button has a dock tip, so the check for the open question has to come before this
    // line, or the explanation would be cleared as the question appears.
    if (onPill || onIcon || e.eventComponent == &dockTipLabel || hasDockTip (e.eventComponent))
        dockTipLabel.setText ({}, juce::dontSendNotification);
}
