list(APPEND CADRELLE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ChordJsonOverlayTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordPresetReaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordPresetSectionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpPanelsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MoodGeneratorPanelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MoodReferenceTableTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProjectFilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProjectLibraryOverlayTest.cpp)
