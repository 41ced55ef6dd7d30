/*
 * Drives a real SectionRowComponent and its overflow menu through synthetic mouse events and
 * direct field writes, then checks layout, hit codes, texts, selection, drag reordering, hover,
 * menu contents and painted pixels. The Row fixture owns the component and wires its callbacks to
 * vectors and counters, so a test reads both what the row changed in itself and what it reported.
 * Tests set the chain, width and selectedIndex first, because the layout, and with it the chip
 * positions, follows from them. Pointer positions are local to the row, and a drag needs press,
 * drag and release in that order since the row carries the state from one event to the next.
 */
#include "HostLocale.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeTestSupport.h"
#include "state/SectionChainNames.h"
#include "views/SectionRowComponent.h"
#include "views/SectionRowOverflowMenu.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
    // Order and duplicates in the list are kept. Only the name is set, so every other field of a
    // section keeps its default.
    SectionMode::SectionChain chainNamed (std::initializer_list<const char*> names)
    {
        SectionMode::SectionChain chain;

        for (const auto* name : names)
        {
            SectionMode::SectionData section;
            section.name = name;
            chain.add (section);
        }

        return chain;
    }

    /** Sections named "S0", "S1" ..., so a name tells where a section started. */
    SectionMode::SectionChain chainOfSize (int count)
    {
        SectionMode::SectionChain chain;

        for (int index = 0; index < count; ++index)
        {
            SectionMode::SectionData section;
            section.name = "S" + juce::String (index);
            chain.add (section);
        }

        return chain;
    }

    // Both ends are included, so range (0, 4) gives 0, 1, 2, 3, 4. An empty chain asks for range
    // (0, -1), which has size 0, and the clamp keeps a still lower end from turning into a huge
    // unsigned size.
    std::vector<int> range (int first, int last)
    {
        std::vector<int> values ((size_t) juce::jmax (last - first + 1, 0));
        std::iota (values.begin(), values.end(), first);
        return values;
    }

    // Takes the list by value, so the caller's copy stays as it was. The extra values go at the
    // end without sorting, and a comparison with the result therefore also checks order.
    std::vector<int> joined (std::vector<int> values, std::initializer_list<int> more)
    {
        values.insert (values.end(), more);
        return values;
    }

    /** A row as the editor places it: 330 x 24 at (20, 131). */
    struct Row
    {
        // The callbacks capture this, so a Row has to stay where it was built: a copied or moved
        // one would go on reporting into the old object.
        explicit Row (SectionMode::SectionChain chain, int width = 330, int height = 24)
        {
            row.setBounds (20, 131, width, height);
            row.sections = std::move (chain);
            row.onSectionSelected = [this] (int index) { selected.push_back (index); };
            row.onSectionDoubleClicked = [this] (int index) { doubleClicked.push_back (index); };
            row.onSectionsReordered = [this] { ++reorders; };
            row.onAddSection = [this] { ++adds; };
            row.onHoverChanged = [this] { ++hoverChanges; };
            row.onSectionContextMenu = [this] (int index, juce::Component* component, juce::Point<int> screen)
            {
                contextMenus.push_back ({ index, component, screen });
            };
        }

        // Every event names its own position as the mouse-down position and says the mouse was not
        // dragged. The row can therefore learn about a drag only from what it stored in mouseDown,
        // not from the distance inside the event. The component is called directly, so no window
        // or message loop is involved.
        juce::MouseEvent at (juce::Point<float> position, juce::ModifierKeys mods, int clicks = 1)
        {
            const auto time = juce::Time::getCurrentTime();
            return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                     &row, &row, time, position, time, clicks, false };
        }

        // The left button is the default; popup tests pass other modifiers. The position is handed
        // over as it is, so a test can also press in gaps or beyond the chips.
        void press (juce::Point<float> position, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
        {
            row.mouseDown (at (position, mods));
        }

        /** The middle of the chip at a position of the row's current layout. */
        juce::Point<float> chip (int position) const
        {
            // The layout is read anew on each call, so the result follows a changed chain or
            // width. With six sections at width 330, position 1 lies at 1 * 53.2 + 24.6 = 77.8.
            // The argument counts chips, not sections: the last chip may show section 20. There is
            // no bounds check, so a position past the last visible chip yields a point that is on
            // no section.
            const auto layout = row.getLayout();
            return { (float) position * (layout.chipWidth + 4.0f) + layout.chipWidth / 2.0f, 12.0f };
        }

        void drag (juce::Point<float> position) { row.mouseDrag (at (position, juce::ModifierKeys::leftButtonModifier)); }
        // The release carries no modifiers, so mouseUp has to finish the gesture from the state
        // the press and the drags left behind.
        void release (juce::Point<float> position) { row.mouseUp (at (position, {})); }

        // One reported popup request. Keeping the component pointer and the screen point lets a
        // test check where a menu would be anchored, not only which section was meant.
        struct ContextMenu
        {
            int index;
            juce::Component* row;
            juce::Point<int> screen;
        };

        SectionRowComponent row;
        // The vectors keep every report in order, so a missing, repeated or misplaced callback
        // shows up. The counters below serve callbacks that have no argument.
        std::vector<int> selected, doubleClicked;
        std::vector<ContextMenu> contextMenus;
        int reorders = 0, adds = 0, hoverChanges = 0;
    };


    // Each channel may differ by up to 2, which absorbs rounding when translucent colours are
    // blended: 100 against 102 passes, 100 against 103 fails. Alpha is compared too, so a pixel
    // left transparent does not pass for an opaque one.
    void expectRowColourNear (juce::Colour actual, juce::Colour expected, const juce::String& where)
    {
        const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 2; };
        EXPECT_TRUE (near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen())
                     && near (actual.getBlue(), expected.getBlue()) && near (actual.getAlpha(), expected.getAlpha()))
            << where << ": painted " << actual.toDisplayString (true) << ", expected " << expected.toDisplayString (true);
    }
}

