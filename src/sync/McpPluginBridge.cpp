/*
 * Gives each bridge object a random lower-case UUID as its id, and locates the default instances
 * folder.
 */
#include "McpPluginBridge.h"

#include "kit/AppDataFolder.h"

namespace varnik
{
    McpPluginBridge::McpPluginBridge (Config configToUse)
        : config (std::move (configToUse))
        , instanceId (juce::Uuid().toDashedString().toLowerCase())
    {
    }

    juce::File McpPluginBridge::getDefaultInstancesDirectory()
    {
        return getAppDataFolder ("VARNIK/MCP/bridge/v1/instances");
    }
}
