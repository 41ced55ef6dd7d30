#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace varnik
{
    /** A message laid out so that it reads whole in the area it is given: wrapped at blanks
        onto as many lines as the area holds (a word wider than the area, such as a path, broken
        after a slash, hyphen or comma where it can, else where it must, but never inside a
        character as a reader sees it: a letter and its marks, an emoji sequence, a flag), in
        the largest font from the one asked for down to a smallest height, in half-pixel steps,
        that holds it. Only a text that even the smallest font cannot hold loses its middle to
        one ellipsis, never itself broken, so that its start (what happened) and its end (most
        often why) still show. A layout costs about what it shows: of a text far longer than its
        area, only the characters near what shows are measured.

        Layout and drawing measure alike, so what fits is what is drawn. Message thread (fonts
        are measured).
    */
    struct MessageFit
    {
        juce::Font font;
        juce::StringArray lines;
        bool whole = true; // false: the middle of the text gave way to an ellipsis

        static MessageFit of (const juce::String& text, const juce::Font& font, float smallestHeight, juce::Rectangle<float> area);

        /** The lines in the given colour, one font height apart, the block placed in area by
            justification's vertical flags and each line by its horizontal ones. A line wider than
            the area (one character as a reader sees it, or the ellipsis, in an area too narrow
            for it) is clipped to it, so that something of it always shows.
        */
        void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Justification justification, juce::Colour colour) const;
    };

    /** The last layout of one message line, laid out again only when its text, font, smallest
        height or area changes, so that a repaint with nothing changed costs only the drawing.
        Message thread.
    */
    class MessageFitCache
    {
    public:
        /** The fit of text as MessageFit::of gives it, valid until the next call. */
        const MessageFit& of (const juce::String& text, const juce::Font& font, float smallestHeight, juce::Rectangle<float> area);

    private:
        juce::String laidOutText;
        juce::Font laidOutFont;
        float laidOutSmallestHeight = 0.0f;
        juce::Rectangle<float> laidOutArea;
        std::optional<MessageFit> fit;
    };
}
