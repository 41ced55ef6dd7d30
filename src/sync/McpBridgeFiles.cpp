/*
 * Turns a JSON value into a file that only its owner can read, so that a reader sees either the
 * old content or the complete new one. The write checks the target and its folder, restricts the
 * folder, and measures the text before staging it in a sibling file that is renamed over the
 * target. Each step returns early with a message on failure, and until the rename an existing
 * target keeps its content.
 */
#include "McpPluginBridge.h"

#include "kit/JsonText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace varnik
{
    namespace
    {
        juce::Result restrictMode (const juce::File& target, mode_t mode, const char* what)
        {
            if (::chmod (target.getFullPathName().toRawUTF8(), mode) == 0)
                return juce::Result::ok();

            // Read errno before building the message, since the string work below may overwrite
            // it.
            const auto reason = juce::String (std::strerror (errno));
            return juce::Result::fail (juce::String ("Could not restrict MCP bridge ") + what + " permissions: "
                                       + target.getFullPathName() + " (" + reason + ")");
        }

        // Into the file itself: File::replaceWithText would stage its own copy with the default mode.
        bool writeWhole (const juce::File& file, const juce::String& text)
        {
            // The stream appends to an existing file, so the caller must pass an empty one.
            juce::FileOutputStream out (file);

            if (out.failedToOpen())
                return false;

            const auto written = out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
            // Writes are buffered; without this flush a full disk might not show in the status
            // below.
            out.flush();
            return written && out.getStatus().wasOk();
        }
    }

    juce::Result McpPluginBridge::restrictDirectoryToCurrentUser (const juce::File& folder)
    {
        // The owner's execute bit is what lets the folder be entered.
        return restrictMode (folder, 0700, "folder");
    }

    juce::Result McpPluginBridge::restrictFileToCurrentUser (const juce::File& file)
    {
        return restrictMode (file, 0600, "file");
    }

    juce::String McpPluginBridge::toJsonText (const juce::var& value)
    {
        // The multi-line layout already ends its lines with CR LF; the text is kept exactly as it comes.
        return json::write (value, json::Layout::multiLine);
    }

    juce::Result McpPluginBridge::writeJsonAtomically (const juce::File& target, const juce::var& value, juce::int64 maxBytes)
    {
        if (target.isSymbolicLink())
            return juce::Result::fail ("MCP output path cannot be a symbolic link: " + target.getFullPathName());

        const auto folder = target.getParentDirectory();

        if (const auto created = folder.createDirectory(); created.failed())
            return juce::Result::fail ("Could not create MCP output folder: " + created.getErrorMessage());

        // createDirectory also succeeds for a link to an existing folder, and chmod would then
        // change the folder it points at.
        if (folder.isSymbolicLink() || ! folder.isDirectory())
            return juce::Result::fail ("MCP output folder is not a real directory: " + folder.getFullPathName());

        if (const auto restricted = restrictDirectoryToCurrentUser (folder); restricted.failed())
            return restricted;

        const auto text = toJsonText (value);

        // Counts UTF-8 bytes, not characters; exactly maxBytes still passes. With 8388608 the
        // message says 8 MB.
        if ((juce::int64) text.getNumBytesAsUTF8() > maxBytes)
            return juce::Result::fail ("MCP JSON output exceeds the " + juce::String (maxBytes / 1048576) + " MB limit");

        // A hidden sibling, so nobody listing "*.json" picks up a half-written file.
        const juce::TemporaryFile staged (target, juce::TemporaryFile::useHiddenFile);
        // The staged file is deleted when staged goes out of scope, which cleans up after every
        // early return below.
        const auto& stagedFile = staged.getFile();

        // Owner-only before any content goes in.
        if (! stagedFile.create())
            return juce::Result::fail ("Could not stage MCP JSON file: " + target.getFullPathName());

        if (const auto restricted = restrictFileToCurrentUser (stagedFile); restricted.failed())
            return restricted;

        if (! writeWhole (stagedFile, text))
            return juce::Result::fail ("Could not stage MCP JSON file: " + target.getFullPathName());

        // rename(2) swaps the file in one step and replaces a link itself, never what it points at.
        if (std::rename (stagedFile.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
            return juce::Result::fail ("Could not publish MCP JSON file: " + target.getFullPathName());

        // A failure here is reported although the new content is already in place.
        return restrictFileToCurrentUser (target);
    }
}
