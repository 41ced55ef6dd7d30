#include "CadrelleProcessor.h"
#include "CadrelleSectionParameter.h"
#include "HostParameterIds.h"
#include "engine/MusicTheory.h"
#include "state/SectionNames.h"
#include "sync/InstanceSync.h"

#include <cmath>

namespace
{
    constexpr int parameterVersionHint = 1;
    constexpr int smoothVoicing = 2;

    using Parameter = HostParameterAgreement::Index;

    juce::ParameterID idOf (const char* id) { return { id, parameterVersionHint }; }

    bool isMusical (Parameter parameter)
    {
        return parameter >= Parameter::bassLegato;
    }

    /** The section the window edits, whose fields the compiler reads; none when nothing is
        selected. */
    SectionMode::SectionData* selectedSectionOf (CadrelleProcessor::PersistentState& state)
    {
        const auto index = state.selectedSectionViewIndex;
        return index >= 0 && index < state.sections.size() ? &state.sections[index] : nullptr;
    }

    /** Stores a value the host set for any parameter but the Sync Mode, which takes a switch. A
        musical value goes into the working state and, as an edit in the window would put it,
        into the selected section, so automation is heard with the window closed.
    */
    void storeHostValue (CadrelleProcessor::PersistentState& state, Parameter parameter, int value)
    {
        auto* section = selectedSectionOf (state);

        switch (parameter)
        {
            case Parameter::outputLayerMode:
                state.outputLayerMode = value;
                break;
            case Parameter::bassLegato:
                state.bassLegato = value != 0;
                if (section != nullptr) section->bassLegato = state.bassLegato;
                break;
            case Parameter::bodyLegato:
                state.bodyLegato = value != 0;
                if (section != nullptr) section->bodyLegato = state.bodyLegato;
                break;
            case Parameter::shimmerLegato:
                state.shimmerLegato = value != 0;
                if (section != nullptr) section->shimmerLegato = state.shimmerLegato;
                break;
            case Parameter::bodyVoicing:
                state.bodyVoicing = state.inversionType = value;
                if (section != nullptr) section->voicing = section->bodyVoicing = SectionMode::voicingNameForIndex (value);
                break;
            case Parameter::shimmerVoicing:
                state.shimmerVoicing = value;
                if (section != nullptr) section->shimmerVoicing = SectionMode::voicingNameForIndex (value);
                break;
            case Parameter::syncMode:
            case Parameter::count:
                jassertfalse;
                break;
        }
    }

