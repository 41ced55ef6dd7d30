#include "ChordJsonTextBox.h"

#include "kit/widgets/CombiningMarks.h"

namespace
{
    const juce::String leftOut { "..." };

    // What shows of a text too long to lay out quickly. A word shown is cut after
    // longestWordShown characters, or twice that for a letter with more marks on it than anyone
    // reads, so that the start lays out quickly.
    constexpr int shownStartLength = 10'000, longestWordShown = 300, longestWordWithItsCut = 2 * longestWordShown + 3;
    static_assert (ChordJsonTextBox::workPerPiece * (2 * shownStartLength + 2) + (juce::int64) shownStartLength * longestWordWithItsCut
                   <= ChordJsonTextBox::maxLayoutWork);

    bool separatesWords (juce::juce_wchar character)
    {
        return juce::CharacterFunctions::isWhitespace (character);
    }

    bool isLineBreak (juce::juce_wchar character)
    {
        return character == '\n' || character == '\r';
    }
}

bool ChordJsonTextBox::laysOutQuickly (const juce::String& text)
{
    juce::int64 work = 0, wordLength = 0;
    auto previousSeparated = false;

    for (auto cursor = text.getCharPointer(); ! cursor.isEmpty();)
    {
        const auto character = cursor.getAndAdvance();
        const auto separates = separatesWords (character);

        // The pieces as the box cuts a text into them: each word, each run of blanks, each line
        // break on its own.
        if (work == 0 || separates != previousSeparated || isLineBreak (character))
            work += workPerPiece;

        if (separates)
        {
            work += wordLength * wordLength;
            wordLength = 0;
        }
        else
        {
            ++wordLength;
        }

        if (work + wordLength * wordLength > maxLayoutWork)
            return false;

        previousSeparated = separates;
    }

    return true;
}

juce::String ChordJsonTextBox::startOf (const juce::String& text)
{
    juce::String shown;
    shown.preallocateBytes ((size_t) shownStartLength * 4 + 8);
    int shownLength = 0, wordLength = 0;
    auto cursor = text.getCharPointer();

    while (! cursor.isEmpty() && shownLength < shownStartLength)
    {
        const auto character = *cursor;
        const auto blank = separatesWords (character);

        // Cut where a letter begins, never between a letter and its marks.
        if (! blank && (wordLength >= 2 * longestWordShown || (wordLength >= longestWordShown && ! varnik::isCombiningMark (character))))
        {
            shown << leftOut;
            shownLength += leftOut.length();

            while (! cursor.isEmpty() && ! separatesWords (*cursor))
                ++cursor;

            wordLength = 0;
            continue;
        }

        wordLength = blank ? 0 : wordLength + 1;
        shown += character;
        ++shownLength;
        ++cursor;
    }

    if (! cursor.isEmpty())
        shown << "\n" << leftOut;

    return shown;
}

bool ChordJsonTextBox::showText (const juce::String& text)
{
    if (laysOutQuickly (text))
    {
        wholeWhileStartShows.reset();
        setText (text, false);
        return true;
    }

    wholeWhileStartShows = text;
    setText (startOf (text), false);
    return false;
}

juce::String ChordJsonTextBox::wholeText() const
{
    return wholeWhileStartShows.has_value() ? *wholeWhileStartShows : getText();
}

void ChordJsonTextBox::insertTextAtCaret (const juce::String& text)
{
    const auto selected = getHighlightedRegion();

    if (showsStartOnly())
    {
        // All of the start replaced is the whole text replaced. setText forgets the start
        // shown, which undo would otherwise bring back as if it were the text.
        const auto replacement = text.replace ("\r\n", "\n");

        if (selected.getStart() == 0 && selected.getEnd() >= getTotalNumChars() && laysOutQuickly (replacement))
        {
            wholeWhileStartShows.reset();
            setText (replacement, true);
            moveCaretToEnd();
            return;
        }
    }
    else
    {
        const auto edited = getTextInRange ({ 0, selected.getStart() }) + text + getTextInRange ({ selected.getEnd(), getTotalNumChars() });

        if (laysOutQuickly (edited))
        {
            juce::TextEditor::insertTextAtCaret (text);
            return;
        }
    }

    if (onEditRefused != nullptr)
        onEditRefused();
}
