# Warnings apply to our own sources only: JUCE's module sources are compiled into the
# same library and are not ours to fix.
function(cadrelle_enable_warnings)
    foreach(source IN LISTS ARGN)
        set_property(SOURCE "${source}" APPEND PROPERTY COMPILE_OPTIONS -Wall -Wextra -Wshadow -Wno-missing-field-initializers)
    endforeach()
endfunction()
