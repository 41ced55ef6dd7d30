/*
 * Puts texts into the box with showText, then edits them through carets, selections, key presses
 * and menu commands. After each edit the tests compare what shows (getText), what the box holds
 * (wholeText), whether only a start shows (showsStartOnly) and how many edits were refused. The
 * expected start comes from the box's own startOf, so the start's content is also checked apart
 * from it, against the text's first characters or against whole units. The three boxes have
 * different limits, so a text that one shows whole may be cut in another. The clipboard tests keep
 * a RecordingClipboard alive beside the box and read from it what was copied.
 */
#include "TestWaits.h"
#include "io/ReadAsOne.h"
#include "kit/widgets/AnyLengthTextBox.h"
#include "platform/PlatformRecorders.h"

#include <gtest/gtest.h>

// A text box that takes any length: a text it cannot lay out within a few frames is kept whole
// while only its start shows, and no edit makes such a text of one it shows whole; copy, cut,
// undo and redo hand on the whole text, never the start that shows of it. The wide box is the
// chord JSON overlay's, the narrow one the project library's description field, the box of one
// line its name field.

namespace
{
    juce::String word (int length, const juce::String& letter = "W")
    {
        return juce::String::repeatedString (letter, length);
    }

    // The name goes in unescaped and touches the quotes and comma around it, so a name without
    // blanks makes an unbroken run three characters longer than itself: 3,960 letters give 3,963,
    // and 4,000 give 4,003.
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
        // The number passed on is the length at which a single word becomes too long: with 4,000,
        // a word of 3,999 letters is taken and one of 4,000 is not. The limits test below repeats
        // the three numbers and must change with them.
        explicit Box (Lines lines = Lines::wide)
            : box (lines == Lines::wide ? 4'000 : lines == Lines::narrow ? 1'300 : 10'000)
        {
            box.setMultiLine (lines != Lines::one, true);
            box.setBounds (lines == Lines::wide ? juce::Rectangle<int> (500, 677) : juce::Rectangle<int> (236, lines == Lines::narrow ? 185 : 32));
            // The callback holds this Box's address, so a Box has to stay where it was built for
            // the count to be right.
            box.onEditRefused = [this] { ++refused; };
        }

        varnik::AnyLengthTextBox box;
        int refused = 0;
    };
}

