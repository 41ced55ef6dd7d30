list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ChordFormulas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordEngine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordPattern.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MusicTheory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScaleTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScaleLens.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScaleAbbreviations.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QualitySynonyms.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgressionTokens.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VoicingStyles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PianoVoicing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GuitarVoicing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BassVoicing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RootlessJazzVoicing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordRoles.cpp)
