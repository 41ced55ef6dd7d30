# Plays the first bars of a song three times through cadrelle-host, with no window open: as
# saved, with Body Voicing set by the host, and with Body Legato switched off by the host. Both
# changes must be heard on the Body's own channel (3).
#   cmake -DHOST=<cadrelle-host> -DPLUGIN=<bundle.vst3> -DSTATE=<state.xml> -DWORK_DIR=<scratch folder>
#         -P CheckParamsHeard.cmake
# The state must hold Body Legato on and a Body Voicing other than Jazz.

cmake_minimum_required(VERSION 3.22)

include("${CMAKE_CURRENT_LIST_DIR}/HostCheckSupport.cmake")

require_definitions(HOST PLUGIN STATE WORK_DIR)

file(MAKE_DIRECTORY "${WORK_DIR}")
set(failures "")

# name, parameter settings...: sets <name>_body to the Body channel's event lines and
# <name>_body_ons to their number of note-ons.
function(play_with name)
    set(events_file "${WORK_DIR}/${name}.tsv")
    file(REMOVE "${events_file}")
    set(settings)

    foreach(setting IN LISTS ARGN)
        list(APPEND settings --param "${setting}")
    endforeach()

    execute_process(
        COMMAND "${HOST}" play --plugin "${PLUGIN}" --state "${STATE}" --bars 4 ${settings} --events "${events_file}"
        RESULT_VARIABLE result
        OUTPUT_QUIET
        ERROR_VARIABLE errors)

    if(NOT result STREQUAL "0" OR NOT EXISTS "${events_file}")
        list(APPEND failures "play ${ARGN} exited with '${result}': ${errors}")
        set(failures "${failures}" PARENT_SCOPE)
        return()
    endif()

    file(STRINGS "${events_file}" body_lines REGEX "^[0-9]+\t[^\t]+\t3\t")
    set(${name}_body "${body_lines}" PARENT_SCOPE)
    list(FILTER body_lines INCLUDE REGEX "\ton\t")
    list(LENGTH body_lines note_ons)
    set(${name}_body_ons "${note_ons}" PARENT_SCOPE)
endfunction()

play_with(saved)
play_with(jazz bodyVoicing=1)
play_with(detached bodyLegato=0)

if(saved_body_ons EQUAL 0)
    list(APPEND failures "the song as saved plays nothing on the Body channel")
endif()

if("${jazz_body}" STREQUAL "${saved_body}")
    list(APPEND failures "Body Voicing set to Jazz by the host changed nothing the Body plays")
endif()

# Legato ties a note the next chord sounds too; without it that note is struck again.
if(NOT detached_body_ons GREATER saved_body_ons)
    list(APPEND failures "Body Legato switched off by the host struck no tied note again (${detached_body_ons} note-ons, ${saved_body_ons} with legato)")
endif()

if(failures)
    list(JOIN failures "\n  " report)
    message(FATAL_ERROR "cadrelle-host play with host parameters:\n  ${report}")
endif()

message(STATUS "host parameters are heard: ${saved_body_ons} Body note-ons as saved, ${detached_body_ons} without legato")
