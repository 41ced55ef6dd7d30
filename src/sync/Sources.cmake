list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/InstanceSync.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SharedAutoAdvance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemWideLock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NamedWorkerThread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SharedSnapshot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SharedPayloadBuilder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InstanceSyncCoordinator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SharedStatePublisher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FollowerSnapshot.cpp)
