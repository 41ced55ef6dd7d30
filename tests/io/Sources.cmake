list(APPEND CADRELLE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Utf8TextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GraphemesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AsciiCaseTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BlanksTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NumberTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TimeStampsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UntrustedJsonTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JsonTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JsonValuesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutsideNumbersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OwnerOnlyFilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileNamesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextReplaceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppDataFolderTest.cpp)
