/*
 * Checks how documentFromHostBlock turns a host's binary block into an XML document or a null
 * result. The helpers build blocks piece by piece, as magic number, length field, text, zero byte
 * and optional extra bytes, so that one part can be wrong while the others stay right. One test
 * varies the contents of the block, the other the pointer and size passed in.
 */
#include "state/HostStateBlock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using CadrelleState::documentFromHostBlock;

namespace
{
    /** A block with the given length field; the text is followed by a zero byte and the extra bytes. */
    juce::MemoryBlock makeBlock (juce::uint32 lengthField, const std::string& text, const std::string& extra = {},
                                 juce::uint32 magic = CadrelleState::hostBlockMagicNumber)
    {
        juce::MemoryOutputStream out;
        // The header takes eight bytes, since writeInt emits four little-endian bytes for each
        // number.
        out.writeInt ((int) magic);
        out.writeInt ((int) lengthField);
        out.write (text.data(), text.size());
        out.writeByte (0);
        out.write (extra.data(), extra.size());
        return out.getMemoryBlock();
    }

    juce::MemoryBlock wellFormed (const std::string& text, const std::string& extra = {})
    {
        return makeBlock ((juce::uint32) text.size(), text, extra);
    }
}

// The length field acts as an upper limit, not an exact size: 2^31 and 0xffffffff still give the
// whole text, while 4 cuts "<a/><b/>" to "<a/>" and 3 leaves "<ab", which does not parse.
TEST (HostStateBlock, ReadsTheTextTheHeaderDescribes)
{
    const std::string document = "<CadrelleState a=\"1\"/>";

    const struct
    {
        const char* label;
        juce::MemoryBlock block;
        std::optional<juce::String> rootTag; // nothing: no document
    } cases[] = {
        { "exact length", wellFormed (document), "CadrelleState" },
        { "JUCE's wrapper data after the closing zero", wellFormed (document, "\x01\x02trailing"), "CadrelleState" },
        { "length of 2^31", makeBlock (0x80000000u, document), "CadrelleState" },
        { "largest length", makeBlock (0xffffffffu, document), "CadrelleState" },
        { "length ending after the first of two elements", makeBlock (4, "<a/><b/>"), "a" },
        { "length ending inside the document", makeBlock (3, "<abc/>"), std::nullopt },
        { "zero length", makeBlock (0, document), std::nullopt },
        { "wrong magic number", makeBlock ((juce::uint32) document.size(), document, {}, 0x21324357), std::nullopt },
        { "zero byte where the text begins", makeBlock (5, "", "<a/>"), std::nullopt },
        { "text that is not XML", wellFormed ("not xml at all"), std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto root = documentFromHostBlock (c.block.getData(), (int) c.block.getSize());
        // Ending the test on a mismatch keeps the tag check below from dereferencing an empty
        // optional.
        ASSERT_EQ (root != nullptr, c.rootTag.has_value());

        if (root != nullptr)
        {
            EXPECT_EQ (root->getTagName(), *c.rootTag);
        }
    }
}

TEST (HostStateBlock, ShortBlocksHoldNothing)
{
    const auto block = wellFormed ("<a/>");

    // Eight bytes are the header alone, so no size in this range reaches the text, although the
    // buffer holds 13 bytes.
    for (int size = 0; size <= 8; ++size)
        EXPECT_EQ (documentFromHostBlock (block.getData(), size), nullptr) << size << " bytes";

    EXPECT_EQ (documentFromHostBlock (block.getData(), -1), nullptr);
    EXPECT_EQ (documentFromHostBlock (nullptr, 100), nullptr);
}
