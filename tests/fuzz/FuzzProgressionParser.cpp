#include "FuzzSupport.h"
#include "engine/ChordEngine.h"
#include "engine/ProgressionTokens.h"

// Progression text reaches the parser from saved states and JSON, both checked as UTF-8 where
// they enter. The parser never fails, and the editors' normal form is reached in one step.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto text = FuzzSupport::checkedText (data, size);

    if (! text.has_value())
        return 0;

    const auto style = static_cast<InversionType> (size % 7);
    const auto motion = static_cast<BassMotionMode> (size % 3);
    const auto octave = static_cast<int> (size % 11) - 1;

    ChordEngine engine;
    engine.parseProgression (*text, octave, style, "1", motion);
    engine.parseProgression (*text, 3, InversionType::smooth, *text, BassMotionMode::balanced);

    const auto normalForm = [] (const juce::String& progression)
    { return serializeProgressionTokens (parseProgressionTokens (progression)); };

    const auto once = normalForm (*text);

    if (normalForm (once) != once)
        FuzzSupport::broken ("the normal form changes again", once);

    return 0;
}