// The widths share out what is left after the fixed parts: 34 for the overflow chip, 26 for the
// add chip and 4 per gap. Six sections at 330 give (330 - 34 - 26 - 6 * 4) / 5 = 49.2. A full
// chain of 32 has no add chip, which gives (330 - 34 - 5 * 4) / 5 = 55.2. Five sections need no
// overflow chip and get (330 - 26 - 5 * 4) / 5 = 56.8.
TEST (SectionRowLayout, ChipsShareTheRowAndASelectedHiddenSectionTakesTheLastChip)
{
    const struct
    {
        int sections;
        int width;
        int selected;
        std::vector<int> visible;
        bool overflow;
        // The expected widths stay between 44 and 58. At width 200, three chips beside the two
        // fixed ones would get (200 - 60 - 16) / 3 = 41.3, which is too narrow, so two are shown;
        // their share of 64 is then cut to 58.
        float chipWidth;
    } cases[] = {
        { 0, 330, -1, {}, false, 58.0f },
        { 1, 330, 0, { 0 }, false, 58.0f },
        { 1, 120, 0, { 0 }, false, 58.0f },
        { 1, 60, 0, { 0 }, false, 44.0f }, // one chip never gives way to an overflow chip
        { 5, 330, 4, range (0, 4), false, 56.8f },
        { 5, 120, 4, { 0 }, true, 52.0f }, // even five fall back to one chip and the overflow chip
        { 5, 60, 0, { 0 }, true, 44.0f },
        { 6, 330, 0, range (0, 4), true, 49.2f },
        { 6, 330, 5, { 0, 1, 2, 3, 5 }, true, 49.2f },
        { 6, 200, 4, { 0, 4 }, true, 58.0f }, // two chips fit; the second is the selection's
        { 6, 120, 5, { 0 }, true, 52.0f }, // a single chip stays the first section's
        { 6, 60, 0, { 0 }, true, 44.0f },
        { 32, 330, 0, range (0, 4), true, 55.2f }, // no add chip leaves more room
        { 32, 330, 20, { 0, 1, 2, 3, 20 }, true, 55.2f },
        { 32, 330, 99, { 0, 1, 2, 3, 31 }, true, 55.2f }, // a selection past the end means the last
        { 32, 330, -1, range (0, 4), true, 55.2f },
        { 32, 120, 20, { 0 }, true, 58.0f },
        { 32, 60, 20, { 0 }, true, 44.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sections) + " sections, " + juce::String (c.width) + " wide, selected " + juce::String (c.selected));
        Row fixture (chainOfSize (c.sections), c.width);
        // Has to be set before getLayout, because the selection decides which section gets the
        // last chip.
        fixture.row.selectedIndex = c.selected;

        const auto layout = fixture.row.getLayout();
        EXPECT_EQ (layout.visibleIndices, c.visible);
        EXPECT_EQ (layout.showOverflow, c.overflow);
        EXPECT_NEAR (layout.chipWidth, c.chipWidth, 1.0e-4f);

        // Every section is either on a chip or in the overflow menu, once, in chain order.
        auto all = joined (c.visible, {});
        const auto hidden = fixture.row.getHiddenSectionIndices (layout);
        EXPECT_TRUE (std::is_sorted (hidden.begin(), hidden.end()));
        all.insert (all.end(), hidden.begin(), hidden.end());
        std::sort (all.begin(), all.end());
        // Comparing the sorted union with the full range catches a section that is lost as well as
        // one that appears both on a chip and in the menu.
        EXPECT_EQ (all, range (0, c.sections - 1));
    }

    // The chips show 0 to 3 and 20, so the hidden list starts with 4, whose place was taken, and
    // skips 20 in the middle.
    Row displaced (chainOfSize (32));
    displaced.row.selectedIndex = 20;
    EXPECT_EQ (displaced.row.getHiddenSectionIndices (displaced.row.getLayout()), joined (range (4, 19), { 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31 }))
        << "the section the selection displaced is listed";
}

// The cases sit on either side of each edge. With six sections chip 0 covers 0 to 49.2, chip 4
// covers 212.8 to 262, the overflow chip 266 to 300 and the add chip 304 to 330. Right and bottom
// edges are exclusive. A section chip answers with the index of its section, not with its place in
// the row, which is why x = 240 gives 5 when section 5 is selected.
TEST (SectionRowLayout, HitCodesFollowTheChipsAndStopAtTheirBottomEdge)
{
    const struct
    {
        int sections;
        int selected;
        int x, y;
        int code;
    } cases[] = {
        { 0, -1, 0, 0, SectionRowComponent::addChipCode }, // the add chip alone starts the row
        { 0, -1, 25, 23, SectionRowComponent::addChipCode },
        { 0, -1, 26, 10, SectionRowComponent::noChipCode },
        { 6, 0, 0, 0, 0 },
        { 6, 0, 49, 23, 0 },
        { 6, 0, 50, 10, SectionRowComponent::noChipCode }, // the gap after chip 0 (49.2 .. 53.2)
        { 6, 0, 54, 10, 1 },
        { 6, 0, 261, 10, 4 },
        { 6, 0, 263, 10, SectionRowComponent::noChipCode },
        { 6, 0, 266, 10, SectionRowComponent::overflowChipCode },
        { 6, 0, 299, 10, SectionRowComponent::overflowChipCode },
        { 6, 0, 300, 10, SectionRowComponent::noChipCode },
        { 6, 0, 304, 10, SectionRowComponent::addChipCode },
        { 6, 0, 329, 10, SectionRowComponent::addChipCode },
        { 6, 0, 330, 10, SectionRowComponent::noChipCode },
        { 6, 0, 10, 24, SectionRowComponent::noChipCode }, // y equal to the chip height
        { 6, 0, 10, -1, SectionRowComponent::noChipCode },
        { 6, 0, -1, 10, SectionRowComponent::noChipCode },
        { 6, 5, 240, 10, 5 }, // the selection on the last chip
        { 5, 0, 304, 10, SectionRowComponent::addChipCode }, // without overflow the add chip follows the chips
        { 32, 0, 296, 10, SectionRowComponent::overflowChipCode },
        { 32, 0, 329, 10, SectionRowComponent::overflowChipCode },
        { 32, 0, 330, 10, SectionRowComponent::noChipCode }, // where the add chip would be
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sections) + " sections at " + juce::String (c.x) + ", " + juce::String (c.y));
        Row fixture (chainOfSize (c.sections));
        fixture.row.selectedIndex = c.selected;
        EXPECT_EQ (fixture.row.getChipAtPosition ({ c.x, c.y }), c.code);
    }

    Row full (chainOfSize (32));

    // The scan goes past the 330 x 24 row on all sides, so an add chip left just outside the
    // bounds would be found too. The assertion ends the test at the first hit instead of reporting
    // thousands of points.
    for (int y = -2; y < 28; ++y)
        for (int x = -2; x < 400; ++x)
            ASSERT_NE (full.row.getChipAtPosition ({ x, y }), SectionRowComponent::addChipCode) << "a full chain has no add chip: " << x << ", " << y;

    // A tall row keeps its chips at the top, 36 high at most.
    Row tall (chainOfSize (2), 330, 80);
    EXPECT_EQ (tall.row.getChipHeight(), 36);
    EXPECT_EQ (tall.row.getChipAtPosition ({ 10, 35 }), 0);
    EXPECT_EQ (tall.row.getChipAtPosition ({ 10, 36 }), SectionRowComponent::noChipCode);
}

