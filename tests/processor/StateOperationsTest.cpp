/*
 * Tests the operations that change a processor's song state, and the block in which a host stores
 * it. The first group drives selection, chain edits, playback mode, imports and single edits, then
 * compares the copied state with the host parameters, the section selector and the request for the
 * audio thread. The second group writes blocks, reads them back and feeds in damaged or newer
 * ones. Many tests are tables of cases, with a new processor for each row so that no row depends
 * on another. Listeners are attached after the setup, so they record just the step under test.
 */
#include "HostLocale.h"
#include "ProcessorTestSupport.h"
#include "TestWaits.h"
#include "io/ScopedAppDataFolder.h"
#include "panels/ChordJsonOverlay.h"
#include "sync/InstanceSync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using namespace ProcessorTestSupport;
using PersistentState = CadrelleProcessor::PersistentState;
using SectionMode::SectionChain;
using SectionMode::SectionData;
using PlaybackMode = SectionMode::SectionPlaybackMode;

namespace
{
    // Indices count from zero, so the selector is the eighth parameter, behind the seven that are
    // saved as PARAM elements.
    constexpr int sectionSelectorIndex = 7;

    /** Three sections; the last one is voiced Jazz so that copying it shows in the host parameters. */
    SectionChain threeSections()
    {
        // The progressions become "C:1 G:1", "C:1 G:2" and "C:1 G:3". In the state, Jazz reads as
        // voicing 6, while the two other sections keep the default 2.
        auto chain = sectionsNamed ({ "Intro", "Verse", "Chorus" });
        chain[2].bodyVoicing = "Jazz";
        return chain;
    }

    SectionChain sectionsWithKeys (std::initializer_list<std::pair<const char*, const char*>> keys)
    {
        // Everything but root and scale stays at its default, so a test built on this chain
        // depends on the keys alone.
        SectionChain chain;

        for (const auto& [rootKey, scale] : keys)
        {
            SectionData section;
            section.rootKey = rootKey;
            section.scale = scale;
            chain.add (section);
        }

        return chain;
    }

    void setSelectorStep (CadrelleProcessor& processor, int step)
    {
        // A chain has one step per section plus Auto-Advance. Three sections give 4 steps, so step
        // 1 is stored as 1/3 and step 3 as 1.0. An empty chain still has 2 steps, which keeps the
        // divisor above zero.
        auto& selector = sectionParameterOf (processor);
        selector.setValue ((float) step / (float) (selector.getNumSteps() - 1));
    }

    int changesOfTheSelector (const HostEventLog& log)
    {
        // The log also holds changes of other parameters, for example a voicing copied from the
        // selected section, so they have to be filtered by index.
        int count = 0;

        for (const auto& change : log.parameterChanges)
            count += change.index == sectionSelectorIndex ? 1 : 0;

        return count;
    }

    // Joins a switch of a section to the state field that carries the same setting, as member
    // pointers, so one loop can check the copy in both directions.
    struct SwitchPair
    {
        const char* name;
        bool SectionData::*section;
        bool PersistentState::*state;
    };

    // The two structs name several of these fields differently, such as bassAddOctave and
    // arrangeBassAddOctave, so a mix-up would still compile. A new switch needs a row here to be
    // covered.
    const SwitchPair switchPairs[] = {
        { "bassLegato", &SectionData::bassLegato, &PersistentState::bassLegato },
        { "bodyLegato", &SectionData::bodyLegato, &PersistentState::bodyLegato },
        { "shimmerLegato", &SectionData::shimmerLegato, &PersistentState::shimmerLegato },
        { "bassAddOctave", &SectionData::bassAddOctave, &PersistentState::arrangeBassAddOctave },
        { "bassAddFifth", &SectionData::bassAddFifth, &PersistentState::arrangeBassAddFifth },
        { "bodyAddRoot", &SectionData::bodyAddRoot, &PersistentState::arrangeBodyAddRoot },
        { "bodyAddFifth", &SectionData::bodyAddFifth, &PersistentState::arrangeBodyAddFifth },
        { "bodyWithShimmer", &SectionData::bodyWithShimmer, &PersistentState::arrangeBodyWithShimmer },
        { "shimmerTopNote", &SectionData::shimmerTopNote, &PersistentState::arrangeShimmerTopNoteEnabled },
        { "shimmerColorNotes", &SectionData::shimmerColorNotes, &PersistentState::arrangeShimmerColorNotesEnabled },
        { "ownScale", &SectionData::ownScale, &PersistentState::currentOwnScale },
    };
}

//==============================================================================
using StateOperations = ProcessorTestSupport::MessageThreadTest;
using HostState = ProcessorTestSupport::MessageThreadTest;

