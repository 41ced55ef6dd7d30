list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/InstanceSync.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SharedAutoAdvance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpPluginBridge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemWideLock.cpp)
