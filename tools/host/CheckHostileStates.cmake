# Hands hostile saved states to a built VST3 plug-in through cadrelle-host, restored from a thread
# with a 512 KB stack, and checks that each restore returns promptly and that the next save is one
# readable document holding what the state should restore to, and what a newer version's document
# holds that this one does not know:
#   cmake -DHOST=<cadrelle-host> -DPLUGIN=<bundle.vst3> -DSONG=<state.xml> -DWORK_DIR=<scratch folder>
#         -P CheckHostileStates.cmake
# SONG is a state document whose PersistentState element comes first in it and whose progression
# has no XML escapes.

cmake_minimum_required(VERSION 3.22)

include("${CMAKE_CURRENT_LIST_DIR}/HostCheckSupport.cmake")

require_definitions(HOST PLUGIN SONG WORK_DIR)

file(MAKE_DIRECTORY "${WORK_DIR}")
file(READ "${SONG}" song)
string(REGEX MATCH "progression=\"([^\"]*)\"" song_progression_attribute "${song}")
set(song_progression "${CMAKE_MATCH_1}")
set(failures "")

string(ASCII 128 length_byte)
string(ASCII 226 130 truncated_sequence)
string(REPEAT "<PersistentState>" 100000 deep_open)
string(REPEAT "</PersistentState>" 100000 deep_close)

set(two_states "<CadrelleState><PersistentState progression=\"Am F\"/><PersistentState progression=\"C G\"/></CadrelleState>")
set(extreme_numbers "<CadrelleState><PersistentState progression=\"Am F\" baseOctave=\"99999999999999999999\" syncMode=\"4294967297\" selectedSectionViewIndex=\"-99999999999\"><Sections><SectionChain><Section name=\"A\" bassOctave=\"-99999999999\"/></SectionChain></Sections></PersistentState></CadrelleState>")

# A newer version's document: what this one does not know goes back into the next save untouched.
set(newer_version "<CadrelleState futureRootFlag=\"7\"><PARAM id=\"futureKnob\" value=\"0.25\"/><FutureMacros><Macro knob=\"3\"/></FutureMacros><PersistentState progression=\"Am F\"/></CadrelleState>")

# Each case: a name, the file's contents, then regular expressions the saved document must match.
function(check_case name contents)
    set(state_file "${WORK_DIR}/${name}.state")
    set(saved_file "${WORK_DIR}/${name}-saved.xml")
    file(WRITE "${state_file}" "${contents}")
    file(REMOVE "${saved_file}")

    execute_process(
        COMMAND "${HOST}" play --plugin "${PLUGIN}" --state "${state_file}" --state-stack 512 --beats 1
                --save-state "${saved_file}"
        RESULT_VARIABLE result
        OUTPUT_QUIET
        ERROR_VARIABLE errors
        TIMEOUT 60)

    if(NOT result STREQUAL "0")
        list(APPEND failures "${name}: play exited with '${result}': ${errors}")
    elseif(NOT EXISTS "${saved_file}")
        list(APPEND failures "${name}: no state saved after the restore")
    else()
        file(READ "${saved_file}" saved)
        string(REGEX MATCHALL "<PersistentState[ >/]" state_nodes "${saved}")
        list(LENGTH state_nodes state_node_count)

        if(NOT saved MATCHES "^<\\?xml[^>]*>[ \r\n]*<CadrelleState[ >]" OR NOT state_node_count EQUAL 1)
            list(APPEND failures "${name}: the next save is not one document with one state node:\n${saved}")
        endif()

        foreach(expected IN LISTS ARGN)
            if(NOT saved MATCHES "${expected}")
                list(APPEND failures "${name}: the saved state does not match '${expected}'")
            endif()
        endforeach()
    endif()

    set(failures "${failures}" PARENT_SCOPE)
endfunction()

check_case(processing-instruction "<a><?x?>b</a>" "progression=\"\"")
check_case(deep-nesting "<CadrelleState>${deep_open}${deep_close}</CadrelleState>" "progression=\"\"")
check_case(huge-length-field "VC2!${length_byte}${length_byte}${length_byte}${length_byte}${song}"
           "progression=\"${song_progression}\"")
string(REPLACE "${song_progression_attribute}" "progression=\"Am ${truncated_sequence}\"" invalid_utf8 "${song}")
check_case(invalid-utf8-attribute "${invalid_utf8}" "progression=\"\"")
check_case(two-state-nodes "${two_states}" "progression=\"Am F\"")
check_case(newer-version "${newer_version}" "<CadrelleState futureRootFlag=\"7\">" "id=\"futureKnob\" value=\"0.25\""
           "<FutureMacros>[ \r\n]*<Macro knob=\"3\"/>[ \r\n]*</FutureMacros>" "progression=\"Am F\"")
check_case(extreme-numbers "${extreme_numbers}"
           "baseOctave=\"2147483647\"" "syncMode=\"0\"" "selectedSectionViewIndex=\"-1\"" "bassOctave=\"-5\"")

if(failures)
    list(JOIN failures "\n  " report)
    message(FATAL_ERROR "hostile state check failed:\n  ${report}")
endif()

message(STATUS "hostile state check passed")
