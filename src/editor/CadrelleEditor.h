#pragma once

#include "look/CustomLookAndFeel.h"
#include "look/EditorWidgets.h"
#include "look/OutputPillLookAndFeel.h"
#include "look/RoleTabLookAndFeel.h"

#include "engine/ChordData.h"
#include "engine/ProgressionTokens.h"
#include "kit/widgets/BrandTitle.h"
#include "kit/display/DisplayMenu.h"
#include "kit/display/EditorScaling.h"
#include "kit/services/FileDragController.h"
#include "kit/widgets/KeyboardNavigationFocus.h"
#include "kit/widgets/MessageLabel.h"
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

    /** One step of the chord-edit draft's history: the whole draft as progression text with
        the open chord merged in. Two steps are the same when their texts are.
    */
    struct ChordEditDraftSnapshot
    {
        juce::String text;
        int tokenIndex = -1;
        bool tokenOpen = false;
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

    /** The piano roll's viewport: it scrolls the pitch rows only, rounds the roll's corners
        off and repaints the roll whenever the view moves, since the roll's chord names follow
        the visible top.
    */
    class PianoRollViewport : public varnik::SmoothViewport
    {
    public:
        void paint (juce::Graphics& g) override;
        void paintOverChildren (juce::Graphics& g) override;
        void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;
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

    /** How much of the window a copy of the processor's state renews. */
    enum class Refresh
    {
        asStored, // the first poll: shows the active section as it is stored
        full      // after any wholesale change: re-applies the selected section to the working state
    };

    /** Copies the processor's state into every widget and refills the poll's mirror. */
    void syncFromProcessor (Refresh refresh);

    /** A wholesale change of the song made by the window itself (a deletion, generated
        sections, an import, a load): one full refresh, then one undo step for all of it.
    */
    void syncFromProcessorAsOneUndoStep();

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

    // Control factories (CadrelleEditorFactories.cpp)
    void show (juce::Component& control);
    /** Whether a click on a text button flips its toggle state or only presses it. */
    enum class ButtonClick
    {
        presses,
        toggles
    };

    void configureTextButton (juce::TextButton& button, const juce::String& caption, const juce::String& tooltip, ButtonClick click);
    void configureLabel (juce::Label& label, const juce::String& text);
    void configureCaptionLabel (juce::Label& label, const juce::String& text);
    void configureOctaveChoice (juce::Label& label, juce::ComboBox& combo, const juce::String& text, int octave);
    void configureVoicingChoice (juce::Label& label, juce::ComboBox& combo, const juce::String& text, int voicing);
    void configureKnob (juce::Slider& knob, const juce::String& tooltip, double minimum, double maximum, std::function<juce::String (double)> textFunction);
    void configureOutputPill (juce::TextButton& pill, const juce::String& caption);
    void configureScaleCombo (juce::ComboBox& combo);
    void styleLabel (juce::Label& label, const juce::String& text, float height, juce::Font::FontStyleFlags style, juce::Justification justification);

    // Layout (CadrelleEditorLayout.cpp)
    void layoutHeader();
    void layoutNormalMode();
    void layoutArrangementPanel();
    void layoutPopoverMode();
    void layoutPianoRoll (int top, int bottom, bool popoverMode);
    void layoutStatusPanel (int bottom);
    /** The dock tip takes the width its text needs, at most half the line; the status line the rest. */
    void placeStatusLine();
    void layoutOverlays();
    void layoutSectionScalePopover();
    void setAddChordColumnShown (bool shown);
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
    bool isFollower() const;

    // The mood generator panel's glue (CadrelleEditorMood.cpp)
    void connectMoodGeneratorCallbacks();
    void mirrorMoodGenerator (const CadrelleProcessor::PersistentState& state);
    void storeMoodGeneratorSettings();

    /** Replaces the song by generated sections, named A, B, ... and the first selected, as one
        undo step; nothing on a follower or for an empty list.
    */
    void applyGeneratedMoodSections (const std::vector<SectionMode::SectionData>& sections);

    /** The song as a project envelope for a support request, named after the project file last
        loaded or saved; empty when the song is not a valid portable project.
    */
    juce::String makeSupportSnapshot() const;

    // The project library's actions (CadrelleEditorProjects.cpp)
    juce::File getProjectDirectory() const;
    void connectProjectLibraryCallbacks();
    void openProjectLibrary();
    void saveProjectRequested (const juce::String& name, const juce::String& description);
    void saveProjectFile (const juce::String& name, const juce::String& description, const juce::File& target);

    /** What a save does with a file already at its target that this window did not load. */
    enum class ExistingFile
    {
        refuse,
        overwrite
    };

    void writeProjectFile (const juce::File& target, const juce::var& project, const juce::String& name,
                           const juce::String& description, ExistingFile existingFile);
    void loadProjectFile (const juce::File& file);
    void deleteProjectFile (const juce::File& file);
    void openProjectFolder();
    void refreshProjectLibrary (const juce::String& selectedPath);

    /** One outcome of a project action, on the status line and in the library's message line. */
    void reportProjectOutcome (const juce::String& statusText, juce::Colour statusColour, int holdMs,
                               const juce::String& libraryText, ProjectLibraryOverlay::MessageKind libraryMessage);

    // Chord preset JSON and the channel-routing card (CadrelleEditorChordJson.cpp)
    void connectChordJsonCallbacks();
    /** "{}": the song's sections as JSON in the overlay, the poll stopped until it closes. */
    void openChordJsonOverlay();
    /** Every section replaced by the chain, the first selected, as one undo step. */
    void applyImportedSections (const SectionMode::SectionChain& chain, const juce::String& statusText);

    // Control routing (CadrelleEditorRouting.cpp)
    void openOverlay (juce::Component& overlay);
    void closeProgressionTextPanel();
    void toggleHelpPanel();
    void toggleMoodGeneratorPanel();
    void showPlayingSection();

    /** The song's key and scale from the two combo boxes, for the song and every section that
        follows it.
    */
    void applySongKeyAndScale();

    // The arrangement controls (CadrelleEditorArrangementControls.cpp)
    void selectArrangementVoiceTab (ArrangementVoiceTab tab);
    void setLegatoEnabledForActiveVoice (bool enabled);
    void updateBodyLayerButtons();
    void applyShimmerLaneMode (int lane);
    /** The working state into the selected section, as one step of the song's history. */
    void storeArrangementInSection();
    ArrangementKnob* arrangementKnobOf (juce::Slider* slider) noexcept;
    void commitArrangementKnobValue (juce::Slider* knob);
    juce::PopupMenu makeArrangementKnobMenu (const juce::ComboBox& combo) const;
    void chooseFromArrangementKnobMenu (juce::ComboBox& combo, int id);
    void applyVoicingChoice (juce::ComboBox& combo);
    void applyOctaveChoice (juce::ComboBox& combo);

    // The output buttons (CadrelleEditorOutputs.cpp)
    /** The processor's mode as playback reads it: beyond the seven, All. */
    CadrelleProcessor::OutputLayerMode currentOutputLayerMode() const;
    void toggleOutputLayerModeFromUi (CadrelleProcessor::OutputLayerMode layer);

    // Hover hints and presses (CadrelleEditorHints.cpp)
    bool isOutputPill (const juce::Component* component) const noexcept;
    juce::Component* exportIconOf (const juce::MouseEvent& e) const noexcept;
    juce::String outputHintFor (const juce::Component* pill) const;
    const char* fixedDockTipFor (const juce::Component* control) const noexcept;
    bool hasDockTip (const juce::Component* control) const noexcept;
    juce::String dockTipFor (const juce::Component* control) const;

    // Sync segments and the follower's read-only window (CadrelleEditorSyncMode.cpp)
    /** What asking for Leader does while another live leader holds the leader file. */
    enum class OtherLeader
    {
        askFirst,
        kickOff // forces leadership away from it, as "Kick Off" does
    };

    void applySyncModeFromUi (InstanceSync::Mode mode, OtherLeader otherLeader);
    bool closeSharedEditorsForFollower();
    void updateLeaderSegmentForOutsideLeader();

    // Status line (CadrelleEditorMirror.cpp)
    /** Reports an outcome; it stays until the hold passes or a newer message replaces it, and
        only then does the poll show the compile state again. The one-argument form keeps the
        line's colour.
    */
    void showStatus (const juce::String& text, juce::Colour colour, int holdMs = defaultStatusHoldMs);
    void showStatus (const juce::String& text);
    bool statusHoldHasPassed() const noexcept;
    /** Every text of the status line goes through here, so the row is shared anew for it. */
    void writeStatusLine (const juce::String& text, juce::Colour colour);
    void showCompileState();

    // Poll (CadrelleEditorPoll.cpp)
    struct PollKey
    {
        juce::uint64 stateRevision = 0, publishedBanks = 0, projectApplyCount = 0, stateReplacements = 0, updateNotices = 0;
        int playingIndex = -1, nextIndex = -1, barsToNext = -1, syncMode = 0, selectorStep = -1, hoveredChord = -1, viewedSection = -1;
        bool playing = false, compilePending = false, notesSounding = false, outsideLeader = false, holdPassed = true;
        bool popoverVisible = false, draftShown = false;

        bool operator== (const PollKey&) const = default;
    };

    PollKey readPollKey();
    void pollProcessor();
    void updateTransportDisplay();
    void followPlayingSection();
    void mirrorChangedHostValues();
    void feedTimelineViews();
    void updateSectionRowPlayback (int playing);
    void updatePlayingSectionChip (int playing);
    bool hasActiveExternalLeaderThrottled();
    Compiled::SnapshotPtr viewedSectionSnapshot() const;
    int pianoRollLayerMode() const;
    void applyPianoRollLayerMode();
    void runChordHold();

    // Sections (CadrelleEditorSections.cpp)
    void syncToActiveSection();
    SectionMode::SectionData makeDefaultSection() const;
    void refreshSectionScalePopover();
    void closeSectionScalePopover();

    // Section actions (CadrelleEditorSectionActions.cpp)
    void selectSectionFromUi (int index);
    void playSectionNow (int index);
    void commitSectionReorder();
    void addEmptySection();
    void showSectionContextMenu (int index, juce::Component* chip, juce::Point<int> screenPosition);
    juce::PopupMenu makeSectionContextMenu (int index) const;
    void handleSectionMenuChoice (int index, int choice);
    void openSectionRenameDialog (int index);
    void copySection (int index);
    void openSectionScalePopover (int index);
    void confirmDeleteSection (int index);
    void deleteSectionConfirmed (int index, int expectedCount, const juce::String& expectedName);
    void renameSection (int index, const juce::String& name);
    void applySectionScale (int index, SectionScalePopover::ScaleSource source, const juce::String& rootKey, const juce::String& scaleName);
    void toggleAutoAdvance();
    void onSharedSelectionApplied();
    void giveSectionRowChain (const SectionMode::SectionChain& chain);

    /** Whether making sure of a selected section also copies it into the working state. */
    enum class WorkingState
    {
        keep,
        takeSelectedSection
    };

    void ensureSelectedSection (WorkingState workingState);
    void updateSectionNameLabel();

    /** Whole bars until the next section as the section name line counts them; -1 for none. */
    static int barsUntilNextSection (double beats);

    // Progression text and history (CadrelleEditorHistory.cpp)
    void submitProgression();
    void submitTypedProgressionWhenDue();
    void openProgressionTextPanel();

    /** The song as the history sees it now, with the selected section as it is being edited. */
    ProgressionUndoRedoSnapshot captureProgressionHistorySnapshot() const;
    void commitProgressionHistoryIfChanged();
    void applyProgressionHistorySnapshot (const ProgressionUndoRedoSnapshot& snapshot);

    enum class HistoryStep
    {
        undo,
        redo
    };

    void stepProgressionHistory (HistoryStep step);
    void followHistoryAfterRefresh (Refresh refresh);
    void leaveEditsOfAnotherSection();
    bool isQuestionOpen() const;

    /** What takes the keyboard after a click on clicked outside every text field: the open
        popover or dialog the click landed in, so that its Return and Escape keep working
        whatever inside it was pressed; elsewhere the editor.
    */
    juce::Component& keyTakerForClickOn (juce::Component& clicked);

    /** Keeps commits out of the history while the window itself replaces the song. */
    class ScopedHistoryGuard
    {
    public:
        explicit ScopedHistoryGuard (CadrelleEditor& editorToGuard) : editor (editorToGuard), saved (editor.applyingProgressionHistory)
        {
            editor.applyingProgressionHistory = true;
        }

        ~ScopedHistoryGuard() { editor.applyingProgressionHistory = saved; }

    private:
        CadrelleEditor& editor;
        const bool saved;

        JUCE_DECLARE_NON_COPYABLE (ScopedHistoryGuard)
    };

    static constexpr int defaultStatusHoldMs = 2000;
    static constexpr int pollIntervalMs = 33;

    // The controls shown from the state, for the actions and the poll alike
    void updateSharedEditingControlsForSyncMode();
    void refreshUpdateStatus();
    void applyHelpButtonColours();
    juce::Colour accentForArrangementVoice (ArrangementVoiceTab tab) const;
    void updateArrangementVoiceTabButtons();
    void syncLegatoButtonFromState (const SectionMode::SectionData& section);
    void syncArrangementKnobsFromComboBoxes();
    void showArrangementKnobMenu (juce::Slider& knob, juce::ComboBox& combo);
    /** The seven modes, the shown one ticked: a stored mode beyond them is All, as playback hears it. */
    juce::PopupMenu makeOutputLayerKnobMenu() const;
    void showOutputLayerKnobMenu();
    void setOutputLayerModeFromUi (CadrelleProcessor::OutputLayerMode mode);
    void applyOutputLayerKnobColours();
    void updateShimmerControlsEnabledState();
    bool currentProgressionHasShimmerOutput() const;

    enum class OutputLayerSync
    {
        buttonsOnly,
        processorToo
    };

    /** Shows a mode on the output buttons; with the processor too, first makes the processor
        agree, folding a Shimmer mode to All where the section has no Shimmer notes.
    */
    void syncOutputLayerButtons (CadrelleProcessor::OutputLayerMode mode, OutputLayerSync sync);
    void refreshMidiExportTooltips();

    // MIDI export (CadrelleEditorMidiExport.cpp): the section on screen as a file, from the four
    // export icons, by drag, copy or save.
    /** 0 the All icon, 1 Bass, 2 Body, 3 Shimmer; -1 for anything else. */
    int midiExportLayerOf (const juce::Component* component) const noexcept;
    /** A fresh file in a fresh export folder; an empty file on any failure. */
    juce::File createMidiExportFileForButton (juce::Component* button);
    void updateMidiExportIconStates();
    bool isUsableMidiExportIcon (const juce::Component* component) const;
    /** True when the press was on an export icon, usable or not. */
    bool handleMidiExportPress (const juce::MouseEvent& e);
    void handleMidiExportDrag (const juce::MouseEvent& e);
    juce::PopupMenu makeMidiExportOptionsMenu() const;
    void showMidiExportOptionsMenu (juce::Component* button);
    void handleMidiExportMenuChoice (juce::Component* button, int choice);
    void copyMidiExportToClipboard (const juce::File& file, const juce::String& layerText);
    void saveMidiExportToDrive (const juce::File& file, const juce::String& layerText);

    enum class ExportOutcome
    {
        succeeded,
        failed
    };

    void showMidiExportStatus (const juce::String& text, ExportOutcome outcome);

    void updateSyncModeButtons (InstanceSync::Mode mode);
    void refreshProgressionStrip (const juce::String& progression);

    // The chord timeline (CadrelleEditorTimeline.cpp): one hover for both views, a click or a
    // hold on a chord, its preview, and the timeline menu.
    void setChordTimelineHoverIndex (int index, ChordTimelineHoverSource source);
    void handleChordTimelinePress (int index, juce::Component* view, juce::Point<int> position);
    void handleChordTimelineDrag (juce::Component* view, juce::Point<int> position);
    void handleChordTimelineRelease (juce::Component* view);
    void selectChordTimelineIndex (int index);
    void showChordTimelineContextMenu (int index, juce::Component* view, juce::Point<int> screenPosition);
    juce::PopupMenu makeChordTimelineMenu (int index) const;
    void handleChordTimelineMenuChoice (int index, int choice);
    void removeAllChordsFromDraft();
    void setStripSelection (int index);
    void sendPreviewStop();

    /** Ends a press on a chord: the hold timer, and the chord a hold made sound. */
    void endChordPress();
    ProgressionStripComponent* asStrip (juce::Component* view) noexcept;

    // Hearing the edited chord or an idea between its neighbours (CadrelleEditorChordEditAudition.cpp).
    void auditionChordInContext (int index, const juce::String& tokenText);
    void advanceSuggestionAudition();
    void stopSuggestionAudition();

    // Texts above the roll's chords (CadrelleEditorChordInfos.cpp).
    void refreshPianoRollChordInfos (const std::vector<EditableProgressionToken>& tokens);

    // Opening the chord edit popover (CadrelleEditorChordEditOpening.cpp).
    void openChordEditorForIndex (int index);
    void openChordEditorForAppend();
    void openChordEditorForInsert (int index, bool before);
    EditableProgressionToken makeDefaultAddToken() const;
    std::vector<EditableProgressionToken> beginChordEditOpening();

    /** Where a chord edit opens: on a chord of the song, on a new chord after the last, or on
        a new chord inserted beside another.
    */
    enum class ChordEditPlace
    {
        onChord,
        afterLast,
        beside
    };

    void openChordEditorOn (std::vector<EditableProgressionToken> tokens, int index, const EditableProgressionToken& token,
                            int contextIndex, ChordEditPlace place);

    // The chord-edit draft (CadrelleEditorChordEditDraft.cpp, its history in
    // CadrelleEditorChordEditDraftHistory.cpp): while the popover is open the timeline shows the
    // draft, and only "Apply & Close" writes it to the processor.
    void beginChordEditPreview (std::vector<EditableProgressionToken> tokens, int index, const juce::String& tokenText);
    void materializeCurrentChordEditDraft();
    void renderChordEditPreview();
    void updateChordEditPreview (int index, const juce::String& tokenText);
    bool makeChordEditDraftTokens (int index, const juce::String& tokenText, std::vector<EditableProgressionToken>& out, int& outIndex) const;
    ChordEditDraftSnapshot captureChordEditDraftSnapshot() const;
    void commitChordEditDraftHistoryIfChanged();
    void stepChordEditDraftHistory (HistoryStep step);
    void applyChordEditDraftHistorySnapshot (const ChordEditDraftSnapshot& snapshot);
    void deleteChordEditPreviewToken (int index);

    /** After chords left the draft: no chord open, the popover empty, one history step. */
    void showDraftWithNoChordOpen (const juce::String& statusText);
    void setProgressionFromTokens (std::vector<EditableProgressionToken> tokens, const juce::String& statusText);

    /** Whether ending a chord-edit draft also brings the timeline back to the stored song. */
    enum class Timeline
    {
        leave,
        restore
    };

    void clearChordEditPreview (Timeline timeline);
    void closeChordProgressionEditorForAcceptedState();
    void confirmAbandonChordProgressionEditorThen (std::function<void()> action);
    /** After a voicing, key or scale change: the draft renders again with the new settings. */
    void rerenderChordEditDraft();
    void showDraftPreview (const std::vector<EditableProgressionToken>& tokens);
    void setTimelineSelection (int index);
    void applyChordEditContext (const std::vector<EditableProgressionToken>& tokens, int index, ChordEditPlace place);
    void animatePlayhead();

    /** The running press on a chord of either timeline view. */
    struct ChordPress
    {
        int index = -1;
        juce::Component* view = nullptr;
        juce::Point<int> position;
        bool active = false;
        bool holdPreviewSounding = false;
        bool moved = false;
        double pressedAtMs = 0.0;
    };

    inline static const juce::String chordHoverTip { "Click to edit; hold to preview" };

    /** The processor values the poll last showed; a widget is written only when its value
        moved away from this.
    */
    struct PollCache
    {
        bool filled = false;
        int syncMode = 0;
        bool outsideLeader = false;
        int outputLayerMode = 0;
        bool bassLegato = false;
        bool bodyLegato = true;
        bool shimmerLegato = true;
        int bodyVoicing = 0;
        int shimmerVoicing = 0;
        int selectedSectionIndex = -1;
        juce::uint64 projectApplyCount = 0;
        juce::uint64 stateReplacements = 0;
        int lastFollowedPlayingIndex = -1;
    };

    /** What the timeline views were last fed from, so an unchanged section costs nothing. */
    struct TimelineFeed
    {
        juce::uint64 snapshotSerial = 0;
        int layerMode = -1;
        bool draftShown = false;

        bool operator== (const TimelineFeed&) const = default;
    };

    // First, so the stored theme is current before any child exists, and last to go.
    varnik::ThemeAttachment themeAttachment;
    // The project file this window last loaded or saved, and the SHA-256 of its bytes then: a
    // save refuses to write over it once another program changed or deleted it.
    juce::String currentProjectPath;
    juce::String currentProjectHash;
    CadrelleProcessor& processorRef;
    varnik::FileDragController fileDragController { {} };
    std::unique_ptr<varnik::MidiFileSaveController> midiFileSaveController = std::make_unique<varnik::MidiFileSaveController> (varnik::MidiFileSaveController::Backend {});
    bool firstPollPending = true;
    juce::uint32 statusHoldUntilMs = 0;
    ChordPress chordPress;
    ChordTimelineHoverSource chordHoverSource = ChordTimelineHoverSource::none;
    std::vector<EditableProgressionToken> chordEditDraftTokens;
    bool chordEditDraftActive = false;
    bool chordEditTokenOpen = false;
    bool chordEditDraftChanged = false;
    int chordEditTokenIndex = -1;
    juce::String chordEditTokenText;
    int chordEditInsertAnchor = -1;
    bool chordEditInsertBefore = false;
    std::vector<ChordData> chordEditPreviewChords;
    std::vector<std::array<std::vector<int>, 3>> chordEditPreviewLayerNotes;
    std::vector<ChordEditDraftSnapshot> chordEditUndoSnapshots, chordEditRedoSnapshots;
    ChordEditDraftSnapshot chordEditBaseline;
    bool hasChordEditBaseline = false;
    bool applyingChordEditSnapshot = false;
    juce::Rectangle<int> editFocusArea, arrangementPanelArea, sectionsPanelArea, outputsPanelArea;
    ArrangementVoiceTab selectedVoiceTab = ArrangementVoiceTab::body;
    ProgressionUndoRedoHistory progressionHistory;
    bool applyingProgressionHistory = false;
    std::unique_ptr<juce::MouseListener> keyboardFocusMouseListener;
    // Before the caption it listens to, so it outlives it.
    std::unique_ptr<juce::MouseListener> outputsCaptionClick;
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
    varnik::MessageLabel statusLabel;
    juce::Label statusDetailLabel;
    DockTipLabel dockTipLabel;
    juce::Rectangle<int> statusPanelArea, statusRowArea;
    /** What the display controls leave of the status row, shared by the status line and the dock tip. */
    juce::Rectangle<int> statusLineArea;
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
    varnik::KeyboardNavigationFocus::Tracker keyboardFocusTracker { *this };
    PollCache pollCache;
    PollKey lastPollKey;
    bool lastPollKeyValid = false;
    TimelineFeed lastTimelineFeed;
    bool hoverEndsWithShownChords = false; // the views still show the chords of a song replaced whole
    int pianoRollHeightShown = 0; // the roll's height when its size callback last fitted it
    juce::uint64 updateNoticeCount = 0;
    juce::uint32 lastLeaderCheckMs = 0;
    double lastProgressionKeyMs = 0.0; // when the progression field last changed by typing
    bool leaderCheckDone = false, outsideLeaderSeen = false;
    bool historyFollowsLeader = false;
    bool takeOverQuestionOpen = false;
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
