#include "MessageFit.h"

#include <cmath>

namespace varnik
{
    namespace
    {
        const juce::String ellipsis { "..." };
        const juce::String breakAfter { "/\\-_,;:" };

        /** The most characters of word, at least one, that fit width: cut after the last slash,
            hyphen or comma among them where there is one.
        */
        int headThatFits (const juce::String& word, const juce::Font& font, float width)
        {
            auto low = 1, high = word.length();

            while (low < high)
            {
                const auto middle = (low + high + 1) / 2;

                if (font.getStringWidthFloat (word.substring (0, middle)) <= width)
                    low = middle;
                else
                    high = middle - 1;
            }

            for (auto i = low - 1; i > 0; --i)
                if (breakAfter.containsChar (word[i]))
                    return i + 1;

            return low;
        }

        juce::StringArray wrap (const juce::String& text, const juce::Font& font, float width)
        {
            juce::StringArray words;
            words.addTokens (text, " \t\r\n", {});
            words.removeEmptyStrings();

            juce::StringArray lines;
            juce::String line;

            for (auto word : words)
            {
                const auto joined = line.isEmpty() ? word : line + " " + word;

                if (font.getStringWidthFloat (joined) <= width)
                {
                    line = joined;
                    continue;
                }

                if (line.isNotEmpty())
                    lines.add (line);

                while (word.length() > 1 && font.getStringWidthFloat (word) > width)
                {
                    const auto head = headThatFits (word, font, width);
                    lines.add (word.substring (0, head));
                    word = word.substring (head);
                }

                line = word;
            }

            if (line.isNotEmpty())
                lines.add (line);

            return lines;
        }

        int linesHeld (const juce::Font& font, juce::Rectangle<float> area)
        {
            return juce::jmax (1, (int) std::floor (area.getHeight() / font.getHeight() + 0.001f));
        }

        /** text with all but keep of its characters taken out of its middle. */
        juce::String withoutMiddle (const juce::String& text, int keep)
        {
            return text.substring (0, (keep + 1) / 2).trimEnd() + ellipsis + text.substring (text.length() - keep / 2).trimStart();
        }
    }

    MessageFit MessageFit::of (const juce::String& text, const juce::Font& font, float smallestHeight, juce::Rectangle<float> area)
    {
        const auto width = area.getWidth();
        const auto smallest = juce::jmin (smallestHeight, font.getHeight());

        for (auto height = font.getHeight(); height >= smallest - 0.001f; height -= 0.5f)
        {
            const auto candidate = font.withHeight (height);

            if (auto lines = wrap (text, candidate, width); lines.size() <= linesHeld (candidate, area))
                return { candidate, std::move (lines), true };
        }

        // Keep as much of both ends as the smallest font holds.
        const auto small = font.withHeight (smallest);
        const auto trimmed = text.trim();
        const auto fits = [&] (int keep) { return wrap (withoutMiddle (trimmed, keep), small, width).size() <= linesHeld (small, area); };
        auto low = 0, high = trimmed.length() - 1;

        while (low < high)
        {
            const auto middle = (low + high + 1) / 2;

            if (fits (middle))
                low = middle;
            else
                high = middle - 1;
        }

        return { small, wrap (withoutMiddle (trimmed, low), small, width), false };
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
            g.drawText (lines[i], juce::Rectangle<float> (area.getX(), top + lineHeight * (float) i, area.getWidth(), lineHeight), eachLine, false);
    }
}
