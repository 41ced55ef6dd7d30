list(APPEND CADRELLE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DisplayAreasTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayMenuTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorScalingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OpenGLRenderingTest.cpp)
