/*
 * Opens a popover on one chord in one key and reads back how each choice is marked against that
 * key: tooltip text, text colour, toggle and enabled state, and the colour of menu items. The
 * helpers flatten a row of buttons or a whole menu into one string, so one comparison covers
 * content, order and marks together. Clicks are made by calling buttonClicked directly, and the
 * popover's members are read or written in place. The marks depend on both the key and the current
 * chord, so several tests change one of them and read the marks again.
 */
#include "views/ChordEditPopover.h"

#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeState.h"

#include <gtest/gtest.h>

// Whether each choice on screen fits the popover's key: the root buttons, quality pads and
// extension chips, the items of the four hidden combo boxes, and the quick chords button.

namespace
{
    // The key is set before the chord is opened, so the opening already happens in that key. A
    // test that leaves out the last two arguments works in C major.
    struct OpenChord
    {
        explicit OpenChord (const juce::String& token, const juce::String& keyRoot = "C", const juce::String& scale = "Major")
        {
            popover.setScaleLensDefaults (keyRoot, scale);
            popover.open (0, parseProgressionToken (token), ChordEditPopover::Opening::inPlace);
        }

        ChordEditPopover popover;
    };

    juce::Colour outsideItemColour()
    {
        // The cast picks the overload that takes 0 to 255, here 219 of 255. A bare int literal
        // would be ambiguous between that overload and the float one.
        return CadrelleUiColours::colorHarmonyOutsideScale().withAlpha ((juce::uint8) 0xDB);
    }

    /** "+" fits (no colour of its own), "-" marked outside, "?" any other colour. */
    juce::String itemMarks (juce::ComboBox& combo)
    {
        juce::StringArray marks;

        // The true argument makes the iterator descend into submenus, so nested items land in the
        // same flat list. next() has to succeed before getItem() may be called, which is why it is
        // the loop condition.
        for (juce::PopupMenu::MenuItemIterator items (*combo.getRootMenu(), true); items.next();)
        {
            const auto& item = items.getItem();
            // A menu item with no colour set holds the default juce::Colour, so that value reads
            // as "fits". The third mark keeps an unexpected colour from passing as either of the
            // other two.
            const auto mark = item.colour == juce::Colour() ? "+" : item.colour == outsideItemColour() ? "-" : "?";
            marks.add (item.text + mark);
        }

        return marks.joinIntoString (" ");
    }

    /** Per button: "[x]" toggled, "x" not, then "!" when disabled. */
    template <typename Buttons>
    juce::String states (const Buttons& buttons)
    {
        juce::StringArray texts;

        for (const auto& button : buttons)
        {
            const auto caption = button.getButtonText();
            // Toggled and disabled are independent, so a selected pad under Rest reads "[Maj]!".
            // Captions such as "Sus 2" contain spaces, so the joined text can be compared as a
            // whole but not split back into buttons.
            texts.add ((button.getToggleState() ? "[" + caption + "]" : caption) + (button.isEnabled() ? "" : "!"));
        }

        return texts.joinIntoString (" ");
    }

    // Takes a non-const reference because JUCE's getTooltip() is not a const method.
    template <typename Buttons>
    juce::StringArray tooltips (Buttons& buttons)
    {
        juce::StringArray texts;

        for (auto& button : buttons)
            texts.add (button.getTooltip());

        return texts;
    }
}

TEST (ChordEditPopoverScaleFit, RootButtonsSayWhetherEachNoteFitsTheKey)
{
    OpenChord chord ("D");
    auto& buttons = chord.popover.rootButtons;
    // contains() compares whole strings, so "C#" is not taken for a fitting note on account of
    // "C".
    const juce::StringArray inCMajor { "C", "D", "E", "F", "G", "A", "B" };

    for (auto& button : buttons)
    {
        const auto note = button.getButtonText();
        const auto fits = inCMajor.contains (note);
        EXPECT_EQ (button.getTooltip(), note + (fits ? " fits " : " is outside ") + "C Major");
        EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId),
                   fits ? CadrelleUiColours::colorButtonText() : CadrelleUiColours::colorPadOutsideScaleText()) << note;
    }

    // No "!" appears, so a note outside the key is only marked and can still be chosen. Only the
    // chord's own root is toggled.
    EXPECT_EQ (states (buttons), "C C# [D] D# E F F# G G# A A# B");

    // A new key re-reads every note; the display name is the key as held.
    chord.popover.setScaleLensDefaults ("F#", "Pentatonic Minor");
    // The minor pentatonic on F# is F#, A, B, C# and E, hence five notes that fit and seven that
    // do not. The tooltips use the shortened scale name.
    EXPECT_EQ (tooltips (buttons).joinIntoString ("|"),
               "C is outside F# Pent. Minor|C# fits F# Pent. Minor|D is outside F# Pent. Minor|D# is outside F# Pent. Minor|"
               "E fits F# Pent. Minor|F is outside F# Pent. Minor|F# fits F# Pent. Minor|G is outside F# Pent. Minor|"
               "G# is outside F# Pent. Minor|A fits F# Pent. Minor|A# is outside F# Pent. Minor|B fits F# Pent. Minor");
}

