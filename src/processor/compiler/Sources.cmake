list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/NoteWindows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LaneContinuity.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayerVoiceLeading.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CloseIntervals.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShimmerColourTones.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShimmerLanePlanning.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutputLayerLegatoMap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionCompilation.cpp)
