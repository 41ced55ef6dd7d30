/*
 * Checks the popover's chord ideas at two levels. The first tests call ChordIdeas directly:
 * findKey gives the key, describeSlot turns the tokens around an index into neighbours and recent
 * degrees, and makeIdeas turns ranked candidates into named, explained ideas. The later tests go
 * through ChordEditPopover, which keeps the ideas in contextualSuggestions and shows a page of
 * them from suggestionOffset on its buttons. They call buttonClicked and the update methods
 * directly and read the popover's members, so no mouse events take part. When a test writes those
 * members itself, it must call an update method before it looks at the buttons.
 */
#include "views/ChordEditPopover.h"
#include "views/ChordIdeas.h"

#include "engine/MusicTheory.h"

#include <gtest/gtest.h>

// The popover's ideas for a chord slot: the ranking's view of the draft, how each ranked
// candidate is named and explained, the key's chords after them, and the five buttons that
// page through the list.

namespace
{
    using Candidate = AmbientGenerator::RankedChordCandidate;

    // An unknown key is reported as a failure, but the test goes on with a default Key, because
    // calling value() on an empty optional would throw and hide which root and scale were at
    // fault.
    ChordIdeas::Key keyOf (const juce::String& root, const juce::String& scale)
    {
        const auto key = ChordIdeas::findKey (root, scale);
        EXPECT_TRUE (key.has_value()) << root << " " << scale;
        return key.value_or (ChordIdeas::Key {});
    }

    std::vector<EditableProgressionToken> tokensOf (const juce::String& progression)
    {
        return parseProgressionTokens (progression);
    }

    // Leaves commonTones and sharesMoreWithNext as a new candidate has them; the test of the
    // reason texts sets both afterwards. A degree of -1 marks a root that is not on the scale.
    Candidate candidate (int degree, int rootOffset, const juce::String& quality, int reason = 0)
    {
        Candidate c;
        c.degree = degree;
        c.rootOffset = rootOffset;
        c.quality = quality;
        c.reason = reason;
        return c;
    }

    /** "label symbol" per idea, outside ones marked "*". */
    juce::String namesOf (const std::vector<ChordIdeas::Idea>& ideas)
    {
        juce::StringArray names;

        for (const auto& idea : ideas)
            names.add (idea.label + " " + idea.chordSymbol + (idea.outsideKey ? "*" : ""));

        return names.joinIntoString (", ");
    }

    // Flattens a list of numbers into one string, so that a table row can state a whole list as a
    // literal, such as "1 4 5 3", and a mismatch prints both lists in full.
    template <typename Values>
    juce::String joined (const Values& values)
    {
        juce::StringArray texts;

        for (const auto& value : values)
            texts.add (juce::String (value));

        return texts.joinIntoString (" ");
    }
}

