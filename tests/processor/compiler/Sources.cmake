list(APPEND CADRELLE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/NoteWindowsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LaneContinuityTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayerVoiceLeadingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CloseIntervalsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShimmerColourTonesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShimmerLanePlanningTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionCompilationTest.cpp)
