list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AnyLengthTextBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnyLengthTextBoxClipboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BrandTitle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyboardNavigationFocus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LineStart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MessageFit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MessageLabel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextWidth.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PopupMenuPlacement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SmoothScrollAnimator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SmoothViewport.cpp)
