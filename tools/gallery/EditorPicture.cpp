/*
 * Renders the editor twice through drawScratchEditor, once as it opens and once after a click on
 * its help button, and sets the two images side by side. The optional update is reported to the
 * processor before its editor exists, and the message loop then runs so that the editor can pick
 * it up.
 */
#include "EditorPicture.h"

#include "CaptionedGrid.h"
#include "ScratchEditor.h"

namespace CadrelleGallery
{
    namespace
    {
        // Searches depth first and returns the first text button labelled "?" or "!", or nullptr
        // if there is none. Another button with such a label earlier in the tree would be found
        // instead.
        juce::Button* findHelpButton (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && (button->getButtonText() == "?" || button->getButtonText() == "!"))
                    return button;

                if (auto* found = findHelpButton (*child))
                    return found;
            }

            return nullptr;
        }
    }

    juce::Image renderEditor (varnik::theme::Selection theme, const juce::String& updateVersion)
    {
        const auto reportUpdate = [&updateVersion] (CadrelleProcessor& processor)
        {
            if (updateVersion.isNotEmpty())
                processor.getUpdateChecker().setSnapshot ({ varnik::UpdateChecker::updateAvailable, updateVersion, "https://example.com/download", {} });
        };

        // A few ticks of the window's poll, so the header and the status line show what a
        // running window shows.
        const auto letThePollRun = [] (CadrelleEditor&) { juce::MessageManager::getInstance()->runDispatchLoopUntil (300); };
        const auto openHelp = [&letThePollRun] (CadrelleEditor& editor)
        {
            letThePollRun (editor);

            if (auto* help = findHelpButton (editor.getContent()))
                help->triggerClick();
        };

        const juce::Image faces[] { drawScratchEditor (theme, reportUpdate, letThePollRun), drawScratchEditor (theme, reportUpdate, openHelp) };
        const juce::StringArray captions { "The editor: the help button and the status line", "The help dialog: its update notice" };

        return drawCaptionedGrid (captions, { CadrelleEditor::logicalWidth, CadrelleEditor::logicalHeight }, 2, 1,
                                  [&faces] (juce::Graphics& g, int index) { g.drawImageAt (faces[index], 0, 0); });
    }
}
