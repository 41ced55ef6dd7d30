# Keeps a built VST3 plug-in alive through cadrelle-host run, once for a given time and once
# until SIGTERM, and checks that each run ends normally with the restored state saved:
#   cmake -DHOST=<cadrelle-host> -DPLUGIN=<bundle.vst3> -DSTATE=<state.xml> -DWORK_DIR=<scratch folder>
#         -P CheckRun.cmake
# The state must hold a section named "A - Intro".

cmake_minimum_required(VERSION 3.22)

include("${CMAKE_CURRENT_LIST_DIR}/HostCheckSupport.cmake")

require_definitions(HOST PLUGIN STATE WORK_DIR)

file(MAKE_DIRECTORY "${WORK_DIR}")
set(failures "")

function(check_run label state_file)
    execute_process(
        COMMAND ${ARGN}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors)

    if(NOT result STREQUAL "0")
        list(APPEND failures "${label}: exited with '${result}': ${errors}")
    endif()

    string(FIND "${output}" "\nstopped\n" stopped)

    if(stopped EQUAL -1)
        list(APPEND failures "${label}: did not stop the normal way: ${output}")
    endif()

    if(EXISTS "${state_file}")
        file(READ "${state_file}" state)

        if(NOT state MATCHES "<Section name=\"A - Intro\"")
            list(APPEND failures "${label}: the saved state is not the restored song")
        endif()
    else()
        list(APPEND failures "${label}: --save-state wrote no file")
    endif()

    set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(timed_state "${WORK_DIR}/state-after-seconds.xml")
set(signalled_state "${WORK_DIR}/state-after-sigterm.xml")
file(REMOVE "${timed_state}" "${signalled_state}")

check_run("--seconds" "${timed_state}"
    "${HOST}" run --plugin "${PLUGIN}" --state "${STATE}" --seconds 1 --save-state "${timed_state}")

# SIGTERM once the run says it runs, however long a loaded machine takes to get there (two
# minutes at most); the exit code and the output are the run's own. The output file is emptied
# before the run starts, so an earlier run's text never counts. The script holds no semicolon,
# which would split it as the argument list passes through check_run.
set(signalled_output "${WORK_DIR}/sigterm-run.txt")
check_run("SIGTERM" "${signalled_state}"
    sh -c [[
        output=$1
        shift
        : > "$output"
        "$@" >> "$output" 2>&1 &
        run=$!
        tries=0
        until grep -q '^running:' "$output" || [ $tries -ge 1200 ]
        do
            sleep 0.1
            tries=$((tries + 1))
        done
        kill -TERM $run
        wait $run
        status=$?
        cat "$output"
        exit $status
    ]] sigterm-run "${signalled_output}" "${HOST}" run --plugin "${PLUGIN}" --state "${STATE}" --save-state "${signalled_state}")

expect_rejection(2 "--seconds needs a number" run --plugin "${PLUGIN}" --seconds soon)
expect_rejection(1 "state file not found" run --plugin "${PLUGIN}" --seconds 0 --state "${WORK_DIR}/missing.xml")

if(failures)
    list(JOIN failures "\n  " report)
    message(FATAL_ERROR "cadrelle-host run check failed:\n  ${report}")
endif()

message(STATUS "cadrelle-host run check passed")