    /** What a state says a parameter holds, before the parameter's range is applied. */
    int stateValueOf (const CadrelleProcessor::PersistentState& state, Parameter parameter)
    {
        switch (parameter)
        {
            case Parameter::syncMode:        return state.syncMode;
            case Parameter::outputLayerMode: return state.outputLayerMode;
            case Parameter::bassLegato:      return state.bassLegato ? 1 : 0;
            case Parameter::bodyLegato:      return state.bodyLegato ? 1 : 0;
            case Parameter::shimmerLegato:   return state.shimmerLegato ? 1 : 0;
            case Parameter::bodyVoicing:     return state.bodyVoicing;
            case Parameter::shimmerVoicing:  return state.shimmerVoicing;
            case Parameter::count:           break;
        }

        jassertfalse;
        return 0;
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout CadrelleProcessor::createParameterLayout()
{
    using Choice = CountedHostParameter<juce::AudioParameterChoice>;
    using Switch = CountedHostParameter<juce::AudioParameterBool>;
    const juce::StringArray syncModes { "Off", "Leader", "Follower" };
    const juce::StringArray outputLayers { "All", "Bass", "Body", "Shimmer", "Bass + Body", "Bass + Shimmer", "Body + Shimmer" };

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<Choice> (idOf (HostParameterIds::syncMode), "Sync Mode", syncModes, 0));
    layout.add (std::make_unique<Choice> (idOf (HostParameterIds::outputLayerMode), "Output Layer", outputLayers, 0));
    layout.add (std::make_unique<Switch> (idOf (HostParameterIds::bassLegato), "Bass Legato", false));
    layout.add (std::make_unique<Switch> (idOf (HostParameterIds::bodyLegato), "Body Legato", true));
    layout.add (std::make_unique<Switch> (idOf (HostParameterIds::shimmerLegato), "Shimmer Legato", true));
    layout.add (std::make_unique<Choice> (idOf (HostParameterIds::bodyVoicing), "Body Voicing", MusicTheory::voicingNames(), smoothVoicing));
    layout.add (std::make_unique<Choice> (idOf (HostParameterIds::shimmerVoicing), "Shimmer Voicing", MusicTheory::voicingNames(), smoothVoicing));
    return layout;
}

void CadrelleProcessor::bindHostParameters()
{
    for (int i = 0; i < Parameter::count; ++i)
    {
        const auto parameter = (Parameter) i;
        auto* ranged = parameters.getParameter (HostParameterIds::all[(size_t) i]);
        auto* counted = dynamic_cast<HoldsCountedValue*> (ranged);
        jassert (ranged != nullptr && counted != nullptr);
        hostParameters.bind (parameter, *ranged, counted->countedValue(),
                             parameter == Parameter::bodyVoicing || parameter == Parameter::shimmerVoicing ? smoothVoicing : 0);
    }
}

void CadrelleProcessor::parameterChanged (const juce::String& parameterID, float)
{
    // The value a callback hands over may be another thread's, and some writes bring none: the
    // parameter itself says whether a value of the host's waits.
    const auto index = HostParameterAgreement::indexOf (parameterID);

    if (index >= 0 && hostParameters.waitingHostValue ((Parameter) index).has_value())
        takeUpHostValuesSoon();
}

void CadrelleProcessor::takeUpHostValuesSoon()
{
    // Posting a message takes a lock, which the audio thread must never wait on.
    if (juce::MessageManager::existsAndIsCurrentThread())
        triggerAsyncUpdate();
    else
        hostChangeWaitingForMessageThread = true;
}

void CadrelleProcessor::HostChangePoll::timerCallback()
{
    owner.applyHostChangesWaitingForMessageThread();
}

void CadrelleProcessor::applyHostChangesWaitingForMessageThread()
{
    if (hostChangeWaitingForMessageThread.exchange (false))
        handleAsyncUpdate();
}

void CadrelleProcessor::handleAsyncUpdate()
{
    applyWaitingSyncMode();
    takeUpWaitingHostValues();
}

bool CadrelleProcessor::isFollowingSteadilyLocked() const
{
    // A switch asked for or under way decides what the music the host set becomes: into Follower
    // it goes into the state saved first, out of it into the state brought back.
    const auto inForce = getSyncMode();
    return inForce == InstanceSync::Mode::follower && runningSyncMode() == inForce
        && (instanceSync == nullptr || ! instanceSync->isSwitchingMode());
}

void CadrelleProcessor::takeUpWaitingHostValues()
{
    auto outputLayerMode = -1;
    auto tookAny = false, storedMusical = false;

    {
        // A value is agreed under the lock a save holds, in one step with its store: a save on
        // the host's thread finds it waiting or stored, never on its way between the two.
        const juce::ScopedLock lock (stateLock);
        const auto inForce = getSyncMode();
        const auto following = isFollowingSteadilyLocked();

        for (int i = Parameter::outputLayerMode; i < Parameter::count; ++i)
        {
            const auto parameter = (Parameter) i;

            // Off the message thread, an offline render's, music that waits on a switch of the
            // Sync Mode stays waiting for the switch, which runs on the message thread.
            if (isMusical (parameter) && inForce == InstanceSync::Mode::follower && ! following)
                continue;

            const auto value = hostParameters.takeUpWaitingValue (parameter);

            if (! value.has_value())
                continue;

            tookAny = true;

            // A follower's music comes from its leader; its own host controls snap back.
            if (following && isMusical (parameter))
                continue;

            storeHostValue (persistentState, parameter, *value);

            if (parameter == Parameter::outputLayerMode)
                outputLayerMode = *value;
            else
                storedMusical = true;
        }

        if (outputLayerMode >= 0 || storedMusical)
            rebuildStateTreeLocked();
    }

    if (outputLayerMode >= 0)
        activeOutputLayerMode = outputLayerMode;

    if (storedMusical)
    {
        requestRecompile();
        publishSharedState();
    }

    if (tookAny)
        syncHostParametersFromProcessorState (HostParameterSync::discrete);
}

void CadrelleProcessor::takeUpWaitingHostValuesInto (PersistentState& state)
{
    for (int i = Parameter::outputLayerMode; i < Parameter::count; ++i)
        if (const auto value = hostParameters.takeUpWaitingValue ((Parameter) i))
            storeHostValue (state, (Parameter) i, *value);
}

void CadrelleProcessor::applyWaitingSyncMode()
{
    // The switch may wait on the leader file's locks, and meanwhile the instance sync still
    // reports the old mode: a save or restore on the host's thread reads the mode the switch was
    // asked for, or a newer one the host set meanwhile, which waits as any other and, the one
    // before among them, is the next to put in force. What waits is read under the lock, where
    // no write of the processor's own is half done, in the step that marks the switch.
    auto switched = false;

    for (;;)
    {
        std::optional<InstanceSync::CadrelleInstanceSync::ScopedSwitch> switching;
        int requested;

        {
            const juce::ScopedLock lock (stateLock);
            const auto waiting = hostParameters.waitingHostValue (Parameter::syncMode);

            if (! waiting.has_value())
                break;

            requested = *waiting;

            if (instanceSync != nullptr)
                switching.emplace (*instanceSync, (InstanceSync::Mode) requested);

            hostParameters.takeUpWaitingValue (Parameter::syncMode);
        }

        syncModeSetAtRuntime = true;
        switchSyncMode ((InstanceSync::Mode) requested);
        switched = true;
    }

    if (switched)
        syncHostParametersFromProcessorState (HostParameterSync::discrete);
}

bool CadrelleProcessor::switchSyncMode (InstanceSync::Mode mode)
{
    if (instanceSync != nullptr)
        return instanceSync->setMode (mode);

    const juce::ScopedLock lock (stateLock);
    persistentState.syncMode = (int) mode;
    rebuildStateTreeLocked();
    return true;
}

InstanceSync::Mode CadrelleProcessor::runningSyncMode() const
{
    // A mode the host has set already replaced the one in force, even while it waits for the
    // message thread to reach the instance sync, and while the switch to it is under way; a
    // switch the window asked for ends in the mode it was asked for, or says so once it ends.
    if (const auto waiting = hostParameters.waitingHostValue (Parameter::syncMode))
        return (InstanceSync::Mode) *waiting;

    if (instanceSync != nullptr)
        if (const auto target = instanceSync->modeBeingSwitchedTo())
            return *target;

    return getSyncMode();
}

void CadrelleProcessor::storeHostValuesWaitingForMessageThread (PersistentState& state) const
{
    if (hostParameters.waitingHostValue (Parameter::syncMode).has_value() || (instanceSync != nullptr && instanceSync->isSwitchingMode()))
        state.syncMode = (int) runningSyncMode();

    for (int i = Parameter::outputLayerMode; i < Parameter::count; ++i)
    {
        const auto parameter = (Parameter) i;

        if (isMusical (parameter) && isFollowingSteadilyLocked())
            continue;

        if (const auto value = hostParameters.waitingHostValue (parameter))
            storeHostValue (state, parameter, *value);
    }
}

void CadrelleProcessor::overruleWaitingHostValue (HostParameterAgreement::Index parameter)
{
    const juce::ScopedLock lock (stateLock);
    hostParameters.takeUpWaitingValue (parameter);
}

bool CadrelleProcessor::setSyncMode (InstanceSync::Mode mode)
{
    bool taken;

    {
        std::optional<InstanceSync::CadrelleInstanceSync::ScopedSwitch> switching;

        if (instanceSync != nullptr)
            switching.emplace (*instanceSync, mode);

        syncModeSetAtRuntime = true;
        overruleWaitingHostValue (Parameter::syncMode);
        taken = switchSyncMode (mode);
    }

    syncHostParametersFromProcessorState (HostParameterSync::discrete);
    return taken;
}

void CadrelleProcessor::setOutputLayerMode (OutputLayerMode mode)
{
    const auto m = (int) mode >= 0 && (int) mode < numOutputLayerModes ? (int) mode : 0;
    overruleWaitingHostValue (Parameter::outputLayerMode);

    {
        const juce::ScopedLock lock (stateLock);
        persistentState.outputLayerMode = m;
        rebuildStateTreeLocked();
    }

    activeOutputLayerMode = m;
    syncHostParametersFromProcessorState (HostParameterSync::discrete);
}

InstanceSync::Mode CadrelleProcessor::getSyncMode() const
{
    if (instanceSync != nullptr)
        return instanceSync->getMode();

    const juce::ScopedLock lock (stateLock);
    return static_cast<InstanceSync::Mode> (persistentState.syncMode);
}

void CadrelleProcessor::syncHostParametersFromProcessorState (HostParameterSync how)
{
    syncHostParameters (how, SelectorPlacement::asTheStateSays);
}

void CadrelleProcessor::syncHostParameters (HostParameterSync how, SelectorPlacement selector)
{
    HostParameterWrites writes;

    {
        // A switch of the sync mode passes through Off on its way; the host hears only the mode
        // it ends in, which its caller pushes once the switch is over. Read in the step that
        // writes, so a switch that ends meanwhile is never written over with its old mode.
        const juce::ScopedLock lock (stateLock);
        const auto switching = instanceSync != nullptr && instanceSync->isSwitchingMode();
        const auto syncMode = switching ? std::nullopt : std::optional<int> ((int) getSyncMode());
        writes = writeHostParameterValuesLocked (syncMode, how);
    }

    if (selector == SelectorPlacement::whereItStands)
        writes.selectedSection.reset();

    tellHostOfWrites (writes);
}

CadrelleProcessor::HostParameterWrites CadrelleProcessor::writeHostParameterValuesLocked (std::optional<int> syncMode, HostParameterSync how)
{
    HostParameterWrites writes;

    // A state loaded whole places the selector by its own playback mode. After an edit the
    // selector stays where it is: the window places it as its selection changes, and a section
    // the host picked since is the host's newest.
    if (how != HostParameterSync::discrete)
        writes.selectedSection = persistentState.selectedSectionViewIndex;

    for (int i = 0; i < Parameter::count; ++i)
    {
        const auto parameter = (Parameter) i;

        if (parameter == Parameter::syncMode && ! syncMode.has_value())
            continue;

        writes.values[(size_t) i] = writeHostParameterLocked (parameter, parameter == Parameter::syncMode ? *syncMode : stateValueOf (persistentState, parameter), how);
    }

    return writes;
}

std::optional<CadrelleProcessor::OwnWrite> CadrelleProcessor::writeHostParameterLocked (HostParameterAgreement::Index parameterIndex, int stateValue, HostParameterSync how)
{
    const auto& parameter = hostParameters.parameter (parameterIndex);
    const auto target = hostParameters.inRange (parameterIndex, stateValue);
    const auto normalised = parameter.convertTo0to1 ((float) target);
    const auto agreed = hostParameters.agreedValue (parameterIndex);
    const auto seen = hostParameters.read (parameterIndex);
    const auto held = hostParameters.valueOf (parameterIndex, seen.value);
    // A host may have left one that is no number, which reads as the fallback.
    const auto holdsANumber = std::isfinite (seen.value);
    bool write;

    if (how == HostParameterSync::restored)
    {
        write = seen.value != normalised;
    }
    else if (target != agreed)
    {
        // The state's change is newer than a value of the host's that waits from before it, but
        // older than one the host set since.
        if (hostParameters.writtenSinceSettled (parameterIndex, seen))
        {
            hostParameters.agreeLeavingTheHostsValue (parameterIndex, target);
            return std::nullopt;
        }

        write = how == HostParameterSync::discrete ? held != target || ! holdsANumber : seen.value != normalised;
    }
    else if (held != agreed)
    {
        return std::nullopt; // the host's newer value waits; taking it up pushes what follows
    }
    else
    {
        write = ! holdsANumber || (how == HostParameterSync::exact && seen.value != normalised);
    }

    if (! write)
    {
        hostParameters.agree (parameterIndex, target, seen);
        return std::nullopt;
    }

    if (! hostParameters.write (parameterIndex, seen, normalised, target))
        return std::nullopt;

    return OwnWrite { normalised, seen.writes + 1 };
}

void CadrelleProcessor::tellHostOfWrite (HostParameterAgreement::Index parameterIndex, OwnWrite written)
{
    // Another thread of the processor's may have written the parameter after this write and
    // told the host before it: then its value is told again, last, unless the host has set the
    // parameter since, as it knows its own value.
    auto& parameter = hostParameters.parameter (parameterIndex);
    auto told = written.normalised;
    auto toldWrite = written.writes;

    for (;;)
    {
        parameter.sendValueChangedMessageToListeners (told);

        const juce::ScopedLock lock (stateLock);
        const auto newest = hostParameters.newestOwnWrite (parameterIndex);
        const auto now = hostParameters.read (parameterIndex);

        if (newest == toldWrite || now.writes != newest)
            return;

        told = now.value;
        toldWrite = newest;
    }
}

void CadrelleProcessor::tellHostOfWrites (const HostParameterWrites& writes)
{
    for (int i = 0; i < Parameter::count; ++i)
        if (writes.values[(size_t) i].has_value())
            tellHostOfWrite ((Parameter) i, *writes.values[(size_t) i]);

    if (writes.selectedSection.has_value())
        placeSectionParameter (*writes.selectedSection, FromAutoAdvance::moves);

    // A value the host wrote while the values were agreed may have found nothing waiting yet.
    if (hostParameters.anyHostValueWaits())
        takeUpHostValuesSoon();
}

int CadrelleProcessor::getActiveSectionParameterIndex() const noexcept
{
    return sectionParameterIndex();
}

int CadrelleProcessor::sectionParameterIndex() const noexcept
{
    if (sectionParameter == nullptr)
        return -1;

    return sectionParameter->stepForValue (sectionParameter->getValue(), sectionParameter->stepCount());
}

void CadrelleProcessor::setActiveSectionParameterFromProcessor (int sectionIndex)
{
    placeSectionParameter (sectionIndex, FromAutoAdvance::stays);
}

void CadrelleProcessor::placeSectionParameter (int sectionIndex, FromAutoAdvance fromAutoAdvance)
{
    if (sectionParameter == nullptr)
        return;

    const auto state = copyPersistentState();
    const auto sectionCount = state.sections.size();

    if (sectionIndex < 0)
    {
        if (sectionCount > 0)
            return;

        sectionIndex = 0;
    }

    const auto steps = sectionParameter->stepCount();

    // Auto-Advance is the selector's last step, the value 1 whatever the number of sections:
    // read as a step, the value would be judged against a section count that may just have
    // shrunk, and a section's step could pass for Auto-Advance.
    if (state.sectionPlaybackMode == SectionMode::SectionPlaybackMode::advanceSections
        || (fromAutoAdvance == FromAutoAdvance::stays && sectionParameter->getValue() >= 0.9999f))
        sectionIndex = sectionCount;

    const auto target = juce::jlimit (0, steps - 1, sectionIndex);
    const auto normalised = steps == 1 ? 0.0f : (float) target / (float) (steps - 1);

    if (std::abs (sectionParameter->getValue() - normalised) >= 0.000001f)
        sectionParameter->setValueNotifyingHost (normalised);
}
