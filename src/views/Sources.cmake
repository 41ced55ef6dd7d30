list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ChordEditChips.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordEditHoldButtons.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordEditPopover.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordEditPopoverLength.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordEditPopoverLook.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordEditPopoverVocabulary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfirmationDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModalScrimComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PanelComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PianoRollComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgressionUndoRedoHistory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionRenameDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionRowComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionRowComponentPainting.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionRowOverflowMenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionScalePopover.cpp)
