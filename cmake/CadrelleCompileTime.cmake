# JUCE's module headers are most of what a small source of ours costs to compile: parsed once
# per target into a precompiled header, they stop being parsed again for every file.
set(CADRELLE_JUCE_HEADERS
    <juce_core/juce_core.h>
    <juce_events/juce_events.h>
    <juce_data_structures/juce_data_structures.h>
    <juce_graphics/juce_graphics.h>
    <juce_gui_basics/juce_gui_basics.h>
    <juce_audio_basics/juce_audio_basics.h>
    <juce_audio_processors/juce_audio_processors.h>
    <juce_cryptography/juce_cryptography.h>
    <juce_opengl/juce_opengl.h>)

# target, extra headers to precompile... Must be called in the folder that defines the target.
function(cadrelle_precompile_headers target)
    target_precompile_headers(${target} PRIVATE ${CADRELLE_JUCE_HEADERS} ${ARGN})

    # JUCE's own module sources configure their headers before including them, so they never
    # take the precompiled set.
    file(GLOB juceModuleSources "${JUCE_MODULES_DIR}/*/*.cpp" "${JUCE_MODULES_DIR}/*/*.c")
    set_source_files_properties(${juceModuleSources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# target, target whose precompiled header it takes instead of building its own: each one is
# some 300 MB that every compile of the target loads. Both must compile with the same flags and
# the owner must define no macros of its own for the whole target: GCC parses every header again
# where a macro differs, and crashes where the optimisation level does.
function(cadrelle_share_precompiled_headers target owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# Test code only has to be right, not fast: light optimisation and line tables alone compile it
# about a third quicker. The library under test keeps the configuration's own flags.
function(cadrelle_compile_test_code target)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1 -g1>)
endfunction()
