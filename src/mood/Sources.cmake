list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AmbientGenerator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MoodProfiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MoodArrangements.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MoodDraws.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordColour.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileQueries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GenericProfile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ContextualRanking.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SegmentRhythm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgressionPlanner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SlashBassPlanner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HarmonicSurprises.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CandidateScore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionGeneration.cpp)
