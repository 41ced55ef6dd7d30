#pragma once

#include "TestWaits.h"
#include "editor/CadrelleEditor.h"
#include "look/CadrelleUiColours.h"
#include "io/ScopedAppDataFolder.h"
#include "kit/settings/SettingsStore.h"
#include "kit/theme/ThemeTestSupport.h"

#include <array>
#include <functional>
#include <memory>

/** Reads the editor's children for tests that check construction and layout without a window. */
class CadrelleEditorProbe
{
public:
    explicit CadrelleEditorProbe (CadrelleEditor& editorToRead) : editor (editorToRead) {}

    CadrelleEditor& editor;

    auto& scrim() { return editor.chordEditScrim; }
    auto& popover() { return editor.chordEditPopover; }
    auto& progressionEditor() { return editor.progressionEditor; }
    auto& bassOctaveCombo() { return editor.bassOctaveCombo; }
    auto& bassOctaveKnob() { return editor.bassOctaveKnob; }
    auto& bodyOctaveCombo() { return editor.bodyOctaveCombo; }
    auto& bodyOctaveKnob() { return editor.bodyOctaveKnob; }
    auto& bodyVoicingCombo() { return editor.bodyVoicingCombo; }
    auto& bodyVoicingKnob() { return editor.bodyVoicingKnob; }
    auto& shimmerVoicingCombo() { return editor.shimmerVoicingCombo; }
    auto& shimmerVoicingKnob() { return editor.shimmerVoicingKnob; }
    auto& outputLayerKnob() { return editor.outputLayerKnob; }
    auto& pianoRoll() { return editor.pianoRoll; }
    auto& moodGenerator() { return editor.moodGenerator; }
    auto& helpPanel() { return editor.helpPanel; }
    auto& confirmationDialog() { return editor.confirmationDialog; }
    auto& supportDialog() { return *editor.supportDialog; }
    auto& legatoButton() { return editor.legatoButton; }
    auto& showPlayingSectionButton() { return editor.showPlayingSectionButton; }
    auto& progressionPanel() { return editor.progressionPanel; }
    auto& progressionPanelCloseButton() { return editor.progressionPanelCloseButton; }
    auto& projectLibrary() { return editor.projectLibrary; }
    auto& chordJsonOverlay() { return *editor.chordJsonOverlay; }
    void openChordJsonOverlay() { editor.openChordJsonOverlay(); }
    auto& arrangementHelp() { return editor.arrangementHelp; }
    auto& sectionRow() { return editor.sectionRow; }
    auto& sectionRenameDialog() { return editor.sectionRenameDialog; }
    auto& sectionScalePopover() { return editor.sectionScalePopover; }
    auto& statusLabel() { return editor.statusLabel; }
    auto& dockTipLabel() { return editor.dockTipLabel; }
    auto& outputHintLabel() { return editor.outputHintLabel; }
    auto& outputShimmerPill() { return editor.outputShimmerPill; }
    auto& pianoRollTitleLabel() { return editor.pianoRollTitleLabel; }
    auto& autoAdvanceButton() { return editor.autoAdvanceButton; }
    auto selectedVoiceTab() const { return editor.selectedVoiceTab; }
    auto& tab (int voice) { return voice == 0 ? editor.bassTabButton : voice == 1 ? editor.bodyTabButton : editor.shimmerTabButton; }
    auto& progressionStrip() { return editor.progressionStrip; }
    auto& progressionHistory() { return editor.progressionHistory; }
    auto& statusHoldUntilMs() { return editor.statusHoldUntilMs; }
    auto& lastLeaderCheckMs() { return editor.lastLeaderCheckMs; }

    auto& sectionNameLabel() { return editor.sectionNameLabel; }
    auto& sectionHintLabel() { return editor.playbackSummaryLabel; }
    juce::PopupMenu sectionContextMenu (int index) { return editor.makeSectionContextMenu (index); }
    void chooseFromSectionMenu (int index, int item) { editor.handleSectionMenuChoice (index, item); }

