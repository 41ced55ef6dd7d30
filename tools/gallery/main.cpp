#include "HelpDialogPicture.h"
#include "PalettesPicture.h"

#include "kit/ThemeCatalogue.h"
#include "kit/ThemeState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <iostream>
#include <optional>

namespace
{
    const char* const usage =
        "usage: cadrelle-gallery palettes --out FILE.png\n"
        "       cadrelle-gallery help-dialog [--theme FAMILY[:dark|light]] [--update VERSION] --out FILE.png\n"
        "  palettes     every theme appearance: its id and its 26 colours\n"
        "  help-dialog  the help dialog at 600 x 860 with a sample configuration\n";

    /** FAMILY or FAMILY:dark or FAMILY:light, as the settings file names them. */
    std::optional<varnik::theme::Selection> parseTheme (const juce::String& text)
    {
        const auto family = text.upToFirstOccurrenceOf (":", false, false);
        const auto mode = text.containsChar (':') ? text.fromFirstOccurrenceOf (":", false, false) : juce::String ("dark");
        const auto known = std::any_of (varnik::theme::families.begin(), varnik::theme::families.end(),
                                        [&family] (const auto& info) { return family == info.id; });
        if (! known || (mode != "dark" && mode != "light"))
            return std::nullopt;
        return varnik::theme::policy::fromSettings (family, mode);
    }

    /** The value after option, "" when the option is absent, nullopt when it lacks a value. */
    std::optional<juce::String> optionValue (const juce::StringArray& arguments, const char* option)
    {
        const auto index = arguments.indexOf (option);
        if (index < 0)
            return juce::String();
        if (index + 1 >= arguments.size() || arguments[index + 1].startsWith ("--"))
            return std::nullopt;
        return arguments[index + 1];
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream stream (file);
        return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
    }
}

int main (int argc, char* argv[])
{
    const juce::StringArray arguments (argv + 1, argc - 1);
    const auto command = arguments[0];
    const auto outPath = optionValue (arguments, "--out");
    const auto themeText = optionValue (arguments, "--theme");
    const auto updateVersion = optionValue (arguments, "--update");
    const auto optionCount = (outPath.value_or ("").isNotEmpty() ? 2 : 0) + (themeText.value_or ("").isNotEmpty() ? 2 : 0)
                             + (updateVersion.value_or ("").isNotEmpty() ? 2 : 0);
    const auto theme = themeText.value_or ("").isNotEmpty() ? parseTheme (*themeText) : std::optional<varnik::theme::Selection> (varnik::theme::Selection {});

    const bool valid = outPath.has_value() && outPath->isNotEmpty() && themeText.has_value() && updateVersion.has_value()
                       && theme.has_value() && arguments.size() == 1 + optionCount
                       && (command == "help-dialog" || (command == "palettes" && optionCount == 2));

    if (! valid)
    {
        std::cerr << usage;
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (*outPath);

    varnik::theme::apply (*theme, false);
    const auto picture = command == "palettes" ? CadrelleGallery::renderPalettes() : CadrelleGallery::renderHelpDialog (*updateVersion);

    if (! writePng (picture, out))
    {
        std::cerr << "cadrelle-gallery: cannot write " << out.getFullPathName() << "\n";
        return 1;
    }

    std::cout << out.getFullPathName() << "\n";
    return 0;
}
