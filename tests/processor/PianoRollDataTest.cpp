/*
 * Checks the notes drawn and played for compiled chords, what the processor's getters report, and
 * the base names of exported files. The tests of layer notes and of the legato map build their
 * chords by hand and call static functions, so they need no processor. The fixture's tests drive a
 * real processor, and have to wait for a published bank before they read anything from it. The
 * name tests work on a section chain alone.
 */
#include "MidiNoteNumbers.h"
#include "ProcessorTestSupport.h"
#include "engine/ChordSymbols.h"
#include "processor/MidiExportNames.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>
#include <vector>

using namespace ProcessorTestSupport;
using SectionMode::SectionChain;
using SectionMode::SectionData;

namespace
{
    using Notes = std::vector<int>;
    using RenderedNote = std::tuple<int, double, double>; // note, start, end

    using namespace MidiNoteNumbers;

    // A chord with notes in Body alone; an empty body stands for a rest. Times are in ticks, 512
    // to the bar.
    struct ChordSpec
    {
        double start;
        double length;
        Notes body;
    };

    Compiled::CompiledChord chordAt (double start, double length, Notes bass, Notes body, Notes shimmer)
    {
        Compiled::CompiledChord chord;
        chord.chord.startTick = start;
        chord.chord.lengthTicks = length;
        chord.bassNotes = std::move (bass);
        chord.bodyNotes = std::move (body);
        chord.shimmerNotes = std::move (shimmer);
        return chord;
    }

    // Keeps the notes in the order they are emitted, unsorted, so the expected lists pin that
    // order too.
    std::vector<RenderedNote> rendered (const CadrelleProcessor::CompiledSnapshot& snapshot, int layer)
    {
        std::vector<RenderedNote> notes;

        for (const auto& n : CadrelleProcessor::renderArrangementLayerNotes (snapshot, layer))
            notes.emplace_back (n.note, n.startTick, n.endTick);

        return notes;
    }
}

//==============================================================================
TEST (ArrangementLayerNotes, FollowTheLegatoSwitchOfTheLayer)
{
    // C4 is the one note both chords share, so it alone can be tied across the change.
    const std::vector<ChordSpec> cAndF { { 0, 512, { C4, E4, G4 } }, { 512, 512, { C4, F4, A4 } } };
    const std::vector<ChordSpec> cThenRest { { 0, 512, { C4, E4 } }, { 512, 512, {} } };
    // The rest between the two C4 chords has to break the tie, even with legato on.
    const std::vector<ChordSpec> cRestC { { 0, 512, { C4 } }, { 512, 512, {} }, { 1024, 512, { C4 } } };

    // With legato, a note ends where a chord drops it: E4 and G4 come out first, ending at 512,
    // while C4 runs on to 1024. Detached notes end 4 ticks before their chord does, at 508 and
    // 1020. A chord of 3 ticks would put that end at -1, so the note ends at its own start, 0, and
    // has no length.
    const struct
    {
        const char* name;
        std::vector<ChordSpec> chords;
        bool legato;
        std::vector<RenderedNote> expected; // in the order they are emitted
    } cases[] = {
        { "C F legato", cAndF, true,
          { { E4, 0, 512 }, { G4, 0, 512 }, { C4, 0, 1024 }, { F4, 512, 1024 }, { A4, 512, 1024 } } },
        { "C F detached", cAndF, false,
          { { C4, 0, 508 }, { E4, 0, 508 }, { G4, 0, 508 }, { C4, 512, 1020 }, { F4, 512, 1020 }, { A4, 512, 1020 } } },
        { "ending with a rest", cThenRest, true, { { C4, 0, 512 }, { E4, 0, 512 } } },
        { "nothing held through a rest", cRestC, true, { { C4, 0, 512 }, { C4, 1024, 1536 } } },
        { "a chord shorter than the gap", { { 0, 3, { C4 } } }, false, { { C4, 0, 0 } } },
        { "no chords", {}, true, {} },
    };

    for (const auto& c : cases)
    {
        CadrelleProcessor::CompiledSnapshot snapshot;
        // Layer 2 is Body, so this is the switch that decides the cases.
        snapshot.section.bodyLegato = c.legato;

        for (const auto& chord : c.chords)
            snapshot.chords.push_back (chordAt (chord.start, chord.length, {}, chord.body, {}));

        EXPECT_EQ (rendered (snapshot, 2), c.expected) << c.name;
    }
}

