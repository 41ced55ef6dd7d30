#include "ThemePickerPicture.h"

#include "editor/CadrelleEditor.h"
#include "processor/CadrelleProcessor.h"
#include "processor/ProductInfo.h"

namespace CadrelleGallery
{
    juce::Image renderThemePicker (varnik::theme::Selection selection)
    {
        // The editor reads and writes settings; never the user's own.
        const juce::TemporaryFile appData;
        appData.getFile().createDirectory();
        ::setenv ("VARNIK_APP_DATA_DIR", appData.getFile().getFullPathName().toRawUTF8(), 1);
        varnik::theme::saveSelection (varnik::SettingsStore (ProductInfo::settingsFolder), selection);

        juce::Image image;

        {
            CadrelleProcessor processor;
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
            auto& cadrelleEditor = dynamic_cast<CadrelleEditor&> (*editor);
            cadrelleEditor.getThemeButton().showPicker();
            image = cadrelleEditor.getContent().createComponentSnapshot ({ 0, 0, CadrelleEditor::logicalWidth, CadrelleEditor::logicalHeight },
                                                                          true, 1.0f);
        }

        appData.getFile().deleteRecursively();
        return image;
    }
}
