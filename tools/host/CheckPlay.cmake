# Plays a state document through cadrelle-host against a built VST3 plug-in and checks what it
# writes and prints:
#   cmake -DHOST=<cadrelle-host> -DPLUGIN=<bundle.vst3> -DSTATE=<state.xml> -DWORK_DIR=<scratch folder>
#         [-DBARS=<bars to play, default 8>] [-DMIN_NOTE_ONS=<least note-ons expected, default 0>]
#         -P CheckPlay.cmake
# The state must hold at least one section named "A - Intro" and play in Auto-Advance.

cmake_minimum_required(VERSION 3.22)

include("${CMAKE_CURRENT_LIST_DIR}/HostCheckSupport.cmake")

require_definitions(HOST PLUGIN STATE WORK_DIR)

if(NOT DEFINED BARS)
    set(BARS 8)
endif()

if(NOT DEFINED MIN_NOTE_ONS)
    set(MIN_NOTE_ONS 0)
endif()

file(MAKE_DIRECTORY "${WORK_DIR}")
set(midi_file "${WORK_DIR}/played.mid")
set(events_file "${WORK_DIR}/played.tsv")
set(state_file "${WORK_DIR}/state-after-playing.xml")
file(REMOVE "${midi_file}" "${events_file}" "${state_file}")
set(failures "")

execute_process(
    COMMAND "${HOST}" play --plugin "${PLUGIN}" --state "${STATE}" --bars "${BARS}"
            --midi "${midi_file}" --events "${events_file}" --save-state "${state_file}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)

if(NOT result STREQUAL "0")
    list(APPEND failures "play exited with '${result}': ${errors}")
endif()

foreach(line "section selector: \"Auto-Advance\"" "notes sounding after the stop: 0")
    string(FIND "${output}" "\n${line}\n" found)

    if(found EQUAL -1)
        list(APPEND failures "play printed no line: ${line}")
    endif()
endforeach()

# A Standard MIDI File of format 1.
if(EXISTS "${midi_file}")
    file(READ "${midi_file}" midi_header LIMIT 10 HEX)

    if(NOT midi_header STREQUAL "4d546864000000060001")
        list(APPEND failures "--midi did not write a Standard MIDI File of format 1 (it begins with ${midi_header})")
    endif()
else()
    list(APPEND failures "--midi wrote no file")
endif()

# A header line, then one well-formed line per note in the order played.
if(EXISTS "${events_file}")
    file(STRINGS "${events_file}" event_lines)
    list(POP_FRONT event_lines header)

    if(NOT header STREQUAL "sample\tbeat\tchannel\tkind\tnote\tvelocity")
        list(APPEND failures "the events file's header is '${header}'")
    endif()

    set(note_ons 0)
    set(previous_sample 0)

    foreach(line IN LISTS event_lines)
        if(NOT line MATCHES "^([0-9]+)\t-?[0-9]+\\.[0-9]+\t([0-9]+)\t(on|off)\t([0-9]+)\t([0-9]+)$")
            list(APPEND failures "malformed events line: '${line}'")
            continue()
        endif()

        set(sample "${CMAKE_MATCH_1}")

        if(sample LESS previous_sample
           OR CMAKE_MATCH_2 LESS 1 OR CMAKE_MATCH_2 GREATER 16
           OR CMAKE_MATCH_4 GREATER 127 OR CMAKE_MATCH_5 GREATER 127)
            list(APPEND failures "events line out of range or order: '${line}'")
        endif()

        if(CMAKE_MATCH_3 STREQUAL "on")
            math(EXPR note_ons "${note_ons} + 1")
        endif()

        set(previous_sample "${sample}")
    endforeach()

    if(note_ons LESS MIN_NOTE_ONS)
        list(APPEND failures "the events file holds ${note_ons} note-ons, fewer than ${MIN_NOTE_ONS}")
    endif()

    string(FIND "${output}" "\nnote-ons: ${note_ons}" found)

    if(found EQUAL -1)
        list(APPEND failures "the summary does not report the events file's ${note_ons} note-ons")
    endif()
else()
    list(APPEND failures "--events wrote no file")
endif()

# The state saved after playing is the restored song, so --state reached the plug-in.
if(EXISTS "${state_file}")
    file(READ "${state_file}" state)

    if(NOT state MATCHES "<CadrelleState>" OR NOT state MATCHES "<Section name=\"A - Intro\""
       OR NOT state MATCHES "sectionPlaybackMode=\"advanceSections\"")
        list(APPEND failures "the state saved after playing is not the restored song")
    endif()
else()
    list(APPEND failures "--save-state wrote no file")
endif()

expect_rejection(2 "give how long to play" play --plugin "${PLUGIN}")
expect_rejection(2 "--bpm must be" play --plugin "${PLUGIN}" --bars 1 --bpm fast)
expect_rejection(2 "unknown parameter" play --plugin "${PLUGIN}" --bars 1 --param "No Such Parameter=0.5")
expect_rejection(2 "--param needs NAME=VALUE" play --plugin "${PLUGIN}" --bars 1 --param Section=2)
expect_rejection(1 "state file not found" play --plugin "${PLUGIN}" --bars 1 --state "${WORK_DIR}/missing.xml")
expect_rejection(2 "--state-stack must be" play --plugin "${PLUGIN}" --bars 1 --state "${STATE}" --state-stack 8)

if(failures)
    list(JOIN failures "\n  " report)
    message(FATAL_ERROR "cadrelle-host play check failed:\n  ${report}\n--- play output ---\n${output}")
endif()

message(STATUS "cadrelle-host play check passed")
