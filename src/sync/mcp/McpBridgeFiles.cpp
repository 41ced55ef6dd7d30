/*
 * Writes the bridge's JSON files into folders restricted to the current user. A var becomes text,
 * the target and its folder are checked, the size is compared with the caller's limit, and
 * replaceOwnerOnlyFile then stages and publishes the text. Each step can end the write with a
 * failed juce::Result that names the path or the limit. The two restrict methods share one helper,
 * which adds the system's reason to a failure.
 */
#include "McpPluginBridge.h"

#include "io/JsonText.h"
#include "io/OwnerOnlyFiles.h"
#include "io/Utf8Text.h"

#include <cerrno>
#include <cstring>

namespace varnik
{
    namespace
    {
        // Called right after the failed call, so errno still says why.
        juce::Result restriction (bool restricted, const juce::File& target, const char* what)
        {
            if (restricted)
                return juce::Result::ok();

            // Taken before the message is put together, since building those strings could
            // overwrite errno.
            const auto reason = juce::String (std::strerror (errno));
            return juce::Result::fail (juce::String ("Could not restrict MCP bridge ") + what + " permissions: "
                                       + target.getFullPathName() + " (" + reason + ")");
        }
    }

    juce::Result McpPluginBridge::restrictDirectoryToCurrentUser (const juce::File& folder)
    {
        return restriction (restrictFolderToOwner (folder), folder, "folder");
    }

    juce::Result McpPluginBridge::restrictFileToCurrentUser (const juce::File& file)
    {
        return restriction (restrictFileToOwner (file), file, "file");
    }

    juce::String McpPluginBridge::toJsonText (const juce::var& value)
    {
        // The multi-line layout already ends its lines with CR LF; the text is kept exactly as it comes.
        return json::write (value, json::Layout::multiLine);
    }

    juce::Result McpPluginBridge::writeJsonAtomically (const juce::File& target, const juce::var& value, juce::int64 maxBytes)
    {
        return writeJsonTextAtomically (target, toJsonText (value), maxBytes);
    }

    juce::Result McpPluginBridge::writeJsonTextAtomically (const juce::File& target, const juce::String& text, juce::int64 maxBytes)
    {
        // Checked before the folder is created, so a refused target leaves the disk as it was.
        if (target.isSymbolicLink())
            return juce::Result::fail ("MCP output path cannot be a symbolic link: " + target.getFullPathName());

        const auto folder = target.getParentDirectory();

        if (const auto created = folder.createDirectory(); created.failed())
            return juce::Result::fail ("Could not create MCP output folder: " + created.getErrorMessage());

        // createDirectory also succeeds when the path already leads to a directory, even through a
        // link, so its success alone does not prove a real folder.
        if (folder.isSymbolicLink() || ! folder.isDirectory())
            return juce::Result::fail ("MCP output folder is not a real directory: " + folder.getFullPathName());

        if (const auto restricted = restrictDirectoryToCurrentUser (folder); restricted.failed())
            return restricted;

        // The limit counts UTF-8 bytes rather than characters: ten "é" count as 20. A text of
        // exactly maxBytes passes, and a refused one leaves an existing target unchanged.
        if ((juce::int64) utf8::byteCount (text) > maxBytes)
            return juce::Result::fail ("MCP JSON output exceeds the " + juce::String (maxBytes / 1048576) + " MB limit");

        switch (replaceOwnerOnlyFile (target, text))
        {
            case OwnerOnlyReplace::notStaged:    return juce::Result::fail ("Could not stage MCP JSON file: " + target.getFullPathName());
            case OwnerOnlyReplace::notPublished: return juce::Result::fail ("Could not publish MCP JSON file: " + target.getFullPathName());
            case OwnerOnlyReplace::replaced:     break;
        }

        // Runs on the published file, so a failure here is reported although the new content is
        // already in place.
        return restrictFileToCurrentUser (target);
    }
}
