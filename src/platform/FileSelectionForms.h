#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace varnik::platform
{
    /** One form in which a receiver may ask for a selection: the X target's name and the bytes
        it gets.
    */
    struct SelectionForm
    {
        std::string target;
        std::string bytes;
    };

    /** The forms of one file offered on an X selection, in the order of preference:
        "text/uri-list" (the URL and CRLF) for file managers and hosts, GNOME's
        "x-special/gnome-copied-files" ("copy", LF, the URL), and the file's plain path in UTF-8
        as "UTF8_STRING" and "text/plain" for a text field. fileUrl is an escaped "file://" URL.
        Any thread.
    */
    std::vector<SelectionForm> fileSelectionForms (const juce::String& fileUrl);
}