namespace
{
    // Kept apart from the tests so that the same table can run under two locales. A name that
    // starts with a short label and a dash supplies its own label; otherwise the index does, with
    // letters up to Z at 25 and numbers from 27 at 26. A name of a single character is its own
    // label and keeps its case, so "x" stays "x" while "c - Chorus" becomes "C".
    void expectLabelsAndFullNames()
    {
        const struct
        {
            const char* name;
            int index;
            const char* label;
            const char* fullName;
        } cases[] = {
            { "Verse", 1, "B", "B - Verse" },
            { "C - Chorus", 2, "C", "C - Chorus" },
            { "c - Chorus", 0, "C", "C - Chorus" },
            { "x", 4, "x", "x" },
            { "A", 0, "A", "A" },
            { "  Verse  ", 25, "Z", "Z - Verse" },
            { "\u00a0Verse\u2007", 1, "B", "B - Verse" }, // no-break and figure spaces are blanks in every locale
            { "A long name with no label", 26, "27", "27 - A long name with no label" },
            { "Outro", 31, "32", "32 - Outro" },
            { "Br \xe2\x80\x93 Bridge", 3, "BR", "BR - Bridge" }, // an en dash separates as well, and reads back as " - "
            { "D - d", 3, "D", "D" }, // a description that only repeats the label is dropped
            { "i - I", 0, "I", "I" }, // only ASCII letters are raised, in every locale
            { "\u00e9 - Intro", 0, "\u00e9", "\u00e9 - Intro" },
            { "-", 0, "-", "-" },
        };

        for (const auto& c : cases)
        {
            // The names hold characters beyond ASCII, so the bytes are wrapped as UTF-8
            // explicitly; a juce::String built straight from a char pointer expects plain ASCII.
            // The expected texts below need the same wrapping.
            const auto name = juce::String (juce::CharPointer_UTF8 (c.name));
            EXPECT_EQ (SectionRowComponent::sectionLabel (name, c.index), juce::String (juce::CharPointer_UTF8 (c.label))) << c.name;
            EXPECT_EQ (SectionRowComponent::fullDisplayName (name, c.index), juce::String (juce::CharPointer_UTF8 (c.fullName))) << c.name;
        }
    }

    using SectionRowTextInATurkishHost = InATurkishHost<>;
}

TEST (SectionRowText, LabelsAndFullNamesForChipsMenusAndTooltips)
{
    expectLabelsAndFullNames();
}

// The expectations do not change with the locale. The "i - I" row is the sensitive one: Turkish
// casing pairs a plain i with a dotted capital, so raising the label by the host's rules would not
// give "I".
TEST_F (SectionRowTextInATurkishHost, LabelsAndFullNamesForChipsMenusAndTooltips)
{
    expectLabelsAndFullNames();
}

// The key and the scale are trimmed and joined by a space only when both are there, so a missing
// scale leaves "C" and a missing key leaves "Loc". With both empty there is no badge even though
// ownScale is set.
TEST (SectionRowText, BadgesShowOnlyAnOwnScaleShortened)
{
    const struct
    {
        bool ownScale;
        const char* rootKey;
        const char* scale;
        const char* badge;
    } cases[] = {
        { true, "F#", "Harmonic Minor", "F# Harm m" }, // a long spelling is normalised, then shortened
        { true, "D", "Dorian", "D Dor" },
        { true, " D ", " Dorian ", "D Dor" },
        { true, "\u00a0D\u2007", "\u202fDorian\u00a0", "D Dor" },
        { true, "Bb", "Natural Minor", "Bb Min" },
        { true, "A", "Pent. Major", "A Pent M" },
        { true, "E", "Blues", "E Blues" },
        { true, "C", "Bebop", "C Bebop" }, // an unknown scale shows as typed, not as Major
        { true, "C", "", "C" },
        { true, "", "Locrian", "Loc" },
        { true, "", "", "" },
        { false, "F#", "Harmonic Minor", "" }, // following the song's scale shows no badge
    };

    for (const auto& c : cases)
    {
        SectionMode::SectionData section;
        section.ownScale = c.ownScale;
        // Some cases pad the text with no-break and other special spaces, which must be decoded as
        // UTF-8 before they can be recognised as blanks.
        section.rootKey = juce::CharPointer_UTF8 (c.rootKey);
        section.scale = juce::CharPointer_UTF8 (c.scale);
        EXPECT_EQ (SectionRowComponent::scaleBadgeText (section), c.badge) << c.rootKey << " " << c.scale << " own " << c.ownScale;
    }
}

