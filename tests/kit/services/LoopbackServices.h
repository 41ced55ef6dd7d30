#pragma once

#include "LoopbackHttpServer.h"
#include "processor/CadrelleProcessor.h"

/** The processor's services with the heartbeat posting at once to the server, which accepts
    every heartbeat with 204; the other endpoints stay the build's.
*/
inline CadrelleProcessor::ServiceSettings servicesWithHeartbeatAt (LoopbackHttpServer& server)
{
    server.setDefaultReply (LoopbackHttpServer::Reply::json (204, {}));
    auto services = CadrelleProcessor::ServiceSettings::ofBuild();
    services.heartbeatEndpoint = server.url ("/api/telemetry/heartbeat");
    services.heartbeatStartupDelayMs = 0;
    return services;
}
