#pragma once

#include "platform/DefaultBrowser.h"
#include "platform/FolderReveal.h"
#include "platform/SystemClipboard.h"

/** Takes the clipboard's place for its lifetime and keeps every text copied. */
class RecordingClipboard : public varnik::platform::ClipboardBackend
{
public:
    RecordingClipboard() { varnik::platform::setClipboardBackend (this); }
    ~RecordingClipboard() override { varnik::platform::setClipboardBackend (nullptr); }

    void copyText (const juce::String& text) override { copied.add (text); }

    juce::StringArray copied;
};

/** Takes the browser's place for its lifetime and keeps every address opened. */
class RecordingBrowser : public varnik::platform::BrowserBackend
{
public:
    RecordingBrowser() { varnik::platform::setBrowserBackend (this); }
    ~RecordingBrowser() override { varnik::platform::setBrowserBackend (nullptr); }

    void open (const juce::URL& url) override { opened.add (url.toString (true)); }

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
