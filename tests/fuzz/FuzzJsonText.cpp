#include "FuzzSupport.h"
#include "io/JsonText.h"
#include "io/UntrustedJson.h"

// Any text: the reader refuses it or reads it, and whatever it reads is written in every
// layout as text the reader reads back to the same value. Any string, whatever bytes it
// holds, is written as readable JSON.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using varnik::json::Layout;
    const auto checked = FuzzSupport::checkedText (data, size);

    if (! checked.has_value())
        return 0;

    const auto& text = *checked;

    const auto asString = varnik::json::write (juce::Array<juce::var> { text }, Layout::compact);

    if (varnik::parseUntrustedJson (asString).size() != 1)
        FuzzSupport::broken ("a written string does not read back", asString);

    juce::var value;

    if (varnik::parseUntrustedJson (text, value) != varnik::JsonRefusal::none || value.isVoid())
        return 0;

    for (const auto layout : { Layout::multiLine, Layout::oneLine, Layout::compact })
    {
        const auto written = varnik::json::write (value, layout);
        juce::var reread;

        if (varnik::parseUntrustedJson (written, reread) != varnik::JsonRefusal::none)
            FuzzSupport::broken ("written text is refused", written);

        if (varnik::json::write (reread, layout) != written)
            FuzzSupport::broken ("written text reads back as another value", written);
    }

    return 0;
}