TEST (ArrangementLayerNotes, EachLayerUsesItsOwnNotesAndLegatoSwitch)
{
    // Body's switch differs from its neighbours' and each layer has a pitch of its own, so reading
    // the wrong switch or the wrong notes changes a result.
    CadrelleProcessor::CompiledSnapshot snapshot;
    snapshot.section.bassLegato = true;
    snapshot.section.bodyLegato = false;
    snapshot.section.shimmerLegato = true;

    for (const double start : { 0.0, 512.0 })
        snapshot.chords.push_back (chordAt (start, 512, { 36 }, { 60 }, { 84 }));

    EXPECT_EQ (rendered (snapshot, 1), (std::vector<RenderedNote> { { 36, 0, 1024 } }));
    EXPECT_EQ (rendered (snapshot, 2), (std::vector<RenderedNote> { { 60, 0, 508 }, { 60, 512, 1020 } }));
    EXPECT_EQ (rendered (snapshot, 3), (std::vector<RenderedNote> { { 84, 0, 1024 } }));

    // Layers run from 1 to 3 here. Layer 0, which means all layers for an export, gives nothing.
    for (const auto layer : { 0, 4, -1 })
        EXPECT_TRUE (rendered (snapshot, layer).empty()) << "layer " << layer;
}

TEST (OutputLayerLegatoMap, ANoteTwoLayersBringToChannelOneIsLegatoIfEitherIs)
{
    // Note 60 is in both Bass, detached, and Shimmer, legato. On channel 1 the two meet under a
    // single key.
    const auto chord = chordAt (0, 512, { 48, 60 }, { 64 }, { 60, 72 });

    SectionData section;
    section.bassLegato = false;
    section.bodyLegato = false;
    section.shimmerLegato = true;

    // The map is keyed by channel and note. Channel 1 carries the layers the mode picks, and
    // channels 2 to 4 carry Bass, Body and Shimmer.
    const auto map = CadrelleProcessor::makeOutputLayerNoteLegatoMap (chord, CadrelleProcessor::OutputLayerMode::bassShimmer, section);

    EXPECT_TRUE (map.at ({ 1, 60 }));
    EXPECT_FALSE (map.at ({ 1, 48 }));
    EXPECT_TRUE (map.at ({ 1, 72 }));
    // Uses count because at() would throw for a key that is absent.
    EXPECT_EQ (map.count ({ 1, 64 }), 0u) << "Body is not on channel 1 in Bass + Shimmer";
    // On its own channel a layer keeps its own switch, so the same note 60 is detached here and
    // legato on channel 4.
    EXPECT_FALSE (map.at ({ 2, 60 }));
    // Body still has its own channel although the mode leaves it out of channel 1.
    EXPECT_FALSE (map.at ({ 3, 64 }));
    EXPECT_TRUE (map.at ({ 4, 60 }));
}

//==============================================================================
class PianoRollData : public MessageThreadTest
{
protected:
    // GoogleTest builds a new fixture object for each test, so no processor state carries over
    // from one to the next.
    CadrelleProcessor processor;
};

