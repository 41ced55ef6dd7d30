/*
 * Prepares the editor's controls area by area: texts, tooltips, listeners, child order and
 * starting values, some of them read from the processor. configureControls runs the areas in
 * sequence and then touches up buttons they have set up. Dialogs and overlays join the window
 * here, and the support dialog reports back through callbacks that capture the editor. Sizes and
 * places are left to the layout.
 */
#include "CadrelleEditor.h"

#include "engine/MusicTheory.h"
#include "kit/services/ServiceEndpoints.h"
#include "processor/ProductInfo.h"

namespace
{
    const juce::String productDescription { "Cadrelle turns chords into layered arrangements. MIDI only. Place it before an instrument. Use ? for details." };
}

void CadrelleEditor::configureControls()
{
    configureProgressionArea();
    configureChordEditing();
    configureArrangementAndOutputs();
    configurePianoRoll();
    configureStatusLine();
    configureMusicArea();
    configureMoodGenerator();
    configureHelp();
    configureJsonAndProjects();
    configureSections();

    helpButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // configurePianoRoll creates allExportButton, so this must follow it.
    allExportButton->setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    allExportButton->setEdgeIndent (2);
    updateSharedEditingControlsForSyncMode();
}

void CadrelleEditor::configureProgressionArea()
{
    progressionPanel.title = "Chord Progression";

    // The text goes in before the editor listens, so opening the window reports no typing.
    progressionEditor.setText (processorRef.copyPersistentState().progression, true);
    progressionEditor.setMultiLine (false, true);
    // Return is reported to the listener instead of breaking the line.
    progressionEditor.setReturnKeyStartsNewLine (false);
    // Shown within the panel, so the panel's own visibility decides whether it is seen.
    progressionEditor.setVisible (true);
    progressionPanel.addChildComponent (progressionEditor, -1);
    progressionEditor.addListener (this);

    progressionPanelCloseButton.setButtonText ("Close");
    progressionPanelCloseButton.setVisible (true);
    progressionPanel.addChildComponent (progressionPanelCloseButton, -1);
    progressionPanelCloseButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    progressionPanelCloseButton.addListener (this);

    refreshProgressionStrip (processorRef.copyPersistentState().progression);
    addChildComponent (progressionStrip, -1);
}

void CadrelleEditor::configureChordEditing()
{
    // -1 puts each child in front of those added before it. This order lays the scrim over the
    // strip, and the popover and dialogs over the scrim.
    addChildComponent (chordEditScrim, -1);
    chordEditScrim.setVisible (false);
    addChildComponent (chordEditPopover, -1);
    addChildComponent (confirmationDialog, -1);
    addChildComponent (sectionRenameDialog, -1);
    addChildComponent (sectionScalePopover, -1);
}

void CadrelleEditor::configurePianoRoll()
{
    styleLabel (pianoRollTitleLabel, "Piano Roll", 12.0f, juce::Font::bold, juce::Justification::centredLeft);
    // Clicks pass through the title to whatever lies behind it.
    pianoRollTitleLabel.setInterceptsMouseClicks (false, false);

    showPlayingSectionButton.setTooltip ("Show the section that is playing");
    addChildComponent (showPlayingSectionButton, -1);

    styleLabel (pianoRollHintLabel, {}, 10.5f, juce::Font::bold, juce::Justification::centredRight);
    // A long hint is squeezed down to 72 percent of its width before it is cut short.
    pianoRollHintLabel.setMinimumHorizontalScale (0.72f);
    pianoRollHintLabel.setInterceptsMouseClicks (false, false);

    allExportButton = std::make_unique<juce::DrawableButton> ("DragMIDI", juce::DrawableButton::ImageFitted);
    refreshMidiExportTooltips();
    show (*allExportButton);
    // The editor itself hears the button's mouse events; false leaves out those of its children.
    allExportButton->addMouseListener (this, false);

    show (pianoRollViewport);
    // false keeps the viewport from owning the roll: it is a member of the editor, and a viewport
    // that owned it would delete it.
    pianoRollViewport.setViewedComponent (&pianoRoll, false);
    // Only the vertical bar is shown, and sideways scrolling without a bar is off.
    pianoRollViewport.setScrollBarsShown (true, false, true, false);
    pianoRollViewport.scrollPermissions = { true, false };
    pianoRollViewport.setScrollBarThickness (10);

    // The roll is sized later, by the first layout.
    pianoRoll.outputLayerMode = pianoRollLayerMode();
}

void CadrelleEditor::configureStatusLine()
{
    statusLabel.setText ("Status: Idle", juce::dontSendNotification);
    show (statusLabel);
    statusLabel.addMouseListener (this, false);

    statusDetailLabel.setFont (juce::Font (12.0f));
    show (statusDetailLabel);

    dockTipLabel.setMouseCursor ({});
    show (dockTipLabel);
    dockTipLabel.addMouseListener (this, false);
    // A new tip text places the status line again.
    dockTipLabel.onTextChanged = [this] { placeStatusLine(); };
}

