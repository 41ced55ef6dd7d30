#include "ChipsPicture.h"
#include "HelpDialogPicture.h"
#include "PalettesPicture.h"
#include "ProgressionStripPicture.h"
#include "SectionDialogsPicture.h"
#include "SectionRowPicture.h"
#include "ThemePickerPicture.h"

#include "kit/theme/ThemeCatalogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <optional>

namespace
{
    const char* const usage =
        "usage: cadrelle-gallery palettes --out FILE.png\n"
        "       cadrelle-gallery theme-picker [--theme FAMILY[:dark|light]] --out FILE.png\n"
        "       cadrelle-gallery help-dialog [--theme FAMILY[:dark|light]] [--update VERSION] --out FILE.png\n"
        "       cadrelle-gallery section-row [--theme FAMILY[:dark|light]] --out FILE.png\n"
        "       cadrelle-gallery section-dialogs [--theme FAMILY[:dark|light]] --out FILE.png\n"
        "       cadrelle-gallery chips [--theme FAMILY[:dark|light]] [--scale 1|2] --out FILE.png\n"
        "       cadrelle-gallery progression-strip [--theme FAMILY[:dark|light]] [--scale 1|2] --out FILE.png\n"
        "\n"
        "  palettes         every theme appearance: its id and its 26 colours\n"
        "  theme-picker     the editor's canvas with the theme picker open\n"
        "  help-dialog      the help dialog at 600 x 860 with a sample configuration, with an update\n"
        "                   notice for VERSION when --update is given\n"
        "  section-row      section rows at 330 x 24: one section; six with selected, playing, next,\n"
        "                   hovered and own-scale chips; 32 with the selection beyond the fifth chip\n"
        "  section-dialogs  the delete confirmation, the rename dialog and the section scale popover\n"
        "                   (following the song scale, then with its own) on the editor's canvas\n"
        "  chips            the chord edit popover's quiet chips in each state and its length\n"
        "                   steps, at a scale of 1 or 2\n"
        "  progression-strip\n"
        "                   the progression strip at 560 x 46: empty with its hint; chips selected,\n"
        "                   hovered, resting, a rest, unstructured, narrow and wide; a sync\n"
        "                   follower's strip dimmed to alpha 0.55; at a scale of 1 or 2\n"
        "  --theme          a family id (catppuccin, dracula, everforest, gruvbox, retro, rose-pine,\n"
        "                   solarized, tokyo-night, cupertino, redmond), dark unless :light follows\n";

    /** "FAMILY", "FAMILY:dark" or "FAMILY:light" with a family of the catalogue. */
    std::optional<varnik::theme::Selection> parseTheme (const juce::String& text)
    {
        const auto family = text.upToFirstOccurrenceOf (":", false, false);
        const auto mode = text.contains (":") ? text.fromFirstOccurrenceOf (":", false, false) : juce::String ("dark");

        if (mode != "dark" && mode != "light")
            return std::nullopt;

        for (int index = 0; index < varnik::theme::numFamilies; ++index)
            if (family == varnik::theme::families[(size_t) index].id)
                return varnik::theme::Selection { index, mode == "light" ? varnik::theme::Selection::light : varnik::theme::Selection::dark };

        return std::nullopt;
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream stream (file);
        return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
    }

    int fail (const juce::String& message)
    {
        std::cerr << "cadrelle-gallery: " << message << "\n\n" << usage;
        return 2;
    }
}

int main (int argc, char* argv[])
{
    const juce::StringArray arguments (argv + 1, argc - 1);
    const auto command = arguments[0];
    juce::String out;
    juce::String theme = "catppuccin";
    juce::String updateVersion;
    int scale = 1;

    for (int i = 1; i < arguments.size(); i += 2)
    {
        if (i + 1 >= arguments.size())
            return fail ("option '" + arguments[i] + "' needs a value");

        if (arguments[i] == "--out")
            out = arguments[i + 1];
        else if (arguments[i] == "--theme" && (command == "theme-picker" || command == "help-dialog" || command == "section-row" || command == "section-dialogs" || command == "chips"
                                                 || command == "progression-strip"))
            theme = arguments[i + 1];
        else if (arguments[i] == "--update" && command == "help-dialog")
            updateVersion = arguments[i + 1];
        else if (arguments[i] == "--scale" && (command == "chips" || command == "progression-strip") && (arguments[i + 1] == "1" || arguments[i + 1] == "2"))
            scale = arguments[i + 1].getIntValue();
        else
            return fail ("unknown option '" + arguments[i] + "'");
    }

    if (command != "palettes" && command != "theme-picker" && command != "help-dialog" && command != "section-row"
        && command != "section-dialogs" && command != "chips" && command != "progression-strip")
        return fail ("unknown command '" + command + "'");

    if (out.isEmpty())
        return fail ("--out FILE.png is required");

    const auto selection = parseTheme (theme);

    if (! selection)
        return fail ("unknown theme '" + theme + "'");

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (out);
    const auto image = command == "palettes"          ? CadrelleGallery::renderPalettes()
                       : command == "theme-picker"    ? CadrelleGallery::renderThemePicker (*selection)
                       : command == "section-row"     ? CadrelleGallery::renderSectionRow (*selection)
                       : command == "section-dialogs" ? CadrelleGallery::renderSectionDialogs (*selection)
                       : command == "chips"           ? CadrelleGallery::renderChips (*selection, scale)
                       : command == "progression-strip" ? CadrelleGallery::renderProgressionStrip (*selection, scale)
                                                      : CadrelleGallery::renderHelpDialog (*selection, updateVersion);

    if (! writePng (image, file))
    {
        std::cerr << "cadrelle-gallery: cannot write " << file.getFullPathName() << "\n";
        return 1;
    }

    std::cout << file.getFullPathName() << "\n";
    return 0;
}
