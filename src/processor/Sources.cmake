list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BankCompilation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleProcessor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleSectionParameter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordGenerationThread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordOutput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostParameters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Playback.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PluginEntry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Previews.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PublishedBanks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StateOperations.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PianoRollData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiExportNames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiExportFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PortableProject.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServiceCallbacks.cpp)
