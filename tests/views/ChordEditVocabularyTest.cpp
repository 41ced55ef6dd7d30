/*
 * Drives a chord edit popover straight through its members and reads back what it produces: the
 * token, the combo boxes' items, the chips' captions and the texts of its menus. The tests that
 * need an open chord parse a token into a popover in a chosen key, change one control or hand a
 * menu result to its handler, and then call buildToken. No menu is shown and no chip is clicked,
 * so a control switched silently needs its refresh called by hand when other controls are checked.
 * Where a draft handler is set, it also shows that a rejected choice reports nothing.
 */
#include "views/ChordEditPopover.h"

#include <gtest/gtest.h>

// The chord edit popover's vocabulary: qualities into the hidden combo boxes and back into
// token text, the key-fit order of their items, the bass chips, the pickers' menus and what
// their results do, and the pad row.

namespace
{
    /** A popover open on one token in a key, as the editor leaves it after opening. */
    struct OpenTokenPopover
    {
        explicit OpenTokenPopover (const juce::String& token, const juce::String& keyRoot = "C", const juce::String& scale = "Major")
        {
            // Wide enough to place every bass chip: only a placed chip takes its bass.
            popover.setSize (930, 335);
            // The key goes in before the token is opened, so whatever a test reads after
            // construction is already judged in that key.
            popover.setScaleLensDefaults (keyRoot, scale);
            popover.open (0, parseProgressionToken (token), ChordEditPopover::Opening::inPlace);
        }

        ChordEditPopover popover;
    };

    juce::String itemTexts (const juce::ComboBox& combo)
    {
        // Id and text are joined in display order, so one string comparison catches a wrong order,
        // caption or id. An empty combo gives an empty string.
        juce::StringArray texts;

        for (int i = 0; i < combo.getNumItems(); ++i)
            texts.add (juce::String (combo.getItemId (i)) + ":" + combo.getItemText (i));

        return texts.joinIntoString (" ");
    }

    /** Each item as "text", ticked ones as "[text]", disabled ones as "text-"; ids must count from 1. */
    juce::String menuTexts (const juce::PopupMenu& menu)
    {
        juce::StringArray texts;
        // Counts every entry the iterator yields. A separator has no id of its own in JUCE, so one
        // slipping into these menus would be reported here too.
        int expectedId = 1;

        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
        {
            const auto& item = items.getItem();
            EXPECT_EQ (item.itemID, expectedId++) << item.text;
            texts.add ((item.isTicked ? "[" + item.text + "]" : item.text) + (item.isEnabled ? "" : "-"));
        }

        return texts.joinIntoString (" ");
    }

    juce::String chipCaptions (const ChordEditPopover& popover)
    {
        // Chips without a caption still take their place, so five chips always give four bars; a
        // rest, which offers no bass, reads as "||||".
        juce::StringArray captions;

        for (const auto& chip : popover.bassChips)
            captions.add (chip.getToggleState() ? "[" + chip.getButtonText() + "]" : chip.getButtonText());

        return captions.joinIntoString ("|");
    }
}

TEST (ChordEditVocabulary, EveryQualityOfTheTableRoundTripsThroughTheCombos)
{
    const auto& table = ChordEditPopover::chordQualityChoices();
    // Asserted rather than expected: with an empty table the loop below would pass without
    // checking anything.
    ASSERT_EQ (table.size(), 55u);

    ChordEditPopover popover;

    for (const auto& row : table)
    {
        // The quality is split over two combos and joined again by selectedChordQuality. For m7
        // that means family m and extension 7. The popover is never opened on a token, so the root
        // stays at C and the token reads Cm7.
        popover.setQualityControls (row.quality);
        EXPECT_EQ (popover.qualityCombo.getText(), row.baseQuality) << row.quality;
        EXPECT_EQ (popover.extensionCombo.getText(), row.extension) << row.quality;
        // A combo box can show text that matches no item, and then its selected id is 0. A
        // positive id proves that the extension is really in the family's list.
        EXPECT_GT (popover.extensionCombo.getSelectedId(), 0) << row.quality;
        EXPECT_EQ (popover.selectedChordQuality(), row.quality);
        EXPECT_EQ (popover.buildToken(), "C" + row.quality);
    }
}

