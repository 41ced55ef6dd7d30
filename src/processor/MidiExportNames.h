#pragma once

#include "state/SectionChain.h"

/** The base of a MIDI export file's name for a section: its trimmed name made legal as a file
    name, or "Section " and its number (counted from 1, at least 1) when that leaves nothing.
    The caller adds its own suffixes and the extension. Reads only its arguments; any thread.
*/
juce::String makeSectionMidiExportBaseName (const SectionMode::SectionChain& chain, int sectionIndex);
