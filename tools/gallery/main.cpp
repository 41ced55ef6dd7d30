#include "PalettesPicture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
    const char* const usage =
        "usage: cadrelle-gallery palettes --out FILE.png\n"
        "  palettes  every theme appearance: its id and its 26 colours\n";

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
    const auto outIndex = arguments.indexOf ("--out");

    if (command != "palettes" || outIndex < 0 || arguments[outIndex + 1].isEmpty() || arguments.size() != 3)
    {
        std::cerr << usage;
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[outIndex + 1]);

    if (! writePng (CadrelleGallery::renderPalettes(), out))
    {
        std::cerr << "cadrelle-gallery: cannot write " << out.getFullPathName() << "\n";
        return 1;
    }

    std::cout << out.getFullPathName() << "\n";
    return 0;
}
