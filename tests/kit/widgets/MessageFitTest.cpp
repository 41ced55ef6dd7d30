/*
 * Lays out messages with MessageFit::of and checks the answer: the lines, the font chosen and
 * whether the text is whole. Rather than fix exact line breaks, most tests check rules that hold
 * whatever the font's metrics: lines stay within the width, their heights add up to no more than
 * the area's, and the characters keep their order. Two tests go through MessageLabel, one to see
 * that its fit follows its properties and one to see that something is really painted.
 */
#include "io/ReadAsOne.h"
#include "kit/widgets/MessageLabel.h"

#include <gtest/gtest.h>

// A message laid out to read whole: wrapped onto the lines its area holds, its font stepping
// down only as far as it must, and only past the smallest font losing its middle, never its
// ends.

namespace
{
    // Wrapping may drop the blanks where a line ends, so texts are compared without them. What is
    // left must match character for character.
    juce::String withoutBlanks (const juce::String& text)
    {
        return text.removeCharacters (" ");
    }

    /** Whether a message label of the area's size, without a border, paints anything at all. */
    bool paintsInk (const juce::String& text, const juce::Font& font, juce::Rectangle<int> area)
    {
        varnik::MessageLabel label;
        label.setBorderSize ({});
        label.setFont (font);
        label.setColour (juce::Label::textColourId, juce::Colours::white);
        label.setBounds (area);
        label.setText (text, juce::dontSendNotification);

        // The image starts out transparent, so a pixel with any alpha was painted by the label. It
        // needs a width and height above zero, which the caller checks first.
        juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        {
            // The Graphics ends with this block, so that drawing is finished before the pixels are
            // read.
            juce::Graphics g (image);
            label.paintEntireComponent (g, false);
        }

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    return true;

        return false;
    }
}

TEST (MessageFit, ATextWrapsOntoTheLinesItsAreaHoldsInTheLargestFontThatHoldsItWhole)
{
    const juce::Font font (15.0f);

    // Two lines at 15 need a height of 30. An area 32 high holds them as they are, while one 24
    // high forces the font down to 12 or less. The million blanks must shrink until both words
    // stand on one line.
    const struct
    {
        const char* what;
        juce::String text;
        juce::Rectangle<float> area;
        int lines;
        bool smallerFont; // else the font asked for
    } cases[] {
        { "one line", "Status: Ready", { 0, 0, 300, 24 }, 1, false },
        { "two lines where the area holds two", "Status: Could not start Shimmer MIDI drag. Try again or use Save to Disk.", { 0, 0, 300, 32 }, 2, false },
        { "a smaller font for a second line", "Status: Could not start Shimmer MIDI drag. Try again or use Save to Disk.", { 0, 0, 300, 24 }, 2, true },
        { "nothing", "", { 0, 0, 100, 20 }, 0, false },
        { "a million blanks between two words", "Status:" + juce::String::repeatedString (" ", 1'000'000) + "Ready", { 0, 0, 300, 24 }, 1, false },
    };

    for (const auto& c : cases)
    {
        const auto fit = varnik::MessageFit::of (c.text, font, 10.0f, c.area);

        EXPECT_TRUE (fit.whole) << c.what;
        EXPECT_EQ (fit.lines.size(), c.lines) << c.what << ": " << fit.lines.joinIntoString (" | ");
        EXPECT_EQ (fit.font.getHeight() < font.getHeight(), c.smallerFont) << c.what << ": " << fit.font.getHeight();
        EXPECT_GE (fit.font.getHeight(), 10.0f) << c.what;
        EXPECT_LE (fit.font.getHeight() * (float) fit.lines.size(), c.area.getHeight()) << c.what;
        EXPECT_EQ (withoutBlanks (fit.lines.joinIntoString ({})), withoutBlanks (c.text)) << c.what << ": every character, in order";

        for (const auto& line : fit.lines)
            EXPECT_LE (fit.font.getStringWidthFloat (line), c.area.getWidth()) << c.what << ": " << line;

        // A smaller font only where the one asked for could not hold the text.
        if (c.smallerFont)
        {
            // Half a point more must fail, so the chosen font is within half a point of the
            // largest that fits. The smallest font is given as 15, above the 12.5 at most that is
            // tried here, so the fit has no smaller size to fall back on.
            const auto larger = varnik::MessageFit::of (c.text, fit.font.withHeight (fit.font.getHeight() + 0.5f), 15.0f, c.area);
            EXPECT_FALSE (larger.whole) << c.what;
        }
    }

}

