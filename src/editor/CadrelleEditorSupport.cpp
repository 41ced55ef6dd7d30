#include "CadrelleEditor.h"

#include "panels/ProjectFiles.h"

juce::String CadrelleEditor::makeSupportSnapshot() const
{
    // An attachment the maker could not load back is worse than none.
    const auto project = processorRef.exportPortableProject();

    if (processorRef.validatePortableProject (project).isNotEmpty())
        return {};

    const auto projectFile = juce::File::isAbsolutePath (currentProjectPath) ? juce::File (currentProjectPath) : juce::File();
    const auto fromFile = projectFile.existsAsFile();
    const auto name = fromFile ? getProjectDisplayName (projectFile) : juce::String ("Cadrelle Support Snapshot");
    const auto description = fromFile ? getProjectDescription (projectFile) : juce::String();

    // A fresh id every time: a snapshot is never the saved project itself.
    return projectEnvelopeText (createProjectEnvelope (makeProjectId(), name, description, project));
}