// Roots are semitones above the key's root, wrapped into 0 to 11, and -1 stands for no readable
// neighbour. In F, the Eb before the slot gives 3 - 5 = -2, which wraps to 10. Labels are filled
// in even where the ranking hears nothing: the unreadable Q keeps its text and R becomes "Rest".
TEST (ChordEditPopoverIdeas, TheSlotGivesTheRankingItsNeighboursInTheKeysFrame)
{
    // Eb is outside C major, R is a rest and Q cannot be read: none of them is heard.
    const auto tokens = tokensOf ("Dm7 Eb R G7 Q Am F");

    const struct
    {
        const char* key;
        int index;
        // Decides which token counts as the next one. Replacing slot 5 skips the Am that stands
        // there and finds F, while inserting at slot 5 pushes Am back and so finds Am itself.
        bool replaces;
        int previousRoot;
        const char* previousQuality;
        int nextRoot;
        const char* nextQuality;
        // Scale degrees counted from 0, for the tokens before the slot that lie on the scale. For
        // slot 99 in C, Dm7 gives 1, G7 gives 4, Am gives 5 and F gives 3. Eb adds no degree in C,
        // yet it still serves as a neighbour: the slot at -5 reports it as next root 3.
        const char* recentDegrees;
        const char* previousLabel;
        const char* nextLabel;
    } cases[] {
        { "C", 5, true, -1, "", 5, "", "1 4", "Q", "F" },
        { "C", 5, false, -1, "", 9, "m", "1 4", "Q", "Am" },
        { "C", 3, false, -1, "", 7, "7", "1", "Rest", "G7" },
        { "C", 4, true, 7, "7", 9, "m", "1 4", "G7", "Am" },
        { "C", -5, true, -1, "", 3, "", "", "", "Eb" },
        { "C", 99, true, 5, "", -1, "", "1 4 5 3", "F", "" },
        { "C", 99, false, 5, "", -1, "", "1 4 5 3", "F", "" },
        { "D", 1, false, 0, "m7", 1, "", "0", "Dm7", "Eb" },
        { "F", 2, true, 10, "", 2, "7", "5", "Eb", "G7" }, // the rest being replaced is no neighbour
    };

    for (const auto& c : cases)
    {
        // The index is passed as it stands, including -5 and 99. A negative index acts as slot 0,
        // so replacing there leaves Eb as the next chord, and one past the end acts as the end,
        // with F before it and nothing after.
        const auto slot = ChordIdeas::describeSlot (keyOf (c.key, "Major"), tokens, c.index, c.replaces, "Velvet");
        const auto at = juce::String (c.key) + " slot " + juce::String (c.index) + (c.replaces ? " replacing" : " inserting");
        EXPECT_EQ (slot.ranking.previousRoot, c.previousRoot) << at;
        EXPECT_EQ (slot.ranking.previousQuality, c.previousQuality) << at;
        EXPECT_EQ (slot.ranking.nextRoot, c.nextRoot) << at;
        EXPECT_EQ (slot.ranking.nextQuality, c.nextQuality) << at;
        EXPECT_EQ (joined (slot.ranking.recentDegrees), c.recentDegrees) << at;
        EXPECT_EQ (slot.previousLabel, c.previousLabel) << at;
        EXPECT_EQ (slot.nextLabel, c.nextLabel) << at;
        EXPECT_EQ (slot.ranking.moodName, "Velvet");
        // findScaleExact returns something that is dereferenced unchecked, so the scale name here
        // must be one that MusicTheory knows.
        EXPECT_EQ (slot.ranking.scaleIntervals, MusicTheory::findScaleExact ("Major")->intervals);
    }
}

// The root is the key's root plus the offset, wrapped at 12: in F, which is 5, an offset of 10
// gives 15 and so 3, or Eb. The numeral's case follows the quality, upper for major and lower for
// minor.
TEST (ChordEditPopoverIdeas, CandidatesAreNamedInTheKeyAndChromaticRootsSpeltFromIt)
{
    const auto key = keyOf ("F", "Major");
    // An empty slot is enough here, since these candidates carry reason 0, whose text names no
    // neighbour.
    const ChordIdeas::Slot slot;

    const struct
    {
        Candidate candidate;
        const char* label;
        const char* symbol;
        const char* root;
        const char* quality;
        // Follows the candidate's degree and not its pitch. The row with degree -1 and offset 4
        // lands on A, a note of F major, and is still marked as outside.
        bool outside;
    } cases[] {
        { candidate (-1, 10, "maj"), "bVII", "Eb", "Eb", "", true }, // a flat seven in F, not D#
        { candidate (3, 5, ""), "IV", "A#", "A#", "", false },        // roots of the scale keep their sharp names
        { candidate (1, 2, "m7"), "ii", "Gm7", "G", "m7", false },
        { candidate (6, 11, "dim"), "viidim", "Edim", "E", "dim", false },
        { candidate (7, 8, "m7"), "bvi", "Dbm7", "Db", "m7", true },  // a degree past the scale is outside too
        { candidate (-1, 4, "mM7"), "iii", "Am(maj7)", "A", "m(maj7)", true },
        { candidate (0, 0, "Major"), "I", "F", "F", "", false },      // written as the popover writes it
    };

    for (const auto& c : cases)
    {
        // makeIdeas adds the key's own chords after the ranked ones, so the candidate under test
        // is the first entry and the rest of the list is left alone.
        const auto ideas = ChordIdeas::makeIdeas (key, slot, { c.candidate });
        // Must be an ASSERT, because front() on an empty vector is undefined behaviour.
        ASSERT_FALSE (ideas.empty());
        const auto& idea = ideas.front();
        const auto at = "degree " + juce::String (c.candidate.degree) + ", +" + juce::String (c.candidate.rootOffset);
        EXPECT_EQ (idea.label, c.label) << at;
        EXPECT_EQ (idea.chordSymbol, c.symbol) << at;
        EXPECT_EQ (idea.root, c.root) << at;
        EXPECT_EQ (idea.quality, c.quality) << at;
        EXPECT_EQ (idea.outsideKey, c.outside) << at;
    }
}

