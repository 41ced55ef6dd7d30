/*
 * Compiles small chord progressions into snapshots and checks the notes, output lists, legato
 * flags and status that come back. The helpers build a section from a progression, set its styles
 * and compile it, and expectWellFormed then checks rules that hold whatever the settings. Most
 * expected notes are literals, while the player-style and unplanned Shimmer tests take theirs from
 * a ChordEngine run on the same progression. The remaining tests cover the edges: octave limits,
 * unusable keys, rejected text, falling back to an earlier snapshot, and stopping a compile
 * midway.
 */
#include "processor/compiler/SectionCompilation.h"
#include "processor/compiler/OutputLayerLegatoMap.h"

#include "engine/ChordEngine.h"
#include "engine/MusicTheory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace
{
    using Notes = std::vector<int>;
    using SectionCompiler::compileSnapshot;

    // Settings other than the progression stay at their defaults, so a test that uses this helper
    // alone pins down the default behaviour too.
    SectionMode::SectionData sectionWith (const juce::String& progression)
    {
        SectionMode::SectionData section;
        section.progression = progression;
        return section;
    }

    SectionMode::SectionData inStyles (SectionMode::SectionData section, const juce::String& body, const juce::String& shimmer)
    {
        // The body style goes into both voicing and bodyVoicing, so the two fields cannot disagree
        // about the Body. Only the Shimmer style is set apart from them.
        section.voicing = body;
        section.bodyVoicing = body;
        section.shimmerVoicing = shimmer;
        return section;
    }

    Compiled::CompiledSnapshot compiled (const SectionMode::SectionData& section)
    {
        const auto [snapshot, feedback] = compileSnapshot (section, "1", 7, nullptr);
        // ASSERT_NE needs a function that returns void, so a null result is recorded with
        // EXPECT_NE and an empty snapshot is returned in its place.
        EXPECT_NE (snapshot, nullptr);
        return snapshot != nullptr ? *snapshot : Compiled::CompiledSnapshot {};
    }

    Compiled::SnapshotPtr someEarlierSnapshot()
    {
        // One playable chord gives this snapshot a size of 1. No freshly compiled case in the
        // feedback test has that size, so the chord count also shows which snapshot came back.
        return compileSnapshot (sectionWith ("F:1"), "1", 1, nullptr).first;
    }

    /** Every progression with each quality of the table once, on rotating roots. */
    juce::String progressionOfEveryQuality()
    {
        juce::StringArray tokens;
        int root = 0;

        // The root advances by a semitone with each quality and wraps after twelve, so the
        // qualities are spread over different roots. Each token lasts half of a ":1" chord.
        for (const auto& [quality, intervals] : ChordEngine::CHORD_FORMULAS)
            tokens.add (MusicTheory::noteNames()[root++ % 12] + quality + ":1/2");

        return tokens.joinIntoString (" ");
    }

    bool isCleanNoteList (const Notes& notes)
    {
        // adjacent_find only sees neighbouring equals, so it proves the absence of duplicates
        // because the list is known to be sorted by then. An empty list passes.
        return std::is_sorted (notes.begin(), notes.end()) && std::adjacent_find (notes.begin(), notes.end()) == notes.end()
               && std::all_of (notes.begin(), notes.end(), [] (int n)
                               { return n >= 0 && n <= 127; });
    }

    // The order of the notes is kept, so callers must pass them ascending if the result is to
    // match a list sorted by channel and note.
    std::vector<Compiled::OutputNote> outputNotesOn (int channel, const std::vector<int>& notes, bool legato)
    {
        std::vector<Compiled::OutputNote> result;

        for (const auto note : notes)
            result.push_back ({ channel, note, legato });

        return result;
    }

    /** Structure every compiled chord must have, whatever the settings. */
    void expectWellFormed (const Compiled::CompiledSnapshot& snapshot, const std::string& context)
    {
        SCOPED_TRACE (context);
        // The assertion ends this helper at once, but not the test that called it. Rests and
        // rejected tokens must keep an entry in both lists, or later chords would no longer line
        // up with their parsed ones.
        ASSERT_EQ (snapshot.chords.size(), snapshot.parsedChords.size());

        for (const auto& chord : snapshot.chords)
        {
            EXPECT_TRUE (isCleanNoteList (chord.bassNotes));
            EXPECT_TRUE (isCleanNoteList (chord.bodyNotes));
            EXPECT_TRUE (isCleanNoteList (chord.shimmerNotes));
            EXPECT_TRUE (isCleanNoteList (chord.allNotes));

            if (! chord.chord.valid)
            {
                // A rest or an unreadable token stays in the chord list as an invalid chord and
                // must not sound.
                EXPECT_TRUE (chord.allNotes.empty());
            }

            // There is one list per output mode. The counts below apply to all of them: the mode
            // changes what channel 1 carries, while channels 2 to 4 hold the full Bass, Body and
            // Shimmer layers.
            for (const auto& list : chord.outputNotes)
            {
                EXPECT_TRUE (std::is_sorted (list.begin(), list.end(), [] (auto& a, auto& b)
                                             { return std::pair (a.channel, a.note) < std::pair (b.channel, b.note); }));

                const auto countOn = [&list] (int channel)
                {
                    return std::count_if (list.begin(), list.end(), [channel] (auto& n)
                                          { return n.channel == channel; });
                };

                // count_if returns a signed count and size() an unsigned one, so the cast avoids
                // comparing mixed signs.
                EXPECT_EQ (countOn (2), (long) chord.bassNotes.size());
                EXPECT_EQ (countOn (3), (long) chord.bodyNotes.size());
                EXPECT_EQ (countOn (4), (long) chord.shimmerNotes.size());
            }
        }
    }
}

TEST (SectionCompilation, DefaultsPlaceBassAndBodyInTheBaseOctave)
{
    const auto [snapshot, feedback] = compileSnapshot (sectionWith ("C:1 G:1"), "1", 42, nullptr);

    ASSERT_NE (snapshot, nullptr);
    EXPECT_EQ (feedback.status, 0);
    EXPECT_TRUE (feedback.messages.isEmpty());
    EXPECT_EQ (snapshot->revision, 42u);
    EXPECT_EQ (snapshot->defaultDuration, "1");
    EXPECT_EQ (snapshot->section.progression, "C:1 G:1");
    // A length of ":1" is four beats, so two chords give 8. The second chord starting at tick 512
    // therefore means 128 ticks per beat.
    EXPECT_DOUBLE_EQ (snapshot->lengthBeats, 8.0);
    ASSERT_EQ (snapshot->chords.size(), 2u);
    ASSERT_EQ (snapshot->parsedChords.size(), 2u);

    const auto& c = snapshot->chords[0];
    const auto& g = snapshot->chords[1];
    EXPECT_EQ (c.chord.symbol, "C");
    EXPECT_EQ (g.chord.startTick, 512.0);
    EXPECT_EQ (c.bassNotes, (Notes { 60 }));
    EXPECT_EQ (c.bodyNotes, (Notes { 60, 64, 67 }));
    // Bass and Body both hold 60, which appears once here because allNotes is a union without
    // duplicates.
    EXPECT_EQ (c.allNotes, (Notes { 60, 64, 67 }));
    EXPECT_EQ (g.bassNotes, (Notes { 67 }));
    // G, B and D would stack as 67, 71, 74. The D folds down an octave to 62 to stay within 60 to
    // 71, which puts it at the bottom.
    EXPECT_EQ (g.bodyNotes, (Notes { 62, 67, 71 }));
    EXPECT_TRUE (c.shimmerNotes.empty());
    EXPECT_TRUE (g.shimmerNotes.empty());
}

TEST (SectionCompilation, DefaultRegisterHoldsForEveryQuality)
{
    auto section = sectionWith (progressionOfEveryQuality());
    // With default settings the Shimmer lane is empty, so without this switch the Shimmer range
    // check below would have nothing to test.
    section.shimmerTopNote = true;
    const auto snapshot = compiled (section);
    expectWellFormed (snapshot, "defaults");

    for (const auto& chord : snapshot.chords)
    {
        SCOPED_TRACE (chord.chord.symbol.toStdString());

        for (const auto note : chord.bassNotes)
            EXPECT_TRUE (note >= 60 && note <= 71);

        for (const auto note : chord.bodyNotes)
            EXPECT_TRUE (note >= 60 && note <= 71);

        // The Smooth lane window starts at low C and spans three octaves; the offset adds one.
        for (const auto note : chord.shimmerNotes)
            EXPECT_TRUE (note >= 48 + 12 && note < 48 + 36 + 12);
    }
}

