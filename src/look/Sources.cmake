list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleUiColours.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleVoiceColours.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CustomLookAndFeel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorButtonStyling.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorLookPainting.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorWidgets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutputPillLookAndFeel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RoleTabLookAndFeel.cpp)
