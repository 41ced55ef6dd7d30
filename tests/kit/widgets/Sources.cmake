list(APPEND CADRELLE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AnyLengthTextBoxTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BrandTitleTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LineStartTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MessageFitTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PopupMenuPlacementTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SmoothViewportTest.cpp)
