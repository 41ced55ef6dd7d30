list(APPEND CADRELLE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/LoopbackHttpServer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateCheckerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TelemetryClientTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TelemetryHeartbeatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SupportRequestClientTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SupportDialogTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WelcomeDialogTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TelemetryHostContextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileClipboardTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileDragControllerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiFileSaveControllerTest.cpp)

# The host-context test plays a VST3 host, so it needs the VST3 interface headers.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/TelemetryHostContextTest.cpp APPEND PROPERTY INCLUDE_DIRECTORIES
    $<TARGET_PROPERTY:juce::juce_vst3_headers,INTERFACE_INCLUDE_DIRECTORIES>)
