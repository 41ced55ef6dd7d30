#pragma once

#include "processor/CompiledTypes.h"

#include <functional>
#include <utility>
#include <vector>

/** Turns one section record into the read-only snapshot that playback, the piano roll and the
    MIDI export read.

    Pure functions of their arguments: they read no processor state and take no lock, so any
    thread may call them. The generation thread compiles every section it cannot reuse; the
    message thread compiles a progression that is still being edited, for its piano-roll preview.
*/
namespace SectionCompiler
{
    using CompileResult = std::pair<Compiled::SnapshotPtr, Compiled::CompileFeedback>;

    /** Parses the section's progression, splits every chord into Bass, Body and Shimmer notes,
        places and voice-leads them, plans the Shimmer line and bakes one output-note list per
        output layer mode.

        When the progression is not empty but holds nothing playable, a previous snapshot is
        handed back unchanged with status 3; without one the new snapshot comes with status 2.
        shouldStop is asked before each chord and before the Shimmer planning; once it answers
        true the result is an empty snapshot pointer, which the caller discards.
    */
    CompileResult compileSnapshot (const SectionMode::SectionData& section,
                                   const juce::String& defaultDuration,
                                   juce::uint64 revision,
                                   Compiled::SnapshotPtr previous,
                                   const std::function<bool()>& shouldStop = {});

    /** The notes sorted and unique in 0..127; when enabled, the lowest note doubled an octave
        below, unless that would fall under 0.
    */
    std::vector<int> appendSubOctaveIfNeeded (std::vector<int> notes, bool enabled);
}
