#pragma once

#include <juce_core/juce_core.h>

/** File names made from names that people type or files bring: a project's name, a section's
    name, a save dialog's proposal. Such a name may hold anything, be of any length and begin
    with a character that juce reads as a path of its own, so it is made legal, kept inside the
    folder it is put in and cut to what the file system takes.

    Pure functions: any thread.
*/
namespace varnik::fileNames
{
    /** The longest file name, in UTF-8 bytes, that the usual file systems take. */
    inline constexpr int maxBytes = 255;

    /** The most bytes that a writer which stages a file beside its target adds to the target's
        name: the owner-only writer a dot before it and a dot, 32 hexadecimal digits and ".tmp"
        after it (38 bytes); juce's hidden temporary file a dot, "_temp", 8 hexadecimal digits
        and, when that name is taken, a counter.
    */
    inline constexpr int stagingRoomBytes = 40;

    /** The base of a file name for name: without control characters and the characters file
        names must not hold, without dots, tildes and blanks at its start (a leading tilde makes
        juce read the name as a path below the home folder, a leading dot hides the file or
        names a folder) and without dots and blanks at its end, which some file systems drop. It
        is cut between characters, never inside one, so that the base and addedBytes more (the
        caller's prefix, suffix and extension) still leave room for a staged write within
        maxBytes. Empty when nothing is left; never holds a path separator.
    */
    juce::String makeBase (const juce::String& name, int addedBytes);
}
