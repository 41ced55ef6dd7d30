#pragma once

#include "kit/services/TelemetryClient.h"
#include "kit/services/TelemetryHostContext.h"
#include "kit/services/UpdateChecker.h"
#include "processor/ChordGenerationThread.h"
#include "processor/CompiledTypes.h"
#include "processor/HostParameterAgreement.h"
#include "processor/PlaybackStatus.h"
#include "processor/PreviewCommand.h"
#include "processor/PublishedBanks.h"
#include "processor/SectionWalk.h"
#include "state/PersistentState.h"
#include "state/UnknownDocumentParts.h"
#include "sync/InstanceSyncMode.h"
#include "sync/mcp/McpPluginBridge.h"
#include "sync/SharedAutoAdvance.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CadrelleSectionParameter;

namespace InstanceSync
{
    class CadrelleInstanceSync;
}

/** The plug-in's audio processor: a MIDI effect that owns the persistent state, the host
    parameters, the compiled arrangement and every service of the plug-in.

    Threads: the host may build and destroy the processor on a thread of its own while the
    message thread runs, as JUCE's VST3 client on Linux does. The constructor starts the timers and
    threads of its parts only as its last steps, each once all it reaches is whole; off the message
    thread the destructor holds that thread still until the last part is gone. processBlock runs
    on the audio thread and touches only atomics, except in an offline render, where it takes the
    host's values up and may wait for a compile; parameterChanged may run on any thread;
    getStateInformation and setStateInformation on any thread the host chooses; everything else on
    the message thread. Every reader of the persistent state copies it under stateLock; every
    writer changes it under stateLock and calls rebuildStateTreeLocked before releasing it.
*/
class CadrelleProcessor : public juce::AudioProcessor
                        , public juce::AudioProcessorValueTreeState::Listener
                        , public juce::AsyncUpdater
                        , public juce::VST3ClientExtensions
{
public:
    using PersistentState = CadrelleState::PersistentState;
    using OutputNote = Compiled::OutputNote;
    using CompiledChord = Compiled::CompiledChord;
    using CompiledSnapshot = Compiled::CompiledSnapshot;
    using CompileFeedback = Compiled::CompileFeedback;
    using CompiledSectionBank = Compiled::CompiledSectionBank;

    /** Which layers MIDI channel 1 carries; any other value counts as all. */
    enum class OutputLayerMode : int
    {
        all = 0,
        bass = 1,
        body = 2,
        shimmer = 3,
        bassBody = 4,
        bassShimmer = 5,
        bodyShimmer = 6
    };

    static constexpr int numOutputLayerModes = Compiled::numOutputLayerModes;

    /** How syncHostParametersFromProcessorState decides that a host parameter needs a push. A
        parameter the processor's state changed is always pushed, over any older value of the
        host's that waits; one whose newer host value waits never is. No push lands over a value
        the host wrote since the push read the parameter: that one is newer, and waits.
    */
    enum class HostParameterSync
    {
        discrete, // otherwise when its choice index or switch differs from the state's
        exact,    // otherwise when its normalised value differs at all; after a whole state was loaded
        restored  // every parameter takes the state's value exactly: a state the host restored,
                  // which is the host's own newest word on every value it set before
    };

    /** Where the kit services talk to, and how long the heartbeat waits after its first
        trigger. The build's endpoints are empty unless a build sets them; tests point them at
        a server on this machine.
    */
    struct ServiceSettings
    {
        juce::String heartbeatEndpoint;
        juce::String updateFeedEndpoint;
        juce::String supportEndpoint;
        int heartbeatStartupDelayMs = 15000;

        /** The build's endpoints and the 15-second start-up delay. */
        static ServiceSettings ofBuild();
    };

    CadrelleProcessor();
    explicit CadrelleProcessor (const ServiceSettings& services);
    ~CadrelleProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;
    /** Audio thread, while the host bypasses the plug-in: ends every note it started. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    /** The object that keeps the VST3 host application's name for the usage heartbeat. JUCE's
        VST3 wrapper looks for its extensions on the processor itself, so the processor hands
        the host application on to it.
    */
    juce::VST3ClientExtensions* getVST3ClientExtensions();
    void setIHostApplication (Steinberg::FUnknown* host) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // Host parameters
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

    bool setSyncMode (InstanceSync::Mode mode);
    void setOutputLayerMode (OutputLayerMode mode);
    InstanceSync::Mode getSyncMode() const;
    void syncHostParametersFromProcessorState (HostParameterSync how);
    /** The section selector's step among the live sections (0..n, n = Auto-Advance), or -1;
        lock-free, any thread.
    */
    int getActiveSectionParameterIndex() const noexcept;
    /** Moves the section selector to a section, or to Auto-Advance in advance mode; a selector
        on Auto-Advance stays there, since only the Auto-Advance switch takes it off.
    */
    void setActiveSectionParameterFromProcessor (int sectionIndex);

    //==============================================================================
    // State: edits (message thread)
    void setProgression (const juce::String& text);
    void setSectionChain (const SectionMode::SectionChain& chain);
    /** Whether a commit copies the selected section's fields into the working state. */
    enum class SelectedSection
    {
        apply,
        markOnly
    };

    void commitSectionChain (const SectionMode::SectionChain& chain, int selectedIndex, SelectedSection selectedSection);
    /** Sections a file or the mood generator brought: fitted to what a project keeps, the song's
        key and scale adopted from them, then committed with the selected one applied.
    */
    void commitImportedSectionChain (const SectionMode::SectionChain& chain, int selectedIndex);
    void selectSection (int index);
    /** Marks a section as the selected one (clamped to the list) without applying it to the
        working state: what plays stays as compiled, so nothing recompiles.
    */
    void markSelectedSection (int index);
    void setSectionPlaybackModeFromUi (SectionMode::SectionPlaybackMode mode);
    void setMoodGeneratorVisible (bool visible);
    void setMoodGeneratorKeyId (int keyId);

    /** The rest of the mood panel's saved settings. Nothing of them plays, so nothing recompiles. */
    void setMoodGeneratorSettings (int moodId, bool fifthOfFifth, bool tritone, bool chromaticMediant, bool slashChords, int bars);

    /** 0 Bass, 2 Shimmer, anything else Body; stored without a recompile. */
    void setSelectedArrangementVoiceTab (int tab);
    void setArrangeBassAddOctave (bool enabled);
    void setArrangeBassAddFifth (bool enabled);
    void setArrangeBodyAddRoot (bool enabled);
    void setArrangeBodyAddFifth (bool enabled);
    void setArrangeBodyWithShimmer (bool enabled);

    /** Edits fields of the stored state that have no setter of their own: edit runs under the
        state lock, where the change is marked, then a recompile is requested. edit must not call
        back into the processor.
    */
    void editStoredState (const std::function<void (PersistentState&)>& edit);

    // State: reads (any thread)
    PersistentState copyPersistentState() const;
    PersistentState copyPersistentState (juce::uint64& revision) const;
    SectionMode::SectionChain getSectionChain() const;
    SectionMode::SectionData captureCurrentState() const;
    int getActiveSectionIndex() const;
    bool isAutoAdvanceParameterSelected() const;
    bool hasActiveExternalLeader() const;

    /** Overwrites the sync role, instance id and pre-follower state of a state that is about to
        replace the live one with the running instance's, so a loaded state cannot change them.
        The pre-follower state goes with it only while the instance goes on following: once a
        switch out of Follower was asked for, the state coming in is newer than the saved one.
    */
    void preserveRuntimeSyncFields (PersistentState& state) const;

    /** Whether a state that replaces the live one keeps the running instance's sync fields. */
    enum class RuntimeSyncFields
    {
        keep,
        takeFromTheState
    };

    /** Replaces the whole live state and brings every dependent part up to date. */
    void resetToPersistentState (const PersistentState& state, RuntimeSyncFields runtimeSyncFields);

    static juce::ValueTree makePersistentValueTree (const PersistentState& state);
    static PersistentState persistentStateFromValueTree (const juce::ValueTree& tree);

    // Conversions between a section and the state's current fields
    static void applySectionToState (PersistentState& state, const SectionMode::SectionData& section);
    static SectionMode::SectionData makeSectionDataFromState (const PersistentState& state);

    /** Asks the generation thread to compile the current state; any thread. */
    void requestRecompile();

    //==============================================================================
    // Compiled arrangement
    /** Equal for two sections exactly when they compile to the same notes with that default length. */
    static juce::String makeSectionCompileKey (const SectionMode::SectionData& section, const juce::String& defaultDuration);

    /** Compiles one section; pure, any thread but the audio thread. */
    static std::pair<Compiled::SnapshotPtr, CompileFeedback> compileSnapshot (const SectionMode::SectionData& section,
                                                                             const juce::String& defaultDuration,
                                                                             juce::uint64 revision,
                                                                             const Compiled::SnapshotPtr& previous);

    /** Compiles every section of the state, reusing the previous bank's unchanged snapshots. Stops
        early, with an unfinished bank, once a newer request arrived or the thread must exit.
    */
    CompiledSectionBank compileBank (const PersistentState& state,
                                     juce::uint64 revision,
                                     const std::shared_ptr<const CompiledSectionBank>& previous) const;

    /** Makes the bank the active one, answering the request of its compile revision. The
        generation thread, or the constructor before it starts.
    */
    void publishCompiledBank (std::shared_ptr<const CompiledSectionBank> bank);

    /** The active bank for readers off the audio thread; nullptr before the first publish. */
    std::shared_ptr<const CompiledSectionBank> getActiveBank() const;

    /** True from a recompile request until the bank for the newest request is published;
        lock-free, any thread.
    */
    bool isRecompilePending() const noexcept
    {
        // A revision is published only after it was requested: read in this order, the two
        // never look equal while a newer request waits.
        const auto published = publishedRevision.load();
        return published < recompileRevision.load();
    }

    /** How many recompiles have been requested so far; any thread. */
    juce::uint64 getRecompileRevision() const noexcept { return recompileRevision.load(); }

    /** Moves with every change of the stored state; lock-free, any thread. */
    juce::uint64 getStateRevision() const noexcept { return stateRevision.load(); }

    /** Moves each time the whole state is replaced from outside the window (a host restore,
        a reset, a leader's payload); lock-free, any thread.
    */
    juce::uint64 getStateReplacementCount() const noexcept { return stateReplacementCount.load(); }

    /** Moves with every published bank; lock-free, any thread. */
    juce::uint64 getPublishedBankCount() const noexcept { return publishedBankCount.load(); }

    /** Runs read under the state lock without copying the state; read must not call back
        into the processor. Any thread but the audio thread.
    */
    void readStoredState (const std::function<void (const PersistentState&)>& read) const;

    /** Set by the open editor and cleared when it closes; called after another instance's
        section selection was applied here.
    */
    std::function<void()> onSharedSelectionApplied;

    /** The instance sync adapter, for the editor's sync controls; message thread. */
    InstanceSync::CadrelleInstanceSync& getInstanceSync() noexcept { return *instanceSync; }

    /** The kit services the editor shows and asks; message thread. */
    varnik::UpdateChecker& getUpdateChecker() noexcept { return updateChecker; }

    /** The auto-advance switch shared with the other instances on this machine; message thread. */
    varnik::SharedAutoAdvance& getSharedAutoAdvance() noexcept { return sharedAutoAdvance; }
    varnik::TelemetryClient& getTelemetryClient() noexcept { return telemetry; }

    /** The support service the editor's contact form sends to; empty: none. */
    const juce::String& getSupportEndpoint() const noexcept { return supportEndpoint; }

    /** The MCP bridge's instance id; empty while there is no bridge. */
    juce::String getMcpBridgeInstanceId() const { return mcpBridge != nullptr ? mcpBridge->getInstanceId() : juce::String(); }

    /** Slots through which the message thread asks the audio thread for a section change;
        -1 when empty, taken by the audio thread with an exchange.
    */
    std::atomic<int> pendingNextSection { -1 };
    std::atomic<int> pendingPlaybackMode { -1 };

    /** Section to jump to now, aligned to the current bar; -1 when empty. */
    std::atomic<int> pendingBarJumpSection { -1 };

    /** Written by the audio thread, read by the editor and the state operations. */
    std::atomic<int> playingSectionIndex { -1 };
    std::atomic<bool> hostPlaying { false };
    std::atomic<int> upcomingSectionIndex { -1 };
    std::atomic<double> beatsUntilSectionEnd { -1.0 };
    std::atomic<bool> chordNotesSounding { false };
    PlaybackStatus playbackStatus;

    //==============================================================================
    // Previews (message thread)
    /** What a preview command does: sound its notes, or switch every preview note off. */
    enum class PreviewNotes
    {
        sound,
        allOff
    };

    void publishPreviewCommand (const std::vector<std::pair<int, int>>& notes, int velocity, PreviewNotes what);
    void previewArrangementChannelNotes (const std::array<std::vector<int>, 3>& layerNotes, int velocity);

    /** The output layer mode the audio thread plays. */
    std::atomic<int> activeOutputLayerMode { 0 };

    /** Moved each time a portable project was applied, so the editor can announce outside changes. */
    std::atomic<juce::uint64> portableProjectApplyCount { 0 };

    //==============================================================================
    // Portable project: the song as one JSON object, for project files, the MCP bridge and
    // support requests (message thread). Every fault is a readable message; empty means success.
    juce::var exportPortableProject() const;
    static juce::var portableProjectFromState (const PersistentState& state);
    juce::String validatePortableProject (const juce::var& project) const;
    /** On success replaces out; on a fault leaves it untouched. */
    juce::String buildStateFromPortableProject (const juce::var& project, PersistentState& out) const;
    /** On a fault nothing of the live state changes. */
    juce::String applyPortableProject (const juce::var& project);
    static juce::String validatePortableSectionProgression (const SectionMode::SectionData& section,
                                                            const juce::String& defaultDuration);

    //==============================================================================
    // What the shared auto-advance and the MCP bridge ask of this instance (message thread)
    void applySharedAutoAdvance (bool autoAdvance);
    juce::StringArray getSectionNames() const;
    void applySharedSectionSelection (int sectionIndex, bool autoAdvance);
    /** Writes into normalised the project that applying this one would give; the live state is
        never touched.
    */
    juce::Result resolvePortableProject (const juce::var& project, juce::var& normalised) const;
    /** What the bridge builds from a project: a portable project, or the song without sections
        that a fresh instance exports, so that undo and rollback can put such a song back. The
        bridge validates every project of its client first, and the validator still refuses one
        without sections.
    */
    juce::String buildStateForMcpBridge (const juce::var& project, PersistentState& out) const;
    varnik::McpPluginBridge::Description describeForMcpBridge() const;

    /** What the constructor hands the MCP bridge: callbacks that capture only the processor and
        run on the message thread, and "activeSectionIndex" as the one navigation key.
    */
    varnik::McpPluginBridge::Config makeMcpBridgeConfig();

    //==============================================================================
    // Piano roll and MIDI export
    struct PianoRollRenderData
    {
        std::vector<ChordData> chords;
        std::vector<std::array<std::vector<int>, 3>> channelNotes; // per compiled chord: Bass, Body, Shimmer
    };

    struct ArrangementLayerNote
    {
        int note = 0;
        double startTick = 0.0;
        double endTick = 0.0;
    };

    using OutputLegatoMap = std::map<std::pair<int, int>, bool>;

    // Message thread; never wait for the generation thread.
    Compiled::SnapshotPtr getActivePlaybackSnapshot() const;
    std::vector<ChordData> getChords();
    std::vector<int> getArrangementChannelNotesForChord (int chordIndex, int layer) const;
    CompileFeedback getFeedbackForSectionIndex (int sectionIndex) const;
    /** Compiles the edited progression on the calling thread; publishes nothing. */
    PianoRollRenderData makePianoRollRenderDataForProgression (const juce::String& progression) const;

    // Pure: any thread. Layers are numbered 1 Bass, 2 Body, 3 Shimmer.
    static OutputLegatoMap makeOutputLayerNoteLegatoMap (const CompiledChord& chord,
                                                         OutputLayerMode mode,
                                                         const SectionMode::SectionData& section);
    static std::vector<ArrangementLayerNote> renderArrangementLayerNotes (const CompiledSnapshot& snapshot, int layer);

private:
    friend class CadrelleSectionParameter;
    friend class ChordGenerationThread;
    friend class InstanceSync::CadrelleInstanceSync;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    /** Hands the seven tree parameters to hostParameters. Constructor. */
    void bindHostParameters();

    /** What a selector on Auto-Advance does when it is placed at a section. */
    enum class FromAutoAdvance
    {
        stays,
        moves // where the index and the stored mode say (a loaded state, the Auto-Advance switch turned off)
    };

    void placeSectionParameter (int sectionIndex, FromAutoAdvance fromAutoAdvance);

    /** Makes a state built from a portable project the live one. */
    void adoptPortableState (const PersistentState& built);

    /** Marks a change of the state: moves its revision, settles every host parameter (a value
        the host set before the change is older than the state, one set after it newer) and
        refreshes the selection and section count that the audio thread reads. The caller holds
        stateLock; any thread. A save builds its "PersistentState" node from the state itself, so
        no tree keeps a copy. */
    void rebuildStateTreeLocked();
    /** Makes a state the live one and asks for its bank; true when its section names differ. */
    bool replaceLiveState (const PersistentState& state);

    /** Makes the state saved on entering Follower the live one again, Off and with the running
        instance id, but with the output layer in force and every value the host set that waits
        taken up into it; false, with nothing changed, when there is none. For the instance sync,
        as it leaves Follower; message thread. */
    bool bringBackPreFollowerState (const juce::String& syncInstanceId);

    int sectionParameterIndex() const noexcept;
    /** A normalised value the processor wrote into a host parameter, and the count of writes
        it brought the parameter to. */
    struct OwnWrite
    {
        float normalised = 0.0f;
        std::uint32_t writes = 0;
    };

    /** The values written into the host parameters under stateLock, which the host is told of
        once the lock is released, and the section the selector is placed at, if any. */
    struct HostParameterWrites
    {
        std::array<std::optional<OwnWrite>, HostParameterAgreement::count> values {};
        std::optional<int> selectedSection;
    };

    /** Whether a push places the section selector where the state says. */
    enum class SelectorPlacement
    {
        asTheStateSays,
        whereItStands // a restore on the host's thread placed it already; the host may have moved it since
    };

    void syncHostParameters (HostParameterSync how, SelectorPlacement selector);

    /** Writes the state's value of every host parameter as `how` says, and of the Sync Mode
        syncMode; without one (a switch under way) the Sync Mode is left as it is. A parameter
        the host wrote since it was read keeps the host's value, which waits to be taken up.
        The caller holds stateLock. */
    HostParameterWrites writeHostParameterValuesLocked (std::optional<int> syncMode, HostParameterSync how);
    /** One parameter's part of it: what was written, or none. */
    std::optional<OwnWrite> writeHostParameterLocked (HostParameterAgreement::Index parameter, int stateValue, HostParameterSync how);
    /** Tells the host of what was written, outside stateLock, as the telling calls into the
        host, and moves the section selector. Any thread but the audio thread: every host wrapper
        accepts changes from any thread. */
    void tellHostOfWrites (const HostParameterWrites& writes);
    /** Tells the host of one write, and again of a newer own write that was told before it. */
    void tellHostOfWrite (HostParameterAgreement::Index parameter, OwnWrite written);
    /** An edit in the window is newer than a value the host set before it that still waits:
        that one counts as taken up, so the edit's own value is pushed over it. */
    void overruleWaitingHostValue (HostParameterAgreement::Index parameter);
    int requestForSelectedSection (int selectedIndex) const;
    void notifyHostOfSectionNames();
    void publishSharedState();
    /** Takes up the output layer and the musical values the host set that wait, under the
        lock a save holds; a follower drops the musical ones and the parameters snap back.
        Message thread, or the thread of an offline render. */
    void takeUpWaitingHostValues();

    /** Whether the instance follows a leader with no switch of the Sync Mode asked for or under
        way: only then are the host's musical values a follower's, which snap back. The caller
        holds stateLock. */
    bool isFollowingSteadilyLocked() const;

    /** Takes up into state, a Sync Mode Off or Leader's, every value but the Sync Mode that the
        host set and that waits. The caller holds stateLock. */
    void takeUpWaitingHostValuesInto (PersistentState& state);

    /** Stores into state the values the host has set that the message thread has not taken up
        yet, as taking them up will, and the mode a switch under way ends in; they stay waiting.
        The caller holds stateLock. Any thread. */
    void storeHostValuesWaitingForMessageThread (PersistentState& state) const;
    void applyHostChangesWaitingForMessageThread();
    /** Has the message thread take up what waits: at once on it, else through the poll. */
    void takeUpHostValuesSoon();

    /** Puts the Sync Mode the host set in force through the instance sync, and then any the
        host set while that switch was under way; each stays waiting until it is in force.
        Message thread. */
    void applyWaitingSyncMode();

    /** Puts a mode in force through the instance sync, or records it in the state without one;
        false only when Leader was asked for and refused. Message thread. */
    bool switchSyncMode (InstanceSync::Mode mode);

    /** The sync mode in force, or the one the host has set that waits for the message thread,
        or the one a switch under way was asked for. Any thread; lock-free once the instance sync
        exists, which the constructor builds: before that it reads the state under stateLock. */
    InstanceSync::Mode runningSyncMode() const;
    void setArrangementSwitch (bool PersistentState::*field, bool enabled);

    /** Gives the shared auto-advance its callbacks; each captures only the processor and runs on
        the message thread.
    */
    void connectSharedAutoAdvance();

    //==============================================================================
    // Audio thread

    /** Offline only: takes up the values the host set and waits, bounded, for the newest bank. */
    void catchUpBeforeOfflineBlock();
    static constexpr int offlineBankWaitMs = 30000;

    struct SoundingNote
    {
        int channel = 0;
        int note = 0;
    };

    static constexpr int maxSoundingNotes = 256;

    void handlePreviewCommand (juce::MidiBuffer& midi) noexcept;
    void switchOffPreviewNotes (juce::MidiBuffer& midi) noexcept;
    void switchOffNotesToSilence (juce::MidiBuffer& midi) noexcept;
    void stopAndReset (juce::MidiBuffer& midi) noexcept;
    void chooseSection (const Compiled::CompiledSectionBank& bank, int sectionCount, double ppq, double blockBeats, bool jumped) noexcept;
    /** The walk moves on to a pass that begins inside the block that starts at ppq. */
    void enterPass (const Compiled::CompiledSectionBank& bank, int sectionCount, const SectionWalk::Position& pass, double ppq) noexcept;
    void publishSection (const Compiled::CompiledSectionBank& bank, int sectionCount, double ppq) noexcept;
    void playChords (const Compiled::CompiledSectionBank& bank, int sectionCount, double ppq, double tempo,
                     double blockBeats, bool jumped, juce::MidiBuffer& midi, int numSamples) noexcept;
    void playChordBoundariesOfPass (const CompiledSnapshot& snapshot, double ppq, double beatsPerSample, int mode,
                                    juce::MidiBuffer& midi, int numSamples, int& sendsLeft) noexcept;
    static double sampleOffsetOf (double beat, double blockStartBeat, double beatsPerSample) noexcept;
    /** Whether a chord's notes that already sound, all of them and no others, go on sounding. */
    enum class SoundingNotes
    {
        keepIfUnchanged,
        strikeAgain
    };

    void sendChordNotes (const CompiledSnapshot& snapshot, int chordIndex, int mode, SoundingNotes whatSounds,
                         juce::MidiBuffer& midi, int sampleOffset, int numSamples) noexcept;
    bool chordChangeFits (const juce::MidiBuffer& midi, const CompiledSnapshot* snapshot, int chordIndex, int mode) const noexcept;
    void silenceChordNotes (const CompiledSnapshot* snapshot, juce::MidiBuffer& midi, int sampleOffset) noexcept;
    void switchOffSoundingNotes (juce::MidiBuffer& midi, int sampleOffset) noexcept;
    void forgetSoundingNotes() noexcept;

    std::array<SoundingNote, maxSoundingNotes> soundingNotes {};
    int numSoundingNotes = 0;
    // The latest sample of the current block at which the chord output struck notes. A later
    // change in the block switches them off no earlier: chords shorter than a sample would
    // otherwise put a note's note-off before its own note-on.
    int latestChordStrikeSample = 0;
    int lastChordIndex = -1;
    int lastOutputLayerMode = -1;
    int currentSectionIndex = -1;
    int queuedSectionIndex = -1;
    bool advanceAtSectionEnd = false;
    double sectionStartBeat = 0.0;
    int lastSectionParameterIndex = -1;
    // Where the pass that the chord output last played began; not a number before the first.
    double lastPlayedPassStartBeat = std::numeric_limits<double>::quiet_NaN();

    // Snapshots are told apart by serial number: a freed snapshot's address may come back.
    std::atomic<juce::uint64> lastSnapshotSerial { 0 };
    std::atomic<double> previousPpq { -1.0 };

    PreviewSlots previewSlots;
    std::atomic<juce::uint64> previewSequence { 0 };
    juce::uint64 lastPreviewSequence = 0;
    std::array<SoundingNote, PreviewCommand::maxPairs> soundingPreviewNotes {};
    int numSoundingPreviewNotes = 0;

    // Notes that sounded when the host last prepared or released us; MIDI cannot be sent then,
    // so the next block switches them off first.
    std::array<SoundingNote, maxSoundingNotes + PreviewCommand::maxPairs> notesToSilence {};
    int numNotesToSilence = 0;
    void resetPlaybackBookkeeping();

    /** Whether a state load took the Sync Mode from the loaded state, or kept the running one. */
    enum class LoadedSyncMode
    {
        fromTheState,
        keptRunning
    };

    /** The last steps of a state load, which run on the message thread: at once when called
        there, else posted there. selector: where their push leaves the section selector.
    */
    void finishLoadingStateOnMessageThread (LoadedSyncMode syncMode, bool sectionNamesChanged, SelectorPlacement selector);

    /** Compiles the newest requested revision and publishes it, again while requests keep coming. */
    void compileAndPublishLatest();
    bool isCompileStale (juce::uint64 revision) const;

    //==============================================================================
    // Before every member the message thread may reach, so that it is released after the last
    // of them is gone: taken by a destructor that runs off the message thread.
    std::optional<juce::MessageManagerLock> messageThreadHeld;

    juce::AudioProcessorValueTreeState parameters;

    CadrelleSectionParameter* sectionParameter = nullptr;

    juce::CriticalSection stateLock;
    PersistentState persistentState;

    PublishedBanks publishedBanks;

    std::atomic<int> selectedSectionIndexCache { -1 };
    // The section count as of the last tree rebuild, so the audio thread never copies the chain.
    std::atomic<int> sectionCountCache { 0 };
    std::atomic<juce::uint64> recompileRevision { 0 };
    std::atomic<juce::uint64> stateRevision { 0 };
    std::atomic<juce::uint64> publishedBankCount { 0 };
    // The request the active bank answers; only the generation thread moves it.
    std::atomic<juce::uint64> publishedRevision { 0 };
    std::atomic<juce::uint64> stateReplacementCount { 0 };

    double currentSampleRate = 44100.0;

    ChordGenerationThread generationThread;
    const juce::String supportEndpoint;
    varnik::UpdateChecker updateChecker;
    varnik::TelemetryHostContext telemetryHostContext;
    varnik::TelemetryClient telemetry;
    std::unique_ptr<InstanceSync::CadrelleInstanceSync> instanceSync;
    varnik::SharedAutoAdvance sharedAutoAdvance;
    std::unique_ptr<varnik::McpPluginBridge> mcpBridge;

    // Read by host-state restores, which hosts may run off the message thread.
    std::atomic<bool> syncModeSetAtRuntime { false };

    // What the last restored document held that this version does not know; under stateLock.
    CadrelleState::UnknownDocumentParts unknownDocumentParts;

    // What the processor and its host agree each host parameter holds: a parameter that holds
    // another value holds one the host set that waits for the message thread. A save stores every
    // waiting value, so none may be taken up but under stateLock, in one step with its store; the
    // Sync Mode is agreed only once it is in force, so it reads as the running mode throughout its
    // switch.
    HostParameterAgreement hostParameters;

    /** Host automation may arrive on the audio thread, which must not post messages: it raises
        this flag and a short message-thread timer runs the asynchronous update instead.
    */
    std::atomic<bool> hostChangeWaitingForMessageThread { false };

    struct HostChangePoll : juce::Timer
    {
        explicit HostChangePoll (CadrelleProcessor& p) : owner (p) {}
        void timerCallback() override;
        CadrelleProcessor& owner;
    };

    HostChangePoll hostChangePoll { *this };

    JUCE_DECLARE_WEAK_REFERENCEABLE (CadrelleProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CadrelleProcessor)
};
