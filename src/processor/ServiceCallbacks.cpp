/*
 * Connects the processor to two outside parties: the Auto-Advance and section selection shared
 * between instances, and the MCP bridge that exports, checks and replaces the project as JSON.
 * Both are given callbacks that capture this processor, so they must not be called after it is
 * gone. Incoming shared values are compared with the current ones before they reach the ordinary
 * setters. Incoming projects are first built into a separate PersistentState and adopted only if
 * that reports no fault.
 */
#include "CadrelleProcessor.h"
#include "ProductInfo.h"
#include "state/SectionPlaybackModeValue.h"

namespace
{
    SectionMode::SectionPlaybackMode playbackModeFor (bool autoAdvance)
    {
        return autoAdvance ? SectionMode::SectionPlaybackMode::advanceSections
                           : SectionMode::SectionPlaybackMode::loopSection;
    }
}

//==============================================================================
void CadrelleProcessor::connectSharedAutoAdvance()
{
    sharedAutoAdvance.applyAutoAdvance = [this] (bool autoAdvance) { applySharedAutoAdvance (autoAdvance); };
    sharedAutoAdvance.provideSectionNames = [this] { return getSectionNames(); };
    sharedAutoAdvance.applySection = [this] (int sectionIndex, bool autoAdvance)
    { applySharedSectionSelection (sectionIndex, autoAdvance); };
}

varnik::McpPluginBridge::Config CadrelleProcessor::makeMcpBridgeConfig()
{
    varnik::McpPluginBridge::Config config;
    config.exportJson = [this] { return exportPortableProject(); };
    // Every change of the stored state moves it, and the project is exported from that state.
    config.stateRevision = [this] { return stateRevision.load(); };
    config.validateJson = [this] (const juce::var& project)
    {
        const auto fault = validatePortableProject (project);
        return fault.isEmpty() ? juce::Result::ok() : juce::Result::fail (fault);
    };
    config.applyJson = [this] (const juce::var& project)
    {
        // Built aside, so a project with a fault leaves the running state as it was; only
        // adoptPortableState below replaces it.
        PersistentState built;

        if (const auto fault = buildStateForMcpBridge (project, built); fault.isNotEmpty())
            return juce::Result::fail (fault);

        adoptPortableState (built);
        return juce::Result::ok();
    };
    config.resolveJson = [this] (const juce::var& project, juce::var& normalised)
    { return resolvePortableProject (project, normalised); };
    config.describe = [this] { return describeForMcpBridge(); };

    // Which section is selected only moves the user's view; it is not a change of the song.
    config.navigationKeys = { "activeSectionIndex" };
    return config;
}

//==============================================================================
void CadrelleProcessor::applySharedAutoAdvance (bool autoAdvance)
{
    // The setter raises the state revision and publishes to the other instances, so a value that
    // already holds is stopped here instead of being sent round again.
    if (autoAdvance != isAutoAdvanceParameterSelected())
        setSectionPlaybackModeFromUi (playbackModeFor (autoAdvance));
}

juce::StringArray CadrelleProcessor::getSectionNames() const
{
    juce::StringArray names;

    for (const auto& section : getSectionChain())
        names.add (section.name);

    return names;
}

void CadrelleProcessor::applySharedSectionSelection (int sectionIndex, bool autoAdvance)
{
    // Another instance's song may have more sections than this one; such a pick means nothing here.
    if (sectionIndex < 0 || sectionIndex >= sectionCountCache.load())
        return;

    // The mode is settled before the section, because selectSection decides by the selector's
    // position whether to queue the section for playback.
    if (autoAdvance != isAutoAdvanceParameterSelected())
        setSectionPlaybackModeFromUi (playbackModeFor (autoAdvance));

    // The cache holds the selection as limited to the chain by the last state change.
    if (sectionIndex != selectedSectionIndexCache.load())
        selectSection (sectionIndex);

    // Runs for a valid pick even when neither the mode nor the section had to change.
    if (onSharedSelectionApplied != nullptr)
        onSharedSelectionApplied();
}

juce::Result CadrelleProcessor::resolvePortableProject (const juce::var& project, juce::var& normalised) const
{
    // Takes the same build step as applyJson but adopts nothing; converting the built state back
    // shows the caller the project in the form an export of it would have.
    PersistentState state;

    if (const auto fault = buildStateForMcpBridge (project, state); fault.isNotEmpty())
        return juce::Result::fail (fault);

    normalised = portableProjectFromState (state);
    return juce::Result::ok();
}

// Returns an empty string on success and the fault otherwise; out is meant to be used only on
// success. A project takes the short path below only if it is an object with an empty sections
// array and a playback mode that parses. Anything else goes to the general builder, which also
// words the fault.
juce::String CadrelleProcessor::buildStateForMcpBridge (const juce::var& project, PersistentState& out) const
{
    const auto* sections = project["sections"].getArray();
    auto mode = SectionMode::SectionPlaybackMode::loopSection;

    if (project.getDynamicObject() == nullptr || sections == nullptr || ! sections->isEmpty()
        || ! SectionMode::parseSectionPlaybackMode (project["sectionPlaybackMode"], mode))
        return buildStateFromPortableProject (project, out);

    // Nothing else of a song without sections reaches its export, so nothing else is put back.
    auto state = copyPersistentState();
    state.sections = {};
    // With no sections left there is nothing to select, which -1 expresses.
    state.selectedSectionViewIndex = -1;
    state.sectionPlaybackMode = mode;
    out = std::move (state);
    return {};
}

varnik::McpPluginBridge::Description CadrelleProcessor::describeForMcpBridge() const
{
    varnik::McpPluginBridge::Description description;
    description.product = ProductInfo::productName;
    description.pluginVersion = ProductInfo::version;

    // One copy serves both the count and the name, so they describe the same moment even if the
    // state changes meanwhile.
    const auto state = copyPersistentState();
    const auto selected = state.selectedSectionViewIndex;
    description.sectionCount = state.sections.size();

    // A selection of -1, or one past the end, leaves the name unset instead of indexing outside
    // the chain.
    if (selected >= 0 && selected < state.sections.size())
        description.activeSectionName = state.sections[selected].name;

    description.writable = getSyncMode() != InstanceSync::Mode::follower;

    if (! description.writable)
        description.readOnlyReason = "INSTANCE_READ_ONLY_SYNC_FOLLOWER";

    return description;
}
