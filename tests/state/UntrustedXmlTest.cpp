/*
 * Checks an XML reader that takes raw bytes with a length and gives a juce::XmlElement tree, or
 * null when it refuses the input. Accepted documents are compared with what JUCE's own parser
 * makes of the same text, while malformed ones must give null. Depth, attributes and different
 * names each have a limit, tested at the largest size that passes and at the next one up. A zero
 * byte ends the input even when the given length goes on.
 */
#include "state/UntrustedXml.h"

#include <gtest/gtest.h>

#include <string>

using CadrelleState::maxUntrustedXmlAttributes;
using CadrelleState::maxUntrustedXmlDepth;
using CadrelleState::parseUntrustedXml;

namespace
{
    // Passes the string's own length, so bytes after an embedded zero are offered to the parser
    // too. The zero-byte test depends on this.
    std::unique_ptr<juce::XmlElement> readUntrusted (const std::string& text)
    {
        return parseUntrustedXml (text.data(), text.size());
    }

    // The names differ, because a repeated one would be refused for a reason other than the limit.
    // Each value equals its index, so k255 must read back as 255.
    std::string withAttributes (int count)
    {
        std::string text = "<a";

        for (int i = 0; i < count; ++i)
            text += " k" + std::to_string (i) + "='" + std::to_string (i) + "'";

        return text + "/>";
    }

    // The innermost text sits inside the last level, so an element given there is one level deeper
    // than the count says.
    std::string nested (int levels, const std::string& innermost = {})
    {
        std::string text;

        for (int i = 0; i < levels; ++i)
            text += "<e>";

        text += innermost;

        for (int i = 0; i < levels; ++i)
            text += "</e>";

        return text;
    }

    /** JUCE's writer escapes every character here in some way; all must come back unchanged. */
    std::string documentJuceWrites()
    {
        juce::XmlElement root ("CadrelleState");
        auto* section = root.createNewChildElement ("Section");
        section->setAttribute ("name", juce::String::fromUTF8 ("Verse \xf0\x9f\x8e\xb9 & <Chorus> \"A\" 'B'"));
        section->setAttribute ("controls", juce::String::fromUTF8 ("tab\tline\ncarriage\rbell\x07"));
        section->setAttribute ("empty", juce::String());
        section->addTextElement ("notes & more");
        root.createNewChildElement ("PARAM")->setAttribute ("value", 2.5);
        return root.toString().toStdString();
    }
}

// Several rows are looser than strict XML and must stay accepted because JUCE accepts them: an
// upper-case &AMP;, and text or tags after the root has closed.
TEST (UntrustedXml, ReadsWhatJuceReadsTheSame)
{
    const std::string documents[] = {
        documentJuceWrites(),
        "<a/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- saved --><a x='1' y=\"two\"><b/><c z='&AMP;&lt;&#65;&#x42;'/></a>",
        "<!DOCTYPE a><?pi data?><a>\r\n text\r with\nline ends <!-- in between --> goes on <b/>  \n <![CDATA[<raw> & ]]></a>",
        "<a>  \n\t <b/>   </a >",
        "<a><b><c><d/></c></b>x</a> trailing text <and/> more",
        "<ns:a xml:lang='en' data-id='7'>&quot;&apos;&gt;</ns:a>",
    };

    for (const auto& text : documents)
    {
        // Adds the document to the message of a failure in this pass of the loop, as the
        // assertions themselves do not name it.
        SCOPED_TRACE (text);
        const auto ours = readUntrusted (text);
        const auto juces = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
        ASSERT_NE (juces, nullptr);
        ASSERT_NE (ours, nullptr);
        // Comparing the written form covers tags, attributes, text and their order in one step,
        // without walking both trees.
        EXPECT_EQ (ours->toString(), juces->toString());
    }
}

TEST (UntrustedXml, AProcessingInstructionInsideAnElementIsSkipped)
{
    // JUCE's reader never returns from this one.
    const auto root = readUntrusted ("<a><?x?>b</a>");
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getAllSubText(), "b");
    // JUCE keeps text as a child element of its own, so the "b" is the one child counted and the
    // instruction has left none behind.
    EXPECT_EQ (root->getNumChildElements(), 1);
}

