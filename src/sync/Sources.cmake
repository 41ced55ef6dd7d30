list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/InstanceSync.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SharedAutoAdvance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpPluginBridge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpBridgeFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpProjectSnapshots.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpCanonicalJson.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpRequests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpDirectEdits.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpTransactions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpTransactionLifecycle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemWideLock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NamedWorkerThread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SharedSnapshot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SharedPayloadBuilder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InstanceSyncCoordinator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SharedStatePublisher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FollowerSnapshot.cpp)
