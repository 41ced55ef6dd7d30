#pragma once

#include <juce_core/juce_core.h>

/** A new, empty temporary folder for the object's lifetime, deleted afterwards; tests hand it
    to settings stores as their base folder so no test touches another's files.
*/
class ScratchFolder
{
public:
    ScratchFolder() { base.createDirectory(); }
    ~ScratchFolder() { base.deleteRecursively(); }

    /** Writes text as the settings file of folder below the scratch folder. */
    void writeSettings (const juce::String& folder, const juce::String& text) const
    {
        const auto file = base.getChildFile (folder).getChildFile ("settings.json");
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
    }

    const juce::File base = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("cadrelle-scratch-" + juce::Uuid().toString());

    JUCE_DECLARE_NON_COPYABLE (ScratchFolder)
};
