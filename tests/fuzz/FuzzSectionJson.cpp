#include "FuzzSupport.h"
#include "io/JsonText.h"
#include "io/UntrustedJson.h"
#include "state/PortableArrangement.h"
#include "state/SectionJson.h"

// A section object from outside: read leniently and checked strictly without fault, and once
// read, a write and a second read change nothing.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using varnik::json::Layout;
    const auto json = varnik::parseUntrustedJson (FuzzSupport::checkedText (data, size).value_or (juce::String()));

    (void) CadrelleState::validatePortableArrangement (json.getProperty ("arrangement", {}));

    SectionMode::SectionData first;
    juce::String error;

    if (! SectionMode::SectionData::fromJson (json, first, error))
        return 0;

    const auto written = varnik::json::write (first.toJson(), Layout::compact);
    SectionMode::SectionData second;

    if (! SectionMode::SectionData::fromJson (varnik::parseUntrustedJson (written), second, error))
        FuzzSupport::broken ("a written section is refused", written + "\n" + error);

    if (varnik::json::write (second.toJson(), Layout::compact) != written)
        FuzzSupport::broken ("a written section reads back as another", written);

    return 0;
}
