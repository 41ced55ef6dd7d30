# Runs cadrelle-host against a built VST3 plug-in and checks what it prints and writes:
#   cmake -DHOST=<cadrelle-host> -DPLUGIN=<bundle.vst3> -DWORK_DIR=<scratch folder>
#         [-DEXPECTED=<file>] -P CheckHost.cmake
# Each non-empty line of EXPECTED must begin a line of the `info` output (parameter ids come
# last on their lines, so a parameter line can be expected without its id).

cmake_minimum_required(VERSION 3.22)

include("${CMAKE_CURRENT_LIST_DIR}/HostCheckSupport.cmake")

require_definitions(HOST PLUGIN WORK_DIR)

file(MAKE_DIRECTORY "${WORK_DIR}")
set(state_file "${WORK_DIR}/saved-state.xml")
file(REMOVE "${state_file}")
set(failures "")

execute_process(
    COMMAND "${HOST}" info --plugin "${PLUGIN}" --save-state "${state_file}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)

if(NOT result STREQUAL "0")
    list(APPEND failures "info exited with '${result}': ${errors}")
endif()

if(DEFINED EXPECTED)
    file(STRINGS "${EXPECTED}" expected_lines)

    foreach(line IN LISTS expected_lines)
        string(FIND "\n${output}" "\n${line}" found)

        if(line AND found EQUAL -1)
            list(APPEND failures "info printed no line beginning with: ${line}")
        endif()
    endforeach()
endif()

if(EXISTS "${state_file}")
    file(READ "${state_file}" state LIMIT 64)

    if(NOT state MATCHES "^<\\?xml")
        list(APPEND failures "the saved state is not an XML document: ${state}")
    endif()
else()
    list(APPEND failures "--save-state wrote no file")
endif()

expect_rejection(2 "unknown command" frobnicate)
expect_rejection(2 "unknown option" info --plugin "${PLUGIN}" --no-such-option 1)
expect_rejection(2 "needs a value" info --plugin)
expect_rejection(1 "plug-in not found" info --plugin "${WORK_DIR}/missing.vst3")
expect_rejection(1 "not a VST3 bundle" info --plugin "${CMAKE_CURRENT_LIST_FILE}")

if(failures)
    list(JOIN failures "\n  " report)
    message(FATAL_ERROR "cadrelle-host check failed:\n  ${report}\n--- info output ---\n${output}")
endif()

message(STATUS "cadrelle-host check passed")
