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
    const juce::StringArray syncModes { "Off", "Leader", "Follower" };
    const juce::StringArray outputLayers { "All", "Bass", "Body", "Shimmer", "Bass + Body", "Bass + Shimmer", "Body + Shimmer" };

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterChoice> (idOf (HostParameterIds::syncMode), "Sync Mode", syncModes, 0));
    layout.add (std::make_unique<juce::AudioParameterChoice> (idOf (HostParameterIds::outputLayerMode), "Output Layer", outputLayers, 0));
    layout.add (std::make_unique<juce::AudioParameterBool> (idOf (HostParameterIds::bassLegato), "Bass Legato", false));
    layout.add (std::make_unique<juce::AudioParameterBool> (idOf (HostParameterIds::bodyLegato), "Body Legato", true));
    layout.add (std::make_unique<juce::AudioParameterBool> (idOf (HostParameterIds::shimmerLegato), "Shimmer Legato", true));
    layout.add (std::make_unique<juce::AudioParameterChoice> (idOf (HostParameterIds::bodyVoicing), "Body Voicing", MusicTheory::voicingNames(), smoothVoicing));
    layout.add (std::make_unique<juce::AudioParameterChoice> (idOf (HostParameterIds::shimmerVoicing), "Shimmer Voicing", MusicTheory::voicingNames(), smoothVoicing));
    return layout;
}