TEST (SectionCompilation, SeventhJoinsTheBodyOnlyWhenTheBodyTakesColourTones)
{
    // The token has no length of its own, so it relies on the default duration "1" passed to
    // compileSnapshot.
    auto section = sectionWith ("Cmaj7");
    EXPECT_EQ (compiled (section).chords[0].bodyNotes, (Notes { 60, 64, 67 }));

    section.bodyWithShimmer = true;
    EXPECT_EQ (compiled (section).chords[0].bodyNotes, (Notes { 60, 64, 67, 71 }));
}

TEST (SectionCompilation, ColourModePutsTheSeventhInTheShimmerLane)
{
    auto section = sectionWith ("C7");
    section.shimmerColorNotes = true;

    // The minor seventh one octave below the base octave (58), raised by the default Shimmer offset.
    EXPECT_EQ (compiled (section).chords[0].shimmerNotes, (Notes { 70 }));
}

TEST (SectionCompilation, OutputListsCarryTheModeMixOnChannelOneAndEveryLayerOnItsOwnChannel)
{
    auto section = sectionWith ("C:1 G:1");
    section.bassLegato = false;
    section.bodyLegato = true;
    section.shimmerLegato = false;
    section.shimmerTopNote = true;
    const auto chord = compiled (section).chords[0];

    ASSERT_EQ (chord.bassNotes, (Notes { 60 }));
    ASSERT_EQ (chord.bodyNotes, (Notes { 60, 64, 67 }));
    // 79 is the chord's top note 67 raised by the one-octave default Shimmer offset.
    ASSERT_EQ (chord.shimmerNotes, (Notes { 79 }));

    std::vector<Compiled::OutputNote> layers;
    for (const auto& part : { outputNotesOn (2, { 60 }, false), outputNotesOn (3, { 60, 64, 67 }, true), outputNotesOn (4, { 79 }, false) })
        layers.insert (layers.end(), part.begin(), part.end());

    // Channel 1 of each mode; C4 comes from both Bass (not legato) and Body (legato).
    const std::vector<Compiled::OutputNote> mixes[] = {
        { { 1, 60, true }, { 1, 64, true }, { 1, 67, true }, { 1, 79, false } },
        { { 1, 60, false } },
        { { 1, 60, true }, { 1, 64, true }, { 1, 67, true } },
        { { 1, 79, false } },
        { { 1, 60, true }, { 1, 64, true }, { 1, 67, true } },
        { { 1, 60, false }, { 1, 79, false } },
        { { 1, 60, true }, { 1, 64, true }, { 1, 67, true }, { 1, 79, false } },
    };

    // The mode number indexes mixes directly, so the rows must stay in mode order and there must
    // be at least numOutputLayerModes of them. Expected lists put the channel 1 mix first because
    // output is sorted by channel.
    for (int mode = 0; mode < Compiled::numOutputLayerModes; ++mode)
    {
        auto expected = mixes[mode];
        expected.insert (expected.end(), layers.begin(), layers.end());
        EXPECT_EQ (chord.outputNotes[(size_t) mode], expected) << "mode " << mode;
    }
}

// In mode 5, Bass and Shimmer share 48, and false or true gives true, while 60 comes from Bass
// alone and stays false. Mode 4 leaves Shimmer out, so the same 48 is false. Modes 7 and -1 put
// nothing on channel 1 but still keep the entries of the separate layers.
TEST (SectionCompilation, LegatoMapOrsTheSwitchesOfLayersSharingANote)
{
    Compiled::CompiledChord chord;
    chord.bassNotes = { 48, 60 };
    chord.bodyNotes = { 60, 64 };
    chord.shimmerNotes = { 48, 76 };

    SectionMode::SectionData section;
    section.bassLegato = false;
    section.bodyLegato = false;
    section.shimmerLegato = true;

    using Map = SectionCompiler::OutputLegatoMap;
    const Map layers { { { 2, 48 }, false }, { { 2, 60 }, false }, { { 3, 60 }, false }, { { 3, 64 }, false }, { { 4, 48 }, true }, { { 4, 76 }, true } };

    const struct
    {
        int mode;
        Map channelOne;
    } cases[] = {
        { 5, { { { 1, 48 }, true }, { { 1, 60 }, false }, { { 1, 76 }, true } } },
        { 4, { { { 1, 48 }, false }, { { 1, 60 }, false }, { { 1, 64 }, false } } },
        { 7, {} },
        { -1, {} },
    };

    for (const auto& c : cases)
    {
        auto expected = c.channelOne;
        expected.insert (layers.begin(), layers.end());
        EXPECT_EQ (SectionCompiler::makeOutputLayerNoteLegatoMap (chord, c.mode, section), expected) << "mode " << c.mode;
    }
}

