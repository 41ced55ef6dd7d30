list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/HelpDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpDialogContent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpDialogLookAndFeel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpIcons.cpp)