TEST (AnyLengthTextBox, ATextThatWouldLayOutSlowlyShowsItsStartAndStaysWhole)
{
    // Two characters in a juce::String, an e and the combining acute U+0301. 10,000 of them
    // therefore make a word of 20,000 characters, past the limit of even the one-line box.
    const juce::String markedLetter = juce::CharPointer_UTF8 ("e\xcc\x81");
    juce::StringArray minifiedPalette;

    // Blanks remain inside values such as "Am7 Fmaj7 C G", so the longest unbroken run is under
    // 400 characters. The palette is therefore not cut in the narrow and one-line boxes for a word
    // that is too long, but for the amount of text as a whole.
    for (int i = 0; i < 32; ++i)
        minifiedPalette.add (R"({"name":"Section)" + juce::String (i) + R"(","progression":"Am7 Fmaj7 C G","scale":"A Minor","bass_voicing":"Smooth",)"
                             R"("body_voicing":"Pianist","shimmer_voicing":"Smooth","arrangement":{"bass_octave":0,"body_octave":0,"bass_legato":false,)"
                             R"("body_legato":true,"shimmer_legato":true,"bass_add_octave":false,"bass_add_fifth":false,"body_add_root":true,)"
                             R"("body_add_fifth":true,"body_with_shimmer":false,"shimmer_mode":"Off"}})");

    const struct
    {
        const char* what;
        juce::String text;
        // What showText must return in each of the three boxes: true when the text shows whole,
        // false when only its start does.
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
            // Stops this test if it fails, since the checks that follow take one of two paths by
            // this answer.
            ASSERT_EQ (box.box.showText (c.text), whole);
            EXPECT_EQ (box.box.showsStartOnly(), ! whole);
            EXPECT_EQ (box.box.wholeText(), c.text) << "all of it, whatever shows";
            EXPECT_TRUE (box.box.laysOutQuickly (box.box.getText())) << "what shows lays out quickly";

            if (whole)
            {
                EXPECT_EQ (box.box.getText(), c.text);
                continue;
            }

            // The first 20 characters have to survive uncut. For the letter with 100,000 marks
            // these are the 10 characters that open the JSON, the e and 9 of its marks, so a
            // letter with too many marks may be cut among them, but not straight after the e.
            const auto shown = box.box.getText();
            EXPECT_EQ (shown, box.box.startOf (c.text));
            EXPECT_TRUE (shown.startsWith (c.text.substring (0, 20))) << "its start";
            EXPECT_EQ (box.box.getCaretPosition(), 0) << "from its beginning";
            EXPECT_TRUE (shown.contains ("...")) << "where something is left out";

            // Texts with line breaks of their own are left out: the first 20 characters of the
            // million line breaks already hold ten of them, and the check above wants these kept.
            // For the other texts a break could only come from the way the start was cut.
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
        // Both texts are sized to be too much for all three boxes. The long word has about 20,000
        // characters whatever the unit's length, against a highest word limit of 10,000, and
        // 60,000 short words are well past the 38,900 that the wrapping boxes take.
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
                // Without this the cut might never happen: a text that lays out quickly gives
                // startOf nothing to leave out, and the check for whole units would prove nothing.
                ASSERT_FALSE (box.box.laysOutQuickly (t.text));
                const auto shown = box.box.startOf (t.text);
                ASSERT_TRUE (shown.startsWith (t.lead + unit.text)) << shown.substring (0, 20);
                // The lead is taken off first because it is no part of a unit. What is left must
                // be whole units beside the ellipsis, and pieceNotWhole answers with an empty
                // string when it finds no broken piece.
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
        // The limit on words is not one on length: 7,990 one-letter words with their blanks are
        // 15,980 characters, more than the 10,000 at which the one-line box refuses a single word.
        int longestWord, oneLetterWords;
    } boxes[] { { Lines::wide, 4'000, 38'900 }, { Lines::narrow, 1'300, 38'900 }, { Lines::one, 10'000, 7'990 } };

    for (const auto& b : boxes)
    {
        SCOPED_TRACE (b.longestWord);
        Box box (b.lines);
        // The word limit is tested exactly, the number of words only to within a twentieth: 38,900
        // words must show whole and 40,845 must not, or 7,990 and 8,389 in the one-line box. A
        // change to the cost estimate that moves the limit out of that range fails here.
        EXPECT_TRUE (box.box.showText (word (b.longestWord - 1)));
        EXPECT_FALSE (box.box.showText (word (b.longestWord)));
        EXPECT_TRUE (box.box.showText (juce::String::repeatedString ("W ", b.oneLetterWords)));
        EXPECT_FALSE (box.box.showText (juce::String::repeatedString ("W ", b.oneLetterWords + b.oneLetterWords / 20)));
    }
}