void CadrelleProcessor::bindHostParameters()
{
    for (int i = 0; i < Parameter::count; ++i)
    {
        const auto parameter = (Parameter) i;
        auto* ranged = parameters.getParameter (HostParameterIds::all[(size_t) i]);
        jassert (ranged != nullptr);
        hostParameters.bind (parameter, *ranged, parameter == Parameter::bodyVoicing || parameter == Parameter::shimmerVoicing ? smoothVoicing : 0);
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

void CadrelleProcessor::takeUpWaitingHostValues()
{
    const auto follower = getSyncMode() == InstanceSync::Mode::follower;
    auto outputLayerMode = -1;
    auto tookAny = false, storedMusical = false;

    {
        // A value is agreed under the lock a save holds, in one step with its store: a save on
        // the host's thread finds it waiting or stored, never on its way between the two.
        const juce::ScopedLock lock (stateLock);

        for (int i = Parameter::outputLayerMode; i < Parameter::count; ++i)
        {
            const auto parameter = (Parameter) i;
            const auto value = hostParameters.waitingHostValue (parameter);

            if (! value.has_value())
                continue;

            hostParameters.agree (parameter, *value);
            tookAny = true;

            // A follower's music comes from its leader; its own host controls snap back.
            if (follower && isMusical (parameter))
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

void CadrelleProcessor::applyWaitingSyncMode()
{
    auto requested = hostParameters.waitingHostValue (Parameter::syncMode);

    if (! requested.has_value())
        return;

    // The switch may wait on the leader file's locks, and meanwhile the instance sync still
    // reports the old mode: a save or restore on the host's thread reads the mode the switch was
    // asked for, or a newer one the host set meanwhile, which waits as any other and, the one
    // before among them, is the next to put in force.
    do
    {
        {
            const juce::ScopedLock lock (stateLock);
            hostParameters.agree (Parameter::syncMode, *requested);
        }

        syncModeSetAtRuntime = true;
        switchSyncMode ((InstanceSync::Mode) *requested);

        const juce::ScopedLock lock (stateLock);
        requested = hostParameters.waitingHostValue (Parameter::syncMode);
    }
    while (requested.has_value());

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

        if (isMusical (parameter) && static_cast<InstanceSync::Mode> (state.syncMode) == InstanceSync::Mode::follower)
            continue;

        if (const auto value = hostParameters.waitingHostValue (parameter))
            storeHostValue (state, parameter, *value);
    }
}

void CadrelleProcessor::overruleWaitingHostValue (HostParameterAgreement::Index parameter)
{
    const juce::ScopedLock lock (stateLock);

    if (const auto value = hostParameters.waitingHostValue (parameter))
        hostParameters.agree (parameter, *value);
}

bool CadrelleProcessor::setSyncMode (InstanceSync::Mode mode)
{
    syncModeSetAtRuntime = true;
    overruleWaitingHostValue (Parameter::syncMode);
    const auto taken = switchSyncMode (mode);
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
    syncHostParameters (how, true);
}

void CadrelleProcessor::syncHostParameters (HostParameterSync how, bool placeSelector)
{
    // A switch of the sync mode passes through Off on its way; the host hears only the mode it
    // ends in, which its caller pushes once the switch is over.
    const auto switching = instanceSync != nullptr && instanceSync->isSwitchingMode();
    const auto syncMode = switching ? std::nullopt : std::optional<int> ((int) getSyncMode());
    HostParameterWrites writes;

    {
        const juce::ScopedLock lock (stateLock);
        writes = agreeHostParameterValuesLocked (syncMode, how);
    }

    if (! placeSelector)
        writes.selectedSection.reset();

    writeHostParameterValues (writes);
}

CadrelleProcessor::HostParameterWrites CadrelleProcessor::agreeHostParameterValuesLocked (std::optional<int> syncMode, HostParameterSync how)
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

        writes.values[(size_t) i] = agreeHostParameterLocked (parameter, parameter == Parameter::syncMode ? *syncMode : stateValueOf (persistentState, parameter), how);
    }

    return writes;
}

std::optional<float> CadrelleProcessor::agreeHostParameterLocked (HostParameterAgreement::Index parameterIndex, int stateValue, HostParameterSync how)
{
    const auto& parameter = hostParameters.parameter (parameterIndex);
    const auto target = hostParameters.inRange (parameterIndex, stateValue);
    const auto normalised = parameter.convertTo0to1 ((float) target);
    const auto agreed = hostParameters.agreedValue (parameterIndex);
    const auto held = hostParameters.valueOf (parameterIndex);
    // A host may have left one that is no number, which reads as the fallback.
    const auto holdsANumber = std::isfinite (parameter.getValue());
    bool write;

    if (how == HostParameterSync::restored || target != agreed)
        write = how == HostParameterSync::discrete ? held != target || ! holdsANumber : parameter.getValue() != normalised;
    else if (held != agreed)
        return std::nullopt; // the host's newer value waits; taking it up pushes what follows
    else
        write = ! holdsANumber || (how == HostParameterSync::exact && parameter.getValue() != normalised);

    if (! write)
    {
        hostParameters.agree (parameterIndex, target);
        return std::nullopt;
    }

    hostParameters.beginWrite (parameterIndex, target);
    return normalised;
}

void CadrelleProcessor::writeHostParameterValues (const HostParameterWrites& writes)
{
    for (int i = 0; i < Parameter::count; ++i)
    {
        if (! writes.values[(size_t) i].has_value())
            continue;

        const auto parameterIndex = (Parameter) i;
        auto& parameter = hostParameters.parameter (parameterIndex);
        auto normalised = *writes.values[(size_t) i];

        for (;;)
        {
            parameter.setValueNotifyingHost (normalised);

            const juce::ScopedLock lock (stateLock);

            if (! hostParameters.endWrite (parameterIndex))
                break;

            normalised = parameter.convertTo0to1 ((float) hostParameters.agreedValue (parameterIndex));
        }
    }

    if (writes.selectedSection.has_value())
        placeSectionParameter (*writes.selectedSection, false);

    // The host wrote while a write of the processor's own held the news back.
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
    placeSectionParameter (sectionIndex, true);
}

void CadrelleProcessor::placeSectionParameter (int sectionIndex, bool keepAutoAdvance)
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
        || (keepAutoAdvance && sectionParameter->getValue() >= 0.9999f))
        sectionIndex = sectionCount;

    const auto target = juce::jlimit (0, steps - 1, sectionIndex);
    const auto normalised = steps == 1 ? 0.0f : (float) target / (float) (steps - 1);

    if (std::abs (sectionParameter->getValue() - normalised) >= 0.000001f)
        sectionParameter->setValueNotifyingHost (normalised);
}
