#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace varnik
{
    /** Hands prepared files to the outside world: a fresh private export folder for each file,
        and a file offered on the system pasteboard for pasting.

        Export folders live in the temporary folder under "Varnik MIDI Exports" / the product /
        32 hexadecimal digits, every level owner-only. A dragged or copied file is read by the
        receiving application later, so its folder stays; making a new folder removes this
        account's export folders of the product older than seven days.

        Message thread, except createExportDirectory, fileUri and removeExportDirectory, which
        any thread may call.
    */
    class FileClipboard
    {
    public:
        struct Result
        {
            bool ok = false;
            juce::String backend; // "validation" when the file check failed, else the pasteboard's name
            juce::String error;   // empty when ok

            /** The user's text of the outcome for a layer name such as "Bass". */
            juce::String message (const juce::String& label) const;
        };

        /** A new, empty, owner-only folder for one export; an empty file when any level cannot be
            made, or is a link or another account's folder.
        */
        static juce::File createExportDirectory (const juce::String& productName);

        /** Removes a folder that createExportDirectory made, with everything in it; anything
            else (another name, a link, another account's folder) stays.
        */
        static void removeExportDirectory (const juce::File& folder);

        /** Offers the file on the system pasteboard when the file exists and is not empty, from
            the window that shows the component; the offer lasts while that component stays in
            that window. onComplete, which may be empty, follows later on the message thread,
            never from inside this call.
        */
        static void copyFile (const juce::File& file, juce::Component* window, std::function<void (Result)> onComplete);

        /** The file's "file://" URL text, escaped. */
        static juce::String fileUri (const juce::File& file);

        /** Export folders of a product older than this are removed when a new one is made. */
        static constexpr juce::int64 staleExportAgeMs = 7LL * 24 * 60 * 60 * 1000;
    };

    /** The pasteboard step of copyFile for an existing, non-empty file. */
    FileClipboard::Result copyFileToSystemPasteboard (const juce::File& file, juce::Component* window);
}
