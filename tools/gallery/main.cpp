/*
 * Turns one command line into one PNG. The first argument picks a row from a table of pictures,
 * the flags in that row decide which options are accepted, and the row's function draws the image
 * once the theme name has been resolved. Usage errors end the program with code 2 before JUCE's
 * GUI side is started, a file that cannot be written ends it with 1, and success prints the full
 * path of the picture.
 */
#include "ChipsPicture.h"
#include "ChordPopoverPicture.h"
#include "EditorPicture.h"
#include "HelpDialogPicture.h"
#include "KitDialogsPicture.h"
#include "PalettesPicture.h"
#include "PianoRollPicture.h"
#include "ProgressionStripPicture.h"
#include "SectionDialogsPicture.h"
#include "SectionRowPicture.h"
#include "ThemePickerPicture.h"

#include "kit/theme/ThemeCatalogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <iostream>
#include <optional>

namespace
{
    // Written by hand and not derived from the table in findPicture, so a new picture or option
    // needs a change in both places.
    const char* const usage =
        "usage: cadrelle-gallery palettes --out FILE.png\n"
        "       cadrelle-gallery theme-picker [--theme FAMILY[:dark|light]] --out FILE.png\n"
        "       cadrelle-gallery help-dialog [--theme FAMILY[:dark|light]] [--update VERSION] --out FILE.png\n"
        "       cadrelle-gallery support-dialog [--theme FAMILY[:dark|light]] [--state form|invalid|sending|sent|failed] --out FILE.png\n"
        "       cadrelle-gallery editor [--theme FAMILY[:dark|light]] [--update VERSION] --out FILE.png\n"
        "       cadrelle-gallery section-row [--theme FAMILY[:dark|light]] --out FILE.png\n"
        "       cadrelle-gallery section-dialogs [--theme FAMILY[:dark|light]] --out FILE.png\n"
        "       cadrelle-gallery chips [--theme FAMILY[:dark|light]] [--scale 1|2] --out FILE.png\n"
        "       cadrelle-gallery chord-popover [--theme FAMILY[:dark|light]] [--scale 1|2] --out FILE.png\n"
        "       cadrelle-gallery piano-roll [--theme FAMILY[:dark|light]] [--scale 1|2] --out FILE.png\n"
        "       cadrelle-gallery progression-strip [--theme FAMILY[:dark|light]] [--scale 1|2] --out FILE.png\n"
        "\n"
        "  palettes         every theme appearance: its id and its 26 colours\n"
        "  theme-picker     the editor's canvas with the theme picker open\n"
        "  help-dialog      the product's help dialog at 600 x 860 with a sample instance id, with an\n"
        "                   update notice for VERSION when --update is given\n"
        "  support-dialog   the contact-support form over the editor in one of its states (default form)\n"
        "  editor           the whole editor at 600 x 860 on a new song, and with its help dialog open;\n"
        "                   with --update, the update checker reports VERSION: \"!\" on the help\n"
        "                   button, the status line and the dialog's notice\n"
        "  section-row      section rows at 330 x 24: one section; six with selected, playing, next,\n"
        "                   hovered and own-scale chips; 32 with the selection beyond the fifth chip\n"
        "  section-dialogs  the delete confirmation, the rename dialog and the section scale popover\n"
        "                   (following the song scale, then with its own) on the editor's canvas\n"
        "  chips            the chord edit popover's quiet chips in each state and its length\n"
        "                   steps, at a scale of 1 or 2\n"
        "  chord-popover    the chord edit popover at 580 x 335: Easy with ideas, Expert on a chord\n"
        "                   outside the key, the empty state, Easy with an idea playing in context;\n"
        "                   at a scale of 1 or 2\n"
        "  piano-roll       the piano roll's faces: a progression with selected, hovered and marked\n"
        "                   chords, a rest, ties and the playhead, in the Body output mode, for a sync\n"
        "                   follower, and the three empty faces, at a scale of 1 or 2\n"
        "  progression-strip\n"
        "                   the progression strip at 560 x 46: empty with its hint; chips selected,\n"
        "                   hovered, resting, a rest, unstructured, narrow and wide; a sync\n"
        "                   follower's strip dimmed to alpha 0.55; at a scale of 1 or 2\n"
        "  --theme          a family id (catppuccin, dracula, everforest, gruvbox, retro, rose-pine,\n"
        "                   solarized, tokyo-night, cupertino, redmond), dark unless :light follows\n";

    /** "FAMILY", "FAMILY:dark" or "FAMILY:light" with a family of the catalogue. */
    std::optional<varnik::theme::Selection> parseTheme (const juce::String& text)
    {
        // Without a colon the whole text is the family and the mode falls back to dark.
        // "dracula:light" splits into "dracula" and "light"; "dracula:" leaves an empty mode,
        // which the check below refuses.
        const auto family = text.upToFirstOccurrenceOf (":", false, false);
        const auto mode = text.contains (":") ? text.fromFirstOccurrenceOf (":", false, false) : juce::String ("dark");

        if (mode != "dark" && mode != "light")
            return std::nullopt;

        // Ids are compared exactly, case included. The position in the catalogue is what a
        // Selection stores, so the index found here goes into it unchanged.
        for (int index = 0; index < varnik::theme::numFamilies; ++index)
            if (family == varnik::theme::families[(size_t) index].id)
                return varnik::theme::Selection { index, mode == "light" ? varnik::theme::Selection::light : varnik::theme::Selection::dark };

        return std::nullopt;
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        // FileOutputStream opens an existing file at its end, so an older picture has to go first
        // or the new data would be appended after it.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        // The stream is tested before anything is written, which also catches a folder that could
        // not be created above.
        return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
    }

