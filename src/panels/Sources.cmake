list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ArrangementHelpComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordJsonOverlay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordJsonOverlayLook.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordPresetReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordPresetSection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HarmonicOptionButtonLook.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MoodGeneratorComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MoodGeneratorPainting.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MoodGeneratorPointer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MoodPanelTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProductHelpSections.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProjectFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProjectLibraryOverlay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProjectLibraryOverlayActions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProjectLibraryOverlayLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProjectLibraryOverlayLook.cpp)
