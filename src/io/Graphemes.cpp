#include "Graphemes.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cstdint>

namespace varnik::graphemes
{
    namespace
    {
        /** ICU reads text as UTF-16. Decoded characters are converted a chunk at a time, where
            the iterator reads, so that a query near a cut converts only the characters around
            it. The text's characters are the UText's context and their count its field a.
        */
        namespace decodedText
        {
            constexpr std::int64_t charactersPerChunk = 32;

            struct Chunk
            {
                UChar units[2 * charactersPerChunk];
                std::int64_t characterAt[2 * charactersPerChunk + 1]; // of each unit, and of the chunk's end
            };

            const juce::juce_wchar* charactersOf (const UText* text) { return static_cast<const juce::juce_wchar*> (text->context); }
            Chunk& chunkOf (const UText* text) { return *static_cast<Chunk*> (text->pExtra); }

            bool isScalarValue (UChar32 c) { return (std::uint32_t) c <= 0x10ffff && ! U_IS_SURROGATE (c); }

            void loadChunk (UText* text, std::int64_t start, std::int64_t limit)
            {
                auto& chunk = chunkOf (text);
                std::int32_t units = 0;
                text->nativeIndexingLimit = -1;

                for (auto index = start; index < limit; ++index)
                {
                    const auto read = (UChar32) charactersOf (text)[index];
                    const auto c = isScalarValue (read) ? read : 0xfffd;
                    chunk.characterAt[units] = index;

                    if (U_IS_BMP (c))
                    {
                        chunk.units[units++] = (UChar) c;
                        continue;
                    }

                    // Up to here each character is one unit, so an offset is its character's index too.
                    if (text->nativeIndexingLimit < 0)
                        text->nativeIndexingLimit = units;

                    chunk.units[units++] = U16_LEAD (c);
                    chunk.characterAt[units] = index;
                    chunk.units[units++] = U16_TRAIL (c);
                }

                chunk.characterAt[units] = limit;

                if (text->nativeIndexingLimit < 0)
                    text->nativeIndexingLimit = units;

                text->chunkNativeStart = start;
                text->chunkNativeLimit = limit;
                text->chunkLength = units;
            }

            std::int32_t offsetOf (const UText* text, std::int64_t index)
            {
                if (index - text->chunkNativeStart <= text->nativeIndexingLimit)
                    return (std::int32_t) (index - text->chunkNativeStart);

                const auto& chunk = chunkOf (text);
                auto offset = text->nativeIndexingLimit;

                while (offset < text->chunkLength && chunk.characterAt[offset] < index)
                    ++offset;

                return offset;
            }

            UBool U_CALLCONV accessChunk (UText* text, std::int64_t index, UBool forward)
            {
                const auto length = text->a;
                index = std::clamp<std::int64_t> (index, 0, length);

                const auto inChunk = forward ? text->chunkNativeStart <= index && index < text->chunkNativeLimit
                                             : text->chunkNativeStart < index && index <= text->chunkNativeLimit;

                if (! inChunk)
                {
                    // At the end going forward, or at the start going back, the chunk is the
                    // one that holds it, and there is nothing to read.
                    if (forward)
                    {
                        const auto start = index < length ? index : std::max<std::int64_t> (0, length - charactersPerChunk);
                        loadChunk (text, start, std::min (length, start + charactersPerChunk));
                    }
                    else
                    {
                        const auto limit = index > 0 ? index : std::min (length, charactersPerChunk);
                        loadChunk (text, std::max<std::int64_t> (0, limit - charactersPerChunk), limit);
                    }
                }

                text->chunkOffset = offsetOf (text, index);
                return forward ? index < length : index > 0;
            }

            std::int64_t U_CALLCONV lengthOf (UText* text) { return text->a; }
            std::int64_t U_CALLCONV mapOffsetToNative (const UText* text) { return chunkOf (text).characterAt[text->chunkOffset]; }
            std::int32_t U_CALLCONV mapNativeIndexToUTF16 (const UText* text, std::int64_t index) { return offsetOf (text, index); }

            UText* openText (UText* text, const juce::juce_wchar* characters, std::int64_t length, UErrorCode& status);