TEST (MessageFit, AWordWiderThanTheAreaBreaksAfterASlashOrHyphenNotInsideAFoldersName)
{
    const auto text = juce::String ("Status: Shimmer MIDI saved to /home/someone/Music/Exports/Cadrelle-A - Intro - Shimmer.mid");
    const juce::Rectangle<float> area { 0, 0, 140, 120 };
    const auto fit = varnik::MessageFit::of (text, juce::Font (15.0f), 10.0f, area);

    ASSERT_TRUE (fit.whole);
    // Makes sure the text really wraps. On one line there would be no breaks for the loop to
    // check.
    ASSERT_GE (fit.lines.size(), 3);
    auto rest = text;

    // Takes the lines off the front of the text one after another. A line that is not the next
    // piece of the text stops the test, so nothing can be lost, added or moved except blanks at a
    // break.
    for (const auto& line : fit.lines)
    {
        EXPECT_LE (fit.font.getStringWidthFloat (line), area.getWidth()) << line;
        ASSERT_TRUE (rest.startsWith (line)) << line << " | " << rest;
        rest = rest.substring (line.length());
        // A break is right at the end of the text, before a blank, or after a slash or hyphen. A
        // line ending in "/home/" passes, one ending in "/home/some" does not.
        EXPECT_TRUE (rest.isEmpty() || rest.startsWithChar (' ') || juce::String ("/-").containsChar (line.getLastCharacter()))
            << line << " | " << rest;
        rest = rest.trimStart();
    }
}

TEST (MessageFit, ATextNoFontHoldsKeepsItsStartAndItsEndAroundAnEllipsis)
{
    const auto name = juce::String::repeatedString ("Verse", 40);
    const auto text = "Current project is invalid: Section " + name + ": chord durations must total an integer number of bars";
    // At the smallest font of 10 a height of 52 holds five lines, too few for a section name of
    // 200 letters and the words around it.
    const juce::Rectangle<float> area { 0, 0, 236, 52 };

    const auto fit = varnik::MessageFit::of (text, juce::Font (12.0f, juce::Font::bold), 10.0f, area);
    const auto shown = fit.lines.joinIntoString (" ");

    EXPECT_FALSE (fit.whole);
    EXPECT_EQ (fit.font.getHeight(), 10.0f) << "only the smallest font gives up any text";
    EXPECT_LE ((float) fit.lines.size() * 10.0f, area.getHeight());
    EXPECT_TRUE (shown.startsWith ("Current project is invalid: Section Verse")) << shown;
    EXPECT_TRUE (shown.endsWith ("chord durations must total an integer number of bars")) << shown;
    EXPECT_TRUE (shown.contains ("...")) << shown;

    for (const auto& line : fit.lines)
        EXPECT_LE (fit.font.getStringWidthFloat (line), area.getWidth()) << line;

    // An area too small for anything still gets an answer.
    const auto none = varnik::MessageFit::of (text, juce::Font (12.0f), 10.0f, { 0, 0, 0, 0 });
    EXPECT_FALSE (none.whole);
}

