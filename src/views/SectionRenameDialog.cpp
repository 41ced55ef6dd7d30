#include "SectionRenameDialog.h"

SectionRenameDialog::SectionRenameDialog() {}

void SectionRenameDialog::applyRename() {}
void SectionRenameDialog::paint (juce::Graphics& g) { PanelComponent::paint (g); }
void SectionRenameDialog::resized() {}
void SectionRenameDialog::applyThemeColours() {}
void SectionRenameDialog::buttonClicked (juce::Button*) {}
