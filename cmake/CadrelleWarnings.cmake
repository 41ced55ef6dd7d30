# Warnings apply to our own sources only: JUCE's module sources, compiled into some of the same
# targets, are not ours to fix and compile without any. Must be called in the folder that
# defines the target.
function(cadrelle_enable_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-missing-field-initializers)
    set_source_files_properties(${CADRELLE_JUCE_MODULE_SOURCES} PROPERTIES COMPILE_OPTIONS -w)
endfunction()
