#pragma once

#include "editor/look/CustomLookAndFeel.h"
#include "editor/look/EditorWidgets.h"
#include "editor/look/OutputPillLookAndFeel.h"
#include "editor/look/RoleTabLookAndFeel.h"

#include "engine/ChordData.h"
#include "engine/ProgressionTokens.h"
#include "kit/widgets/BrandTitle.h"
#include "kit/display/DisplayMenu.h"
#include "kit/display/EditorScaling.h"
#include "kit/services/FileDragController.h"
#include "kit/widgets/KeyboardNavigationFocus.h"
#include "kit/services/MidiFileSaveController.h"
#include "kit/display/OpenGLRendering.h"
#include "kit/widgets/PopupMenuPlacement.h"
#include "kit/widgets/SmoothViewport.h"
#include "kit/services/SupportDialog.h"
#include "kit/theme/ThemeAttachment.h"
#include "kit/theme/ThemeButton.h"
#include "kit/theme/ThemeMenu.h"
#include "kit/services/WelcomeDialog.h"
#include "panels/ArrangementHelpComponent.h"
#include "panels/ChordJsonOverlay.h"
#include "panels/HelpComponent.h"
#include "panels/MoodGeneratorComponent.h"
#include "panels/ProjectLibraryOverlay.h"
#include "processor/CadrelleProcessor.h"
#include "sync/InstanceSyncMode.h"
#include "views/ChordEditPopover.h"
#include "views/ConfirmationDialog.h"
#include "views/ModalScrimComponent.h"
#include "views/PanelComponent.h"
#include "views/PianoRollComponent.h"
#include "views/ProgressionStripComponent.h"
#include "views/ProgressionUndoRedoHistory.h"
#include "views/SectionRenameDialog.h"
#include "views/SectionRowComponent.h"
#include "views/SectionScalePopover.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

/** The text of the header's tempo label for a section's tempo text; empty hides the label. */
juce::String recommendedBpmContextText (const juce::String& bpm);