TEST (ChordEditPopoverIdeas, EveryReasonCodeIsWordedWithTheNeighboursItNames)
{
    // The three slots differ in what stands beside them. The first replaces Dm, so it has Am
    // before and G7 after; the second has a rest before it; the third comes after the last chord
    // and has no next label, which leaves "Sets up " with nothing behind it.
    const auto key = keyOf ("C", "Major");
    const auto slot = ChordIdeas::describeSlot (key, tokensOf ("F Am Dm G7"), 2, true, "Space");
    const auto restBefore = ChordIdeas::describeSlot (key, tokensOf ("R Dm"), 1, false, "Space");
    const auto atTheEnd = ChordIdeas::describeSlot (key, tokensOf ("C"), 1, false, "Space");

    const struct
    {
        int reason;
        int rootOffset;
        int commonTones;
        // Chooses the neighbour that the shared notes are credited to: true names the next chord,
        // G7 in the first slot, and false names the previous one, Am.
        bool sharesMoreWithNext;
        // Held by reference, so the slots have to be declared before this table and outlive it.
        const ChordIdeas::Slot& slot;
        const char* text;
    } cases[] {
        { 0, 0, 0, false, slot, "Home chord" },
        { 0, 10, 0, false, slot, "Bold colour, far from home" },
        { 0, 9, 0, false, slot, "Softer colour close to home" },
        { 1, 0, 0, false, slot, "Home chord" },
        { 2, 7, 0, false, slot, "Leads home to G7" },
        { 3, 2, 0, false, slot, "Sets up G7" },
        { 3, 2, 0, false, atTheEnd, "Sets up " },
        { 4, 5, 0, false, slot, "Natural after Am" },
        { 4, 5, 0, false, restBefore, "Natural after Rest" },
        { 5, 4, 2, true, slot, "2 notes shared with G7" },
        { 5, 4, 3, false, slot, "3 notes shared with Am" },
        { 6, 8, 0, false, slot, "Cinematic shift, one shared note" },
        { 7, 10, 0, false, slot, "Borrowed turn into G7" },
        { 9, 7, 0, false, slot, "Builds tension toward home" }, // an unknown code words the distance
    };

    for (const auto& c : cases)
    {
        // The degree stays 0 throughout, because these texts depend on the reason code, the
        // offset, the shared notes and the slot. The quality is there so that the candidate can be
        // written as a chord and is not dropped.
        auto ranked = candidate (0, c.rootOffset, "m", c.reason);
        ranked.commonTones = c.commonTones;
        ranked.sharesMoreWithNext = c.sharesMoreWithNext;
        EXPECT_EQ (ChordIdeas::makeIdeas (key, c.slot, { ranked }).front().reason, c.text) << "code " << c.reason;
    }

    // One entry for each semitone above the key's root, so an offset of 10 reads "Bold colour, far
    // from home" and 11 reads "Builds tension toward home".
    const juce::StringArray distances {
        "Home chord", "Bold colour, far from home", "Gentle move away from home", "Softer colour close to home",
        "Softer colour close to home", "Gentle move away from home", "Bold colour, far from home", "Builds tension toward home",
        "Softer colour close to home", "Softer colour close to home", "Bold colour, far from home", "Builds tension toward home",
    };

    // Runs an octave below the root to nearly two above it to show that distances wrap. Adding 12
    // before the remainder keeps the index from going negative: -1 becomes 11, where -1 % 12 in
    // C++ would stay -1.
    for (int semitones = -12; semitones < 24; ++semitones)
        EXPECT_EQ (ChordIdeas::distanceReason (semitones), distances[(semitones + 12) % 12]) << semitones;
}

