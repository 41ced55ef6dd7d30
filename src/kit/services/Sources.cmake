# The maker's web services. Both stay empty unless a build sets them, and an empty endpoint
# keeps its service off the network entirely.
set(CADRELLE_UPDATE_FEED_URL "" CACHE STRING "Update feed address for the update checker; empty: no update check")
set(CADRELLE_HEARTBEAT_URL "" CACHE STRING "Usage heartbeat address; empty: no heartbeat is sent")
set(CADRELLE_SUPPORT_URL "" CACHE STRING "Support request address; empty: no request is sent")

# The maker's pages that the help dialog links to. Empty by default: an empty address makes its
# link or icon do nothing when clicked.
set(CADRELLE_WEBSITE_URL "" CACHE STRING "Maker's web site")
set(CADRELLE_COMMUNITY_URL "" CACHE STRING "Maker's community invite")
set(CADRELLE_CONTACT_URL "" CACHE STRING "Maker's contact page")
set(CADRELLE_MCP_SETUP_URL "" CACHE STRING "Maker's MCP setup page")
set(CADRELLE_TERMS_URL "" CACHE STRING "Maker's terms and privacy page")
set(CADRELLE_NOTICES_URL "" CACHE STRING "Third-party notices section of the terms page")
set(CADRELLE_GUIDE_URL "" CACHE STRING "The product's user guide")

list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ServiceEndpoints.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServiceConnection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateChecker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TelemetryHostContext.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TelemetryState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TelemetryClient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SupportRequestClient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogDrawing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SupportDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SupportDialogLook.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WelcomeDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WelcomeDialogLook.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileClipboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileDragController.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiFileSaveController.cpp)

# The source revisions a drag trace names, fixed when the build is configured; "unknown" where
# the tree is no git checkout. JUCE comes from the system as a release, without a revision.
set(CADRELLE_JUCE_REVISION "unknown" CACHE STRING "JUCE source revision named in MIDI drag traces")
find_package(Git QUIET)
set(cadrelle_plugin_revision "unknown")
set(cadrelle_kit_revision "unknown")
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=12 HEAD
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE cadrelle_git_head
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE cadrelle_git_failed)
    if(NOT cadrelle_git_failed AND cadrelle_git_head)
        set(cadrelle_plugin_revision "${cadrelle_git_head}")
    endif()
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%h --abbrev=12 -- src/kit
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE cadrelle_git_kit
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE cadrelle_git_failed)
    if(NOT cadrelle_git_failed AND cadrelle_git_kit)
        set(cadrelle_kit_revision "${cadrelle_git_kit}")
    endif()
endif()
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/FileDragController.cpp APPEND PROPERTY COMPILE_DEFINITIONS
    "VARNIK_PLUGIN_REVISION=\"${cadrelle_plugin_revision}\""
    "VARNIK_KIT_REVISION=\"${cadrelle_kit_revision}\""
    "VARNIK_JUCE_REVISION=\"${CADRELLE_JUCE_REVISION}\"")

# Only the file that reads the endpoints sees them, so setting one rebuilds one file rather
# than every source of the library.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/ServiceEndpoints.cpp APPEND PROPERTY COMPILE_DEFINITIONS
    "CADRELLE_UPDATE_FEED_URL=\"${CADRELLE_UPDATE_FEED_URL}\""
    "CADRELLE_HEARTBEAT_URL=\"${CADRELLE_HEARTBEAT_URL}\""
    "CADRELLE_SUPPORT_URL=\"${CADRELLE_SUPPORT_URL}\""
    "CADRELLE_WEBSITE_URL=\"${CADRELLE_WEBSITE_URL}\""
    "CADRELLE_COMMUNITY_URL=\"${CADRELLE_COMMUNITY_URL}\""
    "CADRELLE_CONTACT_URL=\"${CADRELLE_CONTACT_URL}\""
    "CADRELLE_MCP_SETUP_URL=\"${CADRELLE_MCP_SETUP_URL}\""
    "CADRELLE_TERMS_URL=\"${CADRELLE_TERMS_URL}\""
    "CADRELLE_NOTICES_URL=\"${CADRELLE_NOTICES_URL}\""
    "CADRELLE_GUIDE_URL=\"${CADRELLE_GUIDE_URL}\"")
