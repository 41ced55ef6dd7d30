list(APPEND CADRELLE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MoodDrawsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MoodProfilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordColourTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ContextualRankingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgressionPlannerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HarmonicSurprisesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CandidateScoreTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionGenerationTest.cpp)