// Ranked candidates keep their order, and the key's remaining chords follow in scale order without
// repeating a degree already listed.
TEST (ChordEditPopoverIdeas, TheKeysChordsFollowTheRankedOnesAndUnwritableQualitiesFallBackOrDrop)
{
    const auto key = keyOf ("C", "Major");
    const ChordIdeas::Slot slot;

    // Two of these five are dropped, which leaves V, ii and bVI. The scale has seven degrees, and
    // V and ii are already used, so five more are added and the list ends up with eight entries.
    const std::vector<Candidate> ranked {
        candidate (4, 7, "7", 1),
        candidate (-1, 10, "m9b5"), // outside the scale with a quality the popover has no row for: dropped
        candidate (1, 2, "m9b5"),   // inside: the degree's own chord
        candidate (-1, 3, ""),      // outside with no quality at all: dropped
        candidate (-1, 8, "maj7"),
    };

    const auto ideas = ChordIdeas::makeIdeas (key, slot, ranked);
    EXPECT_EQ (namesOf (ideas), "V G7, ii Dm, bVI Abmaj7*, I C, iii Em, IV F, vi Am, viidim Bdim");

    // Has to stop the test on a wrong size, since the lines below index up to entry 7.
    ASSERT_EQ (ideas.size(), 8u);
    // The first chord added by the completion. Added chords take their reason from the distance to
    // the root, so C reads "Home chord" and B, 11 semitones up, builds tension.
    const auto& home = ideas[3];
    EXPECT_EQ (home.root, "C");
    EXPECT_EQ (home.quality, "");
    EXPECT_EQ (home.reason, "Home chord");
    EXPECT_EQ (ideas[7].reason, "Builds tension toward home");
    EXPECT_EQ (ideas[7].quality, "dim");

    // A degree the scale builds no chord on is left out; the completion skips it too.
    const auto pentatonic = ChordIdeas::makeIdeas (keyOf ("C", "Pent. Major"), slot, { candidate (2, 4, "") });
    // E would have been the third degree and is missing, but the numerals still count the scale's
    // own notes: G is the fourth note of this scale and so reads IV, although it lies a fifth
    // above C.
    EXPECT_EQ (namesOf (pentatonic), "I C, II Dsus4, IV Gsus4, v Am");

    // A root that names no note yields an empty optional, which the popover has to deal with; the
    // next test shows how it does.
    EXPECT_FALSE (ChordIdeas::findKey ("H", "Major").has_value());
}

// The context members are filled in before the lens is set and the popover is opened, since a
// refresh reads them to describe the slot. Here the last of four chords is being replaced.
TEST (ChordEditPopoverIdeas, TheRefreshRanksTheOwnersSlotInTheLensKey)
{
    ChordEditPopover popover;
    popover.contextTokens = tokensOf ("C F G C");
    popover.contextIndex = 3;
    popover.contextReplacesChord = true;
    popover.setScaleLensDefaults ("H", "Major");
    popover.open (3, parseProgressionToken ("C"), ChordEditPopover::Opening::inPlace);
    ASSERT_EQ (popover.scaleRoot, "C") << "a key naming no note reads as C";

    // A reference and not a copy, so each later look at the list sees what the latest refresh left
    // in the popover. The checks after the change to A minor and after the cleared key rely on
    // this.
    const auto& ideas = popover.contextualSuggestions;
    // Seven is one idea for each note of C major. It is also more than the five buttons can show,
    // which is why the button for more ideas has to be visible.
    ASSERT_GE (ideas.size(), 7u);

    // Every chord of the key is offered, whether ranked or added after.
    for (const auto& chord : ScaleLens::makeChordSuggestions ("C", "Major", 7))
        EXPECT_TRUE (std::any_of (ideas.begin(), ideas.end(), [&chord] (const auto& idea) { return idea.root == chord.root; })) << chord.root;

    // The last idea is written as plain root and quality, in the popover's own spelling.
    EXPECT_EQ (ideas.back().chordSymbol, ideas.back().root + ideas.back().quality);
    EXPECT_TRUE (popover.moreIdeasButton.isVisible());

    popover.buttonClicked (&popover.moreIdeasButton);
    // Makes sure that the page really moved; without this, the check for offset 0 after the
    // refresh would pass even if the refresh never reset it.
    ASSERT_NE (popover.suggestionOffset, 0u);
    popover.setScaleLensDefaults ("A", "Minor");
    EXPECT_EQ (popover.suggestionOffset, 0u) << "a refresh starts at the first page";
    // The list has been rebuilt for A minor by now, so this compares the button's text with the
    // new first idea and not with the one shown for C.
    EXPECT_EQ (popover.suggestionButtons[0].getButtonText(), ideas[0].label + " " + ideas[0].chordSymbol);

    // A key that names no note, written past the lens, gives no ideas and hides the buttons.
    popover.scaleRoot = "H";
    // Writing scaleRoot directly triggers nothing, so the refresh has to be called by hand.
    popover.refreshContextualSuggestions();
    EXPECT_TRUE (ideas.empty());

    // isVisible reads a component's own flag and not whether it is on screen, so these checks work
    // although the popover is never put in a window.
    for (const auto& button : popover.suggestionButtons)
        EXPECT_FALSE (button.isVisible());

    EXPECT_FALSE (popover.moreIdeasButton.isVisible());
}

