list(APPEND CADRELLE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorLayoutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorLifecycleTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorShellTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CaptionRoomTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordEditDraftTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordJsonActionsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordEditFlowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordTimelineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorCallbacksTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorControlsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorDisplayControlsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorHistoryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorPollTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorProbe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorRoutingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorThemeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MessageLinesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MoodGeneratorGlueTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PianoRollViewportTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionActionsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayheadAnimationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProjectActionsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SaveableSongTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiExportTest.cpp)

# It replaces the global allocation functions; batched with other tests, GCC inlines them into code
# that allocated through the standard ones and warns of a mismatch.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/EditorPollTest.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
