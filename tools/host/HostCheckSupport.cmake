# Shared by the cadrelle-host check scripts; they collect what went wrong in the list `failures`.

# Stops the calling script unless every named -D variable was given.
function(require_definitions)
    get_filename_component(script "${CMAKE_SCRIPT_MODE_FILE}" NAME)

    foreach(required IN LISTS ARGN)
        if(NOT DEFINED ${required})
            message(FATAL_ERROR "${script} needs -D${required}=...")
        endif()
    endforeach()
endfunction()

# Bad input must end with a message on stderr and the given exit code, never a crash.
function(expect_rejection exit_code message)
    execute_process(
        COMMAND "${HOST}" ${ARGN}
        RESULT_VARIABLE rejected_result
        OUTPUT_QUIET
        ERROR_VARIABLE rejected_errors)

    string(FIND "${rejected_errors}" "${message}" found)

    if(NOT rejected_result STREQUAL exit_code OR found EQUAL -1)
        list(JOIN ARGN " " arguments)
        list(APPEND failures "'${arguments}' gave exit '${rejected_result}' (expected ${exit_code}) and: ${rejected_errors}")
        set(failures "${failures}" PARENT_SCOPE)
    endif()
endfunction()