// A button's role belongs to the idea it shows and not to its place in the row. The draft's chord
// comes first, then the best fit, then being outside the key.
TEST (ChordEditPopoverIdeas, ButtonsShowAPageWithEachIdeasRole)
{
    // The fields are the label, the symbol, the root, the quality, the reason and whether the idea
    // lies outside the key. Seven entries against five buttons make the second page wrap round to
    // the start.
    const std::vector<ChordEditPopover::ContextualChordSuggestion> ideas {
        { "I", "C", "C", "", "Home chord", false },
        { "bVII", "Bb", "Bb", "", "Bold colour, far from home", true },
        { "V", "G7", "G", "7", "Leads home to C", false },
        { "ii", "Dm", "D", "m", "", false },
        { "bVI", "Ab", "Ab", "", "Borrowed turn into C", true },
        { "IV", "F", "F", "", "Gentle move away from home", false },
        { "bIII", "Eb", "Eb", "", "Cinematic shift, one shared note", true },
    };

    // Roles: 0 plain, 1 best fit (entry 0), 2 the draft's chord, 3 outside the key.
    const struct
    {
        const char* draft;
        // The entry on the first button. Offset 5 shows entries 5, 6, 0, 1 and 2, so the best fit,
        // entry 0, turns up on the third button and the draft's G7, entry 2, on the fifth.
        juce::uint64 offset;
        const char* roles;
        // Set exactly where the role is 2, so the button of the draft's chord looks switched on.
        const char* toggled;
        const char* captions;
    } cases[] {
        { "G7", 0, "1 3 2 0 3", "0 0 1 0 0", "I C|bVII Bb|V G7|ii Dm|bVI Ab" },
        { "G7", 5, "0 3 1 3 2", "0 0 0 0 1", "IV F|bIII Eb|I C|bVII Bb|V G7" },
        { "C", 0, "2 3 0 0 3", "1 0 0 0 0", "I C|bVII Bb|V G7|ii Dm|bVI Ab" },   // the draft outranks the best fit
        { "R", 0, "1 3 0 0 3", "0 0 0 0 0", "I C|bVII Bb|V G7|ii Dm|bVI Ab" },   // a rest is no idea's chord
        { "Bb", 0, "1 2 0 0 3", "0 1 0 0 0", "I C|bVII Bb|V G7|ii Dm|bVI Ab" },  // and the draft outranks outside
        { "G", 0, "1 3 0 0 3", "0 0 0 0 0", "I C|bVII Bb|V G7|ii Dm|bVI Ab" },   // the root alone is not the chord
    };

    for (const auto& c : cases)
    {
        ChordEditPopover popover;
        popover.open (0, parseProgressionToken (c.draft), ChordEditPopover::Opening::inPlace);
        // The fixed list goes in after opening, so that the expected captions do not depend on
        // what the ranking offers for the draft.
        popover.contextualSuggestions = ideas;
        popover.suggestionOffset = c.offset;
        popover.updateContextualSuggestionButtons();

        std::vector<int> roles, toggled;
        juce::StringArray captions;

        for (const auto& button : popover.suggestionButtons)
        {
            roles.push_back (button.role);
            toggled.push_back (button.getToggleState() ? 1 : 0);
            captions.add (button.getButtonText());
            // The label and symbol are stored on the button beside its text, and the two have to
            // agree.
            EXPECT_EQ (button.getButtonText(), button.label + " " + button.chordSymbol);
            EXPECT_TRUE (button.isVisible());
        }

        const auto at = juce::String (c.draft) + " at " + juce::String (c.offset);
        EXPECT_EQ (joined (roles), c.roles) << at;
        EXPECT_EQ (joined (toggled), c.toggled) << at;
        EXPECT_EQ (captions.joinIntoString ("|"), c.captions) << at;
        EXPECT_TRUE (popover.moreIdeasButton.isVisible());
    }

    ChordEditPopover popover;
    popover.open (0, parseProgressionToken ("C"), ChordEditPopover::Opening::inPlace);
    popover.contextualSuggestions = ideas;
    popover.updateContextualSuggestionButtons();

    // Entry 2, the G7 idea, whose reason is put before the hint in the tooltip. Entry 3 has no
    // reason, so its tooltip is the hint alone, with no stray full stop in front.
    auto& withReason = popover.suggestionButtons[2];
    EXPECT_EQ (withReason.getTooltip(), "Leads home to C. Click to use, hold to hear it in context.");
    EXPECT_EQ (withReason.reason, "Leads home to C");
    EXPECT_EQ (withReason.chordSymbol, "G7");
    EXPECT_EQ (withReason.label, "V");
    EXPECT_EQ (popover.suggestionButtons[3].getTooltip(), "Click to use, hold to hear it in context.");
}

