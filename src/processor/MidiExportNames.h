#pragma once

#include "state/SectionChain.h"

/** The base of a MIDI export file's name for a section: its name made legal as a file name,
    without control characters and without dots or spaces at either end, or "Section " and its
    number (counted from 1, at least 1) when that leaves nothing. It never holds a path
    separator and is never "." or "..", so the file stays inside the folder it is written to.
    Names arrive from projects, instance sync and the MCP bridge. The caller adds its own
    suffixes and the extension. Reads only its arguments; any thread.
*/
juce::String makeSectionMidiExportBaseName (const SectionMode::SectionChain& chain, int sectionIndex);
