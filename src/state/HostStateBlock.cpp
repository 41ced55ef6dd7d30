/*
 * Checks a host block's magic number and length, then hands the text behind its eight-byte header
 * to parseUntrustedXml.
 */
#include "HostStateBlock.h"
#include "UntrustedXml.h"

#include <algorithm>

namespace CadrelleState
{
    std::unique_ptr<juce::XmlElement> documentFromHostBlock (const void* data, int sizeInBytes)
    {
        constexpr int headerSize = 8;

        if (data == nullptr || sizeInBytes <= headerSize)
            return nullptr;

        const auto* bytes = static_cast<const char*> (data);

        if (juce::ByteOrder::littleEndianInt (bytes) != hostBlockMagicNumber)
            return nullptr;

        const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);

        if (length == 0)
            return nullptr;

        // Stays above zero because of the first check. A 20-byte block that claims 100 bytes
        // passes on 12.
        const auto available = static_cast<std::size_t> (sizeInBytes - headerSize);
        return parseUntrustedXml (bytes + headerSize, std::min (static_cast<std::size_t> (length), available));
    }
}
