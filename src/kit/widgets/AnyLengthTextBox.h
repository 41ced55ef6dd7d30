#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace varnik
{
    /** A juce::TextEditor that takes a text of any length, from a file, a preset or the
        clipboard, and never holds the message thread for more than a few frames. JUCE lays out
        again what is left of a word for every line it breaks it onto, so in a box that wraps its
        lines a word costs the square of its length over the characters a line holds; a box of
        one line lays each word out once, but measures and draws all of its line at every paint.
        Each edit lays the whole text out anew.

        A text that lays out quickly shows whole and edits as in any text box. A longer one given
        to showText, or typed or pasted over all of the box's text, is kept whole while only its
        start shows, each long word in it cut short where "..." stands; wholeText() is still all
        of it. An edit of part of a text that would leave one that does not lay out quickly is
        not made, nor is any edit of part of a start shown in place of its text; onEditRefused
        follows every edit not made. An edit of all of the text is one undo step, so undo brings
        back a start it replaced, standing for its whole text again. Copy and cut hand the
        clipboard the whole text, never the start that shows of it. setText and clear replace a
        start shown and the text it stands for alike. Message thread.
    */
    class AnyLengthTextBox : public juce::TextEditor
    {
    public:
        /** longestWord: the length of the longest word the box lays out within a few frames
            at its size and font, measured. A word's work is its length squared (its length, in
            a box of one line), scaled so that a word of that length alone reaches maxLayoutWork:
            it grows as the box's lines get shorter, and with the time its font takes to measure
            a letter.
        */
        explicit AnyLengthTextBox (int longestWord);

        /** Whether the box lays text out within a few frames: its layout work, counted as
            workPerPiece for each word, run of blanks and line break, and each word's work, is
            at most maxLayoutWork.
        */
        bool laysOutQuickly (const juce::String& text) const;

        /** What shows of a text that does not lay out quickly: its first characters (10,000, or
            fewer where the box lays out fewer quickly), each word cut short after its first
            characters with "..." in place of the rest, and "..." where the text goes on, on a
            line of its own where the box has more than one. It lays out quickly.
        */
        juce::String startOf (const juce::String& text) const;

        /** Shows text whole and returns true where it lays out quickly; else keeps it whole,
            shows its start from its beginning and returns false. Sends no change message.
        */
        bool showText (const juce::String& text);

        /** Whether only the start of the text shows. */
        bool showsStartOnly() const;

        /** The text as given or edited, all of it even while only its start shows. */
        juce::String wholeText() const;

        std::function<void()> onEditRefused;

        /** Typing, pasting, cutting and deleting all come here, so every edit is weighed first. */
        void insertTextAtCaret (const juce::String& text) override;

        /** Copy, cut and paste, by their keys or the right-click menu, go through the platform
            clipboard and weigh what a start shown stands for. */
        bool keyPressed (const juce::KeyPress& key) override;
        void performPopupMenuAction (int menuItemID) override;

        // In units of about one character measured: the box keeps each piece as an object of
        // its own, and measures what is left of a word anew for each line it breaks it onto.
        // The most costly texts within the limit (80,000 one-letter words, one word of the
        // longest length, 64 words of an eighth of it) show and paint, or take a key, in about
        // 20 ms on a busy 2.1 GHz core.
        static constexpr juce::int64 workPerPiece = 200;
        static constexpr juce::int64 maxLayoutWork = 16'000'000;

    private:
        juce::int64 wordWork (juce::int64 length) const;
        int shownStartLength() const;
        juce::String asInserted (const juce::String& text) const;
        bool selectsAll() const;

        struct StartShown
        {
            juce::String whole, shown;
        };

        const StartShown* startShownNow() const;
        void rememberStartShown (const juce::String& whole);

        juce::String selectionForClipboard() const;
        void copySelection();
        void cutSelection();
        void pasteClipboard();

        const juce::int64 longestWordLaidOut;

        // Each start the box's undo history may bring back, with the text it stands for.
        std::vector<StartShown> startsShown;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnyLengthTextBox)
    };
}
