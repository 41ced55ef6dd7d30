#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

/** A plain component shown in a real top-level window for as long as it lives, so OpenGL
    contexts and display reads behave as in a host. Needs a display (run under xvfb-run).
*/
class DesktopWindow : public juce::Component
{
public:
    explicit DesktopWindow (int width = 600, int height = 860)
    {
        setOpaque (true);
        setBounds (0, 0, width, height);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }

    ~DesktopWindow() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
};

/** Sends the process's standard error stream into a file for the object's lifetime, so a test
    can read what was written to it, then restores it.
*/
class CapturedStandardError
{
public:
    CapturedStandardError()
    {
        std::fflush (stderr);
        saved = ::dup (2);
        const auto fd = ::open (file.getFile().getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2 (fd, 2);
        ::close (fd);
    }

    ~CapturedStandardError()
    {
        std::fflush (stderr);
        ::dup2 (saved, 2);
        ::close (saved);
    }

    int countLinesStartingWith (const juce::String& prefix) const
    {
        std::fflush (stderr);
        juce::StringArray lines;
        lines.addLines (file.getFile().loadFileAsString());
        int count = 0;
        for (const auto& line : lines)
            count += line.startsWith (prefix) ? 1 : 0;
        return count;
    }

private:
    juce::TemporaryFile file { ".log" };
    int saved = -1;
};