// Blank text gives a new empty snapshot with status 0, even when an earlier one exists. Status 2
// means a new snapshot was made although a token was rejected or nothing plays. Status 3 means
// nothing plays and the earlier snapshot is returned. Rests are not reported as messages, so "R R"
// has none.
TEST (SectionCompilation, FeedbackReportsRejectedTextsAndKeepsThePreviousResultWhenNothingPlays)
{
    const auto previous = someEarlierSnapshot();

    const struct
    {
        const char* progression;
        bool withPrevious;
        int status;
        juce::StringArray messages;
        bool keepsPrevious;
        size_t chords;
    } cases[] = {
        { "", true, 0, {}, false, 0 },
        { "   ", false, 0, {}, false, 0 },
        { "\u00a0\u2007", true, 0, {}, false, 0 }, // no-break and figure spaces are blanks in every locale
        { "C Xq:2 G", true, 2, { "Xq" }, false, 3 },
        { "R R", true, 3, {}, true, 1 },
        { "R R", false, 2, {}, false, 2 },
        { "Xq Hm7", true, 3, { "Xq", "Hm7" }, true, 1 },
        { "Xq Hm7", false, 2, { "Xq", "Hm7" }, false, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.progression + std::string (c.withPrevious ? " with previous" : ""));
        // The blank characters in the third case are not ASCII, so the text has to be decoded as
        // UTF-8 rather than handed to juce::String as a plain char pointer.
        const auto [snapshot, feedback] = compileSnapshot (sectionWith (juce::CharPointer_UTF8 (c.progression)), "1", 9, c.withPrevious ? previous : nullptr);

        ASSERT_NE (snapshot, nullptr);
        EXPECT_EQ (feedback.status, c.status);
        EXPECT_EQ (feedback.messages, c.messages);
        // This compares the pointers, so the earlier snapshot itself has to come back and not an
        // equal copy.
        EXPECT_EQ (snapshot == previous, c.keepsPrevious);
        EXPECT_EQ (snapshot->chords.size(), c.chords);

        if (! c.keepsPrevious)
            expectWellFormed (*snapshot, c.progression);
    }

    // Rests and rejected tokens still take up time: 4 beats for the rest and 8 for the unreadable
    // token make 12.
    EXPECT_DOUBLE_EQ (compiled (sectionWith ("R:1 Xq:2")).lengthBeats, 12.0);
}

