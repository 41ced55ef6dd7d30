list(APPEND CADRELLE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ChordFormulasTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MusicTheoryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgressionParserTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgressionTokensTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScaleLensTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VoicingStylesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PianoVoicingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GuitarVoicingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BassVoicingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RootlessJazzVoicingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordRolesTest.cpp)
