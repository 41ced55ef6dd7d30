#include "io/Graphemes.h"
#include "io/ReadAsOne.h"

#include <gtest/gtest.h>

#include <vector>

TEST (Graphemes, DecodedCharactersCutWhereTheirUtf8Does)
{
    // Decoded characters reach ICU through chunks of our own, UTF-8 through ICU's reader. The
    // text mixes characters of one and two UTF-16 units across many chunks, so that chunk edges
    // fall beside and between them, and runs of regional indicators whose pairs depend on
    // where the run starts.
    juce::String text;

    for (int i = 0; i < 60; ++i)
        text << readAsOne::units[i % std::size (readAsOne::units)].text << (i % 3 == 0 ? " " : "") << readAsOne::regionalIndicators (i % 5)
             << (i % 7 == 0 ? "\r\n" : "x");

    std::vector<juce::juce_wchar> characters;
    std::vector<size_t> byteOf;

    for (auto cursor = text.getCharPointer();; ++cursor)
    {
        byteOf.push_back ((size_t) (cursor.getAddress() - text.toRawUTF8()));

        if (cursor.isEmpty())
            break;

        characters.push_back (*cursor);
    }

    const auto end = characters.size();

    // Each direction from fresh iterators, so that no place found before answers a query.
    {
        varnik::graphemes::Boundaries decoded (characters), utf8 (text.getCharPointer());

        for (size_t i = 0; i <= end; ++i)
            EXPECT_EQ (decoded.isBoundary (i), utf8.isBoundary (byteOf[i])) << "at " << i;
    }

    {
        varnik::graphemes::Boundaries decoded (characters), utf8 (text.getCharPointer());

        for (auto i = end + 1; i-- > 0;)
            EXPECT_EQ (byteOf[decoded.atOrBefore (i)], utf8.atOrBefore (byteOf[i])) << "at " << i;
    }

    {
        varnik::graphemes::Boundaries decoded (characters), utf8 (text.getCharPointer());

        for (size_t step = 0; step <= end; ++step)
        {
            const auto i = step * 97 % (end + 1);
            EXPECT_EQ (byteOf[decoded.atOrAfter (i)], utf8.atOrAfter (byteOf[i])) << "at " << i;
        }
    }

    varnik::graphemes::Boundaries decoded (characters);
    size_t clusters = 0;

    for (size_t i = 1; i <= end; ++i)
        clusters += decoded.isBoundary (i) ? 1 : 0;

    EXPECT_LT (clusters, end / 2) << "most characters join others";
}
