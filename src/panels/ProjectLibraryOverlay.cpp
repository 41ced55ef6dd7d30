/*
 * Shows the saved projects as a list of row buttons beside editable name and description fields,
 * and swaps its action buttons for a question when one is open. The state is small: projects,
 * selectedIndex into it, and confirmationVisible with its pending action. Rows, field texts and
 * control states are derived from these, so whoever changes the state must run the matching
 * refresh methods afterwards. Notes about over-long texts share one message label with other
 * messages.
 */
#include "ProjectLibraryOverlay.h"

#include "kit/widgets/LineStart.h"

namespace
{
    // Doubles as a marker: dropStartNoteOnceWhole recognises the note by comparing the label with
    // this text, so it must be shown unaltered.
    const juce::String startOnlyNote { "Too long to edit; only its start shows. Save keeps it all." };
    const juce::String nameEditTooLong { "Too long to edit; the name stays as it was." };
    const juce::String descriptionEditTooLong { "Too long to edit; the description stays as it was." };

    void setUpBoldLabel (juce::Label& label, const juce::String& text, float fontHeight)
    {
        label.setText (text, juce::dontSendNotification);
        label.setFont (juce::Font (fontHeight, juce::Font::bold));
        label.setJustificationType (juce::Justification::centredLeft);
    }
}

ProjectLibraryOverlay::ProjectLibraryOverlay()
{
    setUpBoldLabel (nameLabel, "Name", 12.0f);
    setUpBoldLabel (descriptionLabel, "Description", 12.0f);
    setUpBoldLabel (confirmLabel, {}, 13.0f);
    setUpBoldLabel (messageLabel, {}, 12.0f);
    // Has to follow setUpBoldLabel, which sets every label to centred left.
    messageLabel.setJustificationType (juce::Justification::topLeft);
    emptyLabel.setText ("No saved projects", juce::dontSendNotification);
    emptyLabel.setJustificationType (juce::Justification::centred);

    nameEditor.setMultiLine (false);
    nameEditor.setJustification (juce::Justification::centredLeft);
    nameEditor.setIndents (10, 5);
    nameEditor.onReturnKey = [this] { handleSave(); };
    // An edit is refused for one of two reasons: the field holds a text too long to edit and shows
    // only its start, or the edit itself would make the text too long. The message follows from
    // which case holds.
    nameEditor.onEditRefused = [this] { showMessage (nameEditor.showsStartOnly() ? startOnlyNote : nameEditTooLong, MessageKind::error); };
    nameEditor.onTextChange = [this] { followStartNote (nameEditor); };

    descriptionEditor.setMultiLine (true, true);
    // Return adds a line here, whereas in the name field it saves.
    descriptionEditor.setReturnKeyStartsNewLine (true);
    descriptionEditor.setIndents (10, 6);
    descriptionEditor.onEditRefused = [this]
    {
        showMessage (descriptionEditor.showsStartOnly() ? startOnlyNote : descriptionEditTooLong, MessageKind::error);
    };
    descriptionEditor.onTextChange = [this] { followStartNote (descriptionEditor); };

    // A field keeps Escape for itself, so it has to close the library on its own.
    nameEditor.onEscapeKey = [this] { closeLibrary(); };
    descriptionEditor.onEscapeKey = [this] { closeLibrary(); };

    // The false leaves ownership of the content with this object; the viewport must not delete it.
    projectViewport.setViewedComponent (&projectListContent, false);
    projectViewport.setScrollBarsShown (true, false);

    // No URL: the link only asks the owner, so no browser can ever open from here.
    openFolderLink.setButtonText ("Open Projects Folder");
    openFolderLink.setFont (juce::Font (11.5f, juce::Font::underlined), false, juce::Justification::centredRight);
    openFolderLink.setTooltip ("Open the project folder in your file manager");
    openFolderLink.onClick = [this]
    {
        if (onOpenFolder != nullptr)
            onOpenFolder();
    };

    saveButton.onClick = [this] { handleSave(); };
    loadButton.onClick = [this] { handleLoad(); };
    deleteButton.onClick = [this] { handleDelete(); };
    confirmButton.onClick = [this] { handleConfirm(); };
    cancelButton.onClick = [this] { cancelConfirmation(); };
    closeButton.onClick = [this] { closeLibrary(); };

    // This makes every child visible, the confirmation controls included. The updateControls call
    // at the end of the constructor hides those again, so it has to come after this loop.
    for (auto* child : std::initializer_list<juce::Component*> { &nameLabel, &nameEditor, &descriptionLabel, &descriptionEditor, &saveButton,
                                                                 &projectViewport, &openFolderLink, &emptyLabel, &loadButton, &deleteButton,
                                                                 &confirmLabel, &confirmButton, &cancelButton, &messageLabel, &closeButton })
        addAndMakeVisible (*child);

    for (auto* button : std::initializer_list<juce::Button*> { &saveButton, &openFolderLink, &loadButton, &deleteButton, &confirmButton,
                                                               &cancelButton, &closeButton })
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);

    // Modal: the overlay takes the keys and every click, so nothing under it can be reached.
    setWantsKeyboardFocus (true);
    setInterceptsMouseClicks (true, true);
    setVisible (false);

    applyThemeColours();
    updateControls();
}

