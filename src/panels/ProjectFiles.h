#pragma once

#include "ProjectLibraryOverlay.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** The project files of the project library: one JSON envelope per project, directly in the
    projects folder, around the portable project of the song.

    The folder is the user's, and anything may lie in it: only regular files up to
    maxProjectFileBytes are read, a FIFO never blocks, text that is not UTF-8 or that the
    untrusted JSON reader refuses counts as no envelope at all.

    Message thread (the editor's project actions and the library's listing); nothing here keeps
    state between calls.
*/

/** Twice the largest request the MCP bridge accepts: a 32-section song is a few hundred
    kilobytes, while a larger file would freeze the window while it is read.
*/
inline constexpr juce::int64 maxProjectFileBytes = 8 * 1024 * 1024;

inline const juce::String projectFileFormat { "varnik-plugin-project" };
inline const juce::String projectFilePlugin { "Cadrelle" };
inline constexpr int projectFileVersion = 2;
inline const juce::String projectFileExtension { ".json" };

/** Every "*.json" file directly in folder, by natural order of the name without extension; empty
    when folder is not an existing folder.
*/
std::vector<juce::File> getSortedProjectFiles (const juce::File& folder);

/** One entry per file, each file read once, by natural order of the display name. */
std::vector<ProjectLibraryOverlay::ProjectEntry> makeProjectEntries (const std::vector<juce::File>& files);

/** The envelope's "name", trimmed, or the file name without extension. */
juce::String getProjectDisplayName (const juce::File& file);

/** The envelope's "description", trimmed, or empty. */
juce::String getProjectDescription (const juce::File& file);

/** The envelope that saves a project, with "savedAt" the current local time; the texts are
    taken as they are.
*/
juce::var createProjectEnvelope (const juce::String& projectId, const juce::String& name,
                                 const juce::String& description, const juce::var& project);

/** True when the trimmed text is a UUID in dashed form, letters of either case. */
bool isValidProjectId (const juce::String& text);

/** A new project id: a random version-4 UUID in dashed lower-case form. */
juce::String makeProjectId();

/** The file name (without projectFileExtension) that a project name gives: its legal file name
    base (varnik::fileNames::makeBase), so that the file always lies directly in the projects
    folder and the owner-only writer's staging name beside it still fits. Empty when nothing is
    left.
*/
juce::String makeLegalProjectFileName (const juce::String& name);

/** The whole file when it is a regular, non-empty file of at most maxProjectFileBytes that can
    be read; nothing otherwise.
*/
std::optional<juce::MemoryBlock> readProjectFileBytes (const juce::File& file);

/** The JSON of a project file's bytes; void when they are not UTF-8 or not JSON the untrusted
    reader accepts.
*/
juce::var parseProjectFileBytes (const juce::MemoryBlock& bytes);

/** The first check an envelope fails, as its message ("Invalid project file", "Not an VARNIK
    project", ...); empty when it passes every one.
*/
juce::String checkProjectEnvelope (const juce::var& json);

/** The trimmed "projectId" of an envelope of this plug-in's format (the version read as an
    integer), when it is a valid id; empty otherwise.
*/
juce::String getReusableProjectId (const juce::var& json);

/** The envelope as the file holds it: one line of JSON, no final line break. */
juce::String projectEnvelopeText (const juce::var& envelope);

/** The SHA-256 of the bytes as 64 lower-case hexadecimal digits. */
juce::String projectBytesHash (const juce::MemoryBlock& bytes);

/** The hash of the file's bytes as readProjectFileBytes reads them; empty when it reads none. */
juce::String projectFileHash (const juce::File& file);