void CadrelleEditor::configureMusicArea()
{
    styleLabel (musicLabel, "Music", 12.0f, juce::Font::bold, juce::Justification::centredLeft);
    configureCaptionLabel (keyCaptionLabel, "Key:");
    configureCaptionLabel (scaleCaptionLabel, "Scale:");
    configureCaptionLabel (bpmCaptionLabel, "BPM:");
    configureCaptionLabel (syncCaptionLabel, "Sync:");

    configureScaleCombo (keyCombo);
    // Ids start at 1 because a combo box keeps 0 for no selection; the id is the note's position
    // plus one.
    int id = 1;
    for (const auto& note : MusicTheory::noteNames())
        keyCombo.addItem (note, id++);

    configureScaleCombo (scaleCombo);
    id = 1;
    for (const auto& scale : MusicTheory::scales())
    {
        if (scale.name.isNotEmpty())
            scaleCombo.addItem (scale.name, id);
        // Counted for unnamed scales too, so an id stays the scale's position plus one: with the
        // third of four unnamed, the ids are 1, 2 and 4.
        ++id;
    }

    styleLabel (bpmContextLabel, recommendedBpmContextText ({}), 15.0f, juce::Font::bold, juce::Justification::centredLeft);
    bpmContextLabel.setMinimumHorizontalScale (0.72f);
    bpmContextLabel.setTooltip ("Recommended range only; DAW tempo is unchanged");
    bpmContextLabel.setMouseCursor ({});
    bpmContextLabel.addMouseListener (this, false);

    configureTextButton (syncOffButton, "Off", "Keep this Cadrelle instance independent.", ButtonClick::presses);
    // The joined edges make the three buttons one bar, with Leader joined on both sides.
    syncOffButton.setConnectedEdges (juce::Button::ConnectedOnRight);
    configureTextButton (syncLeaderButton, "Leader", "Publish progression, key, scale, BPM, and sections to followers.", ButtonClick::presses);
    syncLeaderButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    configureTextButton (syncFollowerButton, "Follower", "Follow the shared musical context from the active leader.", ButtonClick::presses);
    syncFollowerButton.setConnectedEdges (juce::Button::ConnectedOnLeft);

    // The buttons start from the mode the processor is in, so a reopened window shows the one in
    // force.
    updateSyncModeButtons (processorRef.getSyncMode());
}

void CadrelleEditor::configureHelp()
{
    configureTextButton (helpButton, "?", "Show help, privacy & tips", ButtonClick::presses);
    addChildComponent (helpPanel, -1);

    const auto instanceId = processorRef.getMcpBridgeInstanceId();
    helpPanel.content.instanceId = instanceId;
    // An empty id leaves nothing to copy, so the button is off.
    helpPanel.content.copyIdButton.setEnabled (instanceId.isNotEmpty());
    helpPanel.content.instanceIdLabel.setText (instanceId, juce::dontSendNotification);

    auto& telemetry = processorRef.getTelemetryClient();
    varnik::SupportDialog::Config support;
    support.product = ProductInfo::productId;
    support.productName = ProductInfo::productName;
    support.version = telemetry.getConfig().version;
    support.format = telemetry.getConfig().pluginFormat;
    support.includeProjectLabel = "Include current project JSON";
    support.endpoint = processorRef.getSupportEndpoint();
    // The host name is read from the telemetry client at each call, not fixed while the dialog is
    // built.
    support.hostNameProvider = [this] { return processorRef.getTelemetryClient().getCurrentDaw(); };
    // The config is moved from here, so it must be complete by now.
    supportDialog = std::make_unique<varnik::SupportDialog> (std::move (support));
    supportDialog->onCaptureProject = [this] { return makeSupportSnapshot(); };
    supportDialog->onDismissed = [this]
    {
        // Leaving the support dialog leads back to the help panel; false brings it forward without
        // taking the keyboard focus.
        helpPanel.setVisible (true);
        helpPanel.toFront (false);
        layoutChildren();
    };
    addChildComponent (*supportDialog, -1);

    welcomeDialog = std::make_unique<varnik::WelcomeDialog> (telemetry, varnik::WelcomeDialog::Config { productDescription, varnik::getMakerPages().terms });
    addChildComponent (*welcomeDialog, -1);

    addChildComponent (arrangementHelp, -1);
}

void CadrelleEditor::configureJsonAndProjects()
{
    // connectChordJsonCallbacks and openChordJsonOverlay dereference the overlay, so neither may
    // run before this line.
    chordJsonOverlay = std::make_unique<ChordJsonOverlay>();
    addChildComponent (*chordJsonOverlay, -1);
    addChildComponent (projectLibrary, -1);

    configureTextButton (chordJsonButton, "{}", "Import/export chord preset as JSON", ButtonClick::presses);
    configureTextButton (projectsButton, "Projects", "Save, load, or delete local projects", ButtonClick::presses);
}

void CadrelleEditor::configureSections()
{
    show (sectionRow);

    show (autoAdvanceButton);
    autoAdvanceButton.addMouseListener (this, false);
    // The title is the name screen readers give the button.
    autoAdvanceButton.setTitle ("Auto-Advance section playback");

    styleLabel (sectionsLabel, "Sections", 12.0f, juce::Font::bold, juce::Justification::centredLeft);

    styleLabel (sectionNameLabel, {}, 10.5f, juce::Font::bold, juce::Justification::centredRight);
    sectionNameLabel.setMinimumHorizontalScale (0.72f);
    // The name label takes no clicks, unlike autoAdvanceButton, whose mouse events the editor
    // listens to.
    sectionNameLabel.setInterceptsMouseClicks (false, false);

    styleLabel (playbackSummaryLabel, {}, 12.5f, juce::Font::bold, juce::Justification::centred);
    playbackSummaryLabel.setMinimumHorizontalScale (0.72f);
    playbackSummaryLabel.setInterceptsMouseClicks (false, false);
}
