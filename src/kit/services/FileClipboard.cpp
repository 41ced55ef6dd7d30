/*
 * Creates private per-export folders under the temporary directory and publishes finished MIDI
 * files on the system pasteboard. Making a folder first sweeps the product's stale ones, and the
 * sweep deletes through the same guarded removal that callers use. A copy checks the file,
 * publishes its URL, logs the outcome and reports it from a later message. Nothing is remembered
 * between calls: the folders on disk are the only record.
 */
#include "FileClipboard.h"

#include "io/OwnerOnlyFiles.h"
#include "platform/FilePasteboard.h"

namespace varnik
{
    namespace
    {
        const juce::String exportsFolderName { "Varnik MIDI Exports" };

        // Matches the form juce::Uuid::toString gives, 32 hexadecimal digits without dashes. This
        // test stands between a recursive delete and folders with ordinary names.
        bool isExportFolderName (const juce::String& name)
        {
            return name.length() == 32 && name.containsOnly ("0123456789abcdefABCDEF");
        }

        /** This account's export folders of one product that nobody touched for a week. Each is a
            real folder, never a link, and its contents go without following links either.
        */
        void removeStaleExportFolders (const juce::File& productFolder)
        {
            const auto now = juce::Time::getCurrentTime();

            for (const auto& entry : juce::RangedDirectoryIterator (productFolder, false, "*", juce::File::findDirectories | juce::File::ignoreHiddenFiles))
            {
                const auto& folder = entry.getFile();

                // The limit is 604,800,000 ms and the test is strict, so a folder exactly seven
                // days old stays, as does one dated in the future, whose age is negative.
                if ((now - folder.getLastModificationTime()).inMilliseconds() > FileClipboard::staleExportAgeMs)
                    FileClipboard::removeExportDirectory (folder);
            }
        }
    }

    juce::String FileClipboard::Result::message (const juce::String& label) const
    {
        if (ok)
            return label + " MIDI file copied to clipboard.";

        // The error is set between two sentences, so it must be a full sentence with its own full
        // stop.
        return "Could not copy " + label + " MIDI file. " + error + " Use Save to Disk.";
    }

    juce::File FileClipboard::createExportDirectory (const juce::String& productName)
    {
        juce::StringArray levels { exportsFolderName };

        // A name with no legal characters left adds no level; the export then sits directly in the
        // shared exports folder.
        if (const auto product = juce::File::createLegalFileName (productName); product.isNotEmpty())
            levels.add (product);

        const auto productFolder = createOwnerOnlyFolderLevels (juce::File::getSpecialLocation (juce::File::tempDirectory), levels);

        if (productFolder == juce::File())
            return {};

        removeStaleExportFolders (productFolder);

        // A fresh identifier for each call keeps two exports of the same file name from meeting in
        // one folder.
        levels.add (juce::Uuid().toString());
        return createOwnerOnlyFolderLevels (juce::File::getSpecialLocation (juce::File::tempDirectory), levels);
    }

    void FileClipboard::removeExportDirectory (const juce::File& folder)
    {
        if (isExportFolderName (folder.getFileName()) && isOwnRealFolder (folder))
            folder.deleteRecursively (false);
    }

    juce::String FileClipboard::fileUri (const juce::File& file)
    {
        return juce::URL (file).toString (false);
    }

    FileClipboard::Result copyFileToSystemPasteboard (const juce::File& file, juce::Component* window)
    {
        FileClipboard::Result result;
        result.backend = platform::filePasteboardName;
        result.ok = platform::publishFileUrl (FileClipboard::fileUri (file), window);

        if (! result.ok)
            result.error = "The system pasteboard refused the MIDI file URL.";

        return result;
    }

    void FileClipboard::copyFile (const juce::File& file, juce::Component* window, std::function<void (Result)> onComplete)
    {
        Result result;

        if (! file.existsAsFile() || file.getSize() <= 0)
            result = { false, "validation", "The MIDI file is missing or empty." };
        else
            result = copyFileToSystemPasteboard (file, window);

        juce::Logger::writeToLog ("MIDI file clipboard [" + result.backend + "]: " + (result.ok ? juce::String ("file published") : result.error));

        // The result is captured by value because this call has returned by the time the message
        // loop runs the function. Nothing ties the callback to the window's life, so whatever it
        // captures must still be valid then.
        juce::MessageManager::callAsync ([result, done = std::move (onComplete)]
        {
            if (done != nullptr)
                done (result);
        });
    }
}