TEST (ChordEditVocabulary, SynonymsLandOnTheirRowAndUnknownQualitiesStayFreeText)
{
    // The item count follows from the family alone: maj, M and an empty quality all give the 29 of
    // major. The last quality has no row, so its whole text becomes the family, the extension list
    // is empty and the token repeats it unchanged.
    const struct
    {
        const char* written;
        const char* family;
        const char* extension;
        int extensionItems;
        const char* token;
    } cases[] {
        { "min7", "m", "7", 15, "Cm7" },
        { "maj7#11", "major", "maj7(#11)", 29, "Cmaj7(#11)" },
        { "M", "major", "None", 29, "C" },
        { "maj", "major", "None", 29, "C" },
        { "", "major", "None", 29, "C" },
        { "mMaj7", "m", "maj7", 15, "Cm(maj7)" },
        { "7sus", "sus4", "7", 6, "C7sus4" },
        { "dim", "dim", "None", 2, "Cdim" },
        { "m7#5", "m7#5", "None", 0, "Cm7#5" },
    };

    ChordEditPopover popover;

    for (const auto& c : cases)
    {
        // One popover serves all cases, so items left from the case before would show: the six of
        // sus4 must shrink to two for dim and then to none.
        popover.setQualityControls (c.written);
        EXPECT_EQ (popover.qualityCombo.getText(), juce::String (c.family)) << c.written;
        EXPECT_EQ (popover.extensionCombo.getText(), juce::String (c.extension)) << c.written;
        EXPECT_EQ (popover.extensionCombo.getNumItems(), c.extensionItems) << c.written;
        EXPECT_EQ (popover.buildToken(), juce::String (c.token)) << c.written;
    }

    EXPECT_FALSE (ChordEditPopover::findChordQualityChoice ("m7#5").has_value());
}

TEST (ChordEditVocabulary, AFamilyWithAnExtensionItLacksGivesTheFamilyAlone)
{
    // The extensions exist, but not in the family they are paired with: 13add11 belongs to m, so
    // with major it falls away and leaves the empty quality of a plain triad. The last pair is
    // valid and is kept.
    const struct { const char* family; const char* extension; const char* quality; } cases[] {
        { "dim", "9", "dim" }, { "major", "13add11", "" }, { "sus4", "add9", "sus4" }, { "m", "7", "m7" },
    };

    ChordEditPopover popover;

    for (const auto& c : cases)
    {
        // The two combos are set in separate steps, because a mismatched pair cannot be written as
        // one quality. The family comes first, then the list that depends on it.
        ChordEditPopover::setComboText (popover.qualityCombo, c.family);
        popover.rebuildExtensionItems (c.family, c.extension);
        EXPECT_EQ (popover.selectedChordQuality(), juce::String (c.quality)) << c.family << " " << c.extension;
    }
}