// With no more ideas than buttons the list still wraps from the offset, but no idea is shown
// twice, and the button for more ideas stays hidden.
TEST (ChordEditPopoverIdeas, ButtonsBeyondAShortListEmptyAndHideAndExpertModeHidesThemAll)
{
    ChordEditPopover popover;
    popover.open (0, parseProgressionToken ("C"), ChordEditPopover::Opening::inPlace);
    popover.contextualSuggestions = { { "I", "C", "C", "", "Home chord", false },
                                      { "IV", "F", "F", "", "", false },
                                      { "V", "G", "G", "", "", false } };

    // A button that showed an idea before keeps nothing of it.
    popover.suggestionOffset = 1;
    popover.updateContextualSuggestionButtons();

    // Captures the popover by reference, so each call reads the current flags: one digit per
    // suggestion button, then "+" if the button for more ideas is visible.
    const auto visible = [&popover]
    {
        juce::String flags;

        for (const auto& button : popover.suggestionButtons)
            flags << (button.isVisible() ? "1" : "0");

        return flags + (popover.moreIdeasButton.isVisible() ? "+" : "");
    };

    // Starting at offset 1, the three ideas appear as entries 1, 2 and 0, and the last two buttons
    // have nothing to show.
    EXPECT_EQ (visible(), "11100");
    EXPECT_EQ (popover.suggestionButtons[2].role, 2) << "entry 0, the draft's chord, wrapped round to the third button";

    // Hiding alone is not enough: the text, tooltip, stored idea, role and toggle state are all
    // cleared too, so nothing old can be read from a hidden button.
    for (size_t i = 3; i < popover.suggestionButtons.size(); ++i)
    {
        auto& button = popover.suggestionButtons[i];
        EXPECT_TRUE (button.getButtonText().isEmpty() && button.getTooltip().isEmpty() && button.label.isEmpty()
                     && button.chordSymbol.isEmpty() && button.reason.isEmpty());
        EXPECT_EQ (button.role, 0);
        EXPECT_FALSE (button.getToggleState());
    }

    // Pads the list to seven with copies of its last idea. That exceeds the five buttons, so all
    // of them fill up and paging becomes available.
    popover.contextualSuggestions.resize (7, popover.contextualSuggestions.back());
    popover.updateContextualSuggestionButtons();
    EXPECT_EQ (visible(), "11111+");

    popover.buttonClicked (&popover.expertButton);
    EXPECT_EQ (visible(), "00000");

    // Going back to Easy has to bring the buttons back with no call to the update method from the
    // test.
    popover.buttonClicked (&popover.easyButton);
    EXPECT_EQ (visible(), "11111+");

    popover.openEmptyState();
    EXPECT_EQ (visible(), "00000");
}
