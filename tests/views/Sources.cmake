list(APPEND CADRELLE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ChordEditChipsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordEditHoldButtonsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordEditPopoverIdeasTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordEditPopoverLengthTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordEditPopoverScaleFitTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordEditPopoverLookTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordEditPopoverTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordEditVocabularyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModalScrimComponentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgressionStripComponentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PianoRollComponentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgressionUndoRedoHistoryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionDialogsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionRowComponentTest.cpp)
