# The maker's web services. Both stay empty unless a build sets them, and an empty endpoint
# keeps its service off the network entirely.
set(CADRELLE_UPDATE_FEED_URL "" CACHE STRING "Update feed address for the update checker; empty: no update check")
set(CADRELLE_HEARTBEAT_URL "" CACHE STRING "Usage heartbeat address; empty: no heartbeat is sent")

list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AppDataFolder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServiceEndpoints.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateChecker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TelemetryHostContext.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TelemetryClient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UntrustedJson.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SmoothScrollAnimator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SmoothViewport.cpp)

# Only the file that reads the endpoints sees them, so setting one rebuilds one file rather
# than every source of the library.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/ServiceEndpoints.cpp APPEND PROPERTY COMPILE_DEFINITIONS
    "CADRELLE_UPDATE_FEED_URL=\"${CADRELLE_UPDATE_FEED_URL}\""
    "CADRELLE_HEARTBEAT_URL=\"${CADRELLE_HEARTBEAT_URL}\"")