    /** What the window runs once per display frame. */
    void animatePlayhead() { editor.animatePlayhead(); }

    // What the window's key and typing tests open or read directly.
    void openProgressionTextPanel() { editor.openProgressionTextPanel(); }
    auto& welcomeDialog() { return *editor.welcomeDialog; }
    bool isTypingPending() const { return editor.isTimerRunning (2); }
    void fireTypingTimer() { editor.timerCallback (2); }
    auto& lastProgressionKeyMs() { return editor.lastProgressionKeyMs; }
    double playheadBars() const { return editor.pianoRoll.playheadBars; }

    // The chord-edit draft.
    /** Opens the popover on a chord as the window's openers do: the open chord is merged first,
        then the draft's list, or the stored progression when no draft runs, is edited at index.
        Inline: the benchmarks use it without the tests' sources.
    */
    void beginDraftOnChord (int index)
    {
        auto& e = editor;
        e.materializeCurrentChordEditDraft();

        auto tokens = e.chordEditDraftTokens;

        if (! e.chordEditDraftActive)
        {
            juce::String progression;
            e.processorRef.readStoredState ([&progression] (const CadrelleProcessor::PersistentState& state) { progression = state.progression; });
            tokens = parseProgressionTokens (progression);
        }

        e.chordEditInsertAnchor = -1;
        const auto token = tokens.at ((size_t) index);
        e.applyChordEditContext (tokens, index, CadrelleEditor::ChordEditPlace::onChord);
        e.chordEditPopover.open (index, token, ChordEditPopover::Opening::inPlace);
        e.beginChordEditPreview (tokens, index, token.text);
        e.layoutChildren();
    }

    void materializeDraft() { editor.materializeCurrentChordEditDraft(); }
    void closeDraftForReplacedSong() { editor.closeChordProgressionEditorForAcceptedState(); }
    void confirmAbandonThen (std::function<void()> action) { editor.confirmAbandonChordProgressionEditorThen (std::move (action)); }
    void applyDraftStep (const juce::String& text, int index, bool open) { editor.applyChordEditDraftHistorySnapshot ({ text, index, open }); }
    int& draftInsertAnchor() { return editor.chordEditInsertAnchor; }
    bool draftActive() const { return editor.chordEditDraftActive; }
    juce::String draftText() const { return serializeProgressionTokens (editor.chordEditDraftTokens); }
    size_t draftUndoSteps() const { return editor.chordEditUndoSnapshots.size(); }
    size_t draftRedoSteps() const { return editor.chordEditRedoSnapshots.size(); }

    // Opening the chord edit popover as the timeline does, and hearing a chord in its place.
    void openChordEditor (int index) { editor.openChordEditorForIndex (index); }
    void openChordEditorAtEnd() { editor.openChordEditorForAppend(); }
    void openChordEditorBeside (int index, bool before) { editor.openChordEditorForInsert (index, before); }
    void advanceAudition() { editor.timerCallback (4); }
    bool isAuditionRunning() const { return editor.isTimerRunning (4); }
    int auditionStepDurationMs() const { return editor.getTimerInterval (4); }

    // The timeline's gestures, as the views report them.
    void hoverChord (int index, int source) { editor.setChordTimelineHoverIndex (index, (CadrelleEditor::ChordTimelineHoverSource) source); }
    void pressChord (int index, juce::Component& view, juce::Point<int> position) { editor.handleChordTimelinePress (index, &view, position); }
    void dragChord (juce::Component& view, juce::Point<int> position) { editor.handleChordTimelineDrag (&view, position); }
    void releaseChord (juce::Component& view) { editor.handleChordTimelineRelease (&view); }
    /** The hold's timer, firing once the hold's delay has passed since the press. */
    void fireChordHold()
    {
        editor.chordPress.pressedAtMs -= 1000.0;
        editor.timerCallback (3);
    }

