/*
 * Runs a real processor and editor against a throwaway settings folder and returns a snapshot of
 * the editor's content. The order matters: the folder and its settings come first, then the
 * processor, prepare, the editor, arrange, a short run of the message loop and the snapshot.
 */
#include "ScratchEditor.h"

#include "processor/ProductInfo.h"

namespace CadrelleGallery
{
    juce::Image drawScratchEditor (varnik::theme::Selection selection,
                                   const std::function<void (CadrelleProcessor&)>& prepare,
                                   const std::function<void (CadrelleEditor&)>& arrange)
    {
        const juce::TemporaryFile appData;
        appData.getFile().createDirectory();
        ::setenv ("VARNIK_APP_DATA_DIR", appData.getFile().getFullPathName().toRawUTF8(), 1);
        const varnik::SettingsStore store (ProductInfo::settingsFolder);
        varnik::theme::saveSelection (store, selection);
        store.updateSection ("ui", [] (juce::DynamicObject& ui) { ui.setProperty ("openGL", false); });
        store.updateSection ("telemetry", [] (juce::DynamicObject& t) { t.setProperty ("welcome_version", ProductInfo::welcomeVersion); });

        juce::Image image;

        {
            // The inner block destroys the editor, then the processor, before their settings
            // folder is deleted.
            CadrelleProcessor processor;

            if (prepare != nullptr)
                prepare (processor);

            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
            auto& cadrelleEditor = dynamic_cast<CadrelleEditor&> (*editor);

            if (arrange != nullptr)
                arrange (cadrelleEditor);

            // Delivers what arrange has posted, such as a triggered click, before the picture is
            // taken.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

            image = cadrelleEditor.getContent().createComponentSnapshot ({ 0, 0, CadrelleEditor::logicalWidth, CadrelleEditor::logicalHeight },
                                                                          true, 1.0f);
        }

        // The folder has contents by now, and TemporaryFile by itself does not delete recursively.
        appData.getFile().deleteRecursively();
        return image;
    }
}
