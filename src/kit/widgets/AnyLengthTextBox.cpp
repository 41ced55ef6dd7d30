#include "AnyLengthTextBox.h"

#include "io/Graphemes.h"
#include "io/TextReplace.h"

namespace
{
    const juce::String leftOut { "..." };

    // What shows of a text too long to lay out quickly. A word shown is cut after
    // longestWordShown characters, or twice that inside a character, as a reader sees it, longer
    // than anyone reads, so that the start lays out quickly.
    constexpr int mostOfAStartShown = 10'000, longestWordShown = 300, longestWordWithItsCut = 2 * longestWordShown + 3;

    bool separatesWords (juce::juce_wchar character)
    {
        return juce::CharacterFunctions::isWhitespace (character);
    }

    bool isLineBreak (juce::juce_wchar character)
    {
        return character == '\n' || character == '\r';
    }
}

namespace varnik
{
    // No box lays out a word of 100,000 letters quickly; the bound keeps the work within 64 bits.
    AnyLengthTextBox::AnyLengthTextBox (int longestWord)
        : longestWordLaidOut (juce::jlimit (1, 100'000, longestWord))
    {
    }

    juce::int64 AnyLengthTextBox::wordWork (juce::int64 length) const
    {
        // A box of more lines is taken to wrap them: JUCE does not say, and wrapping costs more.
        if (! isMultiLine())
            return length * maxLayoutWork / longestWordLaidOut;

        return length * length * maxLayoutWork / juce::square (longestWordLaidOut);
    }

    int AnyLengthTextBox::shownStartLength() const
    {
        // Every piece holds a character at least, and no word shown costs more per character
        // than the longest one with its cut. The last cut's "..." may pass the length, and
        // "\n..." follows it.
        const auto mostWorkPerCharacter = workPerPiece + wordWork (longestWordWithItsCut) / longestWordWithItsCut + 1;
        return (int) juce::jmin<juce::int64> (mostOfAStartShown, maxLayoutWork / mostWorkPerCharacter - 8);
    }

    bool AnyLengthTextBox::laysOutQuickly (const juce::String& text) const
    {
        juce::int64 work = 0, wordLength = 0;
        auto previousSeparated = false;

        for (auto reading = text.getCharPointer(); ! reading.isEmpty();)
        {
            const auto character = reading.getAndAdvance();
            const auto separates = separatesWords (character);

            // The pieces as the box cuts a text into them: each word, each run of blanks, each
            // line break on its own.
            if (work == 0 || separates != previousSeparated || isLineBreak (character))
                work += workPerPiece;

            if (separates)
            {
                work += wordWork (wordLength);
                wordLength = 0;
            }
            else
            {
                ++wordLength;
            }

            if (work + wordWork (wordLength) > maxLayoutWork)
                return false;

            previousSeparated = separates;
        }

        return true;
    }

    juce::String AnyLengthTextBox::startOf (const juce::String& text) const
    {
        const auto length = shownStartLength();
        // A stream: each character added to a juce::String walks all the text before it.
        juce::MemoryOutputStream shown ((size_t) length * 4 + 8);
        int shownLength = 0, wordLength = 0;
        const auto start = text.getCharPointer();
        graphemes::Boundaries cuts (start);
        const auto indexOf = [start] (juce::CharPointer_UTF8 at) { return (size_t) (at.getAddress() - start.getAddress()); };
        auto reading = start, readOnFromCut = start;

        while (! reading.isEmpty() && shownLength < length)
        {
            const auto character = *reading;
            const auto blank = separatesWords (character);

            // Cut where a character as a reader sees it begins, never between a letter and its
            // marks or inside an emoji sequence.
            if (! blank && (wordLength >= 2 * longestWordShown || (wordLength >= longestWordShown && cuts.isBoundary (indexOf (reading)))))
            {
                shown << leftOut;
                shownLength += leftOut.length();

                while (! reading.isEmpty() && ! separatesWords (*reading))
                    ++reading;

                readOnFromCut = reading;
                wordLength = 0;
                continue;
            }

            wordLength = blank ? 0 : wordLength + 1;
            shown.appendUTF8Char (character);
            ++shownLength;
            ++reading;
        }

        auto startShown = shown.toUTF8();

        if (! reading.isEmpty())
        {
            // The start ends where a character as a reader sees it does, after what followed the
            // last cut at the least.
            const auto end = juce::jmax (cuts.atOrBefore (indexOf (reading)), indexOf (readOnFromCut));
            startShown = startShown.dropLastCharacters ((int) juce::CharPointer_UTF8 (start.getAddress() + end).lengthUpTo (reading));
            startShown << (isMultiLine() ? "\n" : " ") << leftOut;
        }

        return startShown;
    }

    // As JUCE's own insertion changes it, so that what is weighed is what would be made.
    juce::String AnyLengthTextBox::asInserted (const juce::String& text) const
    {
        return isMultiLine() ? varnik::text::replaceEvery (text, "\r\n", "\n") : text.replaceCharacters ("\r\n", "  ");
    }

    bool AnyLengthTextBox::showText (const juce::String& text)
    {
        // setText clears the undo history, so no start shown before can come back.
        startsShown.clear();

        if (laysOutQuickly (text))
        {
            setText (text, false);
            return true;
        }

        // From its beginning: a box of one line scrolls to its caret, which setText may have
        // left at the end.
        setText (startOf (text), false);
        setCaretPosition (0);
        rememberStartShown (text);
        return false;
    }

    void AnyLengthTextBox::rememberStartShown (const juce::String& whole)
    {
        // Two long texts with the same start, both within reach of undo, would show alike; the
        // newest stands for that start.
        const auto shown = getText();
        std::erase_if (startsShown, [&shown] (const StartShown& start) { return start.shown == shown; });
        startsShown.push_back ({ whole, shown });
    }

    const AnyLengthTextBox::StartShown* AnyLengthTextBox::startShownNow() const
    {
        if (startsShown.empty())
            return nullptr;

        // setText and clear, which no subclass can hook, replace a start without a word: the
        // box then holds another text, which stands for nothing but itself.
        const auto text = getText();

        for (const auto& start : startsShown)
            if (start.shown == text)
                return &start;

        return nullptr;
    }

    bool AnyLengthTextBox::showsStartOnly() const
    {
        return startShownNow() != nullptr;
    }

    juce::String AnyLengthTextBox::wholeText() const
    {
        const auto* start = startShownNow();
        return start != nullptr ? start->whole : getText();
    }

    bool AnyLengthTextBox::selectsAll() const
    {
        const auto selected = getHighlightedRegion();
        return selected.getStart() == 0 && selected.getEnd() >= getTotalNumChars();
    }

    void AnyLengthTextBox::insertTextAtCaret (const juce::String& text)
    {
        // JUCE's own insertion makes every edit one undo step with what it replaced, so undo
        // takes a text that replaced all of a start back to that start.
        if (selectsAll())
        {
            const auto replacement = asInserted (text);

            if (laysOutQuickly (replacement))
            {
                juce::TextEditor::insertTextAtCaret (text);
            }
            else
            {
                juce::TextEditor::insertTextAtCaret (startOf (replacement));
                rememberStartShown (replacement);
            }

            return;
        }

        if (! showsStartOnly())
        {
            const auto selected = getHighlightedRegion();
            const auto edited = getTextInRange ({ 0, selected.getStart() }) + asInserted (text) + getTextInRange ({ selected.getEnd(), getTotalNumChars() });

            if (laysOutQuickly (edited))
            {
                juce::TextEditor::insertTextAtCaret (text);
                return;
            }
        }

        if (onEditRefused != nullptr)
            onEditRefused();
    }
}