TEST (ChordEditVocabulary, TokenTextKeepsItsPartsAndWritesALengthOnlyWhenNeeded)
{
    // The preview text is the token without its length, while the bass and the braces stay. A
    // length is carried over exactly as it was opened, trailing zero included, so C:0.50 is not
    // shortened and an explicit C:1 does not collapse into C.
    const struct { const char* opened; bool rest; const char* token; const char* chordText; } cases[] {
        { "Am7/G{V/V}:2", false, "Am7/G{V/V}:2", "Am7/G{V/V}" },
        { "Am7/G{V/V}", false, "Am7/G{V/V}", "Am7/G{V/V}" },
        { "Am7/G{V/V}:2", true, "R:2", "REST" },
        { "C", false, "C", "C" },
        { "C:1", false, "C:1", "C" },
        { "C:0.50", false, "C:0.50", "C" },
        { "C:T256", false, "C:T256", "C" },
        { "Cmin7", false, "Cm7", "Cm7" },
        { "G7/B{TT}", false, "G7/B{TT}", "G7/B{TT}" },
        { "R", false, "R", "REST" },
        { "R:0.50", false, "R:0.50", "REST" },
    };

    for (const auto& c : cases)
    {
        OpenTokenPopover chord (c.opened);
        auto& popover = chord.popover;

        if (c.rest)
        {
            // Switched without a notification, so no handler runs; the refresh below brings the
            // preview button's text in line with the chip.
            popover.restChip.setToggleState (true, juce::dontSendNotification);
            popover.refreshDraftControls();
        }

        EXPECT_EQ (popover.buildToken(), juce::String (c.token)) << c.opened;
        EXPECT_EQ (popover.holdToPreviewButton.chordText, juce::String (c.chordText)) << c.opened;
    }
}

TEST (ChordEditVocabulary, AnImplicitLengthIsComparedAsTextNotAsANumber)
{
    // The chord was opened without a length. Only the exact text 1 keeps it unwritten; 1.0 is the
    // same number but other text, and so it appears in the token.
    const struct { const char* typed; const char* token; } cases[] {
        { "1", "C" }, { "1.0", "C:1.0" }, { "0.50", "C:0.50" }, { "T256", "C:T256" },
    };

    for (const auto& c : cases)
    {
        OpenTokenPopover chord ("C");
        // The false keeps the editor from sending a change message, so buildToken has to take the
        // length from the editor's current text.
        chord.popover.durationEditor.setText (c.typed, false);
        EXPECT_EQ (chord.popover.buildToken(), juce::String (c.token)) << c.typed;
    }
}

TEST (ChordEditVocabulary, BassChipsOfferTheChordTonesThePedalAndTheNoteMenu)
{
    // A chord with a seventh offers the 7th in place of the 5th, and dim and aug offer no 5th. The
    // pedal is the key's tonic and is left out when another chip already has that note: C in C
    // major has it as root, Csus2 in G major as its 5th.
    const struct { const char* token; const char* key; const char* scale; const char* chips; } cases[] {
        { "C", "C", "Major", "[Root]|3rd E|5th G|Other \xe2\x96\xbe|" },
        { "G7", "C", "Major", "[Root]|3rd B|7th F|Pedal C|Other \xe2\x96\xbe" },
        { "Csus2", "G", "Major", "[Root]|5th G|Other \xe2\x96\xbe||" },
        { "Cdim", "C", "Major", "[Root]|3rd D#|Other \xe2\x96\xbe||" },
        { "Caug", "F", "Major", "[Root]|3rd E|Pedal F|Other \xe2\x96\xbe|" },
        { "Cmaj7", "D", "Major", "[Root]|3rd E|7th B|Pedal D|Other \xe2\x96\xbe" },
        { "C/E", "C", "Major", "Root|[3rd E]|5th G|Other \xe2\x96\xbe|" },
        { "G7/F", "C", "Major", "Root|3rd B|[7th F]|Pedal C|Other \xe2\x96\xbe" },
        { "G/C", "C", "Major", "Root|3rd B|5th D|[Pedal C]|Other \xe2\x96\xbe" },
        { "R", "C", "Major", "||||" },
    };

    for (const auto& c : cases)
    {
        OpenTokenPopover chord (c.token, c.key, c.scale);
        // The captions hold a non-ASCII triangle, so the bytes are passed as UTF-8; a juce::String
        // made from a plain char pointer expects ASCII.
        EXPECT_EQ (chipCaptions (chord.popover), juce::String (juce::CharPointer_UTF8 (c.chips))) << c.token << " in " << c.key;
    }
}

