/*
 * Turns one escaped file URL into the byte strings a paste receiver can ask for: two keep the URL
 * escaped, two hold the decoded local path.
 */
#include "FileSelectionForms.h"

namespace varnik::platform
{
    std::vector<SelectionForm> fileSelectionForms (const juce::String& fileUrl)
    {
        const std::string url { fileUrl.toRawUTF8() };
        const std::string path { juce::URL (fileUrl).getLocalFile().getFullPathName().toRawUTF8() };

        return {
            { "text/uri-list", url + "\r\n" },
            { "x-special/gnome-copied-files", "copy\n" + url },
            { "UTF8_STRING", path },
            { "text/plain", path },
        };
    }
}
