#include "TestWaits.h"
#include "io/ReadAsOne.h"
#include "kit/widgets/AnyLengthTextBox.h"

#include <gtest/gtest.h>

// A text box that takes any length: a text it cannot lay out within a few frames is kept whole
// while only its start shows, and no edit makes such a text of one it shows whole. The wide box
// is the chord JSON overlay's, the narrow one the project library's description field, the box
// of one line its name field.

namespace
{
    juce::String word (int length, const juce::String& letter = "W")
    {
        return juce::String::repeatedString (letter, length);
    }

    juce::String presetNamed (const juce::String& name)
    {
        return R"({"name": ")" + name + R"(", "progression": "Am7 Fmaj7 C G"})";
    }

    enum class Lines
    {
        wide,
        narrow,
        one
    };

    /** A box of the chord JSON overlay's size, of the description field's or of the name
        field's, that counts the edits it did not make.
    */
    struct Box
    {
        explicit Box (Lines lines = Lines::wide)
            : box (lines == Lines::wide ? 4'000 : lines == Lines::narrow ? 1'300 : 10'000)
        {
            box.setMultiLine (lines != Lines::one, true);
            box.setBounds (lines == Lines::wide ? juce::Rectangle<int> (500, 677) : juce::Rectangle<int> (236, lines == Lines::narrow ? 185 : 32));
            box.onEditRefused = [this] { ++refused; };
        }

        varnik::AnyLengthTextBox box;
        int refused = 0;
    };
}

TEST (AnyLengthTextBox, ATextThatWouldLayOutSlowlyShowsItsStartAndStaysWhole)
{
    const juce::String markedLetter = juce::CharPointer_UTF8 ("e\xcc\x81");
    juce::StringArray minifiedPalette;

    for (int i = 0; i < 32; ++i)
        minifiedPalette.add (R"({"name":"Section)" + juce::String (i) + R"(","progression":"Am7 Fmaj7 C G","scale":"A Minor","bass_voicing":"Smooth",)"
                             R"("body_voicing":"Pianist","shimmer_voicing":"Smooth","arrangement":{"bass_octave":0,"body_octave":0,"bass_legato":false,)"
                             R"("body_legato":true,"shimmer_legato":true,"bass_add_octave":false,"bass_add_fifth":false,"body_add_root":true,)"
                             R"("body_add_fifth":true,"body_with_shimmer":false,"shimmer_mode":"Off"}})");

    const struct
    {
        const char* what;
        juce::String text;
        bool wholeInWide, wholeInNarrow, wholeInOne;
    } cases[] {
        { "a preset", presetNamed ("Verse"), true, true, true },
        { "a palette of 32 presets written without blanks", "[" + minifiedPalette.joinIntoString (",") + "]", true, false, false },
        { "a word just short of the limit", presetNamed (word (3'960)), true, false, true },
        { "a word of 4,000 characters", presetNamed (word (4'000)), false, false, true },
        { "a word of a million characters", presetNamed (word (1'000'000)), false, false, false },
        { "a million words of one letter", presetNamed (juce::String::repeatedString ("W ", 500'000)), false, false, false },
        { "a million line breaks", presetNamed (juce::String::repeatedString ("\n", 1'000'000)), false, false, false },
        { "a word of marked letters", presetNamed (juce::String::repeatedString (markedLetter, 10'000)), false, false, false },
        { "a letter with 100,000 marks on it", presetNamed ("e" + juce::String::repeatedString (juce::String::charToString (0x301), 100'000)), false, false, false },
    };

    for (const auto lines : { Lines::wide, Lines::narrow, Lines::one })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + (lines == Lines::wide ? ", wide" : lines == Lines::narrow ? ", narrow" : ", one line"));
            const auto whole = lines == Lines::wide ? c.wholeInWide : lines == Lines::narrow ? c.wholeInNarrow : c.wholeInOne;
            Box box (lines);
            ASSERT_EQ (box.box.showText (c.text), whole);
            EXPECT_EQ (box.box.showsStartOnly(), ! whole);
            EXPECT_EQ (box.box.wholeText(), c.text) << "all of it, whatever shows";
            EXPECT_TRUE (box.box.laysOutQuickly (box.box.getText())) << "what shows lays out quickly";

            if (whole)
            {
                EXPECT_EQ (box.box.getText(), c.text);
                continue;
            }

            const auto shown = box.box.getText();
            EXPECT_EQ (shown, box.box.startOf (c.text));
            EXPECT_TRUE (shown.startsWith (c.text.substring (0, 20))) << "its start";
            EXPECT_EQ (box.box.getCaretPosition(), 0) << "from its beginning";
            EXPECT_TRUE (shown.contains ("...")) << "where something is left out";

            if (lines == Lines::one && ! c.text.containsAnyOf ("\r\n"))
            {
                EXPECT_FALSE (shown.containsAnyOf ("\r\n")) << "a box of one line shows one line";
            }

            // A word is cut where a letter begins: the ellipsis never follows a letter whose
            // marks were left out.
            for (auto at = shown.indexOf ("..."); at > 0; at = shown.indexOf (at + 3, "..."))
                EXPECT_NE (shown[at - 1], 'e') << shown.substring (at - 10, at + 3);
        }
    }
}

TEST (AnyLengthTextBox, AStartShownNeverSplitsACharacterAsAReaderSeesIt)
{
    // A long word is cut, and the start ends, only between whole characters as a reader sees
    // them. The word's letter ahead of its units puts its cut among them.
    for (const auto& unit : readAsOne::units)
    {
        const struct
        {
            const char* what;
            juce::String lead, text;
        } texts[] {
            { "one long word", "x", "x" + juce::String::repeatedString (unit.text, 20'000 / unit.text.length()) },
            { "many short words", {}, juce::String::repeatedString (unit.text + " ", 60'000) },
        };

        for (const auto lines : { Lines::wide, Lines::narrow, Lines::one })
        {
            for (const auto& t : texts)
            {
                SCOPED_TRACE (juce::String (unit.what) + ", " + t.what + (lines == Lines::wide ? ", wide" : lines == Lines::narrow ? ", narrow" : ", one line"));
                Box box (lines);
                ASSERT_FALSE (box.box.laysOutQuickly (t.text));
                const auto shown = box.box.startOf (t.text);
                ASSERT_TRUE (shown.startsWith (t.lead + unit.text)) << shown.substring (0, 20);
                EXPECT_EQ (readAsOne::pieceNotWhole (shown.substring (t.lead.length()), unit.text), juce::String());
            }
        }
    }
}

TEST (AnyLengthTextBox, EachBoxTakesWordsShorterThanItsOwnLongest)
{
    // Lines that wrap take nearly as many words in either box; one line draws all of its words
    // at every paint.
    const struct
    {
        Lines lines;
        int longestWord, oneLetterWords;
    } boxes[] { { Lines::wide, 4'000, 38'900 }, { Lines::narrow, 1'300, 38'900 }, { Lines::one, 10'000, 7'990 } };

    for (const auto& b : boxes)
    {
        SCOPED_TRACE (b.longestWord);
        Box box (b.lines);
        EXPECT_TRUE (box.box.showText (word (b.longestWord - 1)));
        EXPECT_FALSE (box.box.showText (word (b.longestWord)));
        EXPECT_TRUE (box.box.showText (juce::String::repeatedString ("W ", b.oneLetterWords)));
        EXPECT_FALSE (box.box.showText (juce::String::repeatedString ("W ", b.oneLetterWords + b.oneLetterWords / 20)));
    }
}

TEST (AnyLengthTextBox, AnEditThatWouldLayOutSlowlyIsNotMadeAndSaysSo)
{
    Box box;
    const auto longWord = word (3'999);
    box.box.showText (longWord + " " + word (10));
    const auto before = box.box.getText();

    const std::pair<const char*, std::function<void()>> refusedEdits[] {
        { "a letter typed onto the long word", [&] { box.box.setCaretPosition (10); box.box.insertTextAtCaret ("W"); } },
        { "a paste of a million characters", [&] { box.box.setCaretPosition (before.length()); box.box.insertTextAtCaret (" " + word (1'000'000)); } },
        { "a deletion that joins two words", [&] { box.box.setCaretPosition (longWord.length() + 1); box.box.deleteBackwards (false); } },
        { "a selection deleted that joins two words", [&] { box.box.setHighlightedRegion ({ longWord.length() - 1, longWord.length() + 2 }); box.box.deleteForwards (false); } },
    };

    for (const auto& [what, edit] : refusedEdits)
    {
        SCOPED_TRACE (what);
        const auto refusedBefore = box.refused;
        edit();
        EXPECT_EQ (box.box.getText(), before);
        EXPECT_EQ (box.refused, refusedBefore + 1);
    }

    // An edit that keeps it quick is made as in any text box.
    box.box.setCaretPosition (2'000);
    box.box.insertTextAtCaret ("\n");
    EXPECT_EQ (box.box.getText(), word (2'000) + "\n" + word (1'999) + " " + word (10));
    box.box.setCaretPosition (2'010);
    box.box.insertTextAtCaret ("W");
    EXPECT_EQ (box.refused, 4);
    EXPECT_EQ (box.box.getText().length(), before.length() + 2);
}

TEST (AnyLengthTextBox, OnlyReplacingAllOfAStartShownReplacesTheTextItStandsFor)
{
    Box box;
    const auto text = presetNamed (word (100'000));
    box.box.showText (text);
    const auto shown = box.box.getText();

    // An edit of the start alone would apply neither the start nor the text.
    box.box.setCaretPosition (5);
    box.box.insertTextAtCaret ("x");
    box.box.setHighlightedRegion ({ 0, 5 });
    box.box.insertTextAtCaret ({});
    EXPECT_EQ (box.refused, 2);
    EXPECT_EQ (box.box.getText(), shown);
    EXPECT_EQ (box.box.wholeText(), text);

    // All of it replaced by a text too long is refused as well.
    box.box.selectAll();
    box.box.insertTextAtCaret (presetNamed (word (50'000)));
    EXPECT_EQ (box.refused, 3);
    EXPECT_EQ (box.box.wholeText(), text);

    box.box.selectAll();
    box.box.insertTextAtCaret (presetNamed ("Typed"));
    EXPECT_EQ (box.refused, 3);
    EXPECT_FALSE (box.box.showsStartOnly());
    EXPECT_EQ (box.box.wholeText(), presetNamed ("Typed"));
    EXPECT_EQ (box.box.getText(), presetNamed ("Typed"));

    box.box.undo();
    EXPECT_EQ (box.box.wholeText(), presetNamed ("Typed")) << "undo never brings back the start as if it were the text";

    // Keys that come in one go over all of a start: the first replaces the text, and nothing
    // the box posted meanwhile takes the others back.
    box.box.showText (text);
    box.box.selectAll();

    for (auto key : juce::String ("new"))
        box.box.keyPressed (juce::KeyPress (key, 0, key));

    TestWaits::runPostedMessages();
    EXPECT_EQ (box.box.wholeText(), "new");

    // Emptied or set past the box, the start goes with the text it stood for.
    box.box.showText (text);
    box.box.clear();
    EXPECT_FALSE (box.box.showsStartOnly());
    EXPECT_TRUE (box.box.wholeText().isEmpty());
    box.box.showText (text);
    box.box.setText ("notes", false);
    EXPECT_EQ (box.box.wholeText(), "notes");

    // A box of one line takes a pasted line break as JUCE does, as a blank.
    Box name (Lines::one);
    name.box.showText (word (100'000));
    name.box.selectAll();
    name.box.insertTextAtCaret ("Take\r\n2");
    EXPECT_EQ (name.box.wholeText(), "Take  2");
}
