#include "SectionRenameDialog.h"

#include "DialogButtonRow.h"
#include "io/Blanks.h"
#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeState.h"

SectionRenameDialog::SectionRenameDialog()
{
    title = "Rename Section";

    addAndMakeVisible (nameEditor);
    nameEditor.onReturnKey = [this] { applyRename(); };

    for (auto* button : { &renameButton, &cancelButton })
    {
        addAndMakeVisible (*button);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button->addListener (this);
    }

    applyThemeColours();
}

void SectionRenameDialog::applyRename()
{
    const auto name = varnik::blanks::trim (nameEditor.getText());

    if (name.isEmpty())
    {
        if (onStatus != nullptr)
            onStatus ("Status: Section name required");
        return;
    }

    // A project keeps names of this size at most; a longer one could not be saved.
    if ((int) name.getNumBytesAsUTF8() > maxNameBytes)
    {
        if (onStatus != nullptr)
            onStatus ("Status: Section name too long");
        return;
    }

    // Gone before the owner applies the name, so nothing the rename shows sits behind the dialog;
    // the index is read first in case the close handler already reuses the dialog.
    const auto index = sectionIndex;
    setVisible (false);

    if (onClosed != nullptr)
        onClosed();

    if (onRename != nullptr)
        onRename (index, name);
}

void SectionRenameDialog::paint (juce::Graphics& g)
{
    PanelComponent::paint (g);

    g.setColour (varnik::theme::palette().subtext0);
    g.setFont (juce::Font (11.0f));
    g.drawText ("SECTION NAME", juce::Rectangle<int> (25, 62, juce::jmax (getWidth() - 50, 0), 16), juce::Justification::centredLeft, true);
}

void SectionRenameDialog::resized()
{
    nameEditor.setBounds (25, 82, juce::jmax (getWidth() - 50, 0), 28);
    DialogButtonRow::layout (*this, renameButton, 100, cancelButton);
}

void SectionRenameDialog::applyThemeColours()
{
    const auto& palette = varnik::theme::palette();

    nameEditor.setColour (juce::TextEditor::backgroundColourId, palette.base);
    nameEditor.setColour (juce::TextEditor::textColourId, palette.text);
    nameEditor.setColour (juce::TextEditor::outlineColourId, palette.overlay2);
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, palette.mauve);
    // Text already typed keeps the colour it was typed in unless recoloured.
    nameEditor.applyColourToAllText (palette.text, true);

    renameButton.setColour (juce::TextButton::buttonColourId, palette.surface0);
    renameButton.setColour (juce::TextButton::textColourOffId, CadrelleUiColours::colorButtonPrimaryText());
    cancelButton.setColour (juce::TextButton::buttonColourId, palette.surface0);
    cancelButton.setColour (juce::TextButton::textColourOffId, CadrelleUiColours::colorButtonText());
}

void SectionRenameDialog::buttonClicked (juce::Button* button)
{
    if (button == &renameButton)
    {
        applyRename();
        return;
    }

    setVisible (false);

    if (onClosed != nullptr)
        onClosed();
}
