list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SectionNames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionPlaybackMode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionPlaybackModeValue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionChain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PersistentState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StateAttributes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReaderOnlyArrangementKeys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionValueTree.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionJson.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PortableArrangement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SongScale.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PersistentStateTree.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AttributeFormState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PortableProjectStructure.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XmlReferences.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UntrustedXml.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostStateBlock.cpp)
