list(APPEND CADRELLE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorLayoutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorLifecycleTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorShellTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordEditDraftTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordEditFlowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordTimelineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorCallbacksTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorDisplayControlsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorHistoryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorPollTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorProbe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorRoutingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorThemeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PianoRollViewportTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionActionsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayheadAnimationTest.cpp)
