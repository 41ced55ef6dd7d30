list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/McpBridgeFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpCanonicalJson.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpDirectEdits.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpPluginBridge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpProjectSnapshots.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpRequests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpTransactionLifecycle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpTransactions.cpp)
