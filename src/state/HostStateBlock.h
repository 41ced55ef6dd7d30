#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** The block a host stores for the plug-in: the magic number "VC2!", an unsigned 32-bit
    little-endian length, the XML text and a closing zero byte (the layout JUCE's
    copyXmlToBinary writes).
    Any thread.
*/
namespace CadrelleState
{
    inline constexpr juce::uint32 hostBlockMagicNumber = 0x21324356;

    /** The document a block holds, or nullptr when the block is too short, lacks the magic
        number, has a zero length or holds no document the untrusted XML reader takes. The text
        runs from offset 8 for at most the length and at most the bytes that are there; a length
        of 2^31 or more is as good as any other.
    */
    std::unique_ptr<juce::XmlElement> documentFromHostBlock (const void* data, int sizeInBytes);
}
