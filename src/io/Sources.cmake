list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Utf8Text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Graphemes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AsciiCase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Blanks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NumberText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TimeStamps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UntrustedJson.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JsonText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutsideNumbers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OwnerOnlyFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileNames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextReplace.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppDataFolder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SharedFiles.cpp)