ProjectLibraryOverlay::~ProjectLibraryOverlay()
{
    // The rows go while the content component that parents them still exists, and then the
    // viewport lets go of content it does not own.
    projectButtons.clear();
    projectViewport.setViewedComponent (nullptr, false);
}

//==============================================================================
void ProjectLibraryOverlay::setProjectsKeepingSelection (std::vector<ProjectEntry> entries, const juce::String& selectedPath)
{
    projects = std::move (entries);
    // The selection is carried over by path, since an index into the old list may name another
    // project in the new one. When the path is empty or no longer listed, the index stays at -1
    // and the fields are cleared.
    selectedIndex = -1;

    if (selectedPath.isNotEmpty())
    {
        for (size_t index = 0; index < projects.size(); ++index)
        {
            if (projects[index].file.getFullPathName() == selectedPath)
            {
                selectedIndex = (int) index;
                break;
            }
        }
    }

    // The index must be settled before this point, because the fields and the controls are filled
    // from it.
    rebuildProjectButtons();
    prefillFieldsFromSelection();
    updateControls();
}

bool ProjectLibraryOverlay::hasValidSelection() const noexcept
{
    // The sign is tested before the cast, since -1 stands for no selection. With three projects, 0
    // to 2 are valid.
    return selectedIndex >= 0 && (size_t) selectedIndex < projects.size();
}

void ProjectLibraryOverlay::rebuildProjectButtons()
{
    projectButtons.clear();
    projectListContent.removeAllChildren();

    for (size_t index = 0; index < projects.size(); ++index)
    {
        // Only the caption is shortened; projects keeps the full name, which is what the name
        // field receives.
        auto* row = projectButtons.add (new juce::TextButton (shownName (projects[index].displayName)));
        row->setConnectedEdges (0);
        row->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        // The index is copied into the handler, which outlives the loop. It is a position in
        // projects, so the rows have to be rebuilt whenever that list is replaced.
        row->onClick = [this, index = (int) index] { selectRow (index); };
        projectListContent.addAndMakeVisible (row);
    }

    updateProjectButtonColours();
    layoutProjectButtons();
}

void ProjectLibraryOverlay::selectRow (int index)
{
    // A click on a row answers an open question with "no".
    selectedIndex = index;
    confirmationVisible = false;
    // Dropping the action along with the question ensures that nothing chosen for the previous row
    // stays pending.
    pendingConfirmAction = nullptr;
    refreshAfterConfirmationChange();
    prefillFieldsFromSelection();
    // The rows are recoloured, not rebuilt: a rebuild would delete the very button whose click
    // handler is still running.
    updateProjectButtonColours();
    updateControls();
}

// Overwrites whatever was typed in both fields, and empties them when nothing is selected. The
// pointer goes into projects, so it is good only while that list stays unchanged.
void ProjectLibraryOverlay::prefillFieldsFromSelection()
{
    const auto* entry = hasValidSelection() ? &projects[(size_t) selectedIndex] : nullptr;
    nameEditor.showText (entry != nullptr ? entry->displayName : juce::String());
    descriptionEditor.showText (entry != nullptr ? entry->description : juce::String());
    dropStartNoteOnceWhole();
}

// The note answers edits: one that leaves a field showing a start (an undo back to it, a long
// text pasted over all of it) brings the note, one that leaves both fields whole takes it away.
// A field filled from a row shows its start without it.
void ProjectLibraryOverlay::followStartNote (const varnik::AnyLengthTextBox& edited)
{
    // One field showing a start is enough to raise the note, whatever the other one holds.
    if (edited.showsStartOnly())
        showMessage (startOnlyNote, MessageKind::error);
    else
        dropStartNoteOnceWhole();
}

void ProjectLibraryOverlay::dropStartNoteOnceWhole()
{
    // Both fields must be whole, as the note speaks for either of them. The text comparison
    // protects other messages: a refusal such as nameEditTooLong stays on screen when this runs.
    if (! nameEditor.showsStartOnly() && ! descriptionEditor.showsStartOnly() && messageLabel.getText() == startOnlyNote)
        showMessage ({}, MessageKind::success);
}

juce::String ProjectLibraryOverlay::shownName (const juce::String& name)
{
    return varnik::lineStart (name, longestNameShown);
}

// Derives visibility and enablement from the list, the selection and the open question, without
// remembering earlier states, so it can be called after any change. With an empty list the
// placeholder replaces the viewport and load and delete are disabled, while saving stays possible.
void ProjectLibraryOverlay::updateControls()
{
    const auto hasProjects = ! projects.empty();
    const auto open = ! confirmationVisible;
    const auto selection = hasValidSelection();

    projectViewport.setVisible (hasProjects);
    emptyLabel.setVisible (! hasProjects);

    // Disabled but still visible during a question, so the texts can be read and not changed until
    // it is answered.
    for (auto* field : std::initializer_list<juce::Component*> { &saveButton, &nameEditor, &descriptionEditor })
        field->setEnabled (open);

    // These two give way to the question by visibility; whether they can be pressed depends on the
    // selection alone.
    for (auto* button : { &loadButton, &deleteButton })
    {
        button->setVisible (open);
        button->setEnabled (selection);
    }

    for (auto* part : std::initializer_list<juce::Component*> { &confirmLabel, &confirmButton, &cancelButton })
        part->setVisible (confirmationVisible);
}
