/*
 * Turns a juce::var, with everything nested in it, into JSON text in the layout asked for. The
 * free write function makes a Writer over one memory stream; its write picks a form by the value's
 * type and is called again by writeArray and writeObject for what they hold, so pieces reach the
 * stream strictly in reading order. Strings and property names share one escaping path that leaves
 * only printable ASCII, and doubles are checked by reading their text back before it is used.
 */
#include "JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace varnik::json
{
    namespace
    {
        constexpr int indentSize = 2;
        constexpr juce::juce_wchar replacementCharacter = 0xfffd;

        // Decodes one character from bytes that may not be UTF-8: anything malformed is one
        // replacement character standing for its first byte.
        juce::juce_wchar nextCharacter (const std::uint8_t*& p, const std::uint8_t* end)
        {
            // Reads without a check, so the caller must make sure that p is before end. p moves
            // past the lead byte first, so a malformed sequence still makes progress and decoding
            // resumes at the very next byte.
            const auto lead = *p++;

            if (lead < 0x80)
                return lead;

            int extra = 0;
            juce::juce_wchar c = 0;
            // The least value that needs a sequence of this length; a smaller result is an
            // overlong form. For example, the bytes c0 80 decode to 0, which is below 0x80, so c0
            // is replaced, and then 80, being no lead byte, is replaced too.
            juce::juce_wchar smallest = 0;

            if ((lead & 0xe0) == 0xc0)      { extra = 1; c = lead & 0x1f; smallest = 0x80; }
            else if ((lead & 0xf0) == 0xe0) { extra = 2; c = lead & 0x0f; smallest = 0x800; }
            else if ((lead & 0xf8) == 0xf0) { extra = 3; c = lead & 0x07; smallest = 0x10000; }
            else                            { return replacementCharacter; }

            // A sequence cut off by the end of the text is refused before its missing bytes are
            // read.
            if (end - p < extra)
                return replacementCharacter;

            for (int i = 0; i < extra; ++i)
            {
                if ((p[i] & 0xc0) != 0x80)
                    return replacementCharacter;

                c = (c << 6) | (p[i] & 0x3f);
            }

            // Surrogates are refused as well: they are no characters in UTF-8, and writeString
            // makes its own pairs from characters above 0xffff.
            if (c < smallest || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
                return replacementCharacter;

            // Only a sequence that passed every check is skipped whole.
            p += extra;
            return c;
        }

        // Appends to a stream it holds by reference, so the stream must outlive it.
        class Writer
        {
        public:
            Writer (juce::MemoryOutputStream& stream, Layout textLayout) : out (stream), layout (textLayout) {}

            // indent is the number of spaces before the line on which the value starts; a
            // container puts its closing bracket there and its items indentSize further in. The
            // value itself is written where the stream stands, since its caller has already
            // indented or written the property name. Objects that are not a DynamicObject have no
            // properties to list and become null, while integers fall through to the last branch
            // as plain digits.
            void write (const juce::var& v, int indent)
            {
                if (v.isString())
                    writeString (v.toString());
                else if (v.isVoid())
                    out << "null";
                else if (v.isUndefined())
                    out << "undefined";
                else if (v.isBool())
                    out << (static_cast<bool> (v) ? "true" : "false");
                else if (v.isDouble())
                    writeDouble (static_cast<double> (v));
                else if (const auto* array = v.getArray())
                    writeArray (*array, indent);
                else if (auto* object = v.getDynamicObject())
                    writeObject (*object, indent);
                else if (v.isObject())
                    out << "null";
                else
                    out << v.toString();
            }

        private:
            juce::MemoryOutputStream& out;
            const Layout layout;

            bool multiLine() const { return layout == Layout::multiLine; }

            // JUCE's form where it reads back as the same double; where JUCE's 15 or 16 digits
            // would change the value, the shortest text that reads back exactly. A value past
            // the 64-bit integers keeps an exponent, since an integer literal that long is no
            // number a strict reader takes.
            void writeDouble (double value)
            {
                // JSON has no literal for infinities or NaN.
                if (! std::isfinite (value))
                {
                    out << "null";
                    return;
                }

                constexpr auto int64Limit = 9223372036854775808.0;
                const auto beyondInt64 = std::abs (value) >= int64Limit;
                const auto juceForm = juce::var (value).toString();
                const auto* text = juceForm.toRawUTF8();
                double readBack = 0.0;
                const auto [last, error] = std::from_chars (text, text + std::strlen (text), readBack);

                // The text counts only if the parse used all of it, hence the test for the
                // terminator at last, and gave the same double. The sum 0.1 + 0.2, for example, is
                // 0.3 at 16 digits, which reads back as a different double, so 0.30000000000000004
                // is written below instead.
                if (error == std::errc() && *last == 0 && readBack == value
                    && (! beyondInt64 || juceForm.containsAnyOf (".eE")))
                {
                    out << juceForm;
                    return;
                }

                // Enough for any double: the shortest exact form has at most 17 significant
                // digits, plus a sign, a point and an exponent.
                char shortest[32];
                // The general format may choose plain digits when they are no longer than the
                // exponent form, so large values ask for the exponent outright: 1e19 becomes
                // 1e+19.
                const auto format = beyondInt64 ? std::chars_format::scientific : std::chars_format::general;
                const auto written = std::to_chars (shortest, shortest + sizeof (shortest), value, format);
                out.write (shortest, (size_t) (written.ptr - shortest));
            }

            void newLine()
            {
                if (multiLine())
                    out << "\r\n";
            }

            void indentTo (int indent)
            {
                if (multiLine())
                    out.writeRepeatedByte (' ', (size_t) indent);
            }

            // The multi-line separator ends the line itself, so the loops call newLine only after
            // the last item.
            void separator()
            {
                switch (layout)
                {
                    case Layout::multiLine: out << ",\r\n"; break;
                    case Layout::oneLine:   out << ", "; break;
                    case Layout::compact:   out << ","; break;
                }
            }

            // Four lower-case hex digits, as JUCE writes them.
            void writeEscapedUnit (juce::juce_wchar unit)
            {
                static constexpr char digits[] = "0123456789abcdef";
                // An array without a closing zero, so its size is exactly the six characters to
                // write. Only the low 16 bits of unit are used; larger characters must be split
                // first.
                const char escape[] = { '\\', 'u', digits[(unit >> 12) & 15], digits[(unit >> 8) & 15], digits[(unit >> 4) & 15], digits[unit & 15] };
                out.write (escape, sizeof (escape));
            }

            void writeString (const juce::String& text)
            {
                out << '"';
                const auto* bytes = reinterpret_cast<const std::uint8_t*> (text.toRawUTF8());
                const auto* end = bytes + std::strlen (text.toRawUTF8());

                for (auto* p = bytes; p < end;)
                {
                    // Printable ASCII other than the two escaped characters goes out in runs.
                    const auto* run = p;

                    while (p < end && *p >= 32 && *p < 127 && *p != '"' && *p != '\\')
                        ++p;

                    if (p != run)
                        out.write (run, (size_t) (p - run));

                    // The run may have reached the end, where nextCharacter must not be called.
                    if (p == end)
                        break;

                    const auto c = nextCharacter (p, end);

                    switch (c)
                    {
                        case '"':  out << "\\\""; break;
                        case '\\': out << "\\\\"; break;
                        case '\b': out << "\\b"; break;
                        case '\f': out << "\\f"; break;
                        case '\t': out << "\\t"; break;
                        case '\r': out << "\\r"; break;
                        case '\n': out << "\\n"; break;

                        default:
                            if (c > 0xffff)
                            {
                                writeEscapedUnit (0xd800 + ((c - 0x10000) >> 10));
                                writeEscapedUnit (0xdc00 + ((c - 0x10000) & 0x3ff));
                            }
                            else
                            {
                                writeEscapedUnit (c);
                            }

                            break;
                    }
                }

                out << '"';
            }

            void writeArray (const juce::Array<juce::var>& array, int indent)
            {
                out << '[';

                // An empty array stays [] in every layout. With items, the multi-line form breaks
                // after the bracket and indents the closing one to the array's own level; in the
                // other layouts newLine and indentTo write nothing, so 1 and 2 give [1, 2] or
                // [1,2].
                if (! array.isEmpty())
                {
                    newLine();

                    for (int i = 0; i < array.size(); ++i)
                    {
                        indentTo (indent + indentSize);
                        write (array.getReference (i), indent + indentSize);

                        if (i < array.size() - 1)
                            separator();
                        else
                            newLine();
                    }

                    indentTo (indent);
                }

                out << ']';
            }

            // JUCE writes an empty object as an opening and a closing brace on their own lines.
            void writeObject (juce::DynamicObject& object, int indent)
            {
                const auto& properties = object.getProperties();
                out << '{';
                newLine();

                for (int i = 0; i < properties.size(); ++i)
                {
                    indentTo (indent + indentSize);
                    // Names are escaped as string values are, so a quote or a line break in one
                    // cannot end the literal early.
                    writeString (properties.getName (i).toString());
                    out << (layout == Layout::compact ? ":" : ": ");
                    write (properties.getValueAt (i), indent + indentSize);

                    if (i < properties.size() - 1)
                        separator();
                    else
                        newLine();
                }

                indentTo (indent);
                out << '}';
            }
        };
    }

    juce::String write (const juce::var& value, Layout layout)
    {
        // 1024 is only the starting capacity; the stream grows as needed.
        juce::MemoryOutputStream out (1024);
        Writer (out, layout).write (value, 0);
        return out.toUTF8();
    }
}