TEST_F (PianoRollData, GettersReadTheShownSectionAndFallBackBeyondTheBank)
{
    auto chain = sectionsNamed ({ "A", "B" });
    // Xq is a symbol that does not compile; it differs from the bad symbol in the fallback, so the
    // feedback shows which progression it came from.
    chain[1].progression = "Am Xq G";

    processor.setSectionChain (chain);
    processor.selectSection (1);
    processor.setProgression ("Dm7 Hm7"); // only the current fields, which the fallback compiles
    ASSERT_TRUE (waitForPublishedBank (processor));

    const auto bank = processor.getActiveBank();
    ASSERT_EQ (bank->sectionSnapshots.size(), 2u);
    // Compares the pointers: the getter must hand out the bank's own snapshot, not an equal copy.
    EXPECT_EQ (processor.getActivePlaybackSnapshot(), bank->sectionSnapshots[1]);
    // The symbol that fails still takes a place in the list, so chord indices keep matching the
    // progression as typed.
    EXPECT_EQ (symbolsOf (processor.getChords()), (juce::StringArray { "Am", "Xq", "G" }));

    const auto& first = bank->sectionSnapshots[1]->chords[0];
    // Keeps the Body comparison below from passing on two empty lists.
    EXPECT_FALSE (first.bodyNotes.empty());
    EXPECT_EQ (processor.getArrangementChannelNotesForChord (0, 1), first.bassNotes);
    EXPECT_EQ (processor.getArrangementChannelNotesForChord (0, 2), first.bodyNotes);
    EXPECT_EQ (processor.getArrangementChannelNotesForChord (0, 3), first.shimmerNotes);

    // The section has three chords, so valid indices are 0 to 2, and valid layers are 1 to 3. Each
    // pair breaks one of these limits, on either side.
    const std::pair<int, int> outOfRange[] = { { -1, 2 }, { 3, 2 }, { 0, 0 }, { 0, 4 } };

    for (const auto& [chordIndex, layer] : outOfRange)
        EXPECT_TRUE (processor.getArrangementChannelNotesForChord (chordIndex, layer).empty()) << chordIndex << ", " << layer;

    // Indices 0 and 1 are the bank's sections. Past the end, 2, and below it, -1, both report on
    // the fallback, whose bad symbol is Hm7.
    const struct
    {
        int sectionIndex;
        int status;
        juce::StringArray messages;
    } feedbackCases[] = {
        { 0, 0, {} },
        { 1, 2, { "Xq" } },
        { 2, 2, { "Hm7" } },
        { -1, 2, { "Hm7" } },
    };

    for (const auto& c : feedbackCases)
    {
        const auto feedback = processor.getFeedbackForSectionIndex (c.sectionIndex);
        EXPECT_EQ (feedback.status, c.status) << c.sectionIndex;
        EXPECT_EQ (feedback.messages, c.messages) << c.sectionIndex;
    }

    // The host plays a section the bank does not have yet, as right after sections were deleted.
    processor.hostPlaying = true;
    // While the host plays, this index decides what is shown, although section 1 is still
    // selected. The bank holds two sections, so 5 lies beyond it.
    processor.playingSectionIndex = 5;
    EXPECT_EQ (processor.getActivePlaybackSnapshot(), processor.getActiveBank()->fallbackSnapshot);
    EXPECT_EQ (symbolsOf (processor.getChords()), (juce::StringArray { "Dm7", "Hm7" }));
}

TEST_F (PianoRollData, AnEditedProgressionIsCompiledWithTheStateButNothingIsPublished)
{
    auto state = processor.copyPersistentState();
    state.progression = "C";
    // A length in bars, so a chord without one of its own lasts 2 * 512 = 1024 ticks.
    state.defaultDuration = "2";
    processor.resetToPersistentState (state, CadrelleProcessor::RuntimeSyncFields::keep);
    ASSERT_TRUE (waitForPublishedBank (processor));

    // Read once the bank is published, so that a change seen later can come only from the call
    // under test.
    const auto recompileRevision = processor.getRecompileRevision();
    const auto stateRevision = stateRevisionOf (processor);
    const auto shown = processor.getActivePlaybackSnapshot();

    const auto data = processor.makePianoRollRenderDataForProgression ("C F:1 R");

    ASSERT_EQ (data.chords.size(), 3u);
    EXPECT_EQ (symbolsOf (data.chords), (juce::StringArray { "C", "F", "R" }));
    EXPECT_DOUBLE_EQ (data.chords[1].startTick, 1024.0) << "the state's default length applies";
    // F's own length of 1 replaces the default: 1024 + 512 = 1536.
    EXPECT_DOUBLE_EQ (data.chords[2].startTick, 1536.0);

    // The expected notes come from the ordinary compile of the same state with the progression
    // swapped, given the same default length, "2".
    auto edited = CadrelleProcessor::makeSectionDataFromState (processor.copyPersistentState());
    edited.progression = "C F:1 R";
    const auto expected = CadrelleProcessor::compileSnapshot (edited, "2", 0, {}).first;

    ASSERT_EQ (data.channelNotes.size(), expected->chords.size());

    for (size_t i = 0; i < data.channelNotes.size(); ++i)
    {
        const auto& chord = expected->chords[i];
        // The array is indexed from 0 as Bass, Body, Shimmer, one less than the layer numbers the
        // getters take.
        EXPECT_EQ (data.channelNotes[i], (std::array<Notes, 3> { chord.bassNotes, chord.bodyNotes, chord.shimmerNotes })) << i;
    }

    // Shows that the loop above compared real notes and not just empty lists.
    EXPECT_FALSE (data.channelNotes[1][1].empty());
    EXPECT_EQ (data.channelNotes[2], (std::array<Notes, 3> {})) << "a rest sounds nothing";

    EXPECT_EQ (processor.getRecompileRevision(), recompileRevision);
    EXPECT_EQ (stateRevisionOf (processor), stateRevision);
    EXPECT_EQ (processor.copyPersistentState().progression, "C");
    EXPECT_EQ (processor.getActivePlaybackSnapshot(), shown);
    EXPECT_EQ (symbolsOf (processor.getChords()), (juce::StringArray { "C" }));
}

