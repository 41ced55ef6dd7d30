#include "FuzzProcessor.h"
#include "FuzzSupport.h"
#include "io/JsonText.h"
#include "io/UntrustedJson.h"

// A portable project from outside: validated and built without fault; a project built once
// exports as a valid project that builds to the same export.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using varnik::json::Layout;
    auto& processor = FuzzSupport::processor();
    const auto project = varnik::parseUntrustedJson (FuzzSupport::checkedText (data, size).value_or (juce::String()));

    CadrelleProcessor::PersistentState built;

    if (processor.buildStateFromPortableProject (project, built).isNotEmpty())
        return 0;

    const auto exported = CadrelleProcessor::portableProjectFromState (built);
    const auto written = varnik::json::write (exported, Layout::compact);

    if (const auto fault = processor.validatePortableProject (exported); fault.isNotEmpty())
        FuzzSupport::broken ("an exported project is invalid", written + "\n" + fault);

    CadrelleProcessor::PersistentState rebuilt;
    processor.buildStateFromPortableProject (varnik::parseUntrustedJson (written), rebuilt);

    if (varnik::json::write (CadrelleProcessor::portableProjectFromState (rebuilt), Layout::compact) != written)
        FuzzSupport::broken ("an exported project builds to another", written);

    return 0;
}