TEST (ChordEditVocabulary, ABassChipSelectsItsNoteAndReportsTheDraft)
{
    OpenTokenPopover chord ("G7");
    auto& popover = chord.popover;
    juce::StringArray drafts;
    popover.onDraftChanged = [&drafts] (int, const juce::String& token) { drafts.add (token); };

    // Shortcuts are counted from 0 in chip order, so 2 is the 7th, F. Shortcut 0 is the root
    // itself and removes the slash instead of writing G7/G.
    popover.applyBassShortcut (2);
    EXPECT_EQ (popover.buildToken(), "G7/F");
    EXPECT_EQ (chipCaptions (popover), juce::String (juce::CharPointer_UTF8 ("Root|3rd B|[7th F]|Pedal C|Other \xe2\x96\xbe")));

    popover.applyBassShortcut (0);
    EXPECT_EQ (popover.buildToken(), "G7");
    EXPECT_EQ (drafts.joinIntoString (" "), "G7/F G7");

    // A chip beyond the shortcuts, or one whose note the bass list lacks, changes nothing.
    OpenTokenPopover triad ("C");
    triad.popover.onDraftChanged = [&drafts] (int, const juce::String& token) { drafts.add (token); };
    drafts.clear();

    triad.popover.applyBassShortcut (4);
    triad.popover.applyBassShortcut (99);
    // Shortcut 1 would be the third, E. The overwritten note is in no bass list, so the call must
    // leave the bass as it was and report no draft.
    triad.popover.bassShortcuts[1].bass = "H";
    triad.popover.applyBassShortcut (1);

    EXPECT_EQ (triad.popover.buildToken(), "C");
    EXPECT_TRUE (drafts.isEmpty());
}

TEST (ChordEditVocabulary, CombosListTheKeysNotesAndFamiliesFirstWithIdsInDisplayOrder)
{
    OpenTokenPopover chord ("F#m", "D", "Major");
    auto& popover = chord.popover;

    // Both groups run upwards from C: first the seven notes of D major, then the five outside it.
    // None takes the first id of the bass list, so F# is 4 among the roots but 5 among the basses.
    EXPECT_EQ (itemTexts (popover.rootCombo), "1:C# 2:D 3:E 4:F# 5:G 6:A 7:B 8:C 9:D# 10:F 11:G# 12:A#");
    EXPECT_EQ (itemTexts (popover.bassCombo), "1:None 2:C# 3:D 4:E 5:F# 6:G 7:A 8:B 9:C 10:D# 11:F 12:G# 13:A#");
    EXPECT_EQ (popover.rootCombo.getSelectedId(), 4);
    EXPECT_EQ (popover.bassCombo.getSelectedId(), 1);

    // Families are judged on the chord's root: on F# in D major the major triad does not fit.
    EXPECT_EQ (itemTexts (popover.qualityCombo), "1:5 2:m 3:sus4 4:major 5:sus2 6:aug 7:dim");
    // On F#, the families 5, m and sus4 use only F#, A, B and C#, which D major has. Major and aug
    // need A#, sus2 needs G# and dim needs C, so those follow in the second group.
    EXPECT_EQ (popover.qualityCombo.getText(), "m");
    EXPECT_EQ (popover.buildToken(), "F#m");
}

TEST (ChordEditVocabulary, RebuildingTheCombosFillsBlanksAndKeepsAnOuterRebuildsFlag)
{
    ChordEditPopover popover;
    // A root of blanks falls back to C and an empty bass to None, the first item.
    popover.rebuildScaleFitComboItems ("  ", "m", "");
    EXPECT_EQ (popover.rootCombo.getText(), "C");
    EXPECT_EQ (popover.bassCombo.getSelectedId(), 1);
    EXPECT_EQ (popover.buildToken(), "Cm");
    EXPECT_FALSE (popover.rebuildingCombos);

    // Stands for a rebuild already under way. Both functions must put back the value they found;
    // clearing it would end the outer rebuild's protection halfway through.
    popover.rebuildingCombos = true;
    popover.rebuildScaleFitComboItems ("D", "major", "None");
    popover.rebuildExtensionItems ("major", "7");
    EXPECT_TRUE (popover.rebuildingCombos);
}