//==============================================================================
TEST (MidiExportBaseName, IsTheLegalSectionNameOrItsNumber)
{
    SectionChain chain;

    for (const auto* name : { "a/b:c", "  Verse  ", "", "   ", ":/" })
    {
        SectionData section;
        section.name = name;
        chain.add (section);
    }

    // Pins what the first case rests on: JUCE drops the illegal characters instead of replacing
    // them.
    ASSERT_EQ (juce::File::createLegalFileName ("a/b:c"), "abc");

    // The number is the index plus one, also for an index past the five sections, but never below
    // 1: -1 gives "Section 1". The largest int has to give 2147483648, so the sum cannot be done
    // in 32 signed bits.
    const struct
    {
        int sectionIndex;
        const char* expected;
    } cases[] = {
        { 0, "abc" },
        { 1, "Verse" },
        { 2, "Section 3" },
        { 3, "Section 4" },
        { 4, "Section 5" }, // nothing legal is left of the name
        { -1, "Section 1" },
        { 7, "Section 8" },
        { std::numeric_limits<int>::max(), "Section 2147483648" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (makeSectionMidiExportBaseName (chain, c.sectionIndex), c.expected) << c.sectionIndex;
}

TEST (MidiExportBaseName, NamesAFileInsideTheExportFolderWhateverTheSectionIsCalled)
{
    const auto longName = juce::String::repeatedString ("x", 300);
    // The character takes three bytes in UTF-8, so 81 of them make 243 bytes and the 64 expected
    // back make 192.
    const auto cjk = [] (int count) { return juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 ("\xe6\x9b\xb2")), count); };

    // Trimming has to follow the cut as well: 127 y, a space and a z are 129 characters, and
    // cutting to 128 leaves a space at the end, which must go too. Where nothing usable is left,
    // as with ".." or "~", the section's number takes over.
    const struct
    {
        juce::String name;
        juce::String expected;
    } cases[] = {
        { "", "Section 1" },
        { "  ", "Section 1" },
        { "..", "Section 1" },
        { "../x", "x" },
        { "a/b", "ab" },
        { "C:\\x", "Cx" },
        { "a\tb", "ab" },
        { "\t", "Section 1" },
        { " . Verse . ", "Verse" },
        { "Intro\n\x1b[31m", "Intro[31m" },
        { longName, longName.substring (0, 128) },
        { juce::String::repeatedString ("y", 127) + " z", juce::String::repeatedString ("y", 127) },
        { "~", "Section 1" },
        { "~Intro", "Intro" },
        { " ~ Intro", "Intro" },
        // Cut by bytes, so that the save dialog's "Cadrelle-<base> - Shimmer.mid" and its hidden
        // temporary file still fit in 255 bytes.
        { cjk (81), cjk (64) },
    };

    // Serves path arithmetic alone; nothing is written, so the folder need not exist.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("exports");

    for (const auto& c : cases)
    {
        SectionChain chain;
        SectionData section;
        section.name = c.name;
        chain.add (section);

        const auto base = makeSectionMidiExportBaseName (chain, 0);
        EXPECT_EQ (base, c.expected) << c.name.quoted();
        // getChildFile resolves separators and "..", so a name that still held them would give a
        // different parent folder.
        EXPECT_EQ (folder.getChildFile (makeMidiExportFileName (base, 3)).getParentDirectory(), folder) << c.name.quoted();
    }
}