/** The plug-in's window. Message thread only.

    A container: every child, panel, overlay, dialog and popover is a member built once in the
    constructor and then only shown and hidden. Everything lies on one logical canvas of
    600 x 860, the content wrapper, scaled as one piece to the window's width; layoutChildren is
    the one place that positions, shows and hides the children. The first values of the controls
    are read from the processor at construction; afterwards the poll timer mirrors it. Its
    colours follow the process's theme, taken from the product's settings file before any child
    exists. The processor calls an open editor through one callback only, cleared first when the
    window closes.
*/
class CadrelleEditor : public juce::AudioProcessorEditor
                     , public juce::Button::Listener
                     , public juce::TextEditor::Listener
                     , public juce::ComboBox::Listener
                     , public juce::Slider::Listener
                     , public juce::DragAndDropContainer
                     , public juce::MultiTimer
                     , public juce::ChangeListener
{
public:
    explicit CadrelleEditor (CadrelleProcessor& processor);
    ~CadrelleEditor() override;

    enum class ArrangementVoiceTab : int
    {
        bass = 0,
        body = 1,
        shimmer = 2
    };

    enum class ChordTimelineHoverSource : int
    {
        none = 0,
        pianoRoll = 1,
        strip = 2
    };

    struct ChordEditDraftSnapshot
    {
        std::vector<EditableProgressionToken> tokens;
        int index = -1;
    };

    struct SuggestionAuditionStep
    {
        std::array<std::vector<int>, 3> layerNotes;
        int durationMs = 0;
    };

    using CustomLookAndFeel = ::CustomLookAndFeel;
    using RoleTabLookAndFeel = ::RoleTabLookAndFeel;
    using OutputPillLookAndFeel = ::OutputPillLookAndFeel;
    using AutoAdvanceButton = ::AutoAdvanceButton;
    using ArrangementKnob = ::ArrangementKnob;
    using DockTipLabel = ::DockTipLabel;

    /** The piano roll's scrolling viewport. */
    class PianoRollViewport : public varnik::SmoothViewport
    {
    };

    /** The logical canvas: always (0, 0, 600, 860), scaled by the editor. Paints and lays out
        nothing until the editor has set its owner.
    */
    class ContentWrapper : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override;
        void paintOverChildren (juce::Graphics& g) override;
        void resized() override;

        CadrelleEditor* owner = nullptr;
    };

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    void comboBoxChanged (juce::ComboBox* comboBox) override;
    void timerCallback (int timerId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Places, shows and hides every child on the logical canvas; calling it twice changes
        nothing.
    */
    void layoutChildren();

    /** Recolours every child from the current theme. */
    void applyThemeColours();

    /** Re-reads the whole processor state into the window. */
    void syncFromProcessor (bool afterOutsideChange);

    /** How many times the window re-read the processor's state. */
    int getSyncCount() const noexcept { return syncCount; }

    juce::Component& getContent() noexcept { return contentWrapper; }
    varnik::ThemeButton& getThemeButton() noexcept { return displayMenu->themeButton; }
    varnik::ThemeMenu& getThemeMenu() noexcept { return *themeMenu; }
    varnik::BrandTitle& getBrandTitle() noexcept { return brandTitle; }
    varnik::EditorScaling& getEditorScaling() noexcept { return *editorScaling; }
    varnik::OpenGLRendering& getOpenGLRendering() noexcept { return *openGLRendering; }
    varnik::DisplayMenu& getDisplayMenu() noexcept { return *displayMenu; }
    juce::Component& getResizeCorner() noexcept { return *resizeCorner; }

    static constexpr int logicalWidth = 600;
    static constexpr int logicalHeight = 860;

    /** The bottom of the laid-out area: the resize corner's 18 physical pixels stay free. */
    static int contentBottomFor (double scale);

private:
    friend class CadrelleEditorProbe;

    // Construction (CadrelleEditorControls.cpp, CadrelleEditorArrangement.cpp)
    void configureControls();
    void configureProgressionArea();
    void configureChordEditing();
    void configureArrangementAndOutputs();
    void configureExportIcons();
    void configureVoiceTabs();
    void configureLayerSwitches();
    void configureOctavesAndVoicings();
    void configureOutputs();
    void configurePianoRoll();
    void configureStatusLine();
    void configureMusicArea();
    void configureMoodGenerator();
    void configureHelp();
    void configureJsonAndProjects();
    void configureSections();
    void moveChildrenIntoContent();
    void startUp();
    void addDisplayControls();
    int showPianoRollOutputMode() const;

    // Control factories (CadrelleEditorFactories.cpp)
    void show (juce::Component& control);
    void configureTextButton (juce::TextButton& button, const juce::String& caption, const juce::String& tooltip, bool clickingTogglesState);
    void configureLabel (juce::Label& label, const juce::String& text);
    void configureCaptionLabel (juce::Label& label, const juce::String& text);
    void configureOctaveChoice (juce::Label& label, juce::ComboBox& combo, const juce::String& text, int octave);
    void configureVoicingChoice (juce::Label& label, juce::ComboBox& combo, const juce::String& text, int voicing);
    void configureKnob (juce::Slider& knob, const juce::String& tooltip, double minimum, double maximum, std::function<juce::String (double)> textFunction);
    void configureOutputPill (juce::TextButton& pill, const juce::String& caption);
    void configureScaleCombo (juce::ComboBox& combo);
    void styleLabel (juce::Label& label, const juce::String& text, float height, bool bold, juce::Justification justification);

    // Layout (CadrelleEditorLayout.cpp)
    void layoutHeader();
    void layoutNormalMode();
    void layoutArrangementPanel();
    void layoutPopoverMode();
    void layoutPianoRoll (int top, int bottom, bool popoverMode);
    void layoutStatusPanel (int bottom);
    void layoutOverlays();
    void layoutSectionScalePopover();
    void setAddChordColumn (bool wanted);
    void placeResizeCorner();
    void paintContent (juce::Graphics& g);
    void paintContentOverChildren (juce::Graphics& g);
    bool anyFullOverlayVisible() const;
    std::vector<juce::Component*> lookAndFeelChildren();

    // Children's callbacks (CadrelleEditorCallbacks.cpp)
    void connectControlCallbacks();
    void connectProgressionCallbacks();
    void connectChordEditCallbacks();
    void connectDialogCallbacks();
    void connectKnobMenuCallbacks();
    void connectPianoRollCallbacks();
    void connectPanelCallbacks();
    void connectSectionRowCallbacks();
    void showStatus (const juce::String& text);
    void showStatus (const juce::String& text, juce::Colour colour);
    bool isFollower() const;

    // Control routing (CadrelleEditorRouting.cpp)
    void openOverlay (juce::Component& overlay);
    void commitArrangementKnobValue (juce::Slider& knob);
    void submitProgression();
    void applyShimmerLaneMode (int lane);
    void selectArrangementVoiceTab (ArrangementVoiceTab tab);
    void toggleOutputLayerModeFromUi (CadrelleProcessor::OutputLayerMode layer);
    void applySyncModeFromUi (InstanceSync::Mode mode);
    void applySongKeyAndScale (const juce::String& key, const juce::String& scale);

    /** Brings the switches, choices, knobs, pills and segments in step with the stored state. */
    void mirrorArrangementControls();

    /** Timer 1: mirrors host parameter changes into their controls once they reach the state. */
    void mirrorHostParametersOnChange();

    // Behaviour (CadrelleEditorBehaviour.cpp)
    void updateSharedEditingControlsForSyncMode();
    void refreshUpdateStatus();
    void applyHelpButtonColours();
    ProgressionUndoRedoSnapshot captureProgressionHistorySnapshot() const;
    void stopSuggestionAudition();
    void ensureSelectedSection (bool applyToState);
    void updateTransportDisplay();
    void updateSectionNameLabel();
    juce::Colour accentForArrangementVoice (ArrangementVoiceTab tab) const;
    void updateArrangementVoiceTabButtons();
    void syncLegatoButtonFromState (const SectionMode::SectionData& section);
    void syncArrangementKnobsFromComboBoxes();
    void showArrangementKnobMenu (juce::Slider& knob, juce::ComboBox& combo);
    void showOutputLayerKnobMenu();
    void setOutputLayerModeFromUi (CadrelleProcessor::OutputLayerMode mode);
    void applyOutputLayerKnobColours();
    void updateShimmerControlsEnabledState();
    bool currentProgressionHasShimmerOutput() const;
    void syncOutputLayerButtons (CadrelleProcessor::OutputLayerMode mode, bool notify);
    void refreshMidiExportTooltips();
    void updateSyncModeButtons (InstanceSync::Mode mode);
    void refreshProgressionStrip (const juce::String& progression);
    void handleChordTimelinePress (int index, juce::Component* source, juce::Point<int> position);
    void handleChordTimelineDrag (int index, juce::Component* source, juce::Point<int> position);
    void handleChordTimelineRelease (int index, juce::Component* source, juce::Point<int> position);
    void setChordTimelineHoverIndex (int index, ChordTimelineHoverSource source);
    void openChordEditorForIndex (int index);
    void openChordEditorForAppend();
    void openChordEditorForInsert (int index, bool after);
    void showChordTimelineContextMenu (int index, juce::Component* source, juce::Point<int> position);
    void clearChordEditPreview (bool restoreProgression);
    void updateChordEditPreview (int index, const juce::String& chordText);
    void deleteChordEditPreviewToken (int index);
    void undoChordEditDraftEdit();
    void redoChordEditDraftEdit();
    void materializeCurrentChordEditDraft (bool commit);
    void setProgressionFromTokens (const std::vector<EditableProgressionToken>& tokens);
    void selectChordTimelineIndex (int index);
    void applyGeneratedMoodSections (const std::vector<SectionMode::SectionData>& sections);
    void confirmAbandonChordProgressionEditorThen (std::function<void()> action);
    void animatePlayhead();

    struct ChordPress
    {
        int index = -1;
        juce::Component* source = nullptr;
        juce::Point<int> position;
        bool active = false;
        bool holdFired = false;
    };

    struct ChordEditDraftHistoryState
    {
        juce::String lastCommittedText;
        int index = -1;
        bool applying = false;
        bool dirty = false;
        bool restoring = false;
    };

    struct PollCache
    {
        int syncMode = 0;
        bool externalLeaderActive = false;
        juce::uint64 processorChangeCounter = 0;
        bool syncModeChangePending = false;
        int outputLayerMode = 0;
        bool bassLegato = false;
        bool bodyLegato = true;
        bool shimmerLegato = true;
        int bodyVoicing = 0;
        int shimmerVoicing = 0;
        int selectedSectionIndex = -1;
        int keptSectionIndex = -1;
    };

    // First, so the stored theme is current before any child exists, and last to go.
    varnik::ThemeAttachment themeAttachment;
    juce::String currentProjectName;
    juce::String currentProjectId;
    CadrelleProcessor& processorRef;
    varnik::FileDragController fileDragController { {} };
    varnik::MidiFileSaveController midiFileSaveController { {} };
    bool firstPollPending = true;
    juce::uint32 statusHoldUntilMs = 0;
    int chordInsertIndex = -1;
    bool chordInsertAfter = false;
    ChordPress chordPress;
    ChordTimelineHoverSource chordHoverSource = ChordTimelineHoverSource::none;
    bool chordEditPreviewActive = false;
    bool chordEditPreviewPending = false;
    int chordEditPreviewIndex = -1;
    juce::String chordEditPreviewBaseText;
    std::vector<EditableProgressionToken> chordEditDraftTokens;
    std::vector<ChordData> chordEditPreviewChords;
    std::vector<std::array<std::vector<int>, 3>> chordEditPreviewChannelNotes;
    std::vector<ChordEditDraftSnapshot> chordEditDraftUndo, chordEditDraftRedo;
    ChordEditDraftHistoryState chordEditDraftHistoryState;
    juce::Rectangle<int> editFocusArea, arrangementPanelArea, sectionsPanelArea, outputsPanelArea;
    ArrangementVoiceTab selectedVoiceTab = ArrangementVoiceTab::body;
    ProgressionUndoRedoHistory progressionHistory;
    bool applyingProgressionHistory = false;
    std::unique_ptr<juce::MouseListener> keyboardFocusMouseListener;
    varnik::BrandTitle brandTitle { "Cadrelle", varnik::theme::Slot::base };
    juce::TextEditor progressionEditor { {}, 0 };
    juce::TextButton progressionPanelCloseButton;
    PanelComponent progressionPanel;
    ProgressionStripComponent progressionStrip;
    ModalScrimComponent chordEditScrim;
    ChordEditPopover chordEditPopover;
    ConfirmationDialog confirmationDialog;
    SectionRenameDialog sectionRenameDialog;
    SectionScalePopover sectionScalePopover;
    juce::TextButton allTabButton { "All" }, bassTabButton { "Bass" }, bodyTabButton { "Body" }, shimmerTabButton { "Shimmer" };
    std::unique_ptr<juce::DrawableButton> bassExportButton, bodyExportButton, shimmerExportButton;
    juce::Label bassHeaderLabel;
    juce::TextButton bassAddFifthButton { "+5th" };
    juce::Label bodyHeaderLabel;
    juce::TextButton bodyAddRootButton { "Root" }, bodyAddFifthButton { "5th" }, bodyWithShimmerButton { "Shimmer" };
    juce::Label shimmerHeaderLabel;
    juce::TextButton shimmerLaneOffButton { "Off" }, shimmerLaneTopButton { "Top" }, shimmerLaneColorButton { "Color" }, shimmerLaneHaloButton { "Halo" };
    juce::Label bassOctaveLabel;
    juce::ComboBox bassOctaveCombo;
    ArrangementKnob bassOctaveKnob;
    juce::Label bodyOctaveLabel;
    juce::ComboBox bodyOctaveCombo;
    ArrangementKnob bodyOctaveKnob;
    juce::Label shimmerOctaveLabel;
    juce::ComboBox shimmerOctaveCombo;
    ArrangementKnob shimmerOctaveKnob;
    juce::TextButton legatoButton { "Legato" };
    juce::Label bodyVoicingLabel;
    juce::ComboBox bodyVoicingCombo;
    ArrangementKnob bodyVoicingKnob;
    juce::Label shimmerVoicingLabel;
    juce::ComboBox shimmerVoicingCombo;
    ArrangementKnob shimmerVoicingKnob;
    juce::Label channelOneLabel;
    juce::Label outputsLabel;
    juce::Label outputHintLabel;
    juce::TextButton outputAllPill { "All" }, outputBassPill { "Bass" }, outputBodyPill { "Body" }, outputShimmerPill { "Shimmer" };
    ArrangementKnob outputLayerKnob;
    juce::Label outputLayerKnobLabel;
    juce::TextButton bassAddOctaveButton { "+Oct" };
    juce::Label musicLabel;
    juce::Label keyCaptionLabel;
    juce::ComboBox keyCombo;
    juce::Label scaleCaptionLabel;
    juce::ComboBox scaleCombo;
    juce::Label bpmCaptionLabel;
    juce::Label bpmContextLabel;
    juce::Label syncCaptionLabel;
    juce::TextButton syncOffButton, syncLeaderButton, syncFollowerButton;
    juce::Rectangle<int> headerDividerArea;
    juce::Label pianoRollTitleLabel;
    juce::Label pianoRollHintLabel;
    juce::TextButton showPlayingSectionButton;
    std::unique_ptr<juce::DrawableButton> allExportButton;
    PianoRollViewport pianoRollViewport;
    PianoRollComponent pianoRoll;
    juce::Label statusLabel;
    juce::Label statusDetailLabel;
    DockTipLabel dockTipLabel;
    juce::Rectangle<int> statusPanelArea, statusRowArea;
    juce::TextButton helpButton;
    HelpComponent helpPanel;
    std::unique_ptr<varnik::SupportDialog> supportDialog;
    std::unique_ptr<varnik::WelcomeDialog> welcomeDialog;
    ArrangementHelpComponent arrangementHelp;
    juce::TextButton moodGeneratorButton;
    MoodGeneratorComponent moodGenerator;
    std::unique_ptr<ChordJsonOverlay> chordJsonOverlay;
    ProjectLibraryOverlay projectLibrary;
    juce::TextButton chordJsonButton;
    juce::TextButton projectsButton;
    SectionRowComponent sectionRow;
    juce::Label sectionsLabel, sectionNameLabel, playbackSummaryLabel;
    AutoAdvanceButton autoAdvanceButton;
    CustomLookAndFeel customLookAndFeel;
    RoleTabLookAndFeel roleTabLookAndFeel;
    OutputPillLookAndFeel outputPillLookAndFeel;
    std::vector<SuggestionAuditionStep> suggestionAuditionSteps;
    size_t suggestionAuditionStepIndex = 0;
    bool pollRefreshFlag = false;
    varnik::KeyboardNavigationFocus::Tracker keyboardFocusTracker { *this };
    PollCache pollCache;
    ContentWrapper contentWrapper;
    varnik::PopupMenuPlacement::Host popupMenuHost;

    // Built by the start-up tail; the display controls go first when the window closes, the
    // scaling and the corner stay to the end so a pending size is still saved.
    std::unique_ptr<juce::ResizableCornerComponent> resizeCorner;
    std::unique_ptr<varnik::EditorScaling> editorScaling;
    std::unique_ptr<varnik::OpenGLRendering> openGLRendering;
    std::unique_ptr<varnik::ThemeMenu> themeMenu;
    std::unique_ptr<varnik::DisplayMenu> displayMenu;
    std::unique_ptr<juce::VBlankAttachment> vblankAttachment;

    int syncCount = 0;

    /** Asks for the editor-open heartbeat once, a quarter second after the window opened. Owned
        rather than left to Timer::callAfterDelay, whose pending call outlives a closed window
        and is never freed when the process ends first; going with the window, it sends nothing
        for a window closed sooner.
    */
    struct OpenHeartbeatDelay : juce::Timer
    {
        void timerCallback() override
        {
            stopTimer();
            if (onDue != nullptr)
                onDue();
        }

        std::function<void()> onDue;
    };

    OpenHeartbeatDelay openHeartbeatDelay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CadrelleEditor)
};
