list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ThemeAppearances.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThemeAttachment.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThemeButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThemeCatalogue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThemeContrast.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThemeDots.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThemeMenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThemeMenuLookAndFeel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThemePicker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThemePickersOpen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThemeSharing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThemeState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StandardColours.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RoundedShapes.cpp)