    /** The hold's timer, firing as early as JUCE's timer may, right after the press. */
    void fireChordHoldAtOnce() { editor.timerCallback (3); }
    bool isChordHoldPending() const { return editor.isTimerRunning (3); }
    void previewChord (int index) { editor.selectChordTimelineIndex (index); }
    juce::PopupMenu chordTimelineMenu (int index) const { return editor.makeChordTimelineMenu (index); }
    void chooseFromChordTimelineMenu (int index, int item) { editor.handleChordTimelineMenuChoice (index, item); }
    void openChordTimelineMenu (int index) { editor.showChordTimelineContextMenu (index, &editor.pianoRoll, {}); }

    /** Closes every open menu; true when one was open. */
    static bool dismissMenus() { return juce::PopupMenu::dismissAllActiveMenus(); }
    void refreshChordInfos (const std::vector<EditableProgressionToken>& tokens) { editor.refreshPianoRollChordInfos (tokens); }
    void feedTimelineViews() { editor.feedTimelineViews(); }
    auto& hoveredChordLabel() { return editor.pianoRollHintLabel; }

    // The controls' menus, the sync switch and the poll. Inline: the benchmarks use them.
    juce::ComboBox& keyCombo() { return editor.keyCombo; }
    juce::Button& outputPill (int layer)
    {
        const std::array<juce::Button*, 4> pills { &editor.outputAllPill, &editor.outputBassPill, &editor.outputBodyPill, &editor.outputShimmerPill };
        return *pills.at ((size_t) layer);
    }
    juce::Component& projectsButton() { return editor.projectsButton; }
    juce::PopupMenu arrangementKnobMenu (const juce::ComboBox& combo) const { return editor.makeArrangementKnobMenu (combo); }
    juce::PopupMenu outputLayerKnobMenu() const { return editor.makeOutputLayerKnobMenu(); }
    void chooseFromKnobMenu (juce::ComboBox& combo, int id) { editor.chooseFromArrangementKnobMenu (combo, id); }
    void openKnobMenu (juce::Slider& knob, juce::ComboBox& combo) { editor.showArrangementKnobMenu (knob, combo); }
    void applySyncMode (InstanceSync::Mode mode) { editor.applySyncModeFromUi (mode, CadrelleEditor::OtherLeader::askFirst); }
    void followSyncMode() { editor.updateSharedEditingControlsForSyncMode(); }
    bool isPollRunning() const { return editor.isTimerRunning (1); }
    bool hasPolled() const { return ! editor.firstPollPending; }
    void showHeldStatus (const juce::String& text) { editor.showStatus (text, CadrelleUiColours::colorStatusSuccess()); }

    // The mood generator's glue and the piano roll's viewport.
    void applyGeneratedMoodSections (const std::vector<SectionMode::SectionData>& sections) { editor.applyGeneratedMoodSections (sections); }
    auto& pianoRollViewport() { return editor.pianoRollViewport; }
    auto& moodGeneratorButton() { return editor.moodGeneratorButton; }
    bool pressUndoKey (bool redo)
    {
        const auto mods = juce::ModifierKeys::commandModifier | (redo ? juce::ModifierKeys::shiftModifier : 0);
        return editor.keyPressed (juce::KeyPress ('z', mods, 0));
    }

    // The project library's actions; the library's own callbacks reach the rest.
    juce::File projectDirectory() const { return editor.getProjectDirectory(); }
    void openProjectLibrary() { editor.openProjectLibrary(); }
    const juce::String& currentProjectPath() const { return editor.currentProjectPath; }
    const juce::String& currentProjectHash() const { return editor.currentProjectHash; }

    using ExistingFile = CadrelleEditor::ExistingFile;

    /** The save's write step as a confirmation runs it, with the song as it is now. */
    void writeProjectFile (const juce::File& target, const juce::String& name, ExistingFile existingFile)
    {
        editor.writeProjectFile (target, editor.processorRef.exportPortableProject(), name, {}, existingFile);
    }

