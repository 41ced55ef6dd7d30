list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DisplayAreas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayMenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorScaling.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OpenGLRendering.cpp)
