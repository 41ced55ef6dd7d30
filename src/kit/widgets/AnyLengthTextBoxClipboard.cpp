#include "AnyLengthTextBox.h"

#include "platform/SystemClipboard.h"

// Copy, cut and paste. JUCE's own would hand the clipboard what shows of a long text, "..." and
// all, and a cut's text before its deletion is weighed; they are not virtual, so their keys and
// menu items come here first.

namespace
{
    enum class ClipboardKey
    {
        none,
        copy,
        cut,
        paste
    };

    // The keys as JUCE's key mapper matches them.
    ClipboardKey clipboardKeyOf (const juce::KeyPress& key)
    {
        using juce::KeyPress, juce::ModifierKeys;

        if (key == KeyPress ('c', ModifierKeys::commandModifier, 0) || key == KeyPress (KeyPress::insertKey, ModifierKeys::ctrlModifier, 0))
            return ClipboardKey::copy;

        if (key == KeyPress ('x', ModifierKeys::commandModifier, 0) || key == KeyPress (KeyPress::deleteKey, ModifierKeys::shiftModifier, 0))
            return ClipboardKey::cut;

        if (key == KeyPress ('v', ModifierKeys::commandModifier, 0) || key == KeyPress (KeyPress::insertKey, ModifierKeys::shiftModifier, 0))
            return ClipboardKey::paste;

        return ClipboardKey::none;
    }

    int commonStartLength (const juce::String& a, const juce::String& b)
    {
        auto readingA = a.getCharPointer(), readingB = b.getCharPointer();
        int length = 0;

        for (; ! readingA.isEmpty() && *readingA == *readingB; ++readingA, ++readingB)
            ++length;

        return length;
    }
}

namespace varnik
{
    bool AnyLengthTextBox::keyPressed (const juce::KeyPress& key)
    {
        // A read-only box takes Ctrl+C and Ctrl+A alone, as JUCE's does.
        if (isReadOnly() && key != juce::KeyPress ('c', juce::ModifierKeys::commandModifier, 0))
            return juce::TextEditor::keyPressed (key);

        switch (clipboardKeyOf (key))
        {
            case ClipboardKey::copy:
                copySelection();
                return true;

            case ClipboardKey::cut:
                cutSelection();
                return true;

            case ClipboardKey::paste:
                pasteClipboard();
                return true;

            case ClipboardKey::none:
                break;
        }

        return juce::TextEditor::keyPressed (key);
    }

    void AnyLengthTextBox::performPopupMenuAction (int menuItemID)
    {
        switch (menuItemID)
        {
            case juce::StandardApplicationCommandIDs::copy:
                copySelection();
                break;

            case juce::StandardApplicationCommandIDs::cut:
                cutSelection();
                break;

            case juce::StandardApplicationCommandIDs::paste:
                pasteClipboard();
                break;

            default:
                juce::TextEditor::performPopupMenuAction (menuItemID);
                break;
        }
    }

    juce::String AnyLengthTextBox::selectionForClipboard() const
    {
        // As in JUCE's box, a password stays off the clipboard.
        if (getHighlightedRegion().isEmpty() || getPasswordCharacter() != 0)
            return {};

        // Up to its first cut a start is still the text itself; a selection that reaches a "..."
        // stands for all of the text.
        const auto* start = startShownNow();

        if (start == nullptr || getHighlightedRegion().getEnd() <= commonStartLength (start->shown, start->whole))
            return getHighlightedText();

        return start->whole;
    }

    void AnyLengthTextBox::copySelection()
    {
        newTransaction();

        if (const auto selected = selectionForClipboard(); selected.isNotEmpty())
            platform::copyTextToClipboard (selected);
    }

    void AnyLengthTextBox::cutSelection()
    {
        newTransaction();

        if (getHighlightedRegion().isEmpty())
            return;

        // The deletion is weighed as any edit, and part of a start is never cut from it; a cut
        // not made leaves the clipboard as it was.
        const auto selected = selectionForClipboard();
        const auto lengthBefore = getTotalNumChars();
        cut();

        if (getTotalNumChars() != lengthBefore && selected.isNotEmpty())
            platform::copyTextToClipboard (selected);
    }

    void AnyLengthTextBox::pasteClipboard()
    {
        newTransaction();

        if (isReadOnly())
            return;

        if (const auto clip = platform::getTextFromClipboard(); clip.isNotEmpty())
            insertTextAtCaret (clip);
    }
}
