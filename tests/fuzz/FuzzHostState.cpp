#include "FuzzProcessor.h"
#include "FuzzSupport.h"

// Any block a host hands over restores promptly and without fault, and the state saved
// afterwards restores too.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& processor = FuzzSupport::processor();
    processor.setStateInformation (data, static_cast<int> (size));

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    FuzzSupport::waitForCompile (processor);
    return 0;
}
