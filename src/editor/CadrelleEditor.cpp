#include "CadrelleEditor.h"

#include "processor/ProductInfo.h"
#include "sync/InstanceSync.h"

#include "kit/theme/ThemeState.h"

namespace
{
    /** A click outside every text field ends typing: the keys go to what keyTakerFor names for
        the clicked component.
    */
    class KeyboardFocusMouseListener : public juce::MouseListener
    {
    public:
        using KeyTakerFor = std::function<juce::Component& (juce::Component& clicked)>;

        explicit KeyboardFocusMouseListener (KeyTakerFor keyTakerForClick) : keyTakerFor (std::move (keyTakerForClick)) {}

        void mouseDown (const juce::MouseEvent& e) override
        {
            for (auto* c = e.eventComponent; c != nullptr; c = c->getParentComponent())
                if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
                    return;

            keyTakerFor (*e.eventComponent).grabKeyboardFocus();
        }

    private:
        KeyTakerFor keyTakerFor;
    };

    constexpr int heartbeatDelayMs = 250;
}

CadrelleEditor::CadrelleEditor (CadrelleProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit)
    , themeAttachment (*this, ProductInfo::settingsFolder)
    , processorRef (processorToEdit)
    , pianoRoll (processorToEdit)
{
    popupMenuHost.setAlwaysOnTop (true);

    setLookAndFeel (&customLookAndFeel);
    setWantsKeyboardFocus (true);
    keyboardFocusMouseListener = std::make_unique<KeyboardFocusMouseListener> (
        [this] (juce::Component& clicked) -> juce::Component& { return keyTakerForClickOn (clicked); });
    addMouseListener (keyboardFocusMouseListener.get(), true);

    brandTitle.setVisible (true);
    addChildComponent (brandTitle, -1);
    addChildComponent (progressionPanel, -1);

    configureControls();
    connectControlCallbacks();

    contentWrapper.owner = this;
    contentWrapper.setVisible (true);
    addChildComponent (contentWrapper, -1);
    moveChildrenIntoContent();

    popupMenuHost.setVisible (true);
    contentWrapper.addChildComponent (popupMenuHost, -1);

    startUp();
}

void CadrelleEditor::moveChildrenIntoContent()
{
    // Collected top-most first, so inside the wrapper the child added last lies lowest.
    std::vector<juce::Component*> children;
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* child = getChildComponent (i); child != &contentWrapper)
            children.push_back (child);

    for (auto* child : children)
        contentWrapper.addChildComponent (child, -1);
}

void CadrelleEditor::startUp()
{
    addDisplayControls();

    applyThemeColours();
    themeAttachment.onThemeChanged = [this] { applyThemeColours(); };

    // Applying the scale is what gives the window its size and its limits.
    editorScaling->initialise();
    openGLRendering->applyStartupChoice();

    startTimer (1, pollIntervalMs);
    vblankAttachment = std::make_unique<juce::VBlankAttachment> (this, [this] { animatePlayhead(); });

    processorRef.getUpdateChecker().addChangeListener (this);
    refreshUpdateStatus();
    helpPanel.content.usageToggle.setToggleState (processorRef.getTelemetryClient().isTelemetryEnabled(), juce::dontSendNotification);

    if (welcomeDialog != nullptr)
    {
        welcomeDialog->setBounds (0, 0, logicalWidth, logicalHeight);
        if (welcomeDialog->showIfNeeded())
            layoutChildren();
    }

    openHeartbeatDelay.onDue = [this] { processorRef.getTelemetryClient().sendHeartbeatOnOpenIfAllowed(); };
    openHeartbeatDelay.startTimer (heartbeatDelayMs);

    {
        juce::String progression;
        processorRef.readStoredState ([&progression] (const CadrelleProcessor::PersistentState& state) { progression = state.progression; });
        refreshProgressionStrip (progression);
    }

    ensureSelectedSection (WorkingState::keep);
    historyFollowsLeader = isFollower();
    progressionHistory.reset (captureProgressionHistorySnapshot());
    pollCache.projectApplyCount = processorRef.portableProjectApplyCount.load(); // only later ones are announced
    pollCache.stateReplacements = processorRef.getStateReplacementCount();

    // A size that does not change calls no resized(), so the layout runs here as well.
    layoutChildren();
    placeResizeCorner();
}