    struct Options
    {
        // These values stand when the command line does not give the option.
        int scale = 1;
        juce::String updateVersion;
        juce::String state = "form";
    };

    /** One picture the gallery draws, and the options it takes besides --out. */
    struct Picture
    {
        const char* command;
        // Each flag admits one option in main. Where it is false, the option is refused for that
        // picture even though others accept it.
        bool takesTheme, takesScale, takesUpdate;
        std::function<juce::Image (varnik::theme::Selection, const Options&)> render;
        // Placed last with a default so that rows can leave it out; only support-dialog sets it.
        bool takesState = false;
    };

    // Returns a pointer into a static table, valid until the program ends, or null when no command
    // matches exactly.
    const Picture* findPicture (const juce::String& command)
    {
        using namespace CadrelleGallery;
        using Selection = varnik::theme::Selection;

        // The three flags stand in the order theme, scale, update: the row of chips reads true,
        // true, false, so it takes --theme and --scale but not --update. The lambdas bring
        // renderers with different parameters to one signature, and a row passes on only the
        // options its renderer uses.
        static const Picture pictures[] {
            { "palettes", false, false, false, [] (Selection, const Options&) { return renderPalettes(); } },
            { "theme-picker", true, false, false, [] (Selection theme, const Options&) { return renderThemePicker (theme); } },
            { "help-dialog", true, false, true, [] (Selection theme, const Options& o) { return renderHelpDialog (theme, o.updateVersion); } },
            { "support-dialog", true, false, false, [] (Selection theme, const Options& o) { return renderSupportDialog (theme, o.state); }, true },
            { "editor", true, false, true, [] (Selection theme, const Options& o) { return renderEditor (theme, o.updateVersion); } },
            { "section-row", true, false, false, [] (Selection theme, const Options&) { return renderSectionRow (theme); } },
            { "section-dialogs", true, false, false, [] (Selection theme, const Options&) { return renderSectionDialogs (theme); } },
            { "chips", true, true, false, [] (Selection theme, const Options& o) { return renderChips (theme, o.scale); } },
            { "chord-popover", true, true, false, [] (Selection theme, const Options& o) { return renderChordPopover (theme, o.scale); } },
            { "piano-roll", true, true, false, [] (Selection theme, const Options& o) { return renderPianoRoll (theme, o.scale); } },
            { "progression-strip", true, true, false, [] (Selection theme, const Options& o) { return renderProgressionStrip (theme, o.scale); } },
        };

        for (const auto& picture : pictures)
            if (command == picture.command)
                return &picture;

        return nullptr;
    }

    // Returns the exit code so that main can report and leave in one statement. The text goes to
    // the error stream, which keeps standard output for the path of the picture.
    int fail (const juce::String& message)
    {
        std::cerr << "cadrelle-gallery: " << message << "\n\n" << usage;
        return 2;
    }
}

int main (int argc, char* argv[])
{
    const juce::StringArray arguments (argv + 1, argc - 1);
    // StringArray gives an empty string for an index out of range, so a call without arguments
    // ends in the unknown command message and does not read past the array.
    const auto* picture = findPicture (arguments[0]);

    if (picture == nullptr)
        return fail ("unknown command '" + arguments[0] + "'");

    juce::String out;
    // Goes through parseTheme like a theme the user typed, and so opens in dark.
    juce::String theme = "catppuccin";
    Options options;

    // Options come in pairs, with i on the name and i + 1 on the value: for "chips --scale 2 --out
    // a.png" i is 1, then 3, and the loop ends at 5. When an option is repeated, the last value
    // wins.
    for (int i = 1; i < arguments.size(); i += 2)
    {
        if (i + 1 >= arguments.size())
            return fail ("option '" + arguments[i] + "' needs a value");

        const auto& value = arguments[i + 1];

        // Each branch checks the name together with the picture's flag and, for --state and
        // --scale, the permitted values. Whatever matches no branch, such as --scale 3, ends in
        // the refusal at the bottom.
        if (arguments[i] == "--out")
            out = value;
        else if (arguments[i] == "--theme" && picture->takesTheme)
            theme = value;
        else if (arguments[i] == "--update" && picture->takesUpdate)
            options.updateVersion = value;
        else if (arguments[i] == "--state" && picture->takesState && CadrelleGallery::isSupportDialogState (value))
            options.state = value;
        else if (arguments[i] == "--scale" && picture->takesScale && (value == "1" || value == "2"))
            options.scale = value.getIntValue();
        else
            return fail ("unknown option '" + arguments[i] + "'");
    }

    if (out.isEmpty())
        return fail ("--out FILE.png is required");

    const auto selection = parseTheme (theme);

    if (! selection)
        return fail ("unknown theme '" + theme + "'");

    // Has to exist before a renderer touches fonts or components. It is declared ahead of the
    // image so that the image is destroyed first and JUCE shuts down last.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // A relative path is taken from the working folder; getChildFile returns an absolute path as
    // it is.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (out);
    const auto image = picture->render (*selection, options);

    if (! writePng (image, file))
    {
        std::cerr << "cadrelle-gallery: cannot write " << file.getFullPathName() << "\n";
        return 1;
    }

    std::cout << file.getFullPathName() << "\n";
    return 0;
}