// The list is cleaned before the lowest note is doubled, even when doubling is off. 12 gets its
// lower octave at 0, but 11 would need -1 and is left alone. {200} is empty after cleaning, so
// there is nothing to double.
TEST (SectionCompilation, AppendSubOctaveDoublesTheLowestNoteWhenThereIsRoom)
{
    const struct
    {
        Notes notes;
        bool enabled;
        Notes expected;
    } cases[] = {
        { { 64, 60, 60, 200, -3 }, false, { 60, 64 } },
        { { 64, 60 }, true, { 48, 60, 64 } },
        { { 12, 19 }, true, { 0, 12, 19 } },
        { { 11, 19 }, true, { 11, 19 } },
        { { 200 }, true, {} },
        { {}, true, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SectionCompiler::appendSubOctaveIfNeeded (c.notes, c.enabled), c.expected);
}

// Bass starts at 24 and 31 and drops 36 semitones to -12 and -5. Body starts no lower than 24, and
// nine octaves up makes that at least 132. Notes pushed out of range are held at the edge instead
// of dropped, and those that meet there merge into one.
TEST (SectionCompilation, OctaveOffsetsClampAtTheEdgesOfTheMidiRange)
{
    auto section = sectionWith ("C:1 G:1");
    section.baseOctave = 0;
    section.bassAddFifth = true;
    section.bassOctave = -3;
    section.bodyOctave = 9;
    section.shimmerTopNote = true;
    section.shimmerOctave = -9;

    const auto chord = compiled (section).chords[0];

    // C1 and G1 fall below 0: both sound at 0, once; every Body note rises past 127.
    EXPECT_EQ (chord.bassNotes, (Notes { 0 }));
    EXPECT_EQ (chord.bodyNotes, (Notes { 127 }));
    EXPECT_EQ (chord.shimmerNotes, (Notes { 0 }));
    EXPECT_EQ (chord.allNotes, (Notes { 0, 127 }));
}

TEST (SectionCompilation, AnyIntAsALayerOctaveCompilesAsTheNearestEdge)
{
    // Readers of saved data limit octaves; a direct caller may not. Past eleven octaves every
    // note is at an edge already, so the extremes of int compile as twelve octaves do.
    for (const auto* style : { "Smooth", "Bassist", "Pianist" })
    {
        // Twelve octaves are 144 semitones, more than the whole 0 to 127 range, so 12 and -12
        // already push every note to an edge. The int extremes also cover values whose product
        // with 12 does not fit in an int.
        for (const auto& [extreme, near] : { std::pair { std::numeric_limits<int>::min(), -12 }, std::pair { std::numeric_limits<int>::max(), 12 } })
        {
            auto section = inStyles (sectionWith ("C:1 G:1 Am:1"), style, style);
            section.bassVoicing = style;
            section.shimmerTopNote = true;
            auto nearSection = section;
            section.bassOctave = section.bodyOctave = section.shimmerOctave = extreme;
            nearSection.bassOctave = nearSection.bodyOctave = nearSection.shimmerOctave = near;

            const auto atExtreme = compiled (section), atNear = compiled (nearSection);
            ASSERT_EQ (atExtreme.chords.size(), atNear.chords.size()) << style;

            for (size_t i = 0; i < atExtreme.chords.size(); ++i)
                EXPECT_EQ (atExtreme.chords[i].allNotes, atNear.chords[i].allNotes) << style << " " << extreme << " chord " << i;
        }
    }
}

TEST (SectionCompilation, BassAddOctaveDoublesTheBassBelowEveryChord)
{
    // The bass sits an octave below its default place, at 48, 55 and 53, and the doubling adds the
    // note 12 below each.
    auto section = sectionWith ("C:1 G:1 F:1");
    section.bassAddOctave = true;
    section.bassOctave = -1;
    const auto snapshot = compiled (section);

    EXPECT_EQ (snapshot.chords[0].bassNotes, (Notes { 36, 48 }));
    EXPECT_EQ (snapshot.chords[1].bassNotes, (Notes { 43, 55 }));
    EXPECT_EQ (snapshot.chords[2].bassNotes, (Notes { 41, 53 }));
}

TEST (SectionCompilation, BassistBodyOfTheFirstChordIsVoicedAgainstTheSecond)
{
    // Am9's Body (A, C) alone opens to C4-A5; before D13's Body D5 both notes rise towards it.
    const auto section = inStyles (sectionWith ("Am9:1 D13:1"), "Bassist", "Smooth");
    const auto snapshot = compiled (section);

    EXPECT_EQ (snapshot.chords[0].bodyNotes, (Notes { 72, 81 }));
    EXPECT_EQ (snapshot.chords[1].bodyNotes, (Notes { 74 }));
    // The same chord compiled alone is the control. It shows that the following chord, and not the
    // style by itself, moved the lower note from 60 to 72.
    EXPECT_EQ (compiled (inStyles (sectionWith ("Am9:1"), "Bassist", "Smooth")).chords[0].bodyNotes, (Notes { 60, 81 }));
}

TEST (SectionCompilation, PlayerBodyKeepsTheModelsPlacement)
{
    for (const auto* style : { "Pianist", "Guitarist", "Jazz" })
    {
        SCOPED_TRACE (style);
        auto section = inStyles (sectionWith ("Cmaj9:1 Am7:1 Dm9:1 G13:1"), style, "Smooth");
        section.bodyWithShimmer = true;
        const auto snapshot = compiled (section);

        ChordEngine engine;
        // The octave, default duration and bass motion given here have to match what
        // compileSnapshot uses for a default section, otherwise the two voicings would differ for
        // reasons this test is not about.
        const auto chords = engine.parseProgression (section.progression, 3, MusicTheory::voicingTypeFromName (style), "1", BassMotionMode::balanced);

        for (size_t i = 0; i < chords.size(); ++i)
            EXPECT_EQ (snapshot.chords[i].bodyNotes, engine.getArrangementNotesForChord (chords[i], 2, 3, false, true, true, true));
    }
}

TEST (SectionCompilation, UnplannedShimmerKeepsTheTopNoteWhereTheVoicingPutIt)
{
    auto section = inStyles (sectionWith ("C:1 Am:1 F:1"), "Smooth", "None");
    section.shimmerTopNote = true;
    // Cancels the default one-octave lift, so the compiled note can be compared directly with the
    // engine's last voiced note.
    section.shimmerOctave = 0;
    const auto snapshot = compiled (section);

    ChordEngine engine;
    const auto chords = engine.parseProgression (section.progression, 3, InversionType::none, "1", BassMotionMode::balanced);

    for (size_t i = 0; i < chords.size(); ++i)
        EXPECT_EQ (snapshot.chords[i].shimmerNotes, (Notes { chords[i].voicedNotes.back() }));
}

TEST (SectionCompilation, KeyThatIsNoNoteNameMeansNoKey)
{
    // The Bassist Body is drawn towards the key note, so these chords show whether a key counts.
    auto section = inStyles (sectionWith ("Am9:1 D13:1 Gmaj9:1 Cmaj7#11:1"), "Bassist", "Smooth");
    section.shimmerTopNote = true;
    section.shimmerColorNotes = true;

    const auto withKey = [&section] (const juce::String& key)
    {
        auto keyed = section;
        keyed.rootKey = key;
        return compiled (keyed);
    };

    const auto notesOf = [] (const Compiled::CompiledSnapshot& s)
    {
        std::vector<Notes> notes;
        for (const auto& chord : s.chords)
            notes.push_back (chord.allNotes);
        return notes;
    };

    const auto noKey = notesOf (withKey (""));
    // This has to hold first. If F# gave the same notes as no key, the equalities below would pass
    // without proving anything.
    ASSERT_NE (notesOf (withKey ("F#")), noKey);
    EXPECT_EQ (notesOf (withKey ("H")), noKey);
    EXPECT_EQ (notesOf (withKey ("C#m")), noKey);
    // Blanks around a valid key name are ignored, whereas "H" and "C#m" above count as no key at
    // all.
    EXPECT_EQ (notesOf (withKey (" Bb ")), notesOf (withKey ("Bb")));
}

TEST (SectionCompilation, EveryStyleCompilesEveryQuality)
{
    // The extra tokens add a rest, an unreadable name and a slash chord to the qualities. The
    // unreadable one is why the status expected below is 2 and not 0.
    auto section = sectionWith (progressionOfEveryQuality() + " R:1/2 Xq:1/2 C/E:1/2");
    section.bassAddOctave = true;
    section.bassAddFifth = true;
    section.bodyWithShimmer = true;
    section.rootKey = "D";

    for (const auto& body : MusicTheory::voicingNames())
    {
        for (const auto& shimmer : { body, juce::String ("Smooth"), juce::String ("Guitarist") })
        {
            for (const auto topNote : { false, true })
            {
                auto styled = inStyles (section, body, shimmer);
                styled.shimmerTopNote = topNote;
                styled.shimmerColorNotes = true;
                const auto [snapshot, feedback] = compileSnapshot (styled, "1", 1, nullptr);

                ASSERT_NE (snapshot, nullptr);
                EXPECT_EQ (feedback.status, 2);
                expectWellFormed (*snapshot, (body + " / " + shimmer + (topNote ? " Halo" : " Color")).toStdString());
            }
        }
    }
}

TEST (SectionCompilation, StopRequestAbandonsTheCompileBetweenChords)
{
    const auto section = sectionWith (progressionOfEveryQuality());

    for (const auto stopAfter : { 1, 5, 100 })
    {
        int asked = 0;
        const auto [snapshot, feedback] = compileSnapshot (section, "1", 1, nullptr, [&]
                                                           { return ++asked >= stopAfter; });

        EXPECT_EQ (snapshot, nullptr);
        // Once the callback has answered true it must not be asked again. The value 100 also needs
        // the compile to ask at least that many times, so it depends on how many qualities the
        // progression holds.
        EXPECT_EQ (asked, stopAfter);
    }

    int asked = 0;
    // The callback would stop the compile at its fourth call, so a two-chord section must finish
    // within three.
    EXPECT_NE (compileSnapshot (sectionWith ("C G"), "1", 1, nullptr, [&]
                                { return ++asked > 3; })
                   .first,
               nullptr);
}