// The tooltip spells the scale out in full, unlike the shortened badge, and adds it only when
// ownScale is set. Section 3 has a key and a scale but not that flag, so its tooltip is the name
// alone.
TEST (SectionRowText, TooltipsNameTheChipUnderTheMouse)
{
    auto chain = chainNamed ({ "A", "Verse", "C - Chorus", "Bridge" });
    chain[1].ownScale = true;
    chain[1].rootKey = "F#";
    chain[1].scale = "Harmonic Minor";
    chain[3].rootKey = "D"; // a key the section does not use
    chain[3].scale = "Dorian";
    Row fixture (chain);

    const struct
    {
        int hover;
        const char* tooltip;
    } cases[] = {
        { 1, "B - Verse (F# Harmonic Minor)" },
        { 2, "C - Chorus" },
        { 3, "D - Bridge" },
        { SectionRowComponent::overflowChipCode, "More sections" },
        { SectionRowComponent::addChipCode, "Add empty section" },
        { SectionRowComponent::noChipCode, "" },
        { 4, "" },
    };

    for (const auto& c : cases)
    {
        // Written directly instead of through mouseMove, so codes no pointer position would yield
        // can be tried as well. Code 4 is one past the last of the four sections and has to give
        // an empty text, not an out-of-range access.
        fixture.row.hoverCode = c.hover;
        EXPECT_EQ (fixture.row.getTooltip(), c.tooltip) << c.hover;
    }
}

// Selection happens on the press, not on the release, and is reported each time, so pressing
// section 2 twice records 2 twice. A release without a swap in between must not count as a
// reorder.
TEST (SectionRowMouse, APressSelectsAndReportsEvenAnAlreadySelectedSection)
{
    Row fixture (chainOfSize (4));

    fixture.press (fixture.chip (2));
    EXPECT_EQ (fixture.row.selectedIndex, 2);
    EXPECT_EQ (fixture.row.dragIndex, 2);
    fixture.release (fixture.chip (2));

    fixture.press (fixture.chip (2));
    fixture.release (fixture.chip (2));
    EXPECT_EQ (fixture.selected, (std::vector<int> { 2, 2 }));
    EXPECT_EQ (fixture.reorders, 0) << "no chip was crossed";
    EXPECT_EQ (fixture.row.dragIndex, -1);

    // A wobble inside the pressed chip moves nothing.
    fixture.press (fixture.chip (1));
    // Chip 1 spans 62 to 120 here, so x = 91 + 20 = 111 is still on it. The next point lies at y =
    // 52, below the 24 high row, and so is on no chip.
    fixture.drag (fixture.chip (1).translated (20.0f, 5.0f));
    fixture.drag (fixture.chip (1) + juce::Point<float> (0.0f, 40.0f)); // below the chips
    fixture.release (fixture.chip (1));
    EXPECT_EQ (fixture.reorders, 0);
    EXPECT_EQ (namesOf (fixture.row.sections), juce::StringArray ("S0", "S1", "S2", "S3"));
    EXPECT_FALSE (fixture.row.dragMoved);

    // A press between chips is on nothing.
    fixture.press ({ 58.0f, 12.0f });
    EXPECT_EQ (fixture.selected.size(), 3u);
}

