/*
 * Turns each request to save, load or delete into a call to the owner, or into an inline question
 * that keeps the work as a stored action until it is confirmed. While the question's flag is set,
 * save, load and delete do nothing, so one question cannot be overtaken by another request from
 * here. The layout depends on that flag, so a change that stays on screen is followed by
 * updateControls, resized and repaint.
 */
#include "ProjectLibraryOverlay.h"

#include "io/Blanks.h"

// What the user asks of the library, and the inline question that guards delete and overwrite.

void ProjectLibraryOverlay::handleSave()
{
    if (confirmationVisible)
        return;

    const auto name = varnik::blanks::trim (nameEditor.wholeText());

    if (name.isEmpty())
    {
        showMessage ("Name cannot be empty.", MessageKind::error);
        return;
    }

    if (onSave != nullptr)
        onSave (name, varnik::blanks::trim (descriptionEditor.wholeText()));
}

// The pointer leads into projects and lasts only until the list is refilled, so callers copy the
// file out before they run anything of the owner's.
const ProjectLibraryOverlay::ProjectEntry* ProjectLibraryOverlay::selectedEntryForAction()
{
    if (confirmationVisible)
        return nullptr;

    if (! hasValidSelection())
    {
        showMessage ("Choose a project first.", MessageKind::error);
        return nullptr;
    }

    return &projects[(size_t) selectedIndex];
}

void ProjectLibraryOverlay::handleLoad()
{
    const auto* entry = selectedEntryForAction();

    if (entry == nullptr)
        return;

    // Copied first: the owner's load may refill the list.
    const auto file = entry->file;
    confirmationVisible = false;
    pendingConfirmAction = nullptr;
    // Hidden before onLoad runs: if the load opens a question, openConfirmation shows the overlay
    // again, and hiding it afterwards would lose that question.
    setVisible (false);

    if (onLoad != nullptr)
        onLoad (file);
}

void ProjectLibraryOverlay::handleDelete()
{
    const auto* entry = selectedEntryForAction();

    if (entry == nullptr)
        return;

    openConfirmation ("Delete \"" + shownName (entry->displayName) + "\" from the local project library?", "Delete",
                      [this, file = entry->file]
                      {
                          if (onDelete != nullptr)
                              onDelete (file);
                      },
                      ConfirmButton::danger);
}

void ProjectLibraryOverlay::openConfirmation (const juce::String& message, const juce::String& actionLabel, std::function<void()> action,
                                              ConfirmButton confirmButtonStyle)
{
    confirmationVisible = true;
    confirmLabel.setText (message, juce::dontSendNotification);

    if (confirmButton.getButtonText() != actionLabel)
        confirmButton.setButtonText (actionLabel);

    // Set before styling, because confirmButtonFill reads it.
    confirmationIsDanger = confirmButtonStyle == ConfirmButton::danger;
    styleButton (confirmButton, confirmButtonFill());
    pendingConfirmAction = std::move (action);
    showMessage ({}, MessageKind::success);
    updateControls();

    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());

    setVisible (true);
    // Comes after setVisible, since a component takes the keyboard focus only while it is showing.
    toFront (true);
    // Called directly because setBounds skips resized when the size is unchanged, yet the question
    // needs other bounds than the three buttons.
    resized();
    repaint();
}

void ProjectLibraryOverlay::handleConfirm()
{
    // Taken out before it runs: the action may open the next question, which arms its own.
    auto action = std::move (pendingConfirmAction);
    // A moved-from std::function may still hold something, so it is emptied explicitly.
    pendingConfirmAction = nullptr;
    confirmationVisible = false;
    refreshAfterConfirmationChange();

    if (action != nullptr)
        action();
}

void ProjectLibraryOverlay::cancelConfirmation()
{
    confirmationVisible = false;
    pendingConfirmAction = nullptr;
    refreshAfterConfirmationChange();
}

void ProjectLibraryOverlay::refreshAfterConfirmationChange()
{
    updateControls();
    resized();
    repaint();
}

void ProjectLibraryOverlay::closeLibrary()
{
    confirmationVisible = false;
    pendingConfirmAction = nullptr;
    // No refresh is needed while hidden: resetForOpening and openConfirmation each lay the
    // controls out anew.
    setVisible (false);
}

void ProjectLibraryOverlay::resetForOpening()
{
    nameEditor.clear();
    descriptionEditor.clear();
    showMessage ({}, MessageKind::success);
    confirmationVisible = false;
    pendingConfirmAction = nullptr;
    refreshAfterConfirmationChange();
}

void ProjectLibraryOverlay::showMessage (const juce::String& text, MessageKind kind)
{
    messageIsError = kind == MessageKind::error;
    messageLabel.setText (text, juce::dontSendNotification);
    applyMessageColour();
}

//==============================================================================
bool ProjectLibraryOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        if (! confirmationVisible)
            return false;

        handleConfirm();
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        // Escape steps back one level: the first press drops the question, the next closes the
        // library.
        if (confirmationVisible)
            cancelConfirmation();
        else
            closeLibrary();

        return true;
    }

    return false;
}
