#pragma once

#include "kit/widgets/AnyLengthTextBox.h"
#include "kit/widgets/MessageLabel.h"
#include "kit/widgets/SmoothViewport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The modal library in which the user saves the current project under a name and a
    description, picks a saved project to load or delete, and opens the projects folder. It
    holds no file logic: the owner fills the list, hears every request through the four
    callbacks (each skipped while empty) and writes the outcome back with showMessage and
    setProjectsKeepingSelection. A delete or an overwrite waits for the inline confirmation.
    A name or description too long for its field to lay out quickly, read or pasted over all of
    the field, shows only its start and is saved whole; an edit that would make one that long of
    part of a text is refused on the message line. A row,
    a question and the owner's reports show no more of a name than shownName gives.

    Message thread only; callbacks run inside the click or key press that triggered them.
*/
class ProjectLibraryOverlay : public juce::Component
{
public:
    /** One row of the library. */
    struct ProjectEntry
    {
        juce::File file;
        juce::String displayName;
        juce::String description;
    };

    /** Where every child and the panel go in an overlay of a given size; pure arithmetic. */
    struct Layout
    {
        juce::Rectangle<int> panel;
        int listWidth = 0;
        juce::Rectangle<int> close, message, nameLabel, nameField, descriptionLabel, descriptionField, folderLink, list;
        juce::Rectangle<int> save, load, remove, question, cancel, confirm;
    };

    ProjectLibraryOverlay();
    ~ProjectLibraryOverlay() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    static Layout layoutFor (int width, int height, bool withConfirmation);

    /** What a row, a question or a report shows of a project's name: all of it up to
        longestNameShown characters, more than any of them has room for, else its start and
        "...". A name read from a file may be megabytes long; the entry keeps all of it.
    */
    static juce::String shownName (const juce::String& name);
    static constexpr int longestNameShown = 1'000;

    //==============================================================================
    /** Replaces the rows; selects the first entry whose full path is exactly selectedPath, or
        none, and fills the fields from it.
    */
    void setProjectsKeepingSelection (std::vector<ProjectEntry> entries, const juce::String& selectedPath);

    /** Whether a question's Confirm button warns of an action that cannot be taken back. */
    enum class ConfirmButton
    {
        normal,
        danger
    };

    /** Shows the question in place of Save, Load and Delete; Confirm then runs action. A
        pending action of an earlier question is dropped unrun.
    */
    void openConfirmation (const juce::String& message, const juce::String& actionLabel, std::function<void()> action, ConfirmButton confirmButtonStyle);

    enum class MessageKind
    {
        success,
        error
    };

    void showMessage (const juce::String& text, MessageKind kind);

    /** The overlay's part of an opening: both fields and the message line empty, no question. */
    void resetForOpening();

    void applyThemeColours();
    void updateControls();

    void handleSave();
    void handleLoad();
    void handleDelete();
    void handleConfirm();
    void cancelConfirmation();
    void closeLibrary();

    bool hasValidSelection() const noexcept;

    //==============================================================================
    // Children are added in this order, so later ones lie on top.
    std::function<void (const juce::String& name, const juce::String& description)> onSave;
    std::function<void (const juce::File&)> onLoad;
    std::function<void (const juce::File&)> onDelete;
    std::function<void()> onOpenFolder;

    juce::String titleText { "Project Library" };
    juce::Label nameLabel;
    // Its one line is measured and drawn whole at every paint: 10,000 letters take about 15 ms.
    varnik::AnyLengthTextBox nameEditor { 10'000 };
    juce::Label descriptionLabel;
    // Lines of 16 letters at the widest take a word of 1,300 in about 20 ms.
    varnik::AnyLengthTextBox descriptionEditor { 1'300 };
    juce::TextButton saveButton { "Save" };
    varnik::SmoothViewport projectViewport;
    juce::Component projectListContent;
    juce::OwnedArray<juce::TextButton> projectButtons;
    juce::HyperlinkButton openFolderLink;
    juce::Label emptyLabel;
    juce::TextButton loadButton { "Load" };
    juce::TextButton deleteButton { "Delete" };
    varnik::MessageLabel confirmLabel;
    juce::TextButton confirmButton { "Confirm" };
    juce::TextButton cancelButton { "Cancel" };
    varnik::MessageLabel messageLabel;
    juce::TextButton closeButton { "Close" };

    std::vector<ProjectEntry> projects;
    int selectedIndex = -1;
    bool confirmationVisible = false;
    bool confirmationIsDanger = false;
    bool messageIsError = false;
    std::function<void()> pendingConfirmAction;

private:
    void rebuildProjectButtons();
    void layoutProjectButtons();
    void selectRow (int index);

    /** The selected entry for Load or Delete: none while a question shows, and none, with the
        refusal on the message line, without a valid selection.
    */
    const ProjectEntry* selectedEntryForAction();
    void prefillFieldsFromSelection();
    void followStartNote (const varnik::AnyLengthTextBox& edited);
    void dropStartNoteOnceWhole();
    void updateProjectButtonColours();
    void refreshAfterConfirmationChange();
    void applyMessageColour();
    juce::Colour confirmButtonFill() const;

    static void styleButton (juce::TextButton& button, juce::Colour fill);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectLibraryOverlay)
};