// A left click with Ctrl held counts as a popup click just like the right button. The press leaves
// dragIndex at -1, and this is what keeps the drag that follows from reordering, although that
// drag comes with the left button.
TEST (SectionRowMouse, APopupClickOpensTheSectionMenuWithoutSelectingOrDragging)
{
    for (const auto mods : { juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier) })
    {
        SCOPED_TRACE (mods.getRawFlags());
        Row fixture (chainOfSize (4));
        fixture.row.selectedIndex = 0;

        fixture.press (fixture.chip (2), mods);
        ASSERT_EQ (fixture.contextMenus.size(), 1u);
        EXPECT_EQ (fixture.contextMenus[0].index, 2);
        EXPECT_EQ (fixture.contextMenus[0].row, &fixture.row);
        // The row has no parent, so its own top left corner is the screen offset. Chip 2 is
        // centred at (153, 12), which becomes (173, 143).
        EXPECT_EQ (fixture.contextMenus[0].screen, fixture.chip (2).roundToInt() + juce::Point<int> (20, 131)) << "in screen coordinates";
        EXPECT_EQ (fixture.row.selectedIndex, 0);
        EXPECT_TRUE (fixture.selected.empty());
        EXPECT_EQ (fixture.row.dragIndex, -1);

        fixture.drag (fixture.chip (3));
        fixture.release (fixture.chip (3));
        EXPECT_EQ (namesOf (fixture.row.sections), juce::StringArray ("S0", "S1", "S2", "S3"));
        EXPECT_EQ (fixture.reorders, 0);
    }
}

// Each time the pointer reaches another section's chip, the dragged section trades places with it
// and dragIndex moves along, so the next swap starts from the new place. Gaps, the overflow chip
// and the add chip leave the order alone and do not end the drag.
TEST (SectionRowMouse, ADragSwapsStepByStepAndTheSelectionTravelsWithItsSection)
{
    Row fixture (chainOfSize (6));

    fixture.press (fixture.chip (0));
    fixture.drag (fixture.chip (1));
    EXPECT_EQ (namesOf (fixture.row.sections), juce::StringArray ("S1", "S0", "S2", "S3", "S4", "S5"));
    EXPECT_EQ (fixture.row.selectedIndex, 1);
    // The dragged section now occupies this chip itself. If dragIndex had not followed the swap,
    // this move would swap the two straight back.
    fixture.drag (fixture.chip (1).translated (10.0f, 0.0f));
    fixture.drag ({ 51.0f, 12.0f }); // the gap between chips
    fixture.drag (fixture.chip (2));
    EXPECT_EQ (namesOf (fixture.row.sections), juce::StringArray ("S1", "S2", "S0", "S3", "S4", "S5"));
    fixture.drag ({ 280.0f, 12.0f }); // the overflow chip
    fixture.drag ({ 310.0f, 12.0f }); // the add chip
    EXPECT_EQ (fixture.row.dragIndex, 2);
    EXPECT_TRUE (fixture.row.dragMoved);
    EXPECT_EQ (fixture.reorders, 0) << "reported once, on release";

    fixture.release (fixture.chip (2));
    EXPECT_EQ (fixture.reorders, 1);
    EXPECT_EQ (fixture.row.selectedIndex, 2);
    EXPECT_EQ (fixture.row.sections[fixture.row.selectedIndex].name, "S0") << "the dragged section is still the selected one";
    EXPECT_EQ (fixture.row.dragIndex, -1);
    EXPECT_FALSE (fixture.row.dragMoved);

    // A pointer that jumps over chips swaps only with the chip it lands on.
    fixture.press (fixture.chip (2));
    fixture.drag (fixture.chip (0));
    fixture.release (fixture.chip (0));
    EXPECT_EQ (namesOf (fixture.row.sections), juce::StringArray ("S0", "S2", "S1", "S3", "S4", "S5"));
    EXPECT_EQ (fixture.row.selectedIndex, 0);
    EXPECT_EQ (fixture.reorders, 2);
}

TEST (SectionRowMouse, ASelectionDisplacedByAnotherDraggedSectionFollowsItsOwnSection)
{
    // The editor may move the selection while a drag runs (a follower, a host-driven jump).
    Row fixture (chainOfSize (4));
    fixture.press (fixture.chip (0));
    // The press selected section 0; this moves the selection to S2 while dragIndex still points at
    // S0, so the two indices have to be tracked separately from here on.
    fixture.row.selectedIndex = 2;

    fixture.drag (fixture.chip (1));
    EXPECT_EQ (fixture.row.selectedIndex, 2) << "a swap elsewhere leaves it";
    // S0 goes from 1 to 2 and S2 from 2 to 1. The selection stands on the section that was pushed
    // aside, so it has to move the opposite way to the drag.
    fixture.drag (fixture.chip (2));
    EXPECT_EQ (namesOf (fixture.row.sections), juce::StringArray ("S1", "S2", "S0", "S3"));
    EXPECT_EQ (fixture.row.selectedIndex, 1);
    EXPECT_EQ (fixture.row.sections[fixture.row.selectedIndex].name, "S2");
}