    // MIDI export: the icons by layer (0 All, 1 Bass, 2 Body, 3 Shimmer) and what they do.
    juce::Component& exportIcon (int layer)
    {
        const std::array<juce::Component*, 4> icons { editor.allExportButton.get(), editor.bassExportButton.get(),
                                                      editor.bodyExportButton.get(), editor.shimmerExportButton.get() };
        return *icons.at ((size_t) layer);
    }

    juce::File exportFile (int layer) { return exportFileFor (&exportIcon (layer)); }
    juce::File exportFileFor (juce::Component* component) { return editor.createMidiExportFileForButton (component); }
    juce::PopupMenu exportMenu() const { return editor.makeMidiExportOptionsMenu(); }
    void chooseFromExportMenu (int layer, int item) { editor.handleMidiExportMenuChoice (&exportIcon (layer), item); }

    /** The save dialogs the window's Save to Disk goes through from now on. */
    void useSaveDialogs (varnik::MidiFileSaveController::Backend backend)
    {
        editor.midiFileSaveController = std::make_unique<varnik::MidiFileSaveController> (std::move (backend));
    }

    /** Every child the layout places, by a name for failure messages. */
    juce::Component* child (const juce::String& name);

    juce::Rectangle<int> area (const juce::String& name) const;

    /** The panels and overlays that start hidden. */
    std::vector<juce::Component*> overlays();
};

/** A processor opened with an editor on a scratch application-data folder, OpenGL off. */
struct EditorFixtureSettings
{
    EditorFixtureSettings();

    ScopedAppDataFolder appData;
};

/** An editor opened, 600 x 860 and settled after its first poll, on a processor whose sections
    were committed (the first selected) and compiled first; prepare runs on the processor before
    the window opens, so the window starts from what it did.
*/
struct EditorOnSections
{
    explicit EditorOnSections (const SectionMode::SectionChain& chain, const std::function<void (CadrelleProcessor&)>& prepare = nullptr);

    juce::String status() { return probe->statusLabel().getText(); }

    /** One tick of the window's poll, as its timer gives it: what a test asserts after a change
        elsewhere never waits for the timer's turn. */
    void tick() { editor->timerCallback (1); }

    const EditorFixtureSettings settings;
    const ScopedTheme theme;
    CadrelleProcessor processor;
    std::unique_ptr<CadrelleEditor> editor;
    std::unique_ptr<CadrelleEditorProbe> probe;
};

/** Counts the repaint requests that reach the component it is set on; the way up from a child
    to a window's peer passes through it, so it sees them without a window.
*/
struct RepaintCounter : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { ++requests; return true; }
    bool invalidate (const juce::Rectangle<int>&) override { ++requests; return true; }
    void releaseResources() override {}

    int requests = 0;
};

/** Runs the message loop until every message posted so far has been handled, and the messages
    those post in turn, a few deep, then for ms more, so timers of an open editor may fire as
    well. Nothing a test asserts may count on those ms: a loaded machine can take them whole
    before one timer fires. */
inline void settle (int ms = 30)
{
    // A settle that runs out leaves the test to fail on what it asserts.
    TestWaits::runPostedMessages();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

/** Runs the message loop until done() holds or limitMs passed; returns done(). */
template <typename Condition>
bool settleUntil (Condition&& done, int limitMs = TestWaits::patientMs)
{
    return TestWaits::runMessagesUntil (std::forward<Condition> (done), limitMs);
}

/** The editor's undo and redo keys, as a user presses them. */
inline const juce::KeyPress undoKey ('z', juce::ModifierKeys::commandModifier, 0);
inline const juce::KeyPress redoKey ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0);

inline std::unique_ptr<CadrelleEditor> openEditorOf (CadrelleProcessor& processor)
{
    return std::unique_ptr<CadrelleEditor> (dynamic_cast<CadrelleEditor*> (processor.createEditor()));
}
