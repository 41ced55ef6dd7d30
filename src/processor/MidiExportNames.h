#pragma once

#include "state/SectionChain.h"

/** The names of MIDI export files. Section names arrive from projects, instance sync and the
    MCP bridge and may hold anything; every name built here lies directly in the folder it is
    put in and fits the file system, staged writes included. Reads only its arguments; any
    thread.
*/

/** The base of a MIDI export file's name for a section: its name as a legal file name base
    (varnik::fileNames::makeBase), short enough that the longest name built on it, the save
    dialog's proposal for a layer file, can still be staged; or "Section " and its number
    (counted from 1, at least 1) when that leaves nothing. It never holds a path separator,
    never starts with a tilde and is never "." or "..".
*/
juce::String makeSectionMidiExportBaseName (const SectionMode::SectionChain& chain, int sectionIndex);

/** The file name of an export: the base, then " - " and the layer text for a layer (1 Bass,
    2 Body, 3 Shimmer; nothing for 0, the All file), then ".mid".
*/
juce::String makeMidiExportFileName (const juce::String& baseName, int layer);

/** The name the save dialog proposes for an export file: "Cadrelle-" and the file's name. */
juce::String makeMidiExportSaveName (const juce::String& fileName);