TEST (SectionRowMouse, AddChipDoubleClicksAndHover)
{
    // Without sections the add chip begins at x = 0, so this one point tests it with both buttons.
    Row empty (chainOfSize (0));
    empty.press ({ 5.0f, 5.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (empty.adds, 0) << "only the left button adds";
    empty.press ({ 5.0f, 5.0f });
    EXPECT_EQ (empty.adds, 1);
    EXPECT_TRUE (empty.selected.empty());

    Row fixture (chainOfSize (3));
    const juce::Point<float> addChip { 199.0f, 12.0f }; // after three chips of 58: 186 to 212
    fixture.press (addChip);
    EXPECT_EQ (fixture.adds, 1);

    // Three double clicks, one report: the second uses the wrong button and the third is not on a
    // section.
    fixture.row.mouseDoubleClick (fixture.at (fixture.chip (1), juce::ModifierKeys::leftButtonModifier, 2));
    fixture.row.mouseDoubleClick (fixture.at (fixture.chip (2), juce::ModifierKeys::rightButtonModifier, 2));
    fixture.row.mouseDoubleClick (fixture.at (addChip, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (fixture.doubleClicked, (std::vector<int> { 1 }));

    // Hover is reported when the chip under the mouse changes, and always on leaving.
    fixture.row.mouseMove (fixture.at (fixture.chip (1), {}));
    fixture.row.mouseMove (fixture.at (fixture.chip (1).translated (5.0f, 0.0f), {}));
    EXPECT_EQ (fixture.row.hoverCode, 1);
    EXPECT_EQ (fixture.hoverChanges, 1);
    fixture.row.mouseMove (fixture.at (addChip, {}));
    EXPECT_EQ (fixture.row.hoverCode, SectionRowComponent::addChipCode);
    EXPECT_EQ (fixture.row.getTooltip(), "Add empty section");
    // The add chip ends at 212, so x = 320 is inside the row but on nothing. Going from a chip to
    // nothing counts as a change, the third one.
    fixture.row.mouseMove (fixture.at ({ 320.0f, 12.0f }, {}));
    EXPECT_EQ (fixture.row.hoverCode, SectionRowComponent::noChipCode);
    EXPECT_EQ (fixture.hoverChanges, 3);
    // The hover code is already noChipCode at this point, yet leaving is still reported, which
    // raises the count from 3 to 4.
    fixture.row.mouseExit (fixture.at ({ 400.0f, 12.0f }, {}));
    EXPECT_EQ (fixture.hoverChanges, 4);
    EXPECT_EQ (fixture.row.hoverCode, SectionRowComponent::noChipCode);
}

// Item IDs are positions in the hidden list plus one, because a popup menu returns 0 when it is
// dismissed. The caller has to pass choose the same list that build was given, as an ID means
// nothing without it.
TEST (SectionRowOverflow, TheMenuListsHiddenSectionsAndAChoiceSelectsOne)
{
    Row fixture (chainOfSize (32));
    fixture.row.selectedIndex = 20;
    auto hidden = fixture.row.getHiddenSectionIndices (fixture.row.getLayout());
    ASSERT_EQ (hidden.front(), 4) << "the section the selection displaced";

    const auto menu = SectionRowOverflowMenu::build (fixture.row, hidden);
    EXPECT_EQ (menu.getNumItems(), (int) hidden.size());
    juce::PopupMenu::MenuItemIterator items (menu);
    // The iterator has no current item until next() has been called once, so this must come before
    // getItem. The text is the full display name: S4 at index 4 gets the label E.
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().itemID, 1);
    EXPECT_EQ (items.getItem().text, "E - S4");
    EXPECT_FALSE (items.getItem().isTicked);

    SectionRowOverflowMenu::choose (fixture.row, hidden, 1);
    EXPECT_EQ (fixture.row.selectedIndex, 4);
    EXPECT_EQ (fixture.selected, (std::vector<int> { 4 }));
    EXPECT_EQ (fixture.row.getLayout().visibleIndices, range (0, 4)) << "the chosen section is on a chip again";

    // Zero, a negative number and one past the last ID all miss the list. None may change the
    // selection or report anything.
    for (const auto result : { 0, -1, (int) hidden.size() + 1 })
        SectionRowOverflowMenu::choose (fixture.row, hidden, result);

    EXPECT_EQ (fixture.row.selectedIndex, 4) << "a dismissed menu changes nothing";
    EXPECT_EQ (fixture.selected.size(), 1u);

    // A row too narrow for the selection's chip lists it, ticked; choosing it reports it again.
    Row narrow (chainOfSize (32), 120);
    narrow.row.selectedIndex = 20;
    hidden = narrow.row.getHiddenSectionIndices (narrow.row.getLayout());
    const auto position = (int) (std::find (hidden.begin(), hidden.end(), 20) - hidden.begin());
    const auto narrowMenu = SectionRowOverflowMenu::build (narrow.row, hidden);
    juce::PopupMenu::MenuItemIterator narrowItems (narrowMenu);
    int ticked = 0;

    while (narrowItems.next())
    {
        if (narrowItems.getItem().isTicked)
        {
            ++ticked;
            EXPECT_EQ (narrowItems.getItem().itemID, position + 1);
        }
    }

    EXPECT_EQ (ticked, 1);
    SectionRowOverflowMenu::choose (narrow.row, hidden, position + 1);
    EXPECT_EQ (narrow.selected, (std::vector<int> { 20 }));

    // A list taken before the chain shrank names no section that is gone.
    narrow.row.sections = chainOfSize (3);
    EXPECT_EQ (SectionRowOverflowMenu::build (narrow.row, hidden).getNumItems(), 2);
}

// Selected, playing and hovered are put on three different chips, so each look can be sampled by
// itself. Chip 0 has none of them and serves as the plain case.
TEST (SectionRowPaint, ChipFillsAndBarsComeFromTheThemeRoles)
{
    for (const auto mode : { varnik::theme::Selection::dark, varnik::theme::Selection::light })
    {
        const ScopedTheme theme ({ 0, mode });
        // Fetched after the theme object is created, so the expected colours belong to the mode
        // that paint will use.
        const auto& palette = varnik::theme::palette();
        SCOPED_TRACE (mode);

        Row fixture (chainOfSize (6));
        fixture.row.selectedIndex = 1;
        fixture.row.playingIndex = 3;
        fixture.row.hoverCode = 2;
        // The image is cleared to transparent, so any pixel the row does not paint can be
        // recognised later.
        juce::Image image (juce::Image::ARGB, 330, 24, true);
        {
            // The inner scope destroys the graphics context before the pixels are read, so drawing
            // that the context may hold back has reached the image by then.
            juce::Graphics g (image);
            fixture.row.paint (g);
        }

        // Chip i spans i * 53.2 to i * 53.2 + 49.2; its label sits around the middle.
        expectRowColourNear (image.getPixelAt (4, 12), palette.surface0, "an unselected chip");
        expectRowColourNear (image.getPixelAt (57, 12), palette.surface1, "the selected chip");
        expectRowColourNear (image.getPixelAt (77, 20), palette.mauve, "the selected chip's bar");
        expectRowColourNear (image.getPixelAt (77, 21), palette.mauve, "the selected chip's bar");
        expectRowColourNear (image.getPixelAt (57, 20), palette.surface1, "beside the bar");
        expectRowColourNear (image.getPixelAt (110, 12), palette.surface0.overlaidWith (palette.surface1.withAlpha ((juce::uint8) 184)),
                          "the hovered chip");
        // The playing bar is sampled at the top, y = 4, and the selection's at the bottom, y = 20
        // and 21, so both could show on one chip.
        expectRowColourNear (image.getPixelAt (184, 4), palette.mauve, "the playing chip's bar");
        expectRowColourNear (image.getPixelAt (163, 12), palette.surface0.overlaidWith (palette.text.withAlpha ((juce::uint8) 31)),
                          "the playing chip");
        expectRowColourNear (image.getPixelAt (30, 4), palette.surface0, "no bar on a chip that is not playing");
        EXPECT_TRUE (image.getPixelAt (51, 12).isTransparent()) << "the row paints no background";
    }
}
