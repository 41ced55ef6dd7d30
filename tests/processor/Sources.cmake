list(APPEND CADRELLE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorShellTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostParametersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StateOperationsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PublishedBanksTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BankCompilationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlaybackTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionWalkTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PianoRollDataTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiExportFilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AttributeFormRestoreTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostileHostStateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostThreadsStressTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostValueRacesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PortableProjectTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServiceCallbacksTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/McpBridgeProcessorTest.cpp)