// A pad is judged by putting its quality on the current root, and a chip by adding its extension
// to the current family. On D minor, 7 adds C and stays in C major, while maj7 adds C# and leaves
// it. On C major, 7 adds Bb and leaves it. The same chip can therefore change its mark when the
// chord changes.
TEST (ChordEditPopoverScaleFit, PadsAndChipsAreJudgedOnTheChordsTheyWouldMake)
{
    // The pads and chips columns are compared with the output of states(). The Rest row has the
    // same outside lists as the Cmaj9 row: disabled buttons keep their marks, judged there as on a
    // C major chord.
    const struct
    {
        const char* token;
        const char* pads;
        const char* padsOutside; // pad labels whose tooltip says "is outside"
        const char* chips;
        const char* chipsOutside;
        const char* moreTooltip;
    } cases[] {
        // D minor's family: the major, augmented and diminished triads on D leave C major.
        { "Dm7", "Maj Power [Min] Sus 2 Sus 4 Aug Dim", "Maj Aug Dim",
          "None 6 add9 [7] maj7 9 More", "maj7", "More colors" },
        // The power chord's family has no extensions: the chips are off but not outside.
        { "C5", "Maj [Power] Min Sus 2 Sus 4 Aug Dim", "Min Aug Dim",
          "[None] 6! add9! 7! maj7! 9! More!", "", "More colors" },
        // An extension without a chip of its own lights "More".
        { "Cmaj9", "[Maj] Power Min Sus 2 Sus 4 Aug Dim", "Min Aug Dim",
          "None 6 add9 7 maj7 9 [More]", "7 9", "More colors; selected: maj9" },
        // Rest stops every pad and chip.
        { "R", "[Maj]! Power! Min! Sus 2! Sus 4! Aug! Dim!", "Min Aug Dim",
          "[None]! 6! add9! 7! maj7! 9! More!", "7 9", "More colors" },
    };

    for (const auto& c : cases)
    {
        OpenChord chord (c.token);
        auto& popover = chord.popover;
        EXPECT_EQ (states (popover.qualityPadButtons), c.pads) << c.token;
        EXPECT_EQ (states (popover.extensionButtons), c.chips) << c.token;
        // The last button is "More", which stands for the extensions that have no chip. Its
        // tooltip names the selected one, and its text colour stays the plain one in each row.
        EXPECT_EQ (popover.extensionButtons.back().getTooltip(), c.moreTooltip) << c.token;
        EXPECT_EQ (popover.extensionButtons.back().findColour (juce::TextButton::textColourOffId), CadrelleUiColours::colorButtonText());

        // The lists split at spaces, so a label with a space in it has to be written without one;
        // the pad loop strips spaces from the label before it looks it up.
        const auto outsidePads = juce::StringArray::fromTokens (c.padsOutside, false);
        const auto outsideChips = juce::StringArray::fromTokens (c.chipsOutside, false);

        for (size_t i = 0; i < popover.qualityPadButtons.size(); ++i)
        {
            auto& pad = popover.qualityPadButtons[i];
            // Pads and choices are paired by index, so both must keep the same order.
            const auto label = ChordEditPopover::qualityPadChoices()[i].label;
            const auto fits = ! outsidePads.contains (label.removeCharacters (" "));
            EXPECT_EQ (pad.getTooltip(), label + (fits ? " fits " : " is outside ") + "C Major") << c.token;
            EXPECT_EQ (pad.findColour (juce::TextButton::textColourOffId),
                       fits ? CadrelleUiColours::colorButtonText() : CadrelleUiColours::colorPadOutsideScaleText()) << c.token << " " << label;
        }

        // Stops before the last button, since "More" has no fit of its own. Writing the bound as i
        // + 1 avoids subtracting from an unsigned size.
        for (size_t i = 0; i + 1 < popover.extensionButtons.size(); ++i)
        {
            const auto extension = ChordEditPopover::commonExtensionChoices()[(int) i];
            const auto fits = ! outsideChips.contains (extension);
            EXPECT_EQ (popover.extensionButtons[i].getTooltip(), extension + (fits ? " fits " : " is outside ") + "C Major") << c.token;
        }
    }
}

