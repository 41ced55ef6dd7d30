list(APPEND CADRELLE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SharedAutoAdvanceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemWideLockTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InstanceSyncCoordinatorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SharedSnapshotTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InstanceSyncAdapterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SharedStatePublisherTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FollowerSnapshotTest.cpp)
