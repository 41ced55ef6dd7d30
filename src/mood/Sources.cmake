list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AmbientGenerator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MoodProfiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MoodDraws.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordColour.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileQueries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GenericProfile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ContextualRanking.cpp)
