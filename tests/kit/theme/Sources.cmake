list(APPEND CADRELLE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ThemeAttachmentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThemeButtonTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThemeContrastTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThemeMenuTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThemePickerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThemeStateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StandardColoursTest.cpp)
