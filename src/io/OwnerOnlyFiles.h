#pragma once

#include <juce_core/juce_core.h>

/** Files and folders only their owner may read: settings, the files instances share and the
    MCP bridge's files. A file is replaced whole through a temporary sibling that is owner-only
    from the moment it exists and is renamed over the target, so no reader ever sees half a
    file and no other account ever sees its content. The functions that return false leave
    errno as the failing call set it.

    Any thread; two writers of one target leave one of the two texts, whole.
*/
namespace varnik
{
    /** Sets the folder owner-only (0700); false when that fails. */
    bool restrictFolderToOwner (const juce::File& folder);

    /** Sets the file owner-only (0600); false when that fails. */
    bool restrictFileToOwner (const juce::File& file);

    /** Creates the folder and any missing parents; the folder itself ends up owner-only (0700).
        False when it cannot be made.
    */
    bool createOwnerOnlyFolder (const juce::File& folder);

    /** Creates base / levels[0] / levels[1] ... one level at a time, each owner-only (0700). A
        level that is there already must be a real folder of this account: a link, a file or
        another account's folder ends the walk with an empty result, since a shared parent such
        as the temporary folder lets anyone create a name first. Each level is opened without
        following links before the next is made inside it. The base must exist. Returns the
        last level, or an empty file.
    */
    juce::File createOwnerOnlyFolderLevels (const juce::File& base, const juce::StringArray& levels);

    /** True when the path is a folder of this account itself, not a link to one. */
    bool isOwnRealFolder (const juce::File& folder);

    enum class OwnerOnlyReplace
    {
        replaced,
        notStaged,   // the temporary file could not be made or written; nothing changed
        notPublished // the rename failed; nothing changed
    };

    /** Writes text as UTF-8 to a hidden temporary file beside target, owner-only (0600), and
        renames it over target; a symbolic link at target is replaced, never followed. The
        folder must exist. The temporary file never stays behind.
    */
    OwnerOnlyReplace replaceOwnerOnlyFile (const juce::File& target, const juce::String& text);

    /** As above, with the bytes as they are. */
    OwnerOnlyReplace replaceOwnerOnlyFile (const juce::File& target, const juce::MemoryBlock& bytes);
}
