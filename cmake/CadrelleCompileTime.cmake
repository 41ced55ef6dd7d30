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

# JUCE's own module sources configure JUCE's headers before including them, so they never take
# the precompiled set nor share a compile with another source.
file(GLOB CADRELLE_JUCE_MODULE_SOURCES "${JUCE_MODULES_DIR}/*/*.cpp" "${JUCE_MODULES_DIR}/*/*.c")

# target, extra headers to precompile... Must be called in the folder that defines the target.
function(cadrelle_precompile_headers target)
    target_precompile_headers(${target} PRIVATE ${CADRELLE_JUCE_HEADERS} ${ARGN})
    set_source_files_properties(${CADRELLE_JUCE_MODULE_SOURCES} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

option(CADRELLE_COMPILE_IN_BATCHES "Compile a target's sources eight at a time (off: an edited source recompiles alone)" ON)

# Loading the precompiled header costs GCC two to three CPU-seconds before a line of ours, a good
# half of what a small source costs in all: compiled eight at a time, a target pays it once a
# batch. A batch is one translation unit, so the file-local names of the target's sources must
# differ. Must be called in the folder that defines the target.
function(cadrelle_compile_in_batches target)
    if(CADRELLE_COMPILE_IN_BATCHES)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
        # GCC reads a batched source as a header and so warns of every test fixture declared in
        # an anonymous namespace, which is where a source's own fixtures belong.
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
        set_source_files_properties(${CADRELLE_JUCE_MODULE_SOURCES} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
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
