/*
 * Has the scratch editor drawn with a callback that opens the theme button's picker.
 */
#include "ThemePickerPicture.h"

#include "ScratchEditor.h"

namespace CadrelleGallery
{
    juce::Image renderThemePicker (varnik::theme::Selection selection)
    {
        return drawScratchEditor (selection, nullptr, [] (CadrelleEditor& editor) { editor.getThemeButton().showPicker(); });
    }
}
