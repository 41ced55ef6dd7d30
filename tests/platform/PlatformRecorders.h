#pragma once

#include "platform/DefaultBrowser.h"
#include "platform/ExternalFileDrag.h"
#include "platform/FilePasteboard.h"
#include "platform/FolderReveal.h"
#include "platform/SystemClipboard.h"

#include <functional>
#include <vector>

/** Takes the clipboard's place for its lifetime and keeps every text copied; a paste reads
    `text`, which a copy replaces as on a real clipboard.
*/
class RecordingClipboard : public varnik::platform::ClipboardBackend
{
public:
    RecordingClipboard() { varnik::platform::setClipboardBackend (this); }
    ~RecordingClipboard() override { varnik::platform::setClipboardBackend (nullptr); }

    void copyText (const juce::String& copiedText) override
    {
        copied.add (copiedText);
        text = copiedText;
    }

    juce::String getText() override
    {
        ++reads;
        return text;
    }

    juce::StringArray copied;
    juce::String text;
    int reads = 0;
};

/** Takes the browser's place for its lifetime and keeps every address opened. */
class RecordingBrowser : public varnik::platform::BrowserBackend
{
public:
    RecordingBrowser() { varnik::platform::setBrowserBackend (this); }
    ~RecordingBrowser() override { varnik::platform::setBrowserBackend (nullptr); }

    void open (const juce::String& link) override { opened.add (link); }

    juce::StringArray opened;
};

/** Takes the file manager's place for its lifetime and keeps every folder shown. */
class RecordingFolderReveal : public varnik::platform::FolderRevealBackend
{
public:
    RecordingFolderReveal() { varnik::platform::setFolderRevealBackend (this); }
    ~RecordingFolderReveal() override { varnik::platform::setFolderRevealBackend (nullptr); }

    void reveal (const juce::File& folder) override { revealed.add (folder.getFullPathName()); }

    juce::StringArray revealed;
};

/** Takes the native file drag's place for its lifetime: keeps every drag asked for and its end
    callback, and starts or refuses as told.
*/
class RecordingFileDrag : public varnik::platform::FileDragBackend
{
public:
    RecordingFileDrag() { varnik::platform::setFileDragBackend (this); }
    ~RecordingFileDrag() override { varnik::platform::setFileDragBackend (nullptr); }

    bool performFileDrag (const juce::StringArray& files, bool canMoveFiles, juce::Component* source, std::function<void()> onEnded) override
    {
        drags.push_back ({ files, canMoveFiles, source, std::move (onEnded) });
        return starts;
    }

    struct Drag
    {
        juce::StringArray files;
        bool canMoveFiles = true;
        juce::Component* source = nullptr;
        std::function<void()> onEnded;
    };

    std::vector<Drag> drags;
    bool starts = true;
};

/** Takes the file pasteboard's place for its lifetime: keeps every URL offered and takes or
    refuses them as told.
*/
class RecordingPasteboard : public varnik::platform::FilePasteboardBackend
{
public:
    RecordingPasteboard() { varnik::platform::setFilePasteboardBackend (this); }
    ~RecordingPasteboard() override { varnik::platform::setFilePasteboardBackend (nullptr); }

    bool publishFileUrl (const juce::String& url) override
    {
        if (accepts)
            urls.add (url);

        return accepts;
    }

    juce::StringArray urls;
    bool accepts = true;
};