void CadrelleEditor::addDisplayControls()
{
    // The host may resize the window; the corner is the editor's own, not JUCE's.
    setResizable (true, false);

    editorScaling = std::make_unique<varnik::EditorScaling> (*this, *getConstrainer(), ProductInfo::settingsFolder, varnik::EditorScalingConfig {});
    contentWrapper.addChildComponent (*editorScaling);

    openGLRendering = std::make_unique<varnik::OpenGLRendering> (*this, ProductInfo::settingsFolder);
    contentWrapper.addAndMakeVisible (*openGLRendering);

    // Hidden for the window's whole life: themes are chosen through the theme button.
    themeMenu = std::make_unique<varnik::ThemeMenu> (ProductInfo::settingsFolder);
    contentWrapper.addChildComponent (*themeMenu);

    displayMenu = std::make_unique<varnik::DisplayMenu> (*editorScaling, *themeMenu, openGLRendering.get());
    contentWrapper.addAndMakeVisible (*displayMenu);

    // On the editor itself, so it stays in the real window corner at every scale.
    resizeCorner = std::make_unique<juce::ResizableCornerComponent> (this, getConstrainer());
    addAndMakeVisible (*resizeCorner);
}

CadrelleEditor::~CadrelleEditor()
{
    // Text typed just before the window closed is sent, not dropped with the typing delay.
    if (isTimerRunning (2))
        submitProgression();

    processorRef.onSharedSelectionApplied = nullptr;
    themeAttachment.onThemeChanged = nullptr;
    vblankAttachment.reset();

    // The OpenGL context leaves while the editor it is attached to still exists.
    displayMenu.reset();
    openGLRendering.reset();
    themeMenu.reset();

    // A chord held or auditioned when the window closes must not keep sounding.
    chordEditPopover.holdToPreviewButton.stopPreview();
    endChordPress();
    stopSuggestionAudition();
    sendPreviewStop();
    midiFileSaveController->cancel();
    removeMouseListener (keyboardFocusMouseListener.get());

    // No component may still draw through a look-and-feel member when that member goes.
    setLookAndFeel (nullptr);
    for (auto* child : lookAndFeelChildren())
        child->setLookAndFeel (nullptr);

    stopTimer (1);
    stopTimer (2);
    stopTimer (3);

    // A change made just before the window closed is not left to the publish timer.
    processorRef.getInstanceSync().flushPendingPublish();

    progressionEditor.removeListener (this);
    for (auto* combo : { &bodyVoicingCombo, &shimmerVoicingCombo })
        combo->removeListener (this);
    for (auto* knob : { &bodyVoicingKnob, &shimmerVoicingKnob })
        knob->removeListener (this);
    for (auto* pill : { &outputAllPill, &outputBassPill, &outputBodyPill, &outputShimmerPill })
        pill->removeListener (this);
    outputLayerKnob.removeListener (this);
    for (auto* combo : { &bassOctaveCombo, &bodyOctaveCombo, &shimmerOctaveCombo })
        combo->removeListener (this);
    for (auto* knob : { &bassOctaveKnob, &bodyOctaveKnob, &shimmerOctaveKnob })
        knob->removeListener (this);
    keyCombo.removeListener (this);
    scaleCombo.removeListener (this);
    bpmContextLabel.removeMouseListener (this);
    moodGeneratorButton.removeListener (this);
    statusLabel.removeMouseListener (this);
    dockTipLabel.removeMouseListener (this);
    dockTipLabel.onTextChanged = nullptr;
    processorRef.getUpdateChecker().removeChangeListener (this);
}

std::vector<juce::Component*> CadrelleEditor::lookAndFeelChildren()
{
    return { &bassTabButton, &bodyTabButton, &shimmerTabButton,
             &bassAddOctaveButton, &bassAddFifthButton, &bodyAddRootButton, &bodyAddFifthButton, &bodyWithShimmerButton,
             &shimmerLaneOffButton, &shimmerLaneTopButton, &shimmerLaneColorButton, &shimmerLaneHaloButton,
             &legatoButton,
             &outputAllPill, &outputBassPill, &outputBodyPill, &outputShimmerPill,
             &bassOctaveKnob, &bodyOctaveKnob, &shimmerOctaveKnob, &bodyVoicingKnob, &shimmerVoicingKnob, &outputLayerKnob };
}

void CadrelleEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &processorRef.getUpdateChecker())
    {
        ++updateNoticeCount; // the poll looks again: the status line may offer the update now
        refreshUpdateStatus();
    }
}

