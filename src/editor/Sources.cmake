list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleUiColours.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleVoiceColours.cpp)
