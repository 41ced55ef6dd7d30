#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

/** Reading XML that came from outside the plug-in, such as a host's saved state.

    JUCE's own reader is not fit for such text: it loops forever on a processing instruction
    inside an element, recurses once per nesting level, and expands entities declared in a
    document type. This reader walks the text once, without recursion, and builds the same
    elements JUCE's reader builds for any document the plug-in or JUCE's writer produce.

    Any thread.
*/
namespace CadrelleState
{
    /** Elements nested deeper than this are refused before anything of them is built; the plug-in
        writes fewer than ten levels.
    */
    inline constexpr int maxUntrustedXmlDepth = 64;

    /** Elements with more attributes than this are refused: JUCE's XmlElement finds the end of
        its attribute list by walking it, so a single element of many thousand attributes would
        take seconds to build. The plug-in writes about fifty.
    */
    inline constexpr int maxUntrustedXmlAttributes = 256;

    /** Documents using more different element and attribute names than this are refused: JUCE
        keeps every name in one sorted pool and inserts each new one by moving the names after it,
        so a few hundred thousand names take seconds. The plug-in uses fewer than a hundred.
    */
    inline constexpr int maxUntrustedXmlNames = 4096;

    /** The root element of a well-formed document, or nullptr.

        Reads the UTF-8 text up to numBytes or its first zero byte. Takes an XML declaration,
        comments, processing instructions and a document type before the root (the document type
        is skipped, its entities are not declared here); inside elements: attributes in either
        quote, the five named entities in any letter case, character references, CDATA sections,
        comments and processing instructions. Text of more than white space becomes a text
        element, as in JUCE's reader; whatever follows the root element is ignored.

        Refused: text that is not UTF-8, a missing or misnamed end tag, an attribute given twice,
        an unknown entity or a reference to a character XML cannot hold, a name JUCE's XmlElement
        does not accept, more than maxUntrustedXmlAttributes attributes on one element or
        maxUntrustedXmlNames different names, and nesting deeper than maxUntrustedXmlDepth.
    */
    std::unique_ptr<juce::XmlElement> parseUntrustedXml (const char* utf8, std::size_t numBytes);
}
