/*
 * Builds a tree of JUCE elements from raw bytes in one forward pass. parseUntrustedXml checks the
 * length and the encoding, then a Reader moves a single position through the text: readStartTag
 * opens an element, readContent gathers what is inside it, and closeInnermost hands the finished
 * element to its parent. Elements still open wait on a stack with their children, and any failure
 * returns nullptr, which frees all that was built. Names are kept as views into the input, so the
 * input must outlive the Reader.
 */
#include "UntrustedXml.h"
#include "XmlReferences.h"

#include "io/Utf8Text.h"

#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace CadrelleState
{
    namespace
    {
        bool isBlank (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

        // Non-ASCII bytes are let through here; the whole name is then checked by JUCE's rule.
        bool isNameByte (char c) noexcept
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                   || c == '_' || c == '-' || c == ':' || c == '.' || (static_cast<unsigned char> (c) & 0x80) != 0;
        }

        juce::String toJuceString (std::string_view text)
        {
            // The cast fits: parseUntrustedXml refuses input longer than an int can count, and
            // decoded text is never longer than its source.
            return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
        }

        /** One pass over the text with an explicit stack of open elements, so neither depth nor
            width of a document costs more than its length.
        */
        class Reader
        {
        public:
            Reader (const char* begin, const char* endOfText) noexcept
                : pos (begin), end (endOfText)
            {
            }

            // Each pass of the outer loop reads one start tag; the inner loop then takes content
            // and end tags until the next start tag. For <a><b/></a>, a is pushed, b goes straight
            // into a's children, and the end tag closes a, which empties the stack and ends the
            // reading.
            std::unique_ptr<juce::XmlElement> readDocument()
            {
                if (! skipProlog())
                    return nullptr;

                for (;;)
                {
                    // Tested before the tag is read: with 64 elements open, a further one is
                    // refused even if it closes itself.
                    if (static_cast<int> (open.size()) >= maxUntrustedXmlDepth)
                        return nullptr;

                    std::string_view name;
                    bool selfClosing = false;
                    auto element = readStartTag (name, selfClosing);

                    if (element == nullptr)
                        return nullptr;

                    if (selfClosing)
                    {
                        // A root that closes itself is the whole document. Returning here also
                        // keeps open.back() below from being used on an empty stack.
                        if (open.empty())
                            return element;

                        open.back().children.push_back (std::move (element));
                    }
                    else
                    {
                        open.push_back ({ std::move (element), name, {} });
                    }

                    for (;;)
                    {
                        const auto next = readContent();

                        if (next == Next::failure)
                            return nullptr;

                        if (next == Next::startTag)
                            break;

                        auto closed = closeInnermost();

                        // The element just closed was the root, so reading stops and the rest of
                        // the text is not looked at.
                        if (open.empty())
                            return closed;

                        open.back().children.push_back (std::move (closed));
                    }
                }
            }

        private:
            enum class Next
            {
                startTag,
                endTag,
                failure
            };

            // An element between its start and end tag. The children stay here, owned by their
            // pointers, until closeInnermost moves them into the element; the name is kept to be
            // matched against the end tag.
            struct OpenElement
            {
                std::unique_ptr<juce::XmlElement> element;
                std::string_view name;
                std::vector<std::unique_ptr<juce::XmlElement>> children;
            };

            bool lookingAt (std::string_view prefix) const noexcept
            {
                // The length is compared first, so this may be called at the very end of the text
                // without reading past it.
                return static_cast<std::size_t> (end - pos) >= prefix.size()
                       && std::memcmp (pos, prefix.data(), prefix.size()) == 0;
            }

            void skipBlanks() noexcept
            {
                while (pos < end && isBlank (*pos))
                    ++pos;
            }

            /** Moves past the next occurrence of the terminator; false when there is none. */
            bool skipPast (std::string_view terminator) noexcept
            {
                for (; pos < end; ++pos)
                {
                    if (lookingAt (terminator))
                    {
                        pos += terminator.size();
                        return true;
                    }
                }

                return false;
            }

            // Callers of readStartTag rely on this test: it has seen the '<' and a first name
            // byte, so the tag reader can step over the '<' unchecked.
            bool atStartTag() const noexcept { return end - pos >= 2 && pos[0] == '<' && isNameByte (pos[1]); }

            bool skipProlog() noexcept
            {
                for (;;)
                {
                    skipBlanks();

                    if (lookingAt ("<?"))
                    {
                        if (! skipPast ("?>"))
                            return false;
                    }
                    else if (lookingAt ("<!--"))
                    {
                        // The opening mark is passed before the search, or its own dashes could
                        // serve as the end: <!--> does not close itself.
                        pos += 4;

                        if (! skipPast ("-->"))
                            return false;
                    }
                    else if (lookingAt ("<!DOCTYPE"))
                    {
                        if (! skipDocumentType())
                            return false;
                    }
                    else
                    {
                        return atStartTag();
                    }
                }
            }

            // Nested declarations count their angle brackets; nothing declared is kept.
            bool skipDocumentType() noexcept
            {
                // The scan starts on the '<' of the DOCTYPE itself. In <!DOCTYPE a [<!ENTITY b
                // "c">]> the depth goes 1, 2, 1, 0, so the '>' of the inner declaration does not
                // end the skip.
                int depth = 0;

                for (; pos < end; ++pos)
                {
                    if (*pos == '<')
                        ++depth;
                    else if (*pos == '>' && --depth == 0)
                    {
                        ++pos;
                        return true;
                    }
                }

                return false;
            }

            // Reads the longest run of name bytes and leaves the position just after it. Element
            // and attribute names share one set for the whole document, so a repeated name adds
            // nothing to the count.
            bool readName (std::string_view& name)
            {
                const auto* start = pos;

                while (pos < end && isNameByte (*pos))
                    ++pos;

                name = std::string_view (start, static_cast<std::size_t> (pos - start));

                if (name.empty() || ! juce::XmlElement::isValidXmlName (toJuceString (name)))
                    return false;

                // Counted before the caller makes an element or identifier of it, so a name over
                // the limit never reaches JUCE's pool. Exactly maxUntrustedXmlNames different
                // names still pass.
                distinctNames.insert (name);
                return distinctNames.size() <= static_cast<std::size_t> (maxUntrustedXmlNames);
            }

            bool readReference (std::string& out)
            {
                ++pos;
                return decodeXmlReference (pos, end, out);
            }

            std::unique_ptr<juce::XmlElement> readStartTag (std::string_view& name, bool& selfClosing)
            {
                ++pos;

                if (! readName (name))
                    return nullptr;

                auto element = std::make_unique<juce::XmlElement> (toJuceString (name));
                // A set for this element alone, so a repeated attribute is found without walking
                // the ones already read.
                std::unordered_set<std::string_view> attributeNames;

                for (;;)
                {
                    // Remembered to require a blank before each attribute: a="1"b="2" is refused.
                    // The tag's end is tested first, so <a> and <a/> need none.
                    const auto* beforeBlanks = pos;
                    skipBlanks();

                    if (lookingAt ("/>"))
                    {
                        pos += 2;
                        selfClosing = true;
                        return element;
                    }

                    if (lookingAt (">"))
                    {
                        ++pos;
                        return element;
                    }

                    std::string_view attributeName;

                    // The order matters: the count is tested before another name is read, so
                    // attribute 257 is refused unread, and insert reports a name this element
                    // already has.
                    if (pos == beforeBlanks || attributeNames.size() == static_cast<std::size_t> (maxUntrustedXmlAttributes)
                        || ! readName (attributeName) || ! attributeNames.insert (attributeName).second)
                        return nullptr;

                    skipBlanks();

                    if (! lookingAt ("="))
                        return nullptr;

                    ++pos;
                    skipBlanks();

                    std::string value;

                    if (! readQuoted (value))
                        return nullptr;

                    element->setAttribute (juce::Identifier (toJuceString (attributeName)), toJuceString (value));
                }
            }

            bool readQuoted (std::string& value)
            {
                if (pos == end || (*pos != '"' && *pos != '\''))
                    return false;

                // Only the same kind of quote ends the value, so a value in single quotes may hold
                // double ones.
                const auto quote = *pos++;

                while (pos < end && *pos != quote)
                {
                    if (*pos == '&')
                    {
                        // The decoded character goes straight into the value and is not compared
                        // with the quote, so &quot; cannot end a value in double quotes.
                        if (! readReference (value))
                            return false;
                    }
                    else
                    {
                        value += *pos++;
                    }
                }

                if (pos == end)
                    return false;

                ++pos;
                return true;
            }

            /** Reads text, comments, CDATA sections and processing instructions up to the next
                start tag (left unread) or end tag (read and matched against the innermost open
                element).
            */
            Next readContent()
            {
                for (;;)
                {
                    // Reached only with an element open, so the end of the text here means an end
                    // tag is missing.
                    if (pos == end)
                        return Next::failure;

                    if (*pos != '<')
                    {
                        if (! readTextCharacter())
                            return Next::failure;
                    }
                    else if (lookingAt ("<!--"))
                    {
                        // A comment does not flush the text gathered so far: ab<!-- x -->cd
                        // becomes one text element, "abcd". Processing instructions behave alike.
                        pos += 4;

                        if (! skipPast ("-->"))
                            return Next::failure;
                    }
                    else if (lookingAt ("<?"))
                    {
                        if (! skipPast ("?>"))
                            return Next::failure;
                    }
                    else if (lookingAt ("<![CDATA["))
                    {
                        pos += 9;
                        const auto* start = pos;

                        if (! skipPast ("]]>"))
                            return Next::failure;

                        // Text before the section is flushed first to keep the order:
                        // a<![CDATA[b]]>c gives three text children. The section's content is
                        // added as it stands, with no references decoded and no test for white
                        // space. The position is already past the terminator, hence the 3 taken
                        // off.
                        flushText();
                        addChild (juce::XmlElement::createTextElement (toJuceString ({ start, static_cast<std::size_t> (pos - 3 - start) })));
                    }
                    else if (lookingAt ("</"))
                    {
                        // Flushed while the element is still on the stack, so its last text lands
                        // in it and not in its parent.
                        flushText();
                        pos += 2;
                        std::string_view name;

                        if (! readName (name) || name != open.back().name)
                            return Next::failure;

                        skipBlanks();

                        if (! lookingAt (">"))
                            return Next::failure;

                        ++pos;
                        return Next::endTag;
                    }
                    else if (atStartTag())
                    {
                        // The text before a child has to be added before the child is read. It
                        // also leaves the buffer empty for the child's own text.
                        flushText();
                        return Next::startTag;
                    }
                    else
                    {
                        return Next::failure;
                    }
                }
            }

            bool readTextCharacter()
            {
                if (*pos == '&')
                    return readReference (text);

                // Line ends read as one newline, as in JUCE's reader.
                if (*pos == '\r')
                {
                    text += '\n';
                    // A carriage return with a line feed after it is taken as two bytes, a lone
                    // one as a single byte; both add one newline.
                    pos += (end - pos >= 2 && pos[1] == '\n') ? 2 : 1;
                    return true;
                }

                text += *pos++;
                return true;
            }

            // Ends the current run of text. White space is judged over the whole run: " a " is
            // kept with its blanks, while the indentation between two tags is dropped. The buffer
            // is emptied either way.
            void flushText()
            {
                if (text.empty())
                    return;

                const auto content = toJuceString (text);
                text.clear();

                if (content.containsNonWhitespaceChars())
                    addChild (juce::XmlElement::createTextElement (content));
            }

            // Takes ownership of the child. There must be an open element, which holds wherever
            // readContent runs.
            void addChild (juce::XmlElement* child)
            {
                open.back().children.emplace_back (child);
            }

            // XmlElement appends by walking its list of children, so they are prepended, last first.
            std::unique_ptr<juce::XmlElement> closeInnermost()
            {
                // Moved out before pop_back, which destroys the stack entry.
                auto innermost = std::move (open.back());
                open.pop_back();

                // Children a, b, c are prepended as c, b, a and so end in document order, each at
                // constant cost. release passes ownership to the element.
                for (auto child = innermost.children.rbegin(); child != innermost.children.rend(); ++child)
                    innermost.element->prependChildElement (child->release());

                return std::move (innermost.element);
            }

            const char* pos;
            const char* end;
            // The innermost open element is at the back.
            std::vector<OpenElement> open;
            std::unordered_set<std::string_view> distinctNames;
            // Character data of the innermost element, not yet made into a text element.
            std::string text;
        };
    }

    std::unique_ptr<juce::XmlElement> parseUntrustedXml (const char* utf8, std::size_t numBytes)
    {
        if (utf8 == nullptr)
            return nullptr;

        // The text ends at the first zero byte, if numBytes takes one in; what lies behind it is
        // not checked or read.
        const auto* zero = static_cast<const char*> (std::memchr (utf8, 0, numBytes));
        const auto length = zero != nullptr ? static_cast<std::size_t> (zero - utf8) : numBytes;

        // The encoding is checked once for the whole text. That lets the Reader work byte by byte:
        // in well-formed UTF-8, a byte such as '<' or '&' never occurs inside a longer character.
        if (length == 0 || length > static_cast<std::size_t> (std::numeric_limits<int>::max())
            || ! varnik::utf8::isWellFormed (utf8, length))
            return nullptr;

        return Reader (utf8, utf8 + length).readDocument();
    }
}
