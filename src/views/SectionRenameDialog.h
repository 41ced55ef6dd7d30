#pragma once

#include "PanelComponent.h"
#include "state/PortableProjectStructure.h"

#include <functional>

/** Gives a section a new name: "Rename" or Return hands the trimmed name on, "Cancel" closes.
    An empty name, or one too long for a project to keep, is refused and the dialog stays.
    Message thread.
*/
class SectionRenameDialog : public PanelComponent
                          , private juce::Button::Listener
{
public:
    SectionRenameDialog();

    /** The longest name a project keeps, in UTF-8 bytes. */
    static constexpr int maxNameBytes = (int) CadrelleState::maxSectionNameBytes;

    /** Validates the field's name and, when it is accepted, closes and hands it on. */
    void applyRename();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyThemeColours();

    std::function<void (int, const juce::String&)> onRename; // section index, new name
    std::function<void (const juce::String&)> onStatus;      // a refusal, for the status line
    std::function<void()> onClosed;
    int sectionIndex = -1;
    juce::TextEditor nameEditor;
    juce::TextButton renameButton { "Rename" };
    juce::TextButton cancelButton { "Cancel" };

private:
    void buttonClicked (juce::Button* button) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionRenameDialog)
};
