list(APPEND CADRELLE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/McpDirectEditsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpPluginBridgeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpProjectSnapshotsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpRequestsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpTransactionsTest.cpp)
