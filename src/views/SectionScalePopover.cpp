#include "SectionScalePopover.h"

SectionScalePopover::SectionScalePopover() {}

void SectionScalePopover::update (bool, const juce::String&, const juce::String&, const juce::String&, const juce::String&) {}
juce::String SectionScalePopover::displayRoot (const juce::String&) { return "C"; }
bool SectionScalePopover::hasPendingChoice() const { return false; }
void SectionScalePopover::refreshApplyButton() {}

void SectionScalePopover::close()
{
    setVisible (false);
    sectionIndex = -1;
    choiceTouched = false;

    if (onClosed != nullptr)
        onClosed();
}

void SectionScalePopover::paint (juce::Graphics&) {}
bool SectionScalePopover::keyPressed (const juce::KeyPress&) { return false; }
void SectionScalePopover::resized() {}
void SectionScalePopover::applyThemeColours() {}
void SectionScalePopover::buttonClicked (juce::Button*) {}
void SectionScalePopover::comboBoxChanged (juce::ComboBox*) {}