            // The iterator reads a clone of the text it is given: the same characters, read
            // through a chunk of its own.
            UText* U_CALLCONV cloneText (UText* destination, const UText* source, UBool deep, UErrorCode* status)
            {
                if (deep)
                {
                    *status = U_UNSUPPORTED_ERROR;
                    return destination;
                }

                destination = openText (destination, charactersOf (source), source->a, *status);

                if (U_SUCCESS (*status))
                    utext_setNativeIndex (destination, utext_getNativeIndex (source));

                return destination;
            }

            // Read only: nothing replaced, copied or extracted.
            const UTextFuncs functions { .tableSize = sizeof (UTextFuncs),
                                         .clone = cloneText,
                                         .nativeLength = lengthOf,
                                         .access = accessChunk,
                                         .mapOffsetToNative = mapOffsetToNative,
                                         .mapNativeIndexToUTF16 = mapNativeIndexToUTF16 };

            UText* openText (UText* text, const juce::juce_wchar* characters, std::int64_t length, UErrorCode& status)
            {
                text = utext_setup (text, (std::int32_t) sizeof (Chunk), &status);

                if (U_FAILURE (status))
                    return text;

                text->pFuncs = &functions;
                text->context = characters;
                text->a = length;
                text->chunkContents = chunkOf (text).units;
                text->chunkNativeStart = text->chunkNativeLimit = 0;
                text->chunkOffset = text->chunkLength = text->nativeIndexingLimit = 0;
                return text;
            }
        }

        /** An iterator over text, which it reads through a clone of its own: text is closed. */
        UBreakIterator* iteratorOver (UText* text, UErrorCode& status)
        {
            auto* iterator = ubrk_open (UBRK_CHARACTER, "", nullptr, 0, &status);
            ubrk_setUText (iterator, text, &status);
            utext_close (text);

            if (U_SUCCESS (status))
                return iterator;

            ubrk_close (iterator);
            return nullptr;
        }
    }

    void Boundaries::CloseIterator::operator() (UBreakIterator* toClose) const
    {
        ubrk_close (toClose);
    }

    // Without an iterator, which ICU gives unless it runs out of memory, every character is a
    // place to cut, as before characters were read as a reader sees them.

    Boundaries::Boundaries (std::span<const juce::juce_wchar> characters)
    {
        UErrorCode status = U_ZERO_ERROR;
        UText text = UTEXT_INITIALIZER;
        iterator.reset (iteratorOver (decodedText::openText (&text, characters.data(), (std::int64_t) characters.size(), status), status));
    }

    Boundaries::Boundaries (juce::CharPointer_UTF8 text)
    {
        UErrorCode status = U_ZERO_ERROR;
        UText utf8 = UTEXT_INITIALIZER;
        iterator.reset (iteratorOver (utext_openUTF8 (&utf8, text.getAddress(), -1, &status), status));
    }

    Boundaries::Boundaries (juce::CharPointer_UTF8 text, std::size_t bytes)
    {
        UErrorCode status = U_ZERO_ERROR;
        UText utf8 = UTEXT_INITIALIZER;
        iterator.reset (iteratorOver (utext_openUTF8 (&utf8, text.getAddress(), (std::int64_t) bytes, &status), status));
    }

    Boundaries::~Boundaries() = default;

    bool Boundaries::isBoundary (std::size_t index)
    {
        return iterator == nullptr || ubrk_isBoundary (iterator.get(), (std::int32_t) index);
    }

    std::size_t Boundaries::atOrBefore (std::size_t index)
    {
        return isBoundary (index) ? index : (std::size_t) ubrk_preceding (iterator.get(), (std::int32_t) index);
    }

    std::size_t Boundaries::atOrAfter (std::size_t index)
    {
        return isBoundary (index) ? index : (std::size_t) ubrk_following (iterator.get(), (std::int32_t) index);
    }

    std::size_t atOrBefore (juce::CharPointer_UTF8 text, std::size_t byte)
    {
        auto next = juce::CharPointer_UTF8 (text.getAddress() + byte);

        if (! next.isEmpty())
            ++next;

        return Boundaries (text, (std::size_t) (next.getAddress() - text.getAddress())).atOrBefore (byte);
    }
}