TEST (MessageFit, AHugeTextKeepsItsStartAndItsEndAroundAnEllipsisInItsArea)
{
    const auto million = juce::String::repeatedString ("W", 1'000'000);

    const struct
    {
        const char* what;
        juce::String text;
        // Written without blanks, because the lines are compared without them. Start and end say
        // how much must at least show on either side of the ellipsis.
        const char* start;
        const char* end;
    } cases[] {
        { "one word of a million characters", "Preset 32: \"shimmer_voicing\" is \"" + million + "\", not Smooth, Wide or Close", "Preset32:\"shimmer_voicing\"is\"W",
          "W\",notSmooth,WideorClose" },
        { "a million characters in words", "Preset 32: " + juce::String::repeatedString ("Wide Open Spread ", 60'000) + "is not a voicing", "Preset32:WideOpenSpread",
          "WideOpenSpreadisnotavoicing" },
        { "a path of a million characters", "Saved to " + juce::String::repeatedString ("/Exports", 125'000) + "/Intro.mid", "Savedto/Exports/Exports",
          "/Exports/Intro.mid" },
    };

    // The chord JSON overlay's error line.
    const juce::Rectangle<float> area { 0, 0, 438, 30 };

    for (const auto& c : cases)
    {
        const auto fit = varnik::MessageFit::of (c.text, juce::Font (14.0f, juce::Font::bold), 10.0f, area);
        const auto shown = withoutBlanks (fit.lines.joinIntoString ({}));
        // None of the texts contains three dots of its own, so the first ones found are the
        // ellipsis. What stands before them must begin the text and what follows must end it, so
        // only one stretch from the middle can be missing.
        const auto head = shown.upToFirstOccurrenceOf ("...", false, false);
        const auto tail = shown.fromFirstOccurrenceOf ("...", false, false);
        const auto text = withoutBlanks (c.text);

        EXPECT_FALSE (fit.whole) << c.what;
        EXPECT_EQ (fit.font.getHeight(), 10.0f) << c.what;
        EXPECT_LE (fit.font.getHeight() * (float) fit.lines.size(), area.getHeight()) << c.what;
        ASSERT_TRUE (shown.contains ("...")) << c.what << ": " << shown;
        EXPECT_TRUE (head.startsWith (c.start) && text.startsWith (head)) << c.what << ": " << head;
        EXPECT_TRUE (tail.endsWith (c.end) && text.endsWith (tail)) << c.what << ": " << tail;

        for (const auto& line : fit.lines)
            EXPECT_LE (fit.font.getStringWidthFloat (line), area.getWidth()) << c.what << ": " << line;
    }
}

TEST (MessageFit, AMessageLabelShowsItsTextAnewAfterAChangeOfTextFontOrArea)
{
    varnik::MessageLabel label;
    label.setFont (juce::Font (15.0f));
    label.setBounds (0, 0, 300, 40);
    label.setText ("Status: Ready", juce::dontSendNotification);

    // The changes build on one another, in this order. After the last border the label is 150 wide
    // with 30 taken off on either side, so 90 are left for the text. "Disk" becoming "Dusk" keeps
    // the length, so a fit that is only renewed when the length changes fails here.
    const std::pair<const char*, std::function<void()>> changes[] {
        { "a longer text", [&] { label.setText ("Status: Could not start Shimmer MIDI drag. Try again or use Save to Disk.", juce::dontSendNotification); } },
        { "a smaller font", [&] { label.setFont (juce::Font (11.0f)); } },
        { "a narrower label", [&] { label.setSize (150, 40); } },
        { "a wider border", [&] { label.setBorderSize ({ 1, 30, 1, 30 }); } },
        { "a text of the same length", [&] { label.setText ("Status: Could not start Shimmer MIDI drag. Try again or use Save to Dusk.", juce::dontSendNotification); } },
    };

    const auto shown = [&] { return juce::String (label.currentFit().font.getHeight()) + " | " + label.currentFit().lines.joinIntoString (" | "); };

    for (const auto& [what, change] : changes)
    {
        const auto before = shown();
        change();
        // Worked out afresh from the label's present text, font and inner area. The 10 has to
        // match the smallest font the label itself uses.
        const auto expected = varnik::MessageFit::of (label.getText(), label.getFont(), 10.0f, label.getBorderSize().subtractedFrom (label.getLocalBounds()).toFloat());

        // If a change made no difference, a label still showing its old fit would pass the
        // comparison below.
        EXPECT_NE (shown(), before) << what << ": the change shows";
        EXPECT_EQ (shown(), juce::String (expected.font.getHeight()) + " | " + expected.lines.joinIntoString (" | ")) << what;
    }
}

TEST (MessageFit, AnyAreaShowsSomethingTheEllipsisOnceAndEachCharacterAsAReaderSeesItWhole)
{
    // Each text is one unit written again and again: a character as a reader sees it (a letter
    // with the marks that sit on it, an emoji sequence, a flag, a syllable of jamo) is one unit,
    // never cut apart at a line's end or at the ellipsis. The enclosing circle has an advance of
    // its own in the usual fonts, so a cut by width alone can fall before it.
    const juce::String cyrillicZhe = juce::CharPointer_UTF8 ("\xd0\xb6");

    struct Case
    {
        juce::String what;
        juce::String unit;
        int count;
        juce::Rectangle<int> area;
    };

    std::vector<Case> cases {
        { "one glyph wider than the area", "W", 1, { 0, 0, 4, 20 } },
        { "a word in an area narrower than its first glyph", "W", 30, { 0, 0, 4, 40 } },
        { "zero width", "W", 30, { 0, 0, 0, 40 } },
        { "zero height", "W", 300, { 0, 0, 120, 0 } },
        { "zero width and height", "W", 30, { 0, 0, 0, 0 } },
        { "combining marks at a line's end", readAsOne::markedLetter, 60, { 0, 0, 70, 200 } },
        { "a two-byte letter at the ellipsis", cyrillicZhe, 3000, { 0, 0, 200, 24 } },
    };

    for (const auto& unit : readAsOne::units)
    {
        // 3,000 units are far too many for an area 24 high, so the ellipsis has to appear. The six
        // units in a width of 6 try the line ends instead, where a unit does not fit even alone
        // and still must not be split.
        cases.push_back ({ juce::String (unit.what) + " at the ellipsis", unit.text, 3000, { 0, 0, 200, 24 } });
        cases.push_back ({ juce::String (unit.what) + " at each line's end, in an area narrower than it", unit.text, 6, { 0, 0, 6, 300 } });
    }

    const juce::Font font (15.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto text = juce::String::repeatedString (c.unit, c.count);
        const auto fit = varnik::MessageFit::of (text, font, 10.0f, c.area.toFloat());
        const auto shown = fit.lines.joinIntoString ("\n");

        // Holds for areas of zero width or height as well: the answer may be cut, but is never
        // without a line.
        ASSERT_FALSE (fit.lines.isEmpty());
        // Taking out the ellipses shortens the text by three characters for each, so a difference
        // above 3 means more than one.
        EXPECT_LE (shown.length() - shown.replace ("...", {}).length(), 3) << "one ellipsis at most: " << shown;
        EXPECT_EQ (readAsOne::pieceNotWhole (shown, c.unit), juce::String()) << "what shows beside the ellipsis is whole units of the text";

        int linesWithTheEllipsis = 0;

        for (const auto& line : fit.lines)
            linesWithTheEllipsis += line.contains ("...") ? 1 : 0;

        // An ellipsis split over two lines is found on neither and counts as 0, so it fails here
        // although its dots are all shown.
        EXPECT_EQ (linesWithTheEllipsis, fit.whole ? 0 : 1) << "the ellipsis whole on one line: " << shown;

        // An empty area has no pixels to paint, so only the lines are checked for it.
        if (! c.area.isEmpty())
        {
            EXPECT_TRUE (paintsInk (text, font, c.area)) << shown;
        }
    }
}