// Each row breaks one rule and must give null, not a partial tree. The character references cover
// the edges of Unicode: zero, a lone surrogate, the first value past U+10FFFF, and digits too many
// for any integer type, which must not wrap round to a valid character.
TEST (UntrustedXml, RefusesWhatIsNotAWellFormedDocument)
{
    const struct
    {
        const char* label;
        std::string text;
    } cases[] = {
        { "empty", "" },
        { "only blanks", " \n\t " },
        { "only text", "not xml at all" },
        { "byte-order mark", "\xef\xbb\xbf<a/>" },
        { "unclosed root", "<a><b/>" },
        { "misnamed end tag", "<a><b></a></b>" },
        { "stray end tag", "</a>" },
        { "attribute twice", "<a b='1' b='2'/>" },
        { "unquoted attribute", "<a b=1/>" },
        { "attributes not apart", "<a b='1'c='2'/>" },
        { "unterminated attribute", "<a b='1/>" },
        { "unknown entity", "<a>&nbsp;</a>" },
        { "entity declared in the document type", "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>" },
        { "bare ampersand", "<a b='fish & chips'/>" },
        { "reference without semicolon", "<a>&amp</a>" },
        { "reference to zero", "<a>&#0;</a>" },
        { "reference to a surrogate", "<a b='&#xD83C;'/>" },
        { "reference beyond Unicode", "<a>&#x110000;</a>" },
        { "reference of endless digits", "<a>&#99999999999999999999999999;</a>" },
        { "empty reference", "<a>&#;</a>" },
        { "decimal reference with hex digits", "<a>&#1f;</a>" },
        { "unterminated comment", "<a><!-- never closed</a>" },
        { "unterminated CDATA", "<a><![CDATA[ x </a>" },
        { "unterminated processing instruction", "<a><? x </a>" },
        { "document type inside the root", "<a><!DOCTYPE a></a>" },
        { "name starting with a digit", "<1a/>" },
        { "space before the name", "< a/>" },
        { "truncated UTF-8", "<a b='\xc3'/>" },
        { "stray continuation byte", "<a>\x80</a>" },
        { "UTF-8 beyond U+10FFFF", "<a b='\xf4\x90\x80\x80'/>" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (readUntrusted (c.text), nullptr) << c.label;
}

TEST (UntrustedXml, NestingStopsAtTheLimit)
{
    const auto deepest = readUntrusted (nested (maxUntrustedXmlDepth));
    ASSERT_NE (deepest, nullptr);

    auto depth = 0;

    // Each level has a single child, so following the first child visits all of them, and the
    // count proves that no level was dropped.
    for (const auto* e = deepest.get(); e != nullptr; e = e->getFirstChildElement())
        ++depth;

    EXPECT_EQ (depth, maxUntrustedXmlDepth);

    EXPECT_EQ (readUntrusted (nested (maxUntrustedXmlDepth + 1)), nullptr);
    EXPECT_EQ (readUntrusted (nested (maxUntrustedXmlDepth, "<x/>")), nullptr) << "an empty element counts as a level";
    // Deep enough to overflow any thread's stack in a recursive reader.
    EXPECT_EQ (readUntrusted (nested (1000000)), nullptr);
}

TEST (UntrustedXml, AttributesStopAtTheLimit)
{
    const auto most = readUntrusted (withAttributes (maxUntrustedXmlAttributes));
    ASSERT_NE (most, nullptr);
    EXPECT_EQ (most->getNumAttributes(), maxUntrustedXmlAttributes);
    // The attribute k255 is the 256th, so this line also needs the limit to be at least 256.
    EXPECT_EQ (most->getIntAttribute ("k255"), 255);

    EXPECT_EQ (readUntrusted (withAttributes (maxUntrustedXmlAttributes + 1)), nullptr);
}

// A name is counted once however often it occurs. The root r and the repeated e use two, which
// leaves the limit minus two for the attributes n0, n1 and so on; one more must be refused.
TEST (UntrustedXml, DifferentNamesStopAtTheLimit)
{
    // Element names count as well: the root's is the first.
    auto manyNames = [] (int attributeNames)
    {
        std::string text = "<r>";

        // Spreads the attributes over separate elements, one on each, so the limit on attributes
        // of one element cannot be what refuses the document.
        for (int i = 0; i < attributeNames; ++i)
            text += "<e n" + std::to_string (i) + "='1'/>";

        return text + "</r>";
    };

    EXPECT_NE (readUntrusted (manyNames (CadrelleState::maxUntrustedXmlNames - 2)), nullptr);
    EXPECT_EQ (readUntrusted (manyNames (CadrelleState::maxUntrustedXmlNames - 1)), nullptr);
}

// The elements are siblings and share two names, so the document is large without nearing the
// depth, attribute or name limits. Size alone must not lead to a refusal.
TEST (UntrustedXml, ReadsAWideDocumentInOnePass)
{
    constexpr int siblings = 200000;
    std::string text = "<a>";

    for (int i = 0; i < siblings; ++i)
        text += "<b i='" + std::to_string (i) + "'/>";

    text += "</a>";

    const auto root = readUntrusted (text);
    ASSERT_NE (root, nullptr);
    ASSERT_EQ (root->getNumChildElements(), siblings);
    EXPECT_EQ (root->getFirstChildElement()->getIntAttribute ("i"), 0);
    // The first and last values together with the count show that the order was kept and the end
    // was reached.
    EXPECT_EQ (root->getChildElement (siblings - 1)->getIntAttribute ("i"), siblings - 1);
}

TEST (UntrustedXml, StopsAtTheFirstZeroByte)
{
    // The length is given because a string built from the literal alone would end at the zero.
    // Four bytes of <a/>, the zero and two more make 7, and the unfinished <b after the zero must
    // not count.
    const std::string text ("<a/>\0<b", 7);
    const auto root = readUntrusted (text);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "a");

    // Here the zero comes before the end tag, so the root is still open when the input ends and
    // the document is refused.
    EXPECT_EQ (readUntrusted (std::string ("<a>\0</a>", 8)), nullptr);
    // A null pointer with length 0 is treated as empty input and gives null.
    EXPECT_EQ (parseUntrustedXml (nullptr, 0), nullptr);
}
