#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** Saves, loads and deletes the projects in the product's projects folder. Message thread. */
class ProjectLibraryOverlay : public juce::Component
{
public:
    struct ProjectEntry
    {
        juce::File file;
        juce::String displayName;
        juce::String description;
    };

    ProjectLibraryOverlay() = default;

    std::function<void (const juce::String& name, const juce::String& description)> onSave;
    std::function<void (const juce::File&)> onLoad;
    std::function<void (const juce::File&)> onDelete;
    std::function<void()> onOpenFolder;

    juce::TextEditor nameEditor, descriptionEditor;
    juce::Label messageLabel;
    std::vector<ProjectEntry> projects;
    int selectedIndex = -1;
    bool confirmationVisible = false, confirmationIsDanger = false, messageIsError = false;
    std::function<void()> pendingConfirmAction;

    void setProjectsKeepingSelection (std::vector<ProjectEntry> entries, const juce::String& selectedPath)
    {
        projects = std::move (entries);
        selectedIndex = -1;
        for (size_t i = 0; i < projects.size(); ++i)
            if (selectedPath.isNotEmpty() && projects[i].file.getFullPathName() == selectedPath)
            {
                selectedIndex = (int) i;
                break;
            }
    }

    void openConfirmation (const juce::String&, const juce::String&, std::function<void()> action, bool isDanger)
    {
        confirmationVisible = true;
        confirmationIsDanger = isDanger;
        pendingConfirmAction = std::move (action);
    }

    void showMessage (const juce::String& text, bool isError)
    {
        messageIsError = isError;
        messageLabel.setText (text, juce::dontSendNotification);
    }

    void resetForOpening()
    {
        nameEditor.clear();
        descriptionEditor.clear();
        showMessage ({}, false);
        confirmationVisible = false;
        pendingConfirmAction = nullptr;
    }

    void applyThemeColours() {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectLibraryOverlay)
};
