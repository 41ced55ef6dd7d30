#include "CadrelleProcessor.h"
#include "CadrelleSectionParameter.h"
#include "HostParameterIds.h"
#include "engine/MusicTheory.h"
#include "io/OutsideNumbers.h"
#include "state/SectionNames.h"
#include "sync/InstanceSync.h"

#include <cmath>

namespace
{
    constexpr int parameterVersionHint = 1;
    constexpr int numSyncModes = 3;
    constexpr int numVoicings = 7;
    constexpr int smoothVoicing = 2;

    juce::ParameterID idOf (const char* id) { return { id, parameterVersionHint }; }

    InstanceSync::Mode syncModeFromHostValue (int value)
    {
        return static_cast<InstanceSync::Mode> (value < numSyncModes ? value : 0);
    }

    int choiceIndexFor (int value, const juce::AudioParameterChoice& parameter)
    {
        return value < 0 ? 0 : juce::jmin (value, parameter.choices.size() - 1);
    }

    /** Pushes one value to the host when it differs as `how` says. */
    template <typename PushFunction>
    void pushIfDifferent (juce::RangedAudioParameter& parameter,
                          float targetNormalised,
                          bool discreteValueDiffers,
                          CadrelleProcessor::HostParameterSync how,
                          PushFunction&& push)
    {
        const auto differs = how == CadrelleProcessor::HostParameterSync::exact
                                 ? ! (parameter.getValue() == targetNormalised)
                                 : discreteValueDiffers;

        if (differs)
            push (parameter, targetNormalised);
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

void CadrelleProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (threadsPushingHostValues.isCallingThreadPushing())
        return;

    // A host may hand over any float; one that is no number or far out of range must not
    // become an undefined integer.
    const auto value = varnik::outside::toInt (std::round ((double) newValue));

    std::atomic<int>* slot = nullptr;

    if (parameterID == HostParameterIds::syncMode)             slot = &pendingSyncMode;
    else if (parameterID == HostParameterIds::outputLayerMode) slot = &pendingOutputLayerMode;
    else if (parameterID == HostParameterIds::bassLegato)      slot = &pendingBassLegato;
    else if (parameterID == HostParameterIds::bodyLegato)      slot = &pendingBodyLegato;
    else if (parameterID == HostParameterIds::shimmerLegato)   slot = &pendingShimmerLegato;
    else if (parameterID == HostParameterIds::bodyVoicing)     slot = &pendingBodyVoicing;
    else if (parameterID == HostParameterIds::shimmerVoicing)  slot = &pendingShimmerVoicing;
    else return;

    slot->store (value);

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

    auto outputLayerMode = -1;

    {
        // A value leaves its slot only under the lock that a save holds, in one step with its
        // store into the state: a save on the host's thread finds it waiting or stored, never
        // on its way between the two.
        const juce::ScopedLock lock (stateLock);

        if (const auto v = pendingOutputLayerMode.exchange (-1); v >= 0)
        {
            outputLayerMode = v < numOutputLayerModes ? v : 0;
            persistentState.outputLayerMode = outputLayerMode;
            rebuildStateTreeLocked();
        }
    }

    if (outputLayerMode >= 0)
    {
        activeOutputLayerMode = outputLayerMode;
        syncHostParametersFromProcessorState (HostParameterSync::discrete);
    }

    applyPendingMusicalHostValues (getSyncMode());
}

void CadrelleProcessor::applyWaitingSyncMode()
{
    auto v = pendingSyncMode.load();

    if (v < 0)
        return;

    // The value stays waiting, and so stays the running mode that a save or restore on the
    // host's thread reads, until the switch has put it in force: the switch may wait on the
    // leader file's locks, and meanwhile the instance sync still reports the old mode. It is
    // cleared only if unchanged; a value the host set meanwhile is the next to put in force.
    do
    {
        const auto mode = syncModeFromHostValue (v);
        syncModeSetAtRuntime = true;

        if (instanceSync != nullptr)
        {
            instanceSync->setMode (mode);
        }
        else
        {
            const juce::ScopedLock lock (stateLock);
            persistentState.syncMode = (int) mode;
            rebuildStateTreeLocked();
        }
    }
    while (! pendingSyncMode.compare_exchange_strong (v, -1) && v >= 0);

    syncHostParametersFromProcessorState (HostParameterSync::discrete);
}

InstanceSync::Mode CadrelleProcessor::runningSyncMode() const
{
    // A mode the host has set already replaced the one in force, even while it waits for the
    // message thread to reach the instance sync, and while the switch to it is under way.
    if (const auto v = pendingSyncMode.load(); v >= 0)
        return syncModeFromHostValue (v);

    return getSyncMode();
}

namespace
{
    /** The section the window edits, whose fields the compiler reads; none when nothing is
        selected. */
    SectionMode::SectionData* selectedSectionOf (CadrelleProcessor::PersistentState& state)
    {
        const auto index = state.selectedSectionViewIndex;
        return index >= 0 && index < state.sections.size() ? &state.sections[index] : nullptr;
    }
}

std::array<CadrelleProcessor::MusicalHostSlot, 5> CadrelleProcessor::musicalHostSlots()
{
    // Each value goes into the working state and, as an edit in the window would put it, into
    // the selected section, so automation is heard with the window closed.
    return { {
        { &pendingBassLegato, [] (PersistentState& s, int v)
          {
              s.bassLegato = v != 0;
              if (auto* section = selectedSectionOf (s)) section->bassLegato = s.bassLegato;
          } },
        { &pendingBodyLegato, [] (PersistentState& s, int v)
          {
              s.bodyLegato = v != 0;
              if (auto* section = selectedSectionOf (s)) section->bodyLegato = s.bodyLegato;
          } },
        { &pendingShimmerLegato, [] (PersistentState& s, int v)
          {
              s.shimmerLegato = v != 0;
              if (auto* section = selectedSectionOf (s)) section->shimmerLegato = s.shimmerLegato;
          } },
        { &pendingBodyVoicing, [] (PersistentState& s, int v)
          {
              s.bodyVoicing = v < numVoicings ? v : smoothVoicing;
              s.inversionType = s.bodyVoicing;
              if (auto* section = selectedSectionOf (s)) section->voicing = section->bodyVoicing = SectionMode::voicingNameForIndex (s.bodyVoicing);
          } },
        { &pendingShimmerVoicing, [] (PersistentState& s, int v)
          {
              s.shimmerVoicing = v < numVoicings ? v : smoothVoicing;
              if (auto* section = selectedSectionOf (s)) section->shimmerVoicing = SectionMode::voicingNameForIndex (s.shimmerVoicing);
          } },
    } };
}

void CadrelleProcessor::applyPendingMusicalHostValues (InstanceSync::Mode syncMode)
{
    auto appliedAny = false, droppedAny = false;

    for (const auto& slot : musicalHostSlots())
    {
        // Taken under the lock a save holds, as the output layer is.
        const juce::ScopedLock lock (stateLock);
        const auto v = slot.pending->exchange (-1);

        if (v < 0)
            continue;

        // A follower's music comes from its leader; its own host controls snap back.
        if (syncMode == InstanceSync::Mode::follower)
        {
            droppedAny = true;
            continue;
        }

        slot.store (persistentState, v);
        rebuildStateTreeLocked();
        appliedAny = true;
    }

    if (appliedAny)
    {
        requestRecompile();
        publishSharedState();
    }

    if (appliedAny || droppedAny)
        syncHostParametersFromProcessorState (HostParameterSync::discrete);
}

bool CadrelleProcessor::storeHostValuesWaitingForMessageThread (PersistentState& state)
{
    auto storedAny = false;

    if (const auto v = pendingSyncMode.load(); v >= 0)
    {
        state.syncMode = (int) syncModeFromHostValue (v);
        storedAny = true;
    }

    if (const auto v = pendingOutputLayerMode.load(); v >= 0)
    {
        state.outputLayerMode = v < numOutputLayerModes ? v : 0;
        storedAny = true;
    }

    if (static_cast<InstanceSync::Mode> (state.syncMode) == InstanceSync::Mode::follower)
        return storedAny;

    for (const auto& slot : musicalHostSlots())
    {
        if (const auto v = slot.pending->load(); v >= 0)
        {
            slot.store (state, v);
            storedAny = true;
        }
    }

    return storedAny;
}

bool CadrelleProcessor::setSyncMode (InstanceSync::Mode mode)
{
    syncModeSetAtRuntime = true;
    auto taken = true;

    if (instanceSync != nullptr)
    {
        taken = instanceSync->setMode (mode);
    }
    else
    {
        const juce::ScopedLock lock (stateLock);
        persistentState.syncMode = (int) mode;
        rebuildStateTreeLocked();
    }

    syncHostParametersFromProcessorState (HostParameterSync::discrete);
    return taken;
}

void CadrelleProcessor::setOutputLayerMode (OutputLayerMode mode)
{
    const auto m = (int) mode >= 0 && (int) mode < numOutputLayerModes ? (int) mode : 0;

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
    // A switch of the sync mode passes through Off on its way; the host hears only the mode it
    // ends in, which its caller pushes once the switch is over.
    const auto switching = instanceSync != nullptr && instanceSync->isSwitchingMode();
    pushHostParameterValues (copyPersistentState(), switching ? std::nullopt : std::optional<int> ((int) getSyncMode()), how);
}

void CadrelleProcessor::pushHostParameterValues (const PersistentState& state, std::optional<int> syncMode, HostParameterSync how)
{
    auto push = [this] (juce::RangedAudioParameter& parameter, float normalised)
    {
        const ThreadsPushingHostValues::ScopedPush pushing (threadsPushingHostValues);
        parameter.setValueNotifyingHost (normalised);
    };

    auto syncChoice = [&] (juce::AudioParameterChoice* parameter, int value)
    {
        if (parameter == nullptr)
            return;

        const auto index = choiceIndexFor (value, *parameter);
        pushIfDifferent (*parameter, parameter->convertTo0to1 ((float) index), parameter->getIndex() != index, how, push);
    };

    auto syncBool = [&] (juce::AudioParameterBool* parameter, bool value)
    {
        if (parameter != nullptr)
            pushIfDifferent (*parameter, value ? 1.0f : 0.0f, parameter->get() != value, how, push);
    };

    if (syncMode.has_value())
        syncChoice (syncModeParameter, *syncMode);

    syncChoice (outputLayerModeParameter, state.outputLayerMode);
    syncBool (bassLegatoParameter, state.bassLegato);
    syncBool (bodyLegatoParameter, state.bodyLegato);
    syncBool (shimmerLegatoParameter, state.shimmerLegato);
    syncChoice (bodyVoicingParameter, state.bodyVoicing);
    syncChoice (shimmerVoicingParameter, state.shimmerVoicing);

    // A loaded state places the selector by its own playback mode.
    placeSectionParameter (state.selectedSectionViewIndex, how != HostParameterSync::exact);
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
