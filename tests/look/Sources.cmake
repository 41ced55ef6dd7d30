list(APPEND CADRELLE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleUiColoursTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleVoiceColoursTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorButtonStylingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorLookAndFeelsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorWidgetsTest.cpp)
