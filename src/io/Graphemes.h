#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <span>

struct UBreakIterator;

/** Where a text may be cut for show or for size: only between the characters as a reader sees
    them (extended grapheme clusters: a letter with its marks, an emoji sequence joined by
    zero-width joiners or given a skin tone, a flag of two regional indicators, a Hangul
    syllable of jamo, CR LF), so that no cut parts what reads as one.

    The rules and the Unicode data they read come from ICU, which follows Unicode's releases; a
    table of our own would be a large table of character properties to keep up by hand.
*/
namespace varnik::graphemes
{
    /** The places where one text may be cut. A query reads only the text around the index it
        asks about, and the whole of a character it falls inside, so a text of millions of
        characters costs no more than a short one; the places found are kept for the next query.

        An object holds an ICU break iterator, which is not thread-safe: it belongs to the thread
        that uses it. Any thread may make one.
    */
    class Boundaries
    {
    public:
        /** Of a text decoded to characters, which must outlive the object; indexes count
            characters.
        */
        explicit Boundaries (std::span<const juce::juce_wchar> characters);

        /** Of UTF-8 text up to its zero byte, which must outlive the object and is read only as
            far as a query reaches; indexes count bytes and fall where a character starts.
        */
        explicit Boundaries (juce::CharPointer_UTF8 text);

        /** Of the first bytes of UTF-8 text, which must outlive the object; indexes count bytes
            and fall where a character starts.
        */
        Boundaries (juce::CharPointer_UTF8 text, std::size_t bytes);

        ~Boundaries();

        /** Whether the text may be cut before index, which is at most its length: its start and
            its end always may.
        */
        bool isBoundary (std::size_t index);

        /** The last place at or before index where the text may be cut. */
        std::size_t atOrBefore (std::size_t index);

        /** The first place at or after index where the text may be cut. */
        std::size_t atOrAfter (std::size_t index);

    private:
        struct CloseIterator
        {
            void operator() (UBreakIterator* iterator) const;
        };

        std::unique_ptr<UBreakIterator, CloseIterator> iterator;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Boundaries)
    };

    /** The last place at or before byte where UTF-8 text may be cut, byte being where a
        character starts or where the text ends. Whether a cut may fall before a character
        depends on what comes before it and on that character alone, so nothing after it is
        read. Pure; any thread.
    */
    std::size_t atOrBefore (juce::CharPointer_UTF8 text, std::size_t byte);
}
