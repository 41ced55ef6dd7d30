#include "FuzzSupport.h"
#include "io/JsonText.h"
#include "panels/ChordJsonOverlay.h"

// Text typed or pasted into the "{}" overlay: read as APPLY reads it without fault; each section
// an accepted preset or palette makes, shown as "{}" shows it, is accepted again, and after that
// first trip, which drops what the format has no key for, a second changes nothing.
namespace
{
    using Reading = ChordJsonOverlay::Reading;

    SectionMode::SectionData shownAndApplied (const SectionMode::SectionData& section)
    {
        const auto shown = varnik::json::write (section.toJson(), varnik::json::Layout::multiLine);
        const auto again = ChordJsonOverlay::readText (shown);

        if (again.shape != Reading::Shape::preset)
            FuzzSupport::broken ("a section shown as JSON is refused", shown + "\n" + again.error);

        return chordPresetToSection (again.preset);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto reading = ChordJsonOverlay::readText (FuzzSupport::checkedText (data, size).value_or (juce::String()));

    if (reading.shape == Reading::Shape::refused)
    {
        if (reading.error.isEmpty())
            FuzzSupport::broken ("a refusal without a message", {});

        return 0;
    }

    const auto presets = reading.shape == Reading::Shape::preset ? ChordPalette { reading.preset } : reading.palette;

    for (const auto& preset : presets)
    {
        const auto once = shownAndApplied (chordPresetToSection (preset));

        if (! (shownAndApplied (once) == once))
            FuzzSupport::broken ("a section reads back as another", varnik::json::write (once.toJson(), varnik::json::Layout::multiLine));
    }

    return 0;
}
