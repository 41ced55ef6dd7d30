#pragma once

#include "processor/CompiledTypes.h"

#include <map>
#include <utility>

/** Which (channel, note) pairs one compiled chord sends, and whether each is held through a
    chord change. Reads only its arguments, so any thread may call it: section compilation bakes
    it into the output-note lists on the generation thread, the MIDI export asks for it on the
    message thread.
*/
namespace SectionCompiler
{
    /** (channel, note) -> legato, in ascending (channel, note) order. */
    using OutputLegatoMap = std::map<std::pair<int, int>, bool>;

    /** Channel 1 carries the layers of the output layer mode (0 all, 1 Bass, 2 Body, 3 Shimmer,
        4 Bass + Body, 5 Bass + Shimmer, 6 Body + Shimmer; any other value adds nothing there);
        channels 2, 3 and 4 always carry Bass, Body and Shimmer. A note brought to one channel by
        two layers is legato when either layer's legato switch is on.
    */
    OutputLegatoMap makeOutputLayerNoteLegatoMap (const Compiled::CompiledChord& chord,
                                                  int outputLayerMode,
                                                  const SectionMode::SectionData& section);
}