TEST_F (StateOperations, SelectSectionClampsAndCopiesIntoTheCurrentFields)
{
    // Index 7 is limited to the last section, 2. Any negative index becomes -1, which selects
    // nothing and leaves the current fields alone, so "Em:1" stays.
    const struct
    {
        int index;
        int expectedSelection;
        const char* expectedProgression;
        int expectedBodyVoicing;
    } cases[] = {
        { 7, 2, "C:1 G:3", 6 },
        { 1, 1, "C:1 G:2", 2 },
        { -4, -1, "Em:1", 2 },
        { -1, -1, "Em:1", 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("selectSection (" + std::to_string (c.index) + ")");
        CadrelleProcessor processor;
        processor.setSectionChain (threeSections());
        // Set after the chain and unlike any section's progression, so the result tells a copied
        // section from untouched fields.
        processor.setProgression ("Em:1");

        processor.selectSection (c.index);

        const auto state = processor.copyPersistentState();
        EXPECT_EQ (state.selectedSectionViewIndex, c.expectedSelection);
        EXPECT_EQ (state.progression, c.expectedProgression);
        EXPECT_EQ (state.bodyVoicing, c.expectedBodyVoicing);
        // The host parameter has to follow the state, or the host would show and save another
        // voicing than the one in use.
        EXPECT_EQ (plainValueOf (processor, "bodyVoicing"), c.expectedBodyVoicing);
    }
}

TEST_F (StateOperations, ASectionRequestIsStoredBeforeTheSelectorMoves)
{
    // While looping, picking section 1 stores request 1 and moves the selector from 0 to 1/3. On
    // Auto-Advance the selector stays at 1.0 and the request is cleared to -1. Selecting and
    // committing must agree on both.
    const struct
    {
        const char* label;
        int selectorStep; // of three sections; 3 is Auto-Advance
        bool throughCommit;
        int expectedRequest;
        float expectedSelector; // a selector on Auto-Advance stays there
    } cases[] = {
        { "select while looping a section", 0, false, 1, 1.0f / 3.0f },
        { "select on Auto-Advance", 3, false, -1, 1.0f },
        { "commit while looping a section", 0, true, 1, 1.0f / 3.0f },
        { "commit on Auto-Advance", 3, true, -1, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        CadrelleProcessor processor;
        processor.setSectionChain (threeSections());
        setSelectorStep (processor, c.selectorStep);
        // A leftover value that no row expects, so the check below notices when the request was
        // not written at all.
        processor.pendingNextSection = 5;

        HostEventLog log (processor);

        if (c.throughCommit)
            processor.commitSectionChain (threeSections(), 1, CadrelleProcessor::SelectedSection::markOnly);
        else
            processor.selectSection (1);

        EXPECT_EQ (processor.pendingNextSection.load(), c.expectedRequest);
        EXPECT_FLOAT_EQ (sectionParameterOf (processor).getValue(), c.expectedSelector);
        ASSERT_EQ (changesOfTheSelector (log), c.selectorStep == 3 ? 0 : 1);

        // Each entry of the log holds the request slot as it was during the notification. Whoever
        // reacts to the selector's move must already find the new request, and the final values
        // checked above could not show a wrong order.
        for (const auto& change : log.parameterChanges)
        {
            if (change.index == sectionSelectorIndex)
            {
                EXPECT_EQ (change.pendingNextSection, c.expectedRequest) << "the selector moved before the request was stored";
            }
        }
    }
}

TEST_F (StateOperations, AnEmptyChainClearsTheSelection)
{
    CadrelleProcessor processor;
    processor.setSectionChain (threeSections());
    processor.selectSection (1);
    // An open request for a section that is about to disappear. It must be dropped together with
    // the chain.
    processor.pendingNextSection = 2;

    HostEventLog log (processor);
    processor.setSectionChain ({});

    const auto state = processor.copyPersistentState();
    EXPECT_TRUE (state.sections.isEmpty());
    EXPECT_EQ (state.selectedSectionViewIndex, -1);
    EXPECT_EQ (processor.getActiveSectionIndex(), -1);
    EXPECT_EQ (sectionParameterOf (processor).getValue(), 0.0f);
    // Two steps is the least the selector offers, although there is no section to choose.
    EXPECT_EQ (sectionParameterOf (processor).getNumSteps(), 2);
    EXPECT_EQ (processor.pendingNextSection.load(), -1);
    // Three names vanish at once, yet the host is told a single time.
    EXPECT_EQ (log.parameterInfoChanges, 1);
}

TEST_F (StateOperations, CommitSectionChainCopiesOnlyWhenAsked)
{
    const struct
    {
        const char* label;
        SectionChain chain;
        int index;
        bool apply;
        int expectedSelection;
        const char* expectedProgression;
        int expectedBodyVoicing;
    } cases[] = {
        { "select without copying", threeSections(), 2, false, 2, "Em:1", 2 },
        { "select and copy", threeSections(), 2, true, 2, "C:1 G:3", 6 },
        { "an index past the end selects the last", threeSections(), 5, true, 2, "C:1 G:3", 6 },
        { "no selection copies nothing", threeSections(), -3, true, -1, "Em:1", 2 },
        { "an empty chain selects nothing", {}, 0, true, -1, "Em:1", 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        CadrelleProcessor processor;
        processor.setProgression ("Em:1");
        // Read after setProgression, which requests a recompile of its own, so the difference
        // below belongs to the commit alone.
        const auto recompiles = processor.getRecompileRevision();

        processor.commitSectionChain (c.chain, c.index, c.apply ? CadrelleProcessor::SelectedSection::apply : CadrelleProcessor::SelectedSection::markOnly);

        const auto state = processor.copyPersistentState();
        EXPECT_EQ (state.sections.size(), c.chain.size());
        EXPECT_EQ (state.selectedSectionViewIndex, c.expectedSelection);
        EXPECT_EQ (state.progression, c.expectedProgression);
        EXPECT_EQ (state.bodyVoicing, c.expectedBodyVoicing);
        EXPECT_EQ (plainValueOf (processor, "bodyVoicing"), c.expectedBodyVoicing);
        // Exactly one request per commit, whether or not the section is copied and also when the
        // chain is empty.
        EXPECT_EQ (processor.getRecompileRevision(), recompiles + 1);
    }
}

TEST_F (StateOperations, OnlySectionNameChangesNotifyTheHost)
{
    // Each variant differs from the starting chain in one respect. The names are what the host
    // shows as texts of the selector, so it must hear of a new name, a changed letter case or
    // another number of sections, but not of musical changes inside a section.
    auto renamed = threeSections();
    renamed[1].name = "Bridge";
    auto recased = threeSections();
    recased[0].name = "INTRO";
    auto longer = threeSections();
    longer.add ({});
    auto shorter = threeSections();
    shorter.remove (2);
    auto newProgression = threeSections();
    newProgression[1].progression = "Dm:1";
    auto newVoicing = threeSections();
    newVoicing[0].bodyVoicing = "Pianist";

    const struct
    {
        const char* label;
        SectionChain chain;
        bool notifies;
    } cases[] = {
        { "rename", renamed, true },
        { "change the letter case of a name", recased, true },
        { "add a section", longer, true },
        { "remove a section", shorter, true },
        { "change a progression", newProgression, false },
        { "change a voicing", newVoicing, false },
    };

    for (const auto throughCommit : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (throughCommit ? "commitSectionChain: " : "setSectionChain: ") + c.label);
            CadrelleProcessor processor;
            processor.setSectionChain (threeSections());

            HostEventLog log (processor);

            if (throughCommit)
                processor.commitSectionChain (c.chain, 0, CadrelleProcessor::SelectedSection::markOnly);
            else
                processor.setSectionChain (c.chain);

            EXPECT_EQ (log.parameterInfoChanges, c.notifies ? 1 : 0);
        }
    }
}

TEST_F (StateOperations, PlaybackModeFromTheUiMovesTheSelector)
{
    const struct
    {
        const char* label;
        PlaybackMode mode;
        int playingSection;
        float expectedSelectorValue;
    } cases[] = {
        { "advance: Auto-Advance", PlaybackMode::advanceSections, -1, 1.0f },
        { "loop while stopped: the first section", PlaybackMode::loopSection, -1, 0.0f },
        { "loop while a section plays: that section", PlaybackMode::loopSection, 2, 2.0f / 3.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        CadrelleProcessor processor;
        processor.setSectionChain (threeSections());
        // Step 1 stands for 1/3, which no row expects, so the selector has to move in every case.
        setSelectorStep (processor, 1);
        // Set directly in place of a running playback; -1 means that no section is playing.
        processor.playingSectionIndex = c.playingSection;
        const auto recompiles = processor.getRecompileRevision();

        processor.setSectionPlaybackModeFromUi (c.mode);

        EXPECT_EQ (processor.copyPersistentState().sectionPlaybackMode, c.mode);
        EXPECT_EQ (processor.pendingPlaybackMode.load(), (int) c.mode);
        EXPECT_FLOAT_EQ (sectionParameterOf (processor).getValue(), c.expectedSelectorValue);
        EXPECT_EQ (processor.isAutoAdvanceParameterSelected(), c.mode == PlaybackMode::advanceSections);
        // The mode changes the order of playback and not the notes, so no new bank is requested.
        EXPECT_EQ (processor.getRecompileRevision(), recompiles);
    }
}

TEST_F (StateOperations, ActiveSectionIndex)
{
    // While the host plays, the playing section counts, and the selection stands in until one is
    // reached. While it is stopped, a selector on another section goes before the selection:
    // selection 1 with selector step 2 gives 2. With nothing selected, the first step still gives
    // -1, whereas a later step names its section.
    const struct
    {
        const char* label;
        int sections;
        bool hostPlaying;
        int playingSection;
        int selected;
        int selectorStep; // sections is Auto-Advance
        int expected;
    } cases[] = {
        { "playing: the playing section", 4, true, 3, 0, 1, 3 },
        { "playing, no section reached yet: the selection", 3, true, -1, 1, 1, 1 },
        { "stopped: a selector on another section wins", 3, false, 2, 1, 2, 2 },
        { "stopped: a selector on Auto-Advance keeps the selection", 3, false, -1, 1, 3, 1 },
        { "stopped: selector and selection agree", 3, false, -1, 1, 1, 1 },
        { "no selection, selector on the first step", 3, false, -1, -1, 0, -1 },
        { "no selection, selector on a later section", 3, false, -1, -1, 2, 2 },
        { "no sections", 0, false, -1, -1, 0, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        CadrelleProcessor processor;
        SectionChain chain;

        for (int i = 0; i < c.sections; ++i)
            chain.add ({});

        processor.setSectionChain (chain);
        processor.selectSection (c.selected);
        // Has to come after selectSection, which moves the selector itself and would overwrite the
        // step of this row.
        setSelectorStep (processor, c.selectorStep);
        processor.hostPlaying = c.hostPlaying;
        processor.playingSectionIndex = c.playingSection;

        EXPECT_EQ (processor.getActiveSectionIndex(), c.expected);
        // The step behind the last section is Auto-Advance. With no sections this already holds
        // for step 0, since 0 >= 0.
        EXPECT_EQ (processor.isAutoAdvanceParameterSelected(), c.selectorStep >= c.sections);
    }
}

TEST_F (StateOperations, TheSelectorStaysOnTheSelectedSectionWhenTheChainGrows)
{
    // More sections change the meaning of a stored selector value, so every change of the
    // chain puts the selector back on the selected section.
    CadrelleProcessor processor;
    processor.setSectionChain (sectionsNamed ({ "A", "B" }));
    processor.selectSection (1);
    // Two sections make 3 steps, so section 1 is stored as 1/2.
    ASSERT_FLOAT_EQ (sectionParameterOf (processor).getValue(), 0.5f);

    // Five sections make 6 steps. The old value 0.5 would now lie at 0.5 * 5 = 2.5, between two
    // other sections, so the selector has to move to 1/5.
    processor.setSectionChain (sectionsNamed ({ "A", "B", "C", "D", "E" }));

    EXPECT_EQ (processor.getActiveSectionParameterIndex(), 1);
    EXPECT_EQ (processor.getActiveSectionIndex(), 1);
}

//==============================================================================
TEST_F (StateOperations, ApplySectionToStateLimitsAndMapsNames)
{
    // Each row changes a default section and checks the state it is applied to. Names are matched
    // without regard to letter case and become indices, where an unknown name falls back to a
    // default.
    const struct
    {
        const char* label;
        std::function<void (SectionData&)> change;
        std::function<void (const PersistentState&)> check;
    } cases[] = {
        { "names ignore letter case",
          [] (SectionData& s)
          {
              s.bassVoicing = "pianist";
              s.bodyVoicing = "jazz";
              s.shimmerVoicing = "GUITARIST";
              s.bassMotion = "moving";
          },
          [] (const PersistentState& st)
          {
              EXPECT_EQ (st.bassVoicing, 4);
              EXPECT_EQ (st.bodyVoicing, 6);
              // Follows the body voicing: both fields get the same index from the one name.
              EXPECT_EQ (st.inversionType, 6);
              EXPECT_EQ (st.shimmerVoicing, 3);
              EXPECT_EQ (st.bassMotion, 2);
          } },
        { "unknown names fall back",
          [] (SectionData& s)
          {
              s.bodyVoicing = "Banjo";
              s.bassMotion = "Wild";
          },
          [] (const PersistentState& st)
          {
              EXPECT_EQ (st.bodyVoicing, 2);
              EXPECT_EQ (st.inversionType, 2);
              EXPECT_EQ (st.bassMotion, 1);
          } },
        { "octaves above their range",
          [] (SectionData& s)
          {
              s.baseOctave = 12;
              s.bassOctave = 7;
              s.bodyOctave = 5;
              s.shimmerOctave = 6;
          },
          [] (const PersistentState& st)
          {
              // The base octave is limited to 0 to 8 and the three layer octaves to -5 to 5. So 12
              // becomes 8 and 7 becomes 5, while the body's 5 sits on the edge and passes
              // unchanged.
              EXPECT_EQ (st.baseOctave, 8);
              EXPECT_EQ (st.bassOctave, 5);
              EXPECT_EQ (st.bodyOctave, 5);
              EXPECT_EQ (st.shimmerOctave, 5);
          } },
        { "octaves below their range",
          [] (SectionData& s)
          {
              s.baseOctave = -1;
              s.bassOctave = -5;
              s.bodyOctave = -9;
              s.shimmerOctave = -6;
          },
          [] (const PersistentState& st)
          {
              EXPECT_EQ (st.baseOctave, 0);
              EXPECT_EQ (st.bassOctave, -5);
              EXPECT_EQ (st.bodyOctave, -5);
              EXPECT_EQ (st.shimmerOctave, -5);
          } },
        { "texts",
          [] (SectionData& s)
          {
              s.progression = "Dm7:2 G7:2";
              s.scale = "Dorian";
              s.rootKey = "D";
              s.suggestedBpm = "90-110 BPM";
          },
          [] (const PersistentState& st)
          {
              EXPECT_EQ (st.progression, "Dm7:2 G7:2");
              EXPECT_EQ (st.currentScaleName, "Dorian");
              EXPECT_EQ (st.currentRootKey, "D");
              EXPECT_EQ (st.currentSuggestedBpm, "90-110 BPM");
          } },
        { "the name and the legacy voicing stay behind",
          [] (SectionData& s)
          {
              s.name = "Bridge";
              // Applying reads bodyVoicing and not this older field. If it did read it, the body
              // voicing would not stay at 2.
              s.voicing = "None";
          },
          [] (const PersistentState& st)
          {
              EXPECT_EQ (st.bodyVoicing, 2);
              EXPECT_EQ (st.sections.size(), 1);
              EXPECT_EQ (st.sections[0].name, "Kept");
              EXPECT_EQ (st.moodKeyId, 9);
              EXPECT_EQ (st.selectedSectionViewIndex, 0);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        PersistentState state;
        // The chain, the selection and the mood key belong to the song and not to one section.
        // They are filled with recognisable values to show that applying a section leaves them
        // alone.
        state.sections = sectionsNamed ({ "Kept" });
        state.selectedSectionViewIndex = 0;
        state.moodKeyId = 9;

        SectionData section;
        c.change (section);
        CadrelleProcessor::applySectionToState (state, section);
        c.check (state);
    }
}

TEST_F (StateOperations, EachSwitchGoesToItsOwnField)
{
    for (const auto& flipped : switchPairs)
    {
        SCOPED_TRACE (flipped.name);

        SectionData section;
        // Inverts whatever the default is, since the switches do not share one default and a fixed
        // value might change nothing.
        section.*flipped.section = ! (section.*flipped.section);
        PersistentState state;
        CadrelleProcessor::applySectionToState (state, section);

        PersistentState source;
        source.*flipped.state = ! (source.*flipped.state);
        const auto made = CadrelleProcessor::makeSectionDataFromState (source);

        // Compares the whole table after a single flip. If two fields were crossed, the flipped
        // one would miss its value and the other would take it, so both ends show up by name.
        for (const auto& pair : switchPairs)
        {
            EXPECT_EQ (state.*pair.state, section.*pair.section) << "state field of " << pair.name;
            EXPECT_EQ (made.*pair.section, source.*pair.state) << "section field of " << pair.name;
        }
    }
}

TEST_F (StateOperations, MakeSectionDataFromState)
{
    PersistentState state;
    state.progression = "Am:1 F:1";
    // Index 9 is past the end of the list and -1, further down, is before its start. Both must
    // give the name "Smooth" instead of reading outside the list.
    state.bassVoicing = 9;
    state.bodyVoicing = 6;
    // Differs from the body voicing on purpose: the section's names must come from bodyVoicing, 6,
    // and not from this field.
    state.inversionType = 1;
    state.shimmerVoicing = -1;
    state.bassMotion = 5;
    // Octaves are copied as they are in this direction, so 12 stays 12. Limiting them is left to
    // applySectionToState.
    state.baseOctave = 12;
    state.bassOctave = 9;
    state.bodyOctave = -2;
    state.shimmerOctave = 3;
    state.currentScaleName = "Minor";
    state.currentRootKey = "A";
    state.currentSuggestedBpm = "120 BPM";

    auto section = CadrelleProcessor::makeSectionDataFromState (state);
    EXPECT_EQ (section.name, "A");
    EXPECT_EQ (section.progression, "Am:1 F:1");
    EXPECT_EQ (section.bassVoicing, "Smooth");
    EXPECT_EQ (section.bodyVoicing, "Jazz");
    // The older field is filled with the body voicing's name as well.
    EXPECT_EQ (section.voicing, "Jazz");
    EXPECT_EQ (section.shimmerVoicing, "Smooth");
    EXPECT_EQ (section.bassMotion, "Balanced");
    EXPECT_EQ (section.baseOctave, 12);
    EXPECT_EQ (section.bassOctave, 9);
    EXPECT_EQ (section.bodyOctave, -2);
    EXPECT_EQ (section.shimmerOctave, 3);
    EXPECT_EQ (section.scale, "Minor");
    EXPECT_EQ (section.rootKey, "A");
    EXPECT_EQ (section.suggestedBpm, "120 BPM");

    // The next free automatic name, not the selected section's.
    state.sections = sectionsNamed ({ "A", "B - the bridge" });
    state.selectedSectionViewIndex = 1;
    EXPECT_EQ (CadrelleProcessor::makeSectionDataFromState (state).name, "C");

    // Capturing from a processor uses its current fields. With no sections in the chain, the first
    // automatic name is "A".
    CadrelleProcessor processor;
    processor.setProgression ("Em:1");
    EXPECT_EQ (processor.captureCurrentState().progression, "Em:1");
    EXPECT_EQ (processor.captureCurrentState().name, "A");
}

TEST_F (StateOperations, ImportedSectionsDecideTheSongScale)
{
    struct Key
    {
        const char* rootKey;
        const char* scale;
        bool ownScale;
    };

    // In the first row C Major appears twice and A Minor once, so C Major becomes the song's key.
    // The blank section takes it over, and A Minor keeps its own scale and is marked so. In the
    // second row nobody votes, so the song stays in F Lydian and both sections receive it.
    const struct
    {
        const char* label;
        SectionChain imported;
        Key expectedSong;
        std::vector<Key> expectedSections;
    } cases[] = {
        { "the majority wins, blank sections follow it",
          sectionsWithKeys ({ { "C", "Major" }, { "A", "Minor" }, { "C", "Major" }, { "", "" } }),
          { "C", "Major", false },
          { { "C", "Major", false }, { "A", "Minor", true }, { "C", "Major", false }, { "C", "Major", false } } },
        { "no section has a scale: the song keeps its own",
          sectionsWithKeys ({ { "", "" }, { "", "" } }),
          { "F", "Lydian", false },
          { { "F", "Lydian", false }, { "F", "Lydian", false } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        CadrelleProcessor processor;

        // Gives the song a key unlike the default, so that "keeps its own" can be told from "falls
        // back to the default".
        auto live = processor.copyPersistentState();
        live.songRootKey = "F";
        live.songScaleName = "Lydian";
        processor.resetToPersistentState (live, CadrelleProcessor::RuntimeSyncFields::keep);

        processor.commitImportedSectionChain (c.imported, 0);

        const auto state = processor.copyPersistentState();
        EXPECT_EQ (state.songRootKey, c.expectedSong.rootKey);
        EXPECT_EQ (state.songScaleName, c.expectedSong.scale);
        EXPECT_EQ (state.selectedSectionViewIndex, 0);
        // The import also applies the section it selects, so the current key is that of section 0
        // after the blanks have been filled.
        EXPECT_EQ (state.currentRootKey, c.expectedSections[0].rootKey);
        EXPECT_EQ (state.currentScaleName, c.expectedSections[0].scale);
        ASSERT_EQ (state.sections.size(), (int) c.expectedSections.size());

        for (int i = 0; i < state.sections.size(); ++i)
        {
            const auto& expected = c.expectedSections[(size_t) i];
            EXPECT_EQ (state.sections[i].rootKey, expected.rootKey) << "section " << i;
            EXPECT_EQ (state.sections[i].scale, expected.scale) << "section " << i;
            EXPECT_EQ (state.sections[i].ownScale, expected.ownScale) << "section " << i;
        }
    }
}

namespace
{
    using StateOperationsInATurkishHost = InATurkishHost<StateOperations>;

    // Shared by two tests, so that the same spellings are read under the usual locale and under a
    // Turkish one.
    void expectPresetScalesApplied()
    {
        // Letter case, extra blanks and Unicode spaces must not matter, and flat roots come out as
        // sharps: "bb" gives "A#". A known root with an unknown scale keeps the root and falls
        // back to Major, so "a minorish" gives "A Major". A known scale without a root gets C. The
        // doubled backslash leaves a \t in the JSON text, which its parser turns into a real tab.
        const struct
        {
            const char* scale;
            const char* applied;
        } cases[] = {
            { "a natural minor", "A Minor" },
            { "A NATURAL MINOR", "A Minor" },
            { " a minor ", "A Minor" },
            { "A Natural Minor", "A Minor" },
            { "a minor", "A Minor" },
            { "bb  harmonic\\tminor", "A# Harm. Minor" },
            { "F# PENT.  major", "F# Pent. Major" },
            { "whole  tone", "C Whole Tone" },
            { "h minor", "C Major" }, // no note name first: an unknown scale name without a key
            { "a minorish", "A Major" },
            { "A MINOR", "A Minor" },
            { "f# DORIAN", "F# Dorian" },
            { "Bb LYDIAN", "A# Lydian" },
            { "F#\u00a0Dorian", "F# Dorian" },
            { "\u3000e\u2003PHRYGIAN\u202f", "E Phrygian" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.scale);
            // The table text is placed between the quotes of a JSON document as it is, so a row
            // may hold JSON escapes but no bare quote.
            const auto reading = ChordJsonOverlay::readText (R"({"progression": "Am F C G", "scale": ")" + juce::String::fromUTF8 (c.scale) + "\"}");
            ASSERT_EQ (reading.shape, ChordJsonOverlay::Reading::Shape::preset) << reading.error;

            CadrelleProcessor processor;
            SectionChain chain;
            chain.add (chordPresetToSection (reading.preset));
            processor.commitImportedSectionChain (chain, 0);

            const auto state = processor.copyPersistentState();
            EXPECT_EQ (state.sections[0].rootKey + " " + state.sections[0].scale, c.applied);
            EXPECT_EQ (state.currentRootKey + " " + state.currentScaleName, c.applied);
            // With a single section there is no other vote, so the song takes over that section's
            // key.
            EXPECT_EQ (state.songRootKey + " " + state.songScaleName, c.applied);

            const auto saved = processor.exportPortableProject();
            EXPECT_EQ (saved["sections"][0]["scale"].toString(), c.applied);
            EXPECT_EQ (processor.validatePortableProject (saved), "");
        }

        // Two spellings of one key in a palette are one key: the song takes it from both.
        const auto palette = ChordJsonOverlay::readText (R"([{"progression": "Am", "scale": "a natural  minor"},
                                                              {"progression": "F", "scale": "A Minor"},
                                                              {"progression": "C", "scale": "C MAJOR"}])");
        // A list of presets has to be recognised as a palette. The loop below would otherwise add
        // nothing to the chain.
        ASSERT_EQ (palette.shape, ChordJsonOverlay::Reading::Shape::palette) << palette.error;

        CadrelleProcessor processor;
        SectionChain chain;

        for (const auto& preset : palette.palette)
            chain.add (chordPresetToSection (preset));

        processor.commitImportedSectionChain (chain, 0);
        const auto state = processor.copyPersistentState();
        EXPECT_EQ (state.songRootKey + " " + state.songScaleName, "A Minor");
        // The two spellings of A Minor count together and win 2 to 1 against C Major. Had they
        // been counted apart, there would be three keys with one vote each.
        EXPECT_FALSE (state.sections[0].ownScale);
        EXPECT_FALSE (state.sections[1].ownScale);
        EXPECT_TRUE (state.sections[2].ownScale);

        const auto saved = processor.exportPortableProject();
        EXPECT_EQ (saved["scale"].toString(), "A Minor");
        EXPECT_FALSE (saved["sections"][0].hasProperty ("scale"));
        EXPECT_EQ (saved["sections"][2]["scale"].toString(), "C Major");
    }
}

TEST_F (StateOperations, PresetScalesInAnySpellingAreAppliedAndSavedAsTheTableSpellsThem)
{
    expectPresetScalesApplied();
}

TEST_F (StateOperationsInATurkishHost, PresetScalesInAnySpellingAreAppliedAndSavedAsTheTableSpellsThem)
{
    expectPresetScalesApplied();
}

TEST_F (StateOperations, EachEditRebuildsTheTreeAndRequestsWhatItNeeds)
{
    auto expectEdit = [] (const char* label, auto edit, auto isApplied, bool recompiles)
    {
        SCOPED_TRACE (label);
        CadrelleProcessor processor;
        // Both counters are read after construction, so whatever the constructor does is not
        // counted as part of the edit.
        const auto revision = stateRevisionOf (processor);
        const auto recompileRevision = processor.getRecompileRevision();

        edit (processor);

        EXPECT_TRUE (isApplied (processor.copyPersistentState()));
        // One edit means one rebuild. The recompile counter is separate, because some edits change
        // what is shown and not what is played.
        EXPECT_EQ (stateRevisionOf (processor), revision + 1);
        EXPECT_EQ (processor.getRecompileRevision(), recompileRevision + (recompiles ? 1 : 0));

        // The host's document holds the edit at once.
        const auto saved = savedPersistentState (processor);
        ASSERT_NE (saved, nullptr);
        // Reads the saved element back through the same conversion a restore uses, so the edit is
        // checked on the whole way out and in.
        EXPECT_TRUE (isApplied (CadrelleProcessor::persistentStateFromValueTree (juce::ValueTree::fromXml (*saved))));
    };

    using SwitchSetter = void (CadrelleProcessor::*) (bool);

    // Each row names a setter and the field it must reach, both as member pointers. The visibility
    // of the mood generator changes no notes, so it must not request a recompile.
    const struct
    {
        const char* label;
        SwitchSetter set;
        bool value;
        bool PersistentState::*field;
        bool recompiles;
    } switches[] = {
        { "bass octave", &CadrelleProcessor::setArrangeBassAddOctave, true, &PersistentState::arrangeBassAddOctave, true },
        { "bass fifth", &CadrelleProcessor::setArrangeBassAddFifth, true, &PersistentState::arrangeBassAddFifth, true },
        { "body root", &CadrelleProcessor::setArrangeBodyAddRoot, false, &PersistentState::arrangeBodyAddRoot, true },
        { "body fifth", &CadrelleProcessor::setArrangeBodyAddFifth, false, &PersistentState::arrangeBodyAddFifth, true },
        { "body with shimmer", &CadrelleProcessor::setArrangeBodyWithShimmer, true, &PersistentState::arrangeBodyWithShimmer, true },
        { "mood generator visible", &CadrelleProcessor::setMoodGeneratorVisible, true, &PersistentState::moodVisible, false },
    };

    for (const auto& c : switches)
        expectEdit (
            c.label,
            [&c] (CadrelleProcessor& p)
            { (p.*c.set) (c.value); },
            [&c] (const PersistentState& s)
            { return s.*c.field == c.value; },
            c.recompiles);

    expectEdit (
        "progression",
        [] (CadrelleProcessor& p)
        { p.setProgression ("G:1"); },
        [] (const PersistentState& s)
        { return s.progression == "G:1"; },
        true);

    // The value -40 must come back unchanged, so neither the setter nor the saved document may
    // limit it.
    expectEdit (
        "mood key, stored unchecked",
        [] (CadrelleProcessor& p)
        { p.setMoodGeneratorKeyId (-40); },
        [] (const PersistentState& s)
        { return s.moodKeyId == -40; },
        false);
}

TEST_F (StateOperations, ActiveExternalLeader)
{
    // Leases are built around this moment: 60000 ms later is still running, 60000 ms earlier has
    // run out. The minute leaves room for a slow test run.
    const auto now = juce::Time::currentTimeMillis();

    const struct
    {
        const char* label;
        juce::String leaderFileText; // empty: no file
        bool expected;
    } cases[] = {
        { "no leader file", {}, false },
        { "another instance with a running lease", "{\"schemaVersion\":1,\"leaderId\":\"other:1\",\"leaseUntilMs\":" + juce::String (now + 60000) + ",\"payload\":{}}", true },
        { "another instance whose lease ran out", "{\"schemaVersion\":1,\"leaderId\":\"other:1\",\"leaseUntilMs\":" + juce::String (now - 60000) + ",\"payload\":{}}", false },
        { "a running lease in another schema", "{\"schemaVersion\":2,\"leaderId\":\"other:1\",\"leaseUntilMs\":" + juce::String (now + 60000) + ",\"payload\":{}}", false },
        { "a file that is not JSON", "leader", false },
        { "a lease far beyond any time", "{\"schemaVersion\":1,\"leaderId\":\"other:1\",\"leaseUntilMs\":1e300,\"payload\":{}}", true },
        { "a file that is not UTF-8", juce::String (juce::CharPointer_UTF8 ("{\"schemaVersion\":1,\"leaderId\":\"other:1\xe2\",\"leaseUntilMs\":1e300,\"payload\":{}}")), false },
        { "a header block that cuts a character in two",
          "{\"schemaVersion\":1,\"leaderId\":\"other:1\",\"leaseUntilMs\":1e300,\"pad\":\"" + juce::String::repeatedString ("x", 4044)
              + juce::String::fromUTF8 ("\xf0\x9f\x8e\xb9") + "\",\"payload\":{}}", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // A new folder per row, so the leader file of one row is not found by the next.
        const ScopedAppDataFolder appData;

        if (c.leaderFileText.isNotEmpty())
        {
            const auto file = InstanceSync::CadrelleInstanceSync::defaultLeaderFile();
            ASSERT_TRUE (file.create());
            ASSERT_TRUE (file.replaceWithText (c.leaderFileText));
        }

        // Constructed after the file is written, so the leader is already there when the processor
        // starts.
        const CadrelleProcessor processor;
        EXPECT_EQ (processor.hasActiveExternalLeader(), c.expected);
    }
}

TEST_F (StateOperations, CopiesAreWholeWhileTheMessageThreadEdits)
{
    CadrelleProcessor processor;
    auto chain = sectionsNamed ({ "Verse", "Chorus" });
    chain[0].bodyVoicing = "None";
    chain[1].bodyVoicing = "Jazz";
    processor.setSectionChain (chain);
    // Done before the reader starts, or its first copies would show the selection before any
    // section was applied and be counted as torn.
    processor.selectSection (0);

    std::atomic<bool> editing { true };
    std::atomic<int> copies { 0 };
    std::atomic<int> torn { 0 };

    // Index, progression and voicing must come from one and the same section: 0 with "C:1 G:1" and
    // None, read as 0, or 1 with "C:1 G:2" and Jazz, read as 6. Any mixture means that a copy was
    // taken in the middle of an edit.
    auto isWhole = [&chain] (int selected, const juce::String& progression, int bodyVoicing)
    {
        return (selected == 0 && progression == chain[0].progression && bodyVoicing == 0)
               || (selected == 1 && progression == chain[1].progression && bodyVoicing == 6);
    };

    std::thread reader ([&]
                        {
        auto& selector = sectionParameterOf (processor);

        // The second condition makes sure of one copy at least, even if the edits are over before
        // the thread gets going.
        while (editing.load() || copies.load() == 0)
        {
            const auto state = processor.copyPersistentState();

            if (! isWhole (state.selectedSectionViewIndex, state.progression, state.bodyVoicing))
                ++torn;

            // Saving builds and parses a whole document, so it is done on every eighth copy to
            // leave the plain copies frequent.
            if (copies.load() % 8 == 0)
            {
                const auto saved = savedPersistentState (processor);

                if (saved == nullptr
                    || ! isWhole (saved->getIntAttribute ("selectedSectionViewIndex"),
                                  saved->getStringAttribute ("progression"),
                                  saved->getIntAttribute ("bodyVoicing")))
                    ++torn;

                // Value 0 stands for the first section whatever is selected, so its name must not
                // change during the edits.
                if (selector.getText (0.0f, 100) != chain[0].name)
                    ++torn;
            }

            ++copies;
        } });

    // Holds back the edits until the reader is at work, so that the two really overlap.
    while (copies.load() == 0)
        std::this_thread::yield();

    for (int i = 0; i < 200; ++i)
        processor.selectSection (i % 2);

    // Must be cleared before the join, as the reader loops until it sees this.
    editing = false;
    reader.join();

    EXPECT_EQ (torn.load(), 0) << "of " << copies.load() << " copies";
}

//==============================================================================
TEST_F (HostState, AFreshProcessorSavesTheDefaultDocument)
{
    CadrelleProcessor processor;
    const auto block = savedBlock (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // Nine bytes are the frame alone: four for the mark, four for the length and one closing zero.
    // The checks below index into the block, so it has to be larger than that.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    // The stored length covers the text without the frame, which is why 9 is taken off the size.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "CadrelleState");

    const std::pair<const char*, double> params[] = {
        { "syncMode", 0.0 },
        { "outputLayerMode", 0.0 },
        { "bassLegato", 0.0 },
        { "bodyLegato", 1.0 },
        { "shimmerLegato", 1.0 },
        { "bodyVoicing", 2.0 },
        { "shimmerVoicing", 2.0 },
    };

    // The parameter tree writes its PARAM elements in its own order, before the state.
    ASSERT_EQ (xml->getNumChildElements(), 8);

    for (const auto& [id, value] : params)
    {
        // Looked up by id, since the order of these elements is not fixed.
        const auto* param = xml->getChildByAttribute ("id", id);
        ASSERT_NE (param, nullptr) << id;
        EXPECT_EQ (param->getTagName(), "PARAM") << id;
        EXPECT_EQ (param->getDoubleAttribute ("value"), value) << id;
    }

    const auto* persistent = xml->getChildElement (7);
    EXPECT_EQ (persistent->getTagName(), "PersistentState");
    EXPECT_EQ (persistent->getNumChildElements(), 1);

    const auto* sections = persistent->getChildByName ("Sections");
    ASSERT_NE (sections, nullptr);
    ASSERT_EQ (sections->getNumChildElements(), 1);
    // A song without sections still writes its chain element, just with nothing inside.
    EXPECT_EQ (sections->getChildElement (0)->getTagName(), "SectionChain");
    EXPECT_EQ (sections->getChildElement (0)->getNumChildElements(), 0);
    // A processor that has not followed another one has no earlier state to save.
    EXPECT_EQ (persistent->getChildByName ("PreFollowerState"), nullptr);
}

TEST_F (HostState, RoundTripsThroughTheHostBlock)
{
    CadrelleProcessor original;
    original.setSectionChain (sectionsNamed ({ "Intro", "", "Chorus" }));
    original.selectSection (2);
    // Set after the selection, so the current progression differs from section 2's "C:1 G:3". A
    // restore that applied the selected section again would lose it.
    original.setProgression ("Dm7:2 G7:2");
    original.setOutputLayerMode (CadrelleProcessor::OutputLayerMode::bassBody);
    original.setArrangeBodyWithShimmer (true);
    original.setMoodGeneratorKeyId (5);
    // These two values enter through host parameters and not through setters, so the block has to
    // hold changes from both sides.
    hostSets (original, "shimmerVoicing", 5.0f);
    hostSets (original, "bodyLegato", 0.0f);

    const auto block = savedBlock (original);

    CadrelleProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());

    const auto expected = original.copyPersistentState();
    const auto actual = restored.copyPersistentState();
    EXPECT_TRUE (CadrelleProcessor::makePersistentValueTree (expected).isEquivalentTo (CadrelleProcessor::makePersistentValueTree (actual)));
    EXPECT_EQ (actual.shimmerVoicing, 5);
    EXPECT_FALSE (actual.bodyLegato);
    EXPECT_EQ (restored.activeOutputLayerMode.load(), 4);

    // Exact comparison, so a value must not drift on its way through the text. The selector is
    // part of this loop although it has no PARAM element, so the restore has to set it from the
    // saved selection.
    for (int i = 0; i < original.getParameters().size(); ++i)
        EXPECT_EQ (restored.getParameters()[i]->getValue(), original.getParameters()[i]->getValue()) << "parameter " << i;

    EXPECT_EQ (sectionParameterOf (restored).getAllValueStrings(), sectionParameterOf (original).getAllValueStrings());
    EXPECT_EQ (restored.getActiveSectionIndex(), 2);
}

TEST_F (HostState, SaveRestoreSaveIsByteIdentical)
{
    CadrelleProcessor original;
    original.setSectionChain (sectionsNamed ({ "Intro", "Verse" }));
    original.selectSection (1);
    hostSets (original, "bodyVoicing", 4.0f);

    const auto first = savedBlock (original);
    CadrelleProcessor restored;
    restored.setStateInformation (first.getData(), (int) first.getSize());
    // Equal bytes mean that restoring neither adds, drops nor reorders anything, so a host that
    // compares blocks sees no change.
    EXPECT_EQ (savedBlock (restored), first);
}

namespace
{
    // Gives null when the block cannot be read, so callers check it before use.
    std::unique_ptr<juce::XmlElement> documentIn (const juce::MemoryBlock& block)
    {
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    }

    juce::MemoryBlock blockOf (const juce::XmlElement& document)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (document, block);
        return block;
    }

    int childrenTagged (const juce::XmlElement& document, const juce::String& tag, const juce::String& id = {})
    {
        // An empty id counts by tag alone. With an id, as for one PARAM among several, both have
        // to match.
        int count = 0;

        for (const auto* child : document.getChildIterator())
            count += child->hasTagName (tag) && (id.isEmpty() || child->getStringAttribute ("id") == id) ? 1 : 0;

        return count;
    }
}

TEST_F (HostState, WhatANewerVersionSavedAndThisOneDoesNotKnowGoesBackUntouched)
{
    CadrelleProcessor source;
    source.setSectionChain (sectionsNamed ({ "Intro", "Verse" }));
    auto newer = documentIn (savedBlock (source));
    ASSERT_NE (newer, nullptr);
    newer->setAttribute ("futureRootFlag", "7");
    // The parsed element is released because addChildElement takes ownership of the pointer it is
    // given.
    newer->addChildElement (juce::parseXML (R"(<PARAM id="futureKnob" value="0.25"/>)").release());
    newer->addChildElement (juce::parseXML (R"(<FutureMacros><Macro knob="3">text</Macro></FutureMacros>)").release());
    // A copy, kept for the comparison with what comes back out of a save.
    const auto macros = *newer->getChildByName ("FutureMacros");

    CadrelleProcessor processor;
    HostEventLog log (processor);
    const auto restored = blockOf (*newer);
    processor.setStateInformation (restored.getData(), (int) restored.getSize());
    // Parameter changes may still be waiting as messages, so the empty log means something only
    // after these have run.
    ASSERT_TRUE (TestWaits::runPostedMessages()) << "the restore's last steps";
    EXPECT_TRUE (log.parameterChanges.empty()) << "nothing of them is read as a value";

    // Saved twice to show that writing the unknown parts does not use them up.
    for (int save = 0; save < 2; ++save)
    {
        SCOPED_TRACE (save == 0 ? "the save after the restore" : "the save after that");
        const auto saved = documentIn (savedBlock (processor));
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (saved->getStringAttribute ("futureRootFlag"), "7");
        EXPECT_EQ (childrenTagged (*saved, "PARAM", "futureKnob"), 1);
        // The kept parts must not bring in a second copy of what the processor writes itself.
        EXPECT_EQ (childrenTagged (*saved, "PARAM", "bassLegato"), 1) << "the parameters this version has, once";
        EXPECT_EQ (childrenTagged (*saved, "PersistentState"), 1);
        ASSERT_EQ (childrenTagged (*saved, "FutureMacros"), 1);
        EXPECT_TRUE (saved->getChildByName ("FutureMacros")->isEquivalentTo (&macros, false));
    }

    // A document of this version's replaces them with what it holds: nothing.
    const auto plain = savedBlock (source);
    // What was kept belongs to the last restored document. Without a reset here, parts of the old
    // project would end up in the next one.
    processor.setStateInformation (plain.getData(), (int) plain.getSize());
    const auto saved = documentIn (savedBlock (processor));
    ASSERT_NE (saved, nullptr);
    EXPECT_FALSE (saved->hasAttribute ("futureRootFlag"));
    EXPECT_EQ (childrenTagged (*saved, "PARAM", "futureKnob") + childrenTagged (*saved, "FutureMacros"), 0);
}

TEST_F (HostState, ARestoreOffTheMessageThreadFinishesOnTheMessageThread)
{
    CadrelleProcessor original;
    hostSets (original, "bodyVoicing", 6.0f);
    const auto block = savedBlock (original);

    CadrelleProcessor restored;
    std::thread hostThread ([&] { restored.setStateInformation (block.getData(), (int) block.getSize()); });
    // Joined before any message is run, so the first check sees what the restore achieved on its
    // own thread.
    hostThread.join();

    EXPECT_EQ (restored.copyPersistentState().bodyVoicing, 6);
    // The state is in place at once, while the host parameter is checked after the posted
    // messages, which is where the restore sets it.
    ASSERT_TRUE (TestWaits::runPostedMessages());
    EXPECT_EQ (plainValueOf (restored, "bodyVoicing"), 6);
}

TEST_F (HostState, UnreadableBlocksRestoreTheDefaults)
{
    juce::MemoryBlock valid;
    {
        CadrelleProcessor source;
        source.setProgression ("A:1");
        source.getStateInformation (valid);
    }

    auto wrongMagic = valid;
    static_cast<char*> (wrongMagic.getData())[0] = 'X';

    auto zeroLength = valid;
    // Clears bytes 4 to 7, the length field, and leaves the mark and the text as they were.
    std::fill_n (static_cast<char*> (zeroLength.getData()) + 4, 4, 0);

    juce::MemoryBlock notXml;
    {
        juce::MemoryOutputStream out (notXml, false);
        // Written with its low byte first, this number is the mark "VC2!". With the right length
        // of 14 and the closing zero the frame is valid, so it is the XML parser that has to
        // refuse the text.
        out.writeInt (0x21324356);
        out.writeInt (14);
        out.write ("not xml at all", 14);
        out.writeByte (0);
    }

    const struct
    {
        const char* label;
        juce::MemoryBlock block;
    } cases[] = {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (valid.getData(), 8) },
        { "wrong magic number", wrongMagic },
        { "zero length", zeroLength },
        { "not XML", notXml },
    };

    for (const auto keepRunningSyncMode : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.label) + (keepRunningSyncMode ? ", sync mode set while running" : ""));
            CadrelleProcessor processor;
            // The processor is moved away from its defaults first, so that a restore which simply
            // did nothing would fail.
            processor.setSectionChain (threeSections());
            processor.selectSection (2);
            processor.setOutputLayerMode (CadrelleProcessor::OutputLayerMode::shimmer);

            if (keepRunningSyncMode)
            {
                // A mode chosen while running must survive a restore, so these rows expect leader,
                // 1, to stay along with the instance id.
                ASSERT_TRUE (processor.setSyncMode (InstanceSync::Mode::leader));
            }

            const auto idBefore = processor.copyPersistentState().syncInstanceId;
            // Attached after the setup, whose new section names would otherwise be counted too.
            HostEventLog log (processor);

            processor.setStateInformation (c.block.getData(), (int) c.block.getSize());

            auto state = processor.copyPersistentState();
            EXPECT_EQ (state.syncMode, keepRunningSyncMode ? 1 : 0);
            // The id stays if and only if the mode was set while running; in the other rows a new
            // one has to be made.
            EXPECT_EQ (state.syncInstanceId == idBefore, keepRunningSyncMode);
            // The mode is already checked and may differ from the default, so it is set to 0 for
            // the comparison that covers the rest of the state.
            state.syncMode = 0;
            EXPECT_TRUE (isDefaultState (state));

            EXPECT_EQ (processor.activeOutputLayerMode.load(), 0);
            EXPECT_EQ (plainValueOf (processor, "syncMode"), keepRunningSyncMode ? 1 : 0);
            EXPECT_EQ (plainValueOf (processor, "outputLayerMode"), 0);
            EXPECT_EQ (plainValueOf (processor, "bodyVoicing"), 2);
            EXPECT_EQ (sectionParameterOf (processor).getNumSteps(), 2);
            // The three section names disappear from the selector, and the host must be told once,
            // as with any other change of names.
            EXPECT_EQ (log.parameterInfoChanges, 1);
        }
    }
}
