#pragma once

#include "io/Utf8Text.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

/** What the fuzz targets share. Each target runs on one thread, which is also its message
    thread.
*/
namespace FuzzSupport
{
    /** The bytes as a reader that checks UTF-8 where text enters gets them; nothing when it
        would refuse them. No string is ever built from unchecked bytes: JUCE's own string
        constructor reads past the bytes of a truncated sequence.
    */
    inline std::optional<juce::String> checkedText (const std::uint8_t* data, std::size_t size)
    {
        return varnik::utf8::textFromBytes (data, size);
    }

    /** A folder that does not exist yet, in memory where the system offers it: files replaced
        by a rename on a disk are flushed, which costs more than everything the readers do.
    */
    inline juce::File scratchFolder (const juce::String& name)
    {
        const juce::File memory ("/dev/shm");
        const auto parent = memory.isDirectory() ? memory : juce::File::getSpecialLocation (juce::File::tempDirectory);
        return parent.getNonexistentChildFile (name, {}, false);
    }

    /** Stops the run with the input saved: a property every input must keep was broken. */
    [[noreturn]] inline void broken (const char* what, const juce::String& detail)
    {
        std::fprintf (stderr, "%s\n%s\n", what, detail.toRawUTF8());
        std::abort();
    }
}