TEST (ChordEditVocabulary, SelectingATextTakesOnlyAnExactItem)
{
    // An id of 0 means that no item was selected. Db is not turned into C#, and neither case nor a
    // leading space is forgiven, yet the combo still shows the text it was given.
    const struct { const char* text; int selectedId; } cases[] {
        { "D", 2 }, { "C#", 1 }, { "Db", 0 }, { "d", 0 }, { " D", 0 },
    };

    OpenTokenPopover chord ("C", "D", "Major");

    for (const auto& c : cases)
    {
        ChordEditPopover::setComboText (chord.popover.rootCombo, c.text);
        EXPECT_EQ (chord.popover.rootCombo.getSelectedId(), c.selectedId) << c.text;
        EXPECT_EQ (chord.popover.rootCombo.getText(), juce::String (c.text));
    }
}

TEST (ChordEditVocabulary, TheBassNoteMenuMirrorsTheBassListAndTicksTheBass)
{
    OpenTokenPopover chord ("G7/B");
    auto& popover = chord.popover;
    EXPECT_EQ (menuTexts (popover.makeSlashChordMenu()), "None C D E F G A [B] C# D# F# G# A#");

    juce::StringArray drafts;
    popover.onDraftChanged = [&drafts] (int, const juce::String& token) { drafts.add (token); };

    // The menu has 13 entries, so 14 is one past its end; 0 is what JUCE reports when a menu is
    // dismissed.
    for (const auto outside : { 0, -1, 14 })
        popover.applySlashChordMenuResult (outside);

    EXPECT_TRUE (drafts.isEmpty());
    EXPECT_EQ (popover.buildToken(), "G7/B");

    // Results count from 1 with None first, which makes the tenth entry D#. Result 1 therefore
    // takes the bass away.
    popover.applySlashChordMenuResult (10);
    EXPECT_EQ (popover.buildToken(), "G7/D#");
    popover.applySlashChordMenuResult (1);
    EXPECT_EQ (popover.buildToken(), "G7");
    EXPECT_EQ (drafts.joinIntoString (" "), "G7/D# G7");
}

TEST (ChordEditVocabulary, TheMoreMenuOffersEachFamilysUncommonExtensions)
{
    // These are the extensions left over from the commoner ones: 23 of the 29 items of major and 9
    // of the 15 of m. A quality without a row has no family list and so nothing to offer.
    const struct { const char* family; const char* extensions; } cases[] {
        { "major", "6/9 maj9 11 maj11 13 maj13 7b5 7#5 7b9 7#9 7#11 7alt 9#11 13b9 13#9 13#11 9#5 maj7#5 maj9#5 maj13(#5) maj7(#11) maj9(#11) maj13(#11)" },
        { "m", "7b5 6/9 maj9 11 maj11 13 13add11 13(#11) maj13" },
        { "sus4", "13 maj13" },
        { "dim", "" }, { "aug", "" }, { "sus2", "" }, { "5", "" }, { "m7#5", "" },
    };

    ChordEditPopover popover;

    for (const auto& c : cases)
    {
        popover.setQualityControls (c.family);
        const auto extensions = popover.otherExtensionsOfFamily();
        // The same string serves for the menu below, since with just the family set no entry is
        // ticked or disabled.
        EXPECT_EQ (extensions.joinIntoString (" "), juce::String (c.extensions)) << c.family;
        EXPECT_EQ (menuTexts (popover.makeExtensionMenu (extensions)), juce::String (c.extensions)) << c.family;
    }
}