TEST (AnyLengthTextBox, AnEditThatWouldLayOutSlowlyIsNotMadeAndSaysSo)
{
    Box box;
    // The longest word the wide box takes, so a single letter more is too much. With the blank and
    // the ten letters after it the text has 4,010 characters.
    const auto longWord = word (3'999);
    box.box.showText (longWord + " " + word (10));
    const auto before = box.box.getText();

    // Each edit would leave a word of 4,000 letters or more. The typed letter makes 4,000,
    // deleting the blank joins 3,999 and 10 into 4,009, and deleting the blank with a letter on
    // either side leaves 3,998 and 9, which is 4,007. A refused edit changes nothing, so the next
    // one starts from the same text.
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
        // Exactly one call for each edit, even where a selection is involved, so an owner that
        // shows a message on refusal shows it once.
        EXPECT_EQ (box.refused, refusedBefore + 1);
    }

    // An edit that keeps it quick is made as in any text box.
    box.box.setCaretPosition (2'000);
    // Splits the long word into 2,000 and 1,999 letters. The letter typed next lands in the second
    // part and makes it 2,000, so the kind of edit refused above is now taken: the text as it
    // stands after the edit decides, not what was refused before.
    box.box.insertTextAtCaret ("\n");
    EXPECT_EQ (box.box.getText(), word (2'000) + "\n" + word (1'999) + " " + word (10));
    box.box.setCaretPosition (2'010);
    box.box.insertTextAtCaret ("W");
    EXPECT_EQ (box.refused, 4);
    // The two edits made, the line break and the letter, bring the text from 4,010 to 4,012
    // characters.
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
    // Inserting an empty text over a selection is a deletion, here of the first five characters
    // only, and is refused like the letter before it.
    box.box.setHighlightedRegion ({ 0, 5 });
    box.box.insertTextAtCaret ({});
    EXPECT_EQ (box.refused, 2);
    EXPECT_EQ (box.box.getText(), shown);
    EXPECT_EQ (box.box.wholeText(), text);

    // All of it replaced by a text too long is taken whole, its start shown in its place.
    const auto otherText = presetNamed (word (50'000, "V"));
    // With all of the start selected the edit replaces the whole text, so it is not refused even
    // though the new text is too long to show. The V's tell the new text and its start from the
    // old ones.
    box.box.selectAll();
    box.box.insertTextAtCaret (otherText);
    EXPECT_EQ (box.refused, 2);
    EXPECT_TRUE (box.box.showsStartOnly());
    EXPECT_TRUE (box.box.wholeText() == otherText);
    EXPECT_EQ (box.box.getText(), box.box.startOf (otherText));

    box.box.selectAll();
    box.box.insertTextAtCaret (presetNamed ("Typed"));
    EXPECT_EQ (box.refused, 2);
    EXPECT_FALSE (box.box.showsStartOnly());
    EXPECT_EQ (box.box.wholeText(), presetNamed ("Typed"));
    EXPECT_EQ (box.box.getText(), presetNamed ("Typed"));

    // Undo brings back each start, standing for its whole text still.
    box.box.undo();
    // The first undo takes back "Typed", the second the long paste, so the undo history has to
    // hold the whole texts and not just the starts that were in the box.
    EXPECT_TRUE (box.box.wholeText() == otherText);
    box.box.undo();
    EXPECT_TRUE (box.box.wholeText() == text);
    EXPECT_EQ (box.box.getText(), shown);

    // Keys that come in one go over all of a start: the first replaces the text, and nothing
    // the box posted meanwhile takes the others back.
    box.box.showText (text);
    box.box.selectAll();

    // The first key replaces the selected start, and the other two must land behind it, giving
    // "new". The third argument is the character typed; the shortcuts in the next test pass 0
    // there, so they type nothing.
    for (auto key : juce::String ("new"))
        box.box.keyPressed (juce::KeyPress (key, 0, key));

    // Lets messages posted during the three keys arrive before the check. Without it, a late
    // update that puts an older text back would go unseen.
    TestWaits::runPostedMessages();
    EXPECT_EQ (box.box.wholeText(), "new");

    // Emptied or set past the box, the start goes with the text it stood for.
    box.box.showText (text);
    box.box.clear();
    EXPECT_FALSE (box.box.showsStartOnly());
    EXPECT_TRUE (box.box.wholeText().isEmpty());
    box.box.showText (text);
    // Set directly on the text editor and not through showText, so the box has to notice by itself
    // that its whole text is out of date.
    box.box.setText ("notes", false);
    EXPECT_EQ (box.box.wholeText(), "notes");

    // A box of one line takes a pasted line break as JUCE does, as a blank.
    Box name (Lines::one);
    name.box.showText (word (100'000));
    name.box.selectAll();
    name.box.insertTextAtCaret ("Take\r\n2");
    // Two blanks, as the carriage return and the line feed are replaced one by one.
    EXPECT_EQ (name.box.wholeText(), "Take  2");
}

TEST (AnyLengthTextBox, CopyCutPasteUndoAndRedoKeepTheWholeTextWhileOnlyItsStartShows)
{
    using juce::KeyPress;
    constexpr auto ctrl = juce::ModifierKeys::ctrlModifier, shift = juce::ModifierKeys::shiftModifier;
    const KeyPress ctrlA ('a', ctrl, 0), ctrlC ('c', ctrl, 0), ctrlX ('x', ctrl, 0), ctrlV ('v', ctrl, 0), ctrlZ ('z', ctrl, 0),
        ctrlShiftZ ('z', ctrl | shift, 0), letter ('k', 0, 'k'), shiftRight (KeyPress::rightKey, shift, 0),
        shiftLeft (KeyPress::leftKey, shift, 0), shiftCtrlEnd (KeyPress::endKey, ctrl | shift, 0);
    // Five steps to the right with shift held select the first five characters only because the
    // caret is at 0 after showText has shown a start.
    const std::vector<KeyPress> firstFiveSelected (5, shiftRight);

    enum class Holds
    {
        theText,
        theOtherText, // also what the clipboard holds before each case
        nothing,
        theLetter,
        itsFirstFive
    };

    // Keys pressed in a row, then what the box and the clipboard must hold. Steps of one case
    // share a box and a clipboard, so each goes on from where the last one ended, its selection
    // included.
    struct Step
    {
        std::vector<KeyPress> keys;
        Holds box, clipboard;
    };

    const struct
    {
        const char* what;
        std::vector<Step> steps;
        // The refusals expected over all steps of a case together. Cases that leave out the last
        // two values expect none and can be edited.
        int refused = 0;
        bool readOnly = false;
    } cases[] {
        { "all of it copied", { { { ctrlA, ctrlC }, Holds::theText, Holds::theText } } },
        { "a part before the first cut copied as it shows, a part past it as all of the text",
          { { firstFiveSelected, Holds::theText, Holds::theOtherText },
            { { ctrlC }, Holds::theText, Holds::itsFirstFive },
            { { shiftCtrlEnd, shiftLeft, ctrlC }, Holds::theText, Holds::theText } } },
        { "all of it cut, undone and redone",
          { { { ctrlA, ctrlX }, Holds::nothing, Holds::theText },
            { { ctrlZ }, Holds::theText, Holds::theText },
            { { ctrlShiftZ }, Holds::nothing, Holds::theText } } },
        { "all of it cut and pasted back", { { { ctrlA, ctrlX, ctrlV }, Holds::theText, Holds::theText } } },
        { "a letter typed over all of it, undone and redone",
          { { { ctrlA, letter }, Holds::theLetter, Holds::theOtherText },
            { { ctrlZ }, Holds::theText, Holds::theOtherText },
            { { ctrlShiftZ }, Holds::theLetter, Holds::theOtherText } } },
        { "another long text pasted over all of it, undone and redone",
          { { { ctrlA, ctrlV }, Holds::theOtherText, Holds::theOtherText },
            { { ctrlZ }, Holds::theText, Holds::theOtherText },
            { { ctrlShiftZ }, Holds::theOtherText, Holds::theOtherText } } },
        { "part of its start cut: refused, the clipboard untouched",
          { { firstFiveSelected, Holds::theText, Holds::theOtherText }, { { ctrlX }, Holds::theText, Holds::theOtherText } }, 1 },
        { "read-only: all of it copied, nothing cut",
          { { { ctrlA, ctrlX }, Holds::theText, Holds::theOtherText }, { { ctrlC }, Holds::theText, Holds::theText } }, 0, true },
    };

    // The texts are too much for different reasons: a word of 100,000 letters, 99,000 characters
    // without a blank, and 18,000 short words in a single line. In the one-line box no word is
    // long, so its cuts have to come from the number of words.
    const std::pair<Lines, juce::String> boxes[] {
        { Lines::wide, presetNamed (word (100'000)) },
        { Lines::narrow, "Chord chart pasted from a web page: " + juce::String::repeatedString ("Am-F-C-G-", 11'000) },
        { Lines::one, juce::String::repeatedString ("Intro Verse Chorus ", 6'000).trimEnd() },
    };

    for (const auto& boxAndText : boxes)
    {
        // Named, not bound: a lambda cannot capture a structured binding in every compiler here.
        const auto lines = boxAndText.first;
        const auto& text = boxAndText.second;
        // Begins differently from text, so the two starts differ as well and a mix-up shows in
        // getText, not just in wholeText.
        const auto otherText = "Coda " + text;

        const auto textOf = [&] (Holds holds) -> juce::String
        {
            switch (holds)
            {
                case Holds::theText: return text;
                case Holds::theOtherText: return otherText;
                case Holds::nothing: return {};
                case Holds::theLetter: return "k";
                case Holds::itsFirstFive: return text.substring (0, 5);
            }

            return {};
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + (lines == Lines::wide ? ", wide" : lines == Lines::narrow ? ", narrow" : ", one line"));
            Box box (lines);
            RecordingClipboard clipboard;
            // Filled beforehand with a text the box does not hold, so a copy that should not
            // happen, as when a cut is refused or the box is read-only, overwrites it and is
            // noticed.
            clipboard.text = otherText;
            ASSERT_FALSE (box.box.showText (text));
            box.box.setReadOnly (c.readOnly);

            for (size_t step = 0; step < c.steps.size(); ++step)
            {
                SCOPED_TRACE ("step " + juce::String (step + 1));
                const auto& [keys, inTheBox, onTheClipboard] = c.steps[step];

                for (const auto& key : keys)
                    box.box.keyPressed (key);

                const auto whole = textOf (inTheBox);
                // Both long texts can only show their starts. The letter and the empty box must
                // show whole, so going from one kind to the other has to switch showsStartOnly
                // too.
                const auto startShown = inTheBox == Holds::theText || inTheBox == Holds::theOtherText;
                EXPECT_EQ (box.box.showsStartOnly(), startShown);
                // Compared inside EXPECT_TRUE with a message of its own, so that a failure prints
                // two lengths and not two texts of 100,000 characters.
                EXPECT_TRUE (box.box.wholeText() == whole) << box.box.wholeText().length() << " characters, not " << whole.length();
                EXPECT_TRUE (box.box.getText() == (startShown ? box.box.startOf (whole) : whole)) << "shows " << box.box.getText().substring (0, 40);
                EXPECT_TRUE (clipboard.text == textOf (onTheClipboard)) << "the clipboard holds " << clipboard.text.length() << " characters: " << clipboard.text.substring (0, 40);
            }

            EXPECT_EQ (box.refused, c.refused);
        }
    }
}

TEST (AnyLengthTextBox, TheRightClickMenuCopiesCutsAndPastesAllOfATextWhoseStartShows)
{
    Box box (Lines::narrow);
    RecordingClipboard clipboard;
    const auto text = "Lyrics pasted as one line: " + juce::String::repeatedString ("la", 50'000);
    box.box.showText (text);

    box.box.selectAll();
    box.box.performPopupMenuAction (juce::StandardApplicationCommandIDs::copy);
    // One entry equal to the text means that the menu copied once and copied all of it, not first
    // the start that shows and then the text.
    EXPECT_TRUE (clipboard.copied == juce::StringArray (text));

    box.box.performPopupMenuAction (juce::StandardApplicationCommandIDs::cut);
    EXPECT_TRUE (box.box.wholeText().isEmpty());
    EXPECT_EQ (clipboard.copied.size(), 2);
    EXPECT_TRUE (clipboard.text == text);

    box.box.performPopupMenuAction (juce::StandardApplicationCommandIDs::paste);
    EXPECT_TRUE (box.box.showsStartOnly());
    EXPECT_TRUE (box.box.wholeText() == text);

    // The first undo takes back the paste and leaves the box empty, the second takes back the cut.
    box.box.performPopupMenuAction (juce::StandardApplicationCommandIDs::undo);
    box.box.performPopupMenuAction (juce::StandardApplicationCommandIDs::undo);
    EXPECT_TRUE (box.box.wholeText() == text) << "the cut undone";
    EXPECT_EQ (box.refused, 0);
}
