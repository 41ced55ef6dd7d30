#include "CadrelleProcessor.h"
#include "state/PersistentStateTree.h"
#include "CadrelleSectionParameter.h"
#include "HostParameterIds.h"
#include "ProductInfo.h"
#include "editor/CadrelleEditor.h"
#include "io/AppDataFolder.h"
#include "kit/services/ServiceEndpoints.h"
#include "sync/InstanceSync.h"

namespace
{
    constexpr int hostChangePollIntervalMs = 20;

    juce::String pluginFormatName (juce::AudioProcessor::WrapperType wrapperType)
    {
        switch (wrapperType)
        {
            case juce::AudioProcessor::wrapperType_VST: return "vst";
            case juce::AudioProcessor::wrapperType_VST3: return "vst3";
            case juce::AudioProcessor::wrapperType_AudioUnit: return "au";
            case juce::AudioProcessor::wrapperType_AudioUnitv3: return "auv3";
            case juce::AudioProcessor::wrapperType_AAX: return "aax";
            case juce::AudioProcessor::wrapperType_Standalone: return "standalone";
            case juce::AudioProcessor::wrapperType_Unity: return "unity";
            case juce::AudioProcessor::wrapperType_LV2: return "lv2";
            case juce::AudioProcessor::wrapperType_Undefined:
            default: return "unknown";
        }
    }

    varnik::TelemetryConfig createTelemetryConfig (juce::AudioProcessor::WrapperType wrapperType,
                                                   const varnik::TelemetryHostContext& hostContext,
                                                   const CadrelleProcessor::ServiceSettings& services)
    {
        varnik::TelemetryConfig config;
        config.productId = ProductInfo::productId;
        config.productName = ProductInfo::productName;
        config.version = ProductInfo::version;
        config.endpoint = services.heartbeatEndpoint;
        config.settingsFolder = ProductInfo::settingsFolder;
        config.pluginFormat = pluginFormatName (wrapperType);
        config.daw = "Unknown";
        config.dawProvider = [wrapperType, &hostContext]() -> juce::String
        {
            if (wrapperType == juce::AudioProcessor::wrapperType_Standalone)
                return "Standalone";

            if (wrapperType == juce::AudioProcessor::wrapperType_VST3)
            {
                const auto hostName = hostContext.getHostName();

                if (hostName.isNotEmpty())
                    return hostName;
            }

            const juce::PluginHostType host;
            return host.type == juce::PluginHostType::UnknownHost ? juce::String ("Unknown")
                                                                  : juce::String (host.getHostDescription());
        };
        config.consentVersion = ProductInfo::consentVersion;
        config.welcomeVersion = ProductInfo::welcomeVersion;
        config.internalBuild = false;
        config.startupDelayMs = services.heartbeatStartupDelayMs;
        config.timeoutMs = 10000;
        return config;
    }

    varnik::UpdateChecker::Config createUpdateCheckerConfig (const CadrelleProcessor::ServiceSettings& services)
    {
        return { ProductInfo::productId, ProductInfo::productName, ProductInfo::version,
                 services.updateFeedEndpoint, ProductInfo::settingsFolder, 10000 };
    }
}

//==============================================================================
CadrelleProcessor::ServiceSettings CadrelleProcessor::ServiceSettings::ofBuild()
{
    return { varnik::getHeartbeatEndpoint(), varnik::getUpdateFeedEndpoint(), varnik::getSupportEndpoint(), 15000 };
}

CadrelleProcessor::CadrelleProcessor()
    : CadrelleProcessor (ServiceSettings::ofBuild())
{
}

CadrelleProcessor::CadrelleProcessor (const ServiceSettings& services)
    : juce::AudioProcessor (BusesProperties())
    , parameters (*this, nullptr, CadrelleState::stateDocumentType, createParameterLayout())
    , generationThread (*this)
    , supportEndpoint (services.supportEndpoint)
    , updateChecker (createUpdateCheckerConfig (services))
    , telemetry (createTelemetryConfig (wrapperType, telemetryHostContext, services))
    , sharedAutoAdvance (varnik::getAppDataFolder ("VARNIK/Shared").getChildFile ("auto-advance.json"))
{
    bindHostParameters();

    auto section = std::make_unique<CadrelleSectionParameter> (*this);
    sectionParameter = section.get();
    addParameter (section.release());

    {
        const juce::ScopedLock lock (stateLock);
        rebuildStateTreeLocked();
    }

    // The first bank exists before anything can play or read it.
    compileAndPublishLatest();

    instanceSync = std::make_unique<InstanceSync::CadrelleInstanceSync> (*this);
    instanceSync->synchroniseModeFromProcessorState();

    syncHostParametersFromProcessorState (HostParameterSync::discrete);

    for (const auto* id : HostParameterIds::all)
        parameters.addParameterListener (id, this);

    connectSharedAutoAdvance();
    mcpBridge = std::make_unique<varnik::McpPluginBridge> (makeMcpBridgeConfig());

    // A host may build the processor on its own thread while the message thread runs, where
    // whatever starts here may reach the processor at once: every part is wired above, and each
    // starts only after all it reaches. The generation thread, which the others wake, goes first.
    generationThread.startThread();
    instanceSync->startPublishing();
    sharedAutoAdvance.start();
    mcpBridge->start();
    hostChangePoll.startTimer (hostChangePollIntervalMs);
    updateChecker.checkOnStartup();
}

CadrelleProcessor::~CadrelleProcessor()
{
    // The compile under way needs nothing of the message thread, which is not held while it ends.
    generationThread.shutdown();

    // A host may destroy the processor on its own thread while the message thread runs. Held
    // still until the last member is gone, that thread runs no timer, update or callback of a
    // part that is stopping or gone, and no message posted before finds the processor after.
    if (auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        messageManager != nullptr && ! messageManager->currentThreadHasLockedMessageManager())
        messageThreadHeld.emplace();

    mcpBridge.reset();

    for (const auto* id : HostParameterIds::all)
        parameters.removeParameterListener (id, this);

    hostChangePoll.stopTimer();
    cancelPendingUpdate();
    instanceSync.reset();
}

//==============================================================================
const juce::String CadrelleProcessor::getName() const { return "Cadrelle Control"; }
double CadrelleProcessor::getTailLengthSeconds() const { return 0.0; }
bool CadrelleProcessor::acceptsMidi() const { return true; }
bool CadrelleProcessor::producesMidi() const { return true; }

bool CadrelleProcessor::isMidiEffect() const
{
    // VST3 and standalone hosts give MIDI effects no instrument slot, so only there the
    // processor presents itself as an ordinary plug-in that passes MIDI.
    return wrapperType != wrapperType_VST3 && wrapperType != wrapperType_Standalone;
}

juce::AudioProcessorEditor* CadrelleProcessor::createEditor() { return new CadrelleEditor (*this); }
bool CadrelleProcessor::hasEditor() const { return true; }
int CadrelleProcessor::getNumPrograms() { return 1; }
int CadrelleProcessor::getCurrentProgram() { return 0; }
void CadrelleProcessor::setCurrentProgram (int) {}
const juce::String CadrelleProcessor::getProgramName (int) { return "Default"; }
void CadrelleProcessor::changeProgramName (int, const juce::String&) {}
juce::VST3ClientExtensions* CadrelleProcessor::getVST3ClientExtensions() { return &telemetryHostContext; }
void CadrelleProcessor::setIHostApplication (Steinberg::FUnknown* host) { telemetryHostContext.setIHostApplication (host); }
bool CadrelleProcessor::isBusesLayoutSupported (const BusesLayout&) const { return true; }