TEST (ChordEditVocabulary, AnExtensionFromTheMenuEndsARestAndIsTicked)
{
    OpenTokenPopover chord ("Cm");
    auto& popover = chord.popover;
    popover.restChip.setToggleState (true, juce::dontSendNotification);
    // The list is taken once and handed to both the menu and its result handler, so that a result
    // means the same entry in both.
    const auto extensions = popover.otherExtensionsOfFamily();

    for (const auto outside : { 0, -1, extensions.size() + 1 })
        popover.applyExtensionMenuResult (extensions, outside);

    EXPECT_EQ (popover.buildToken(), "R");

    // The seventh of the nine entries is 13add11. It is added to the root and family that the rest
    // had left in place.
    popover.applyExtensionMenuResult (extensions, 7);
    EXPECT_FALSE (popover.restChip.getToggleState());
    EXPECT_EQ (popover.buildToken(), "Cm13add11");
    EXPECT_EQ (menuTexts (popover.makeExtensionMenu (extensions)), "7b5 6/9 maj9 11 maj11 13 [13add11] 13(#11) maj13");
}

TEST (ChordEditVocabulary, QuickChordsTickTheDraftAndAPickKeepsTheBass)
{
    OpenTokenPopover chord ("Am/C");
    auto& popover = chord.popover;
    // A copy, so the expectations below do not move if the popover rebuilds its suggestions after
    // a pick.
    const auto suggestions = popover.scaleChordSuggestions;
    ASSERT_EQ (suggestions.size(), 7u);

    juce::StringArray expected;

    // The tick compares root and quality and ignores the bass, so Am/C still ticks the A minor
    // entry.
    for (const auto& suggestion : suggestions)
        expected.add (suggestion.root == "A" && suggestion.quality == "m" ? "[" + suggestion.label + "]" : suggestion.label);

    EXPECT_EQ (menuTexts (popover.makeQuickChordsMenu()), expected.joinIntoString (" "));

    popover.restChip.setToggleState (true, juce::dontSendNotification);
    // Suggestions are indexed from 0, unlike menu results, so 7 is one past the last of the seven
    // and must not end the rest.
    popover.applyScaleChordSuggestion (7);
    EXPECT_EQ (popover.buildToken(), "R");

    popover.applyScaleChordSuggestion (1);
    EXPECT_FALSE (popover.restChip.getToggleState());
    EXPECT_EQ (popover.buildToken(), suggestions[1].root + suggestions[1].quality + "/C");

    popover.openEmptyState();
    // With no chord open a suggestion is not taken, and the root stays at that of the earlier
    // pick.
    popover.applyScaleChordSuggestion (4);
    EXPECT_EQ (popover.rootCombo.getText(), suggestions[1].root);
}

TEST (ChordEditVocabulary, APadRowGivesSixEqualCellsAndTheRestToTheLast)
{
    // Six gaps of 4 px come off the width and the rest is divided by seven. For 200 that is 176 /
    // 7 = 25 with 1 left over, so the last pad is 26 wide; for 100 it is 76 / 7 = 10 with 6 over,
    // giving 16. At 24 nothing is left and the pads have no width.
    const struct
    {
        int x, width;
        std::array<int, 7> lefts, widths;
    } cases[] {
        { 10, 200, { 10, 39, 68, 97, 126, 155, 184 }, { 25, 25, 25, 25, 25, 25, 26 } },
        { 0, 100, { 0, 14, 28, 42, 56, 70, 84 }, { 10, 10, 10, 10, 10, 10, 16 } },
        { 0, 31, { 0, 5, 10, 15, 20, 25, 30 }, { 1, 1, 1, 1, 1, 1, 1 } },
        { 0, 24, { 0, 4, 8, 12, 16, 20, 24 }, { 0, 0, 0, 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        const auto bounds = ChordEditPopover::padRowBounds (c.x, 7, c.width);

        for (size_t i = 0; i < bounds.size(); ++i)
        {
            EXPECT_EQ (bounds[i], juce::Rectangle<int> (c.lefts[i], 7, c.widths[i], 24)) << "width " << c.width << ", pad " << i;
        }
    }
}
