#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** File access for the files instances share in the user's folders, where another process (or
    a careless user) may have put anything: only regular files are read, never more than a
    limit, and a FIFO never blocks the reader. Writes replace a file whole, so no reader ever
    sees half of one.

    Any thread.
*/
namespace SharedFiles
{
    /** What tells two versions of a file apart without reading it. Equal keys count as the same
        file; the modification time is kept to the nanosecond, so two writes within one
        millisecond still differ.
    */
    struct FileKey
    {
        juce::int64 modifiedNs = 0;
        juce::int64 size = 0;

        bool operator== (const FileKey&) const = default;
    };

    /** The key of a regular file; nothing for a missing file, a directory, a FIFO or anything
        else that is not a regular file.
    */
    std::optional<FileKey> regularFileKey (const juce::File& file);

    /** The whole file's bytes; nothing when it is not a regular file, is larger than maxBytes
        or cannot be read.
    */
    std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, juce::int64 maxBytes);

    /** The whole file as UTF-8 text; nothing when it is not a regular file, is larger than
        maxBytes, cannot be read or is not UTF-8.
    */
    std::optional<juce::String> readRegularTextFile (const juce::File& file, juce::int64 maxBytes);

    /** The first bytes of a regular file (at most count) and its last byte; nothing when it is
        not a regular file or cannot be read.
    */
    struct FileEnds
    {
        juce::MemoryBlock head;
        char lastByte = 0;
        juce::int64 size = 0;
    };

    std::optional<FileEnds> readRegularFileEnds (const juce::File& file, size_t count);

    /** Writes text as UTF-8 to a hidden temporary file beside target, owner-only (0600), and
        renames it over target, first creating target's folder owner-only (0700); the temporary
        file never stays behind. False on any failure, in which case target is as it was.
    */
    bool replaceWithText (const juce::File& target, const juce::String& text);
}
