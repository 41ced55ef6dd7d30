#include "MessageFit.h"

#include "io/Graphemes.h"

#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace varnik
{
    namespace
    {
        const juce::String ellipsis { "..." };
        const juce::String breakAfter { "/\\-_,;:" };

        // The text decoded once, so that any character, the last ones included, is reached at
        // once: a juce::String walks its UTF-8 from the start for every index.
        using Characters = std::vector<juce::juce_wchar>;
        using Stretch = std::span<const juce::juce_wchar>;

        Characters decoded (const juce::String& text)
        {
            Characters characters;

            for (auto cursor = text.getCharPointer(); ! cursor.isEmpty();)
                characters.push_back (cursor.getAndAdvance());

            return characters;
        }

        juce::String toString (Stretch stretch)
        {
            return { juce::CharPointer_UTF32 (stretch.data()), juce::CharPointer_UTF32 (stretch.data() + stretch.size()) };
        }

        bool isBlank (juce::juce_wchar character)
        {
            return character == ' ' || character == '\t' || character == '\r' || character == '\n';
        }

        /** A line of text measured as it is drawn, one whole string at a time, so that what fits
            is what shows; of a long word only about as much is measured as reaches the width.
        */
        class LineMeasure
        {
        public:
            LineMeasure (const juce::Font& fontToUse, float widthToFill) : font (fontToUse), width (widthToFill) {}

            bool fitsWhole (const juce::String& lead, Stretch word) const { return reach (lead, word).fitting == word.size(); }

            /** The most characters of word, at least one, that fit the width on their own. */
            size_t mostThatFit (Stretch word) const
            {
                auto [fitting, tooMany] = reach ({}, word);

                while (tooMany - fitting > 1)
                {
                    const auto middle = (fitting + tooMany) / 2;

                    if (fits ({}, word.first (middle)))
                        fitting = middle;
                    else
                        tooMany = middle;
                }

                return juce::jmax<size_t> (1, fitting);
            }

        private:
            bool fits (const juce::String& lead, Stretch characters) const { return font.getStringWidthFloat (lead + toString (characters)) <= width; }

            /** How many of word's first characters fit after lead: fitting of them are known to
                fit and tooMany not to (one more than there are when all of them fit).
            */
            struct Reach
            {
                size_t fitting, tooMany;
            };

            /** The characters measured double until they pass the width, so a word costs about
                what of it fits, however long it is; a short word is measured once.
            */
            Reach reach (const juce::String& lead, Stretch word) const
            {
                constexpr size_t firstGuess = 32;
                Reach found { 0, word.size() + 1 };

                for (auto guess = juce::jmin (firstGuess, word.size()); found.fitting < word.size(); guess = juce::jmin (guess * 2, word.size()))
                {
                    if (! fits (lead, word.first (guess)))
                    {
                        found.tooMany = guess;
                        break;
                    }

                    found.fitting = guess;
                }

                return found;
            }

            const juce::Font& font;
            const float width;
        };

        /** Where a word may be cut onto the next line: never inside a character as a reader
            sees it (a letter and its marks, an emoji sequence, a flag), nor inside the ellipsis
            that stands for a text's middle.
        */
        class CutPoints
        {
        public:
            /** Of text, whose boundaries are given, and whose ellipsis, where it has one, lies
                in it.
            */
            CutPoints (Stretch textToCut, graphemes::Boundaries& textBoundaries, Stretch ellipsisToKeepWhole = {})
                : text (textToCut), boundaries (&textBoundaries), ellipsis (ellipsisToKeepWhole)
            {
            }

            /** Whether part may be cut before its character at index, which lies inside it. */
            bool allowBefore (Stretch part, size_t index) const
            {
                const auto at = indexOf (part) + index;
                return ! insideEllipsis (at) && boundaries->isBoundary (at);
            }

            /** The last cut allowed in part at or before index; 0 where there is none. */
            size_t lastUpTo (Stretch part, size_t index) const
            {
                const auto start = indexOf (part);
                auto cut = boundaries->atOrBefore (start + index);

                while (cut > start && insideEllipsis (cut))
                    cut = boundaries->atOrBefore (cut - 1);

                return cut > start ? cut - start : 0;
            }

            /** The first cut allowed in part at or after index; part's size where there is none. */
            size_t firstFrom (Stretch part, size_t index) const
            {
                const auto start = indexOf (part), end = start + part.size();
                auto cut = boundaries->atOrAfter (start + index);

                while (cut < end && insideEllipsis (cut))
                    cut = boundaries->atOrAfter (cut + 1);

                return juce::jmin (cut, end) - start;
            }

            /** The last cut allowed among word's first limit characters (limit below its size);
                where even its first unit is longer, the end of that unit.
            */
            size_t lastWithin (Stretch word, size_t limit) const
            {
                const auto cut = lastUpTo (word, limit);
                return cut > 0 ? cut : firstFrom (word, limit + 1);
            }

        private:
            size_t indexOf (Stretch part) const { return (size_t) (part.data() - text.data()); }

            bool insideEllipsis (size_t index) const
            {
                const auto ellipsisStart = ellipsis.empty() ? 0 : indexOf (ellipsis);
                return ellipsisStart < index && index < ellipsisStart + ellipsis.size();
            }

            Stretch text;
            graphemes::Boundaries* boundaries;
            Stretch ellipsis;
        };

        /** The most units of word, at least one, that fit: all of them where they do, else cut
            after the last slash, hyphen or comma among them where there is one.
        */
        size_t headThatFits (Stretch word, const LineMeasure& measure, const CutPoints& cuts)
        {
            const auto fitting = measure.mostThatFit (word);

            if (fitting == word.size())
                return fitting;

            for (auto cut = fitting; cut > 1; --cut)
                if (breakAfter.containsChar (word[cut - 1]) && cuts.allowBefore (word, cut))
                    return cut;

            return cuts.lastWithin (word, fitting);
        }

        /** Words placed onto lines at blanks, a word wider than the width broken where it must.
            It stops taking words once more than maxLines lines are needed, so a text far too
            long for its area costs what the area shows of it, not its length.
        */
        class Wrapping
        {
        public:
            Wrapping (const juce::Font& font, float width, int maxLinesToFill, const CutPoints& cutPoints)
                : measure (font, width), cuts (cutPoints), maxLines (maxLinesToFill)
            {
            }

            bool overflowing() const { return lines.size() + (line.isEmpty() ? 0 : 1) > maxLines; }

            void place (Stretch word)
            {
                const auto lead = line.isEmpty() ? juce::String() : line + " ";

                if (measure.fitsWhole (lead, word))
                {
                    line = lead + toString (word);
                    return;
                }

                if (line.isNotEmpty())
                    lines.add (std::exchange (line, {}));

                for (auto head = headThatFits (word, measure, cuts); head < word.size() && ! overflowing(); head = headThatFits (word, measure, cuts))
                {
                    lines.add (toString (word.first (head)));
                    word = word.subspan (head);
                }

                if (! overflowing())
                    line = toString (word);
            }

            /** The lines, or nothing when they are more than maxLines. */
            std::optional<juce::StringArray> finish()
            {
                if (overflowing())
                    return {};

                if (line.isNotEmpty())
                    lines.add (std::exchange (line, {}));

                return std::move (lines);
            }

        private:
            const LineMeasure measure;
            const CutPoints cuts;
            const int maxLines;
            juce::StringArray lines;
            juce::String line;
        };

        /** A text's words, found only as far as a wrapping asks for them and kept for the next
            font size to try, so that a word of a million characters is read once, not once a
            size.
        */
        class Words
        {
        public:
            explicit Words (Stretch textToRead) : text (textToRead) {}

            /** The word at index, empty past the last. */
            Stretch operator[] (size_t index)
            {
                while (found.size() <= index && read < text.size())
                {
                    const auto start = read;

                    while (read < text.size() && ! isBlank (text[read]))
                        ++read;

                    if (read > start)
                        found.push_back (text.subspan (start, read - start));

                    ++read;
                }

                return index < found.size() ? found[index] : Stretch {};
            }

        private:
            const Stretch text;
            size_t read = 0;
            std::vector<Stretch> found;
        };

        std::optional<juce::StringArray> wrappedWords (Words& words, const juce::Font& font, float width, int maxLines, const CutPoints& cuts)
        {
            Wrapping wrapping (font, width, maxLines, cuts);

            for (size_t index = 0; ! wrapping.overflowing() && ! words[index].empty(); ++index)
                wrapping.place (words[index]);

            return wrapping.finish();
        }

        int linesHeld (const juce::Font& font, juce::Rectangle<float> area)
        {
            return juce::jmax (1, (int) std::floor (area.getHeight() / font.getHeight() + 0.001f));
        }

        Stretch trimmed (Stretch text)
        {
            while (! text.empty() && juce::CharacterFunctions::isWhitespace (text.front()))
                text = text.subspan (1);

            while (! text.empty() && juce::CharacterFunctions::isWhitespace (text.back()))
                text = text.first (text.size() - 1);

            return text;
        }

        /** A text with its middle given to an ellipsis. */
        class Shortened
        {
        public:
            /** text with all but keep of its characters taken out of its middle; a character,
                as a reader sees it, that would be cut goes with them. cuts are those of a text
                that text lies in.
            */
            Shortened (Stretch text, size_t keep, const CutPoints& cuts)
            {
                const auto head = trimmed (text.first (cuts.lastUpTo (text, (keep + 1) / 2)));
                const auto tail = trimmed (text.subspan (cuts.firstFrom (text, text.size() - keep / 2)));
                characters.assign (head.begin(), head.end());
                ellipsisStart = characters.size();

                for (auto cursor = ellipsis.getCharPointer(); ! cursor.isEmpty();)
                    characters.push_back (cursor.getAndAdvance());

                characters.insert (characters.end(), tail.begin(), tail.end());
            }

            std::optional<juce::StringArray> wrapped (const juce::Font& font, float width, int maxLines) const
            {
                Words words (characters);
                graphemes::Boundaries boundaries (characters);
                return wrappedWords (words, font, width, maxLines, CutPoints (characters, boundaries, Stretch (characters).subspan (ellipsisStart, (size_t) ellipsis.length())));
            }

        private:
            Characters characters;
            size_t ellipsisStart = 0;
        };
    }

    MessageFit MessageFit::of (const juce::String& text, const juce::Font& font, float smallestHeight, juce::Rectangle<float> area)
    {
        const auto width = area.getWidth();
        const auto smallest = juce::jmin (smallestHeight, font.getHeight());
        const auto characters = decoded (text);
        Words words (characters);
        graphemes::Boundaries boundaries (characters);
        const CutPoints cuts (characters, boundaries);

        for (auto height = font.getHeight(); height >= smallest - 0.001f; height -= 0.5f)
        {
            const auto candidate = font.withHeight (height);

            if (auto lines = wrappedWords (words, candidate, width, linesHeld (candidate, area), cuts))
                return { candidate, std::move (*lines), true };
        }

        // Keep as much of both ends as the smallest font holds. What is kept grows by doubling
        // before it is narrowed down, so no more than about twice what shows is ever wrapped.
        const auto small = font.withHeight (smallest);
        const auto held = linesHeld (small, area);
        const auto whole = trimmed (characters);
        const auto fits = [&] (size_t keep) { return Shortened (whole, keep, cuts).wrapped (small, width, held).has_value(); };
        size_t kept = 0, tooMany = juce::jmax<size_t> (1, whole.size());

        for (size_t guess = 1; guess < tooMany; guess = juce::jmin (guess * 2, tooMany))
        {
            if (fits (guess))
                kept = guess;
            else
                tooMany = guess;
        }

        while (tooMany - kept > 1)
        {
            const auto middle = (kept + tooMany) / 2;

            if (fits (middle))
                kept = middle;
            else
                tooMany = middle;
        }

        return { small, *Shortened (whole, kept, cuts).wrapped (small, width, std::numeric_limits<int>::max()), false };
    }

    void MessageFit::draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Justification justification, juce::Colour colour) const
    {
        const auto lineHeight = font.getHeight();
        const auto blockHeight = lineHeight * (float) lines.size();
        auto top = area.getY();

        if (justification.testFlags (juce::Justification::bottom))
            top = area.getBottom() - blockHeight;
        else if (! justification.testFlags (juce::Justification::top))
            top = area.getCentreY() - blockHeight / 2.0f;

        g.setColour (colour);
        g.setFont (font);

        const auto eachLine = justification.getOnlyHorizontalFlags() | juce::Justification::verticallyCentred;

        for (int i = 0; i < lines.size(); ++i)
        {
            const juce::Rectangle<float> lineArea (area.getX(), top + lineHeight * (float) i, area.getWidth(), lineHeight);
            const auto lineWidth = font.getStringWidthFloat (lines[i]);

            if (lineWidth <= lineArea.getWidth())
            {
                g.drawText (lines[i], lineArea, eachLine, false);
                continue;
            }

            // Only a unit wider than the whole area (a character as a reader sees it, or the
            // ellipsis) makes a line wider than the area. JUCE would leave it out; drawn whole and
            // clipped, it shows what the area holds of it.
            const juce::Graphics::ScopedSaveState clipped (g);
            g.reduceClipRegion (lineArea.getSmallestIntegerContainer());
            g.drawText (lines[i], juce::Justification (eachLine).appliedToRectangle (lineArea.withWidth (lineWidth), lineArea), eachLine, false);
        }
    }

    const MessageFit& MessageFitCache::of (const juce::String& text, const juce::Font& font, float smallestHeight, juce::Rectangle<float> area)
    {
        if (! fit.has_value() || text != laidOutText || font != laidOutFont || smallestHeight != laidOutSmallestHeight || area != laidOutArea)
        {
            fit = MessageFit::of (text, font, smallestHeight, area);
            laidOutText = text;
            laidOutFont = font;
            laidOutSmallestHeight = smallestHeight;
            laidOutArea = area;
        }

        return *fit;
    }
}
