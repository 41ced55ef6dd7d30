list(APPEND CADRELLE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SectionModeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionChainTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PersistentStateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StateAttributesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionPlaybackModeValueTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SongScaleTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionValueTreeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionJsonTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PersistentStateTreeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AttributeFormStateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PortableProjectStructureTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SectionsForProjectTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UntrustedXmlTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostStateBlockTest.cpp)