TEST (ChordEditPopoverScaleFit, ComboMenusMarkWhatLeavesTheKeyAndFollowTheChord)
{
    OpenChord chord ("G7/B");
    auto& popover = chord.popover;

    // Notes that fit come first and the others follow, each group running upwards from C. The bass
    // menu has the same order after its "None".
    EXPECT_EQ (itemMarks (popover.rootCombo), "C+ D+ E+ F+ G+ A+ B+ C#- D#- F#- G#- A#-");
    EXPECT_EQ (itemMarks (popover.bassCombo), "None+ C+ D+ E+ F+ G+ A+ B+ C#- D#- F#- G#- A#-");
    // On G, the minor and diminished triads need Bb and the augmented one needs D#, so these three
    // move behind the qualities that fit.
    EXPECT_EQ (itemMarks (popover.qualityCombo), "major+ 5+ sus2+ sus4+ m- aug- dim-");
    // Unlike the quality menu, this one keeps its order whatever fits: maj7, which adds F# to G,
    // stays between 7 and 6/9. Only the start of the list is compared, and the whole list is
    // printed on failure.
    EXPECT_TRUE (itemMarks (popover.extensionCombo).startsWith ("None+ 6+ add9+ 7+ maj7- 6/9+ 9+ ")) << itemMarks (popover.extensionCombo);

    // The families are judged again on a new root, after the combos are rebuilt.
    popover.buttonClicked (&popover.rootButtons[2]);
    ASSERT_EQ (popover.buildToken(), "D7/B");
    // On D the minor triad fits and the major one needs F#, so m and major change groups compared
    // with the menu on G.
    EXPECT_EQ (itemMarks (popover.qualityCombo), "5+ m+ sus2+ sus4+ major- aug- dim-");

    // "None" is never outside, even where the plain triad is.
    EXPECT_TRUE (itemMarks (popover.extensionCombo).startsWith ("None+ 6- add9- 7- maj7- 6/9- 9- ")) << itemMarks (popover.extensionCombo);

    // The chord is now D7, so the quality and extension boxes hold choices that their own menus
    // mark as outside. The closed box still shows them in the normal text colour.
    for (auto* combo : { &popover.rootCombo, &popover.qualityCombo, &popover.extensionCombo, &popover.bassCombo })
        EXPECT_EQ (combo->findColour (juce::ComboBox::textColourId), varnik::theme::palette().text) << "the shown choice is never dimmed";
}

TEST (ChordEditPopoverScaleFit, QuickChordsNameTheKeyAndAKeyWithoutANoteOffersNone)
{
    OpenChord chord ("C", "F#", "Dorian");
    auto& popover = chord.popover;

    EXPECT_EQ (popover.quickChordsButton.getButtonText(), "Quick chords in F# Dorian");
    EXPECT_EQ (popover.quickChordsButton.getTooltip(), "Choose a chord from F# Dorian");
    EXPECT_TRUE (popover.quickChordsButton.isEnabled());
    // Dorian has seven notes, and seven chords are offered.
    EXPECT_EQ (popover.scaleChordSuggestions.size(), 7u);

    // Only a key written past the lens's own check can name no note.
    popover.scaleRoot = "H";
    popover.refreshScaleChordSuggestions();
    popover.refreshScaleFitHighlights();

    EXPECT_TRUE (popover.scaleChordSuggestions.empty());
    EXPECT_FALSE (popover.quickChordsButton.isEnabled());
    EXPECT_EQ (popover.quickChordsButton.getButtonText(), "Quick chords in H Dorian");

    // With no notes known for the key, each root counts as outside, while the tooltip still names
    // the key as it was written.
    for (auto& button : popover.rootButtons)
    {
        EXPECT_EQ (button.getTooltip(), button.getButtonText() + " is outside H Dorian");
        EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId), CadrelleUiColours::colorPadOutsideScaleText());
    }
}

TEST (ChordEditPopoverScaleFit, OnlyTheSixChippedExtensionsAreCommon)
{
    for (const auto* common : { "None", "6", "add9", "7", "maj7", "9" })
        EXPECT_TRUE (ChordEditPopover::isCommonExtension (common)) << common;

    // The match is exact: letter case and a leading space both count, and maj9 is refused although
    // it is an extension that "More" can show.
    for (const auto* other : { "maj9", "MAJ7", "none", " 7", "", "13" })
        EXPECT_FALSE (ChordEditPopover::isCommonExtension (other)) << '"' << other << '"';
}
