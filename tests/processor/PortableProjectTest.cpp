/*
 * Takes a CadrelleProcessor through the round trip between its persistent state and a portable
 * project, the JSON form of a song. Small builders make states and projects, and the tests send
 * them out through portableProjectFromState or exportPortableProject and back in through
 * validatePortableProject, buildStateFromPortableProject or applyPortableProject. Those last three
 * answer with an empty string on success and with the fault otherwise. Whether a refused project
 * changed anything is judged by comparing the saved XML from before and after. The last test
 * applies the same rules to randomly changed projects.
 */
#include "HostLocale.h"
#include "ProcessorTestSupport.h"
#include "TestSeed.h"
#include "io/JsonText.h"
#include "io/UntrustedJson.h"
#include "state/PortableProjectFixtures.h"

#include <gtest/gtest.h>

#include <random>

using namespace ProcessorTestSupport;
using namespace PortableProjectFixtures;
using PersistentState = CadrelleProcessor::PersistentState;
using SectionMode::SectionChain;
using SectionMode::SectionData;

namespace
{
    juce::String oneLine (const juce::var& json)
    {
        return juce::JSON::toString (json, true);
    }

    /** Every saved field of the live state. */
    juce::String savedFormOf (const CadrelleProcessor& processor)
    {
        return CadrelleProcessor::makePersistentValueTree (processor.copyPersistentState()).toXmlString();
    }

    // The two chords of one bar each make whole bars, so the section passes validation unless a
    // test replaces its progression.
    SectionData sectionWithScale (const char* name, const char* rootKey, const char* scale, bool ownScale)
    {
        SectionData section;
        section.name = name;
        section.progression = "C:1 G:1";
        section.rootKey = rootKey;
        section.scale = scale;
        section.ownScale = ownScale;
        return section;
    }

    // With a selection, the chosen section is also copied into the state's own top-level fields,
    // as a live state has them. A selection of -1 skips that copy; any other value must be an
    // index into the sections.
    PersistentState stateWith (const std::vector<SectionData>& sections, int selected)
    {
        PersistentState state;

        for (const auto& section : sections)
            state.sections.add (section);

        state.selectedSectionViewIndex = selected;

        if (selected >= 0)
            CadrelleProcessor::applySectionToState (state, state.sections[selected]);

        return state;
    }

    // Leaves out the song scale, so the reader has to work it out from the sections. Each section
    // is named after its scale, for instance "SC Major".
    juce::var projectWithSectionScales (std::initializer_list<const char*> scales)
    {
        juce::String sections;

        for (const auto* scale : scales)
            sections << (sections.isEmpty() ? "" : ", ") << sectionText (juce::String ("S") + scale, "C", scale);

        return juce::JSON::parse (R"({"activeSectionIndex": 0, "sections": [)" + sections + "]}");
    }

    // Holds the processor and the key spelling checks, so that a second fixture derived from this
    // one can run the same checks under another locale.
    class PortableProject : public MessageThreadTest
    {
    protected:
        void expectKeysInAnySpellingApplied()
        {
            // Shows what a spelling may vary in: letter case, outer white space, runs of spaces or
            // tabs, Unicode spaces, and long names for short ones. For instance " Bb  HARMONIC
            // minor " is trimmed, its gaps shrink to one space, the flat root becomes A# and the
            // scale becomes "Harm. Minor".
            const struct
            {
                const char* songScale;
                const char* sectionScale;
                const char* song;
                const char* section;
            } cases[] = {
                { "a natural minor", "d dorian", "A Minor", "D Dorian" },
                { "A NATURAL MINOR", " Bb  HARMONIC  minor ", "A Minor", "A# Harm. Minor" },
                { " a minor ", "f#\tpent. major", "A Minor", "F# Pent. Major" },
                { "E  whole tone", "C MELODIC MINOR", "E Whole Tone", "C Melodic Min." },
                { "F# DORIAN", "b\u00a0LYDIAN\u3000", "F# Dorian", "B Lydian" },
                { "F#\u00a0Dorian", "\u2003A\u202fNatural\u2009Minor", "F# Dorian", "A Minor" },
            };

            for (const auto& c : cases)
            {
                SCOPED_TRACE (c.songScale);
                auto project = validProject();
                setProperty (project, "scale", juce::String::fromUTF8 (c.songScale));
                setProperty (sectionAt (project, 0), "scale", juce::String::fromUTF8 (c.sectionScale));
                // The cases share one processor, so each project replaces the one applied before
                // it.
                ASSERT_EQ (processor.applyPortableProject (project), "");

                const auto state = processor.copyPersistentState();
                EXPECT_EQ (state.songRootKey + " " + state.songScaleName, c.song);
                EXPECT_EQ (state.sections[0].rootKey + " " + state.sections[0].scale, c.section);
                EXPECT_EQ (state.sections[1].rootKey + " " + state.sections[1].scale, c.song) << "the section that follows the song";

                // The export must carry the normal spelling too, not the text that was read.
                const auto saved = processor.exportPortableProject();
                EXPECT_EQ (saved["scale"].toString(), c.song);
                EXPECT_EQ (saved["sections"][0]["scale"].toString(), c.section);
            }

            // A key no spelling makes known is still refused, and the song stays as it was.
            const auto before = savedFormOf (processor);
            // Starts with the known key "a minor", so a match on the beginning of the text alone
            // would wrongly accept it.
            auto unknown = validProject();
            setProperty (sectionAt (unknown, 0), "scale", "a minorish");
            EXPECT_EQ (processor.applyPortableProject (unknown), "Scale is not recognized by Cadrelle.");
            EXPECT_EQ (savedFormOf (processor), before);
        }

        CadrelleProcessor processor;
    };

    using PortableProjectInATurkishHost = InATurkishHost<PortableProject>;
}

TEST_F (PortableProject, TheDefaultStateExportsNoSectionsAndFailsValidation)
{
    const auto exported = processor.exportPortableProject();

    // Without sections there is nothing to select, hence the index -1. Exporting does not fail on
    // such a state; it is validation that refuses the result.
    EXPECT_EQ (oneLine (exported), R"({"activeSectionIndex": -1, "sectionPlaybackMode": "loopSection", "sections": []})");
    EXPECT_EQ (processor.validatePortableProject (exported), "Portable project must contain 1 to 32 sections.");
}

TEST_F (PortableProject, TheSongScaleIsWrittenOnlyWhenASectionHasItsOwn)
{
    auto state = stateWith ({}, -1);
    state.songRootKey = "D";
    state.songScaleName = "Dorian";
    state.sections.add (sectionWithScale ("Verse", "A", "Minor", true));
    state.sections.add (sectionWithScale ("Chorus", "D", "Dorian", false));

    auto project = CadrelleProcessor::portableProjectFromState (state);

    // Properties keep the order they were added in. Index 2 puts the scale right after
    // activeSectionIndex and sectionPlaybackMode.
    EXPECT_EQ (project.getDynamicObject()->getProperties().getName (2).toString(), "scale");
    EXPECT_EQ (project["scale"].toString(), "D Dorian");
    EXPECT_EQ (sectionAt (project, 0)["scale"].toString(), "A Minor");
    // A missing scale is how a project says that the section follows the song.
    EXPECT_FALSE (sectionAt (project, 1).hasProperty ("scale"));

    // Only the flag changes; the section still holds A Minor. With no section marked as having its
    // own scale, the song's D Dorian is left out and both sections write the scale they hold, so A
    // Minor is not lost.
    state.sections[0].ownScale = false;
    project = CadrelleProcessor::portableProjectFromState (state);

    EXPECT_FALSE (project.hasProperty ("scale"));
    EXPECT_EQ (sectionAt (project, 0)["scale"].toString(), "A Minor");
    EXPECT_EQ (sectionAt (project, 1)["scale"].toString(), "D Dorian");
}

TEST_F (PortableProject, ExportWritesTheNormalFormAndAlwaysASelectedSection)
{
    auto section = sectionWithScale ("Verse", "C", "Major", false);
    section.progression = "C  G:2   Am";
    // Nothing is selected in this state, yet the export must name a section that exists, so it
    // falls back to index 0.
    const auto project = CadrelleProcessor::portableProjectFromState (stateWith ({ section }, -1));

    // sectionAt takes a non-const project; the cast is only used to read from it.
    EXPECT_EQ (sectionAt (const_cast<juce::var&> (project), 0)["progression"].toString(), "C G:2 Am");
    EXPECT_EQ ((int) project["activeSectionIndex"], 0);
    EXPECT_EQ (processor.validatePortableProject (project), "");
}

TEST_F (PortableProject, ProgressionFaultsNameTheSection)
{
    // Each row changes one value of the valid project. A bad token is named without its length and
    // only once, so "Xq Xq Yz" gives "Xq, Yz". "C:0.05 D:0.95" adds up to one whole bar and still
    // fails, because 0.05 is below 0.0625, while 0.0625 itself is accepted. A rest counts towards
    // the bar like a chord.
    const BadProject cases[] = {
        { "one bad token", sectionKey ("progression", "C:1 Xq:1"), "Section Verse: invalid chord progression token: Xq" },
        { "repeated bad tokens", sectionKey ("progression", "C:1 Xq Xq Yz"), "Section Verse: invalid chord progression tokens: Xq, Yz" },
        { "half a bar", sectionKey ("progression", "C:0.5"), "Section Verse: chord durations must total an integer number of bars" },
        { "too short", sectionKey ("progression", "C:0.05 D:0.95"), "Section Verse: each chord duration must be at least 1/16 bar (0.0625)" },
        { "second section", sectionKey ("progression", "F G:0.5", 1), "Section Chorus: chord durations must total an integer number of bars" },
        { "sixteenths", sectionKey ("progression", "C:0.0625 D:0.9375"), "" },
        { "rest fills the bar", sectionKey ("progression", "C:0.5 R:0.5"), "" },
        { "structure first", sectionKey ("bpm", 0), "Section BPM must be an integer from 1 to 999." },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.validatePortableProject (spoiled (c)), c.message) << c.what;

    // A project may keep a name between no-break or figure spaces: the fault names it alone.
    auto project = spoiled (cases[0]);
    // The name is stored with a no-break space before it and a figure space after it. The message
    // must drop both, or it would no longer match the plain "Section Verse:".
    sectionAt (project, 0).getDynamicObject()->setProperty ("name", juce::String (juce::CharPointer_UTF8 ("\u00a0Verse\u2007")));
    EXPECT_EQ (processor.validatePortableProject (project), "Section Verse: invalid chord progression token: Xq");
}

TEST_F (PortableProject, ChordsWithoutLengthTakeTheDefaultLength)
{
    SectionData section;
    // The default length stands in for each missing one: two chords at 0.5 make 1 bar and pass,
    // while one makes 0.5 and three make 1.5, which both fail. An empty progression has nothing to
    // add up and is valid. The message here comes without the section's name.
    const struct
    {
        const char* progression;
        const char* defaultDuration;
        const char* message;
    } cases[] = {
        { "", "1", "" },
        { "C G", "0.5", "" },
        { "C", "0.5", "chord durations must total an integer number of bars" },
        { "C G Am", "0.5", "chord durations must total an integer number of bars" },
    };

    for (const auto& c : cases)
    {
        section.progression = c.progression;
        EXPECT_EQ (CadrelleProcessor::validatePortableSectionProgression (section, c.defaultDuration), c.message) << c.progression;
    }
}

TEST_F (PortableProject, BuildingRefusesNonObjectsAndLeavesTheOutputAlone)
{
    PersistentState out;
    // A marker value: if a refused project were written into the output, even in part, this text
    // could be lost.
    out.progression = "untouched";

    EXPECT_EQ (processor.buildStateFromPortableProject (juce::JSON::parse ("[1, 2]"), out), "Portable project must be an object.");
    EXPECT_EQ (processor.buildStateFromPortableProject ("text", out), "Portable project must be an object.");
    // This one is an object and gets past the first check, so it shows that a later fault leaves
    // the output alone as well. Index 5 is beyond the project's two sections.
    EXPECT_EQ (processor.buildStateFromPortableProject (spoiled ({ "", projectKey ("activeSectionIndex", 5), "" }), out),
               "Portable project activeSectionIndex is invalid.");
    EXPECT_EQ (out.progression, "untouched");
}

TEST_F (PortableProject, BuildingFollowsTheSongScaleAndSelectsTheSection)
{
    // Set on the processor, not on the state being built. Finding 7 in the result shows that
    // building starts from the live state and lays the project over it.
    processor.setMoodGeneratorKeyId (7);
    auto project = validProject();
    setProperty (sectionAt (project, 0), "name", "Verse");
    PersistentState built;

    ASSERT_EQ (processor.buildStateFromPortableProject (project, built), "");

    EXPECT_EQ (built.songRootKey, "D");
    EXPECT_EQ (built.songScaleName, "Dorian");
    ASSERT_EQ (built.sections.size(), 2);
    EXPECT_TRUE (built.sections[0].ownScale);
    EXPECT_EQ (built.sections[0].rootKey + " " + built.sections[0].scale, "A Minor");
    EXPECT_FALSE (built.sections[1].ownScale);
    EXPECT_EQ (built.sections[1].rootKey + " " + built.sections[1].scale, "D Dorian");

    // The project selects its second section, so the top-level progression and scale below must be
    // that section's and not those of Verse.
    EXPECT_EQ (built.selectedSectionViewIndex, 1);
    EXPECT_EQ (built.sectionPlaybackMode, SectionMode::SectionPlaybackMode::advanceSections);
    EXPECT_EQ (built.progression, "F G Am C");
    EXPECT_EQ (built.currentScaleName, "Dorian");
    EXPECT_EQ (built.moodKeyId, 7) << "what the project does not carry stays as it was";
}

TEST_F (PortableProject, WithoutASongScaleTheMostCommonSectionScaleBecomesIt)
{
    // The scale held by the most sections becomes the song's, and sections that differ from it are
    // marked as having their own. In a tie, as with one C Major and one A Minor, the earlier wins.
    // The last row puts the rarer scale first, to show that the count goes before the order.
    const struct
    {
        std::initializer_list<const char*> scales;
        const char* song;
        std::vector<bool> own;
    } cases[] = {
        { { "C Major", "C Major", "A Minor" }, "C Major", { false, false, true } },
        { { "C Major", "A Minor" }, "C Major", { false, true } },
        { { "A Minor", "C Major", "C Major" }, "C Major", { true, false, false } },
    };

    for (const auto& c : cases)
    {
        PersistentState built;
        ASSERT_EQ (processor.buildStateFromPortableProject (projectWithSectionScales (c.scales), built), "");
        EXPECT_EQ (built.songRootKey + " " + built.songScaleName, c.song);

        for (int i = 0; i < built.sections.size(); ++i)
            EXPECT_EQ (built.sections[i].ownScale, c.own[(size_t) i]) << c.song << " section " << i;
    }
}

TEST_F (PortableProject, RootsTakeTheKeyBoxsSpellingSoOneKeyCountsOnce)
{
    // Both roots are known keys in another spelling: "d" only differs in case, while "bb" has to
    // become the sharp name A#.
    auto project = validProject();
    setProperty (project, "scale", "d Dorian");
    setProperty (sectionAt (project, 0), "scale", "bb Minor");
    PersistentState built;
    ASSERT_EQ (processor.buildStateFromPortableProject (project, built), "");

    EXPECT_EQ (built.songRootKey, "D");
    EXPECT_EQ (built.sections[0].rootKey, "A#");
    EXPECT_EQ (built.sections[1].rootKey, "D");
    EXPECT_EQ (built.currentRootKey, "D");

    const auto exported = CadrelleProcessor::portableProjectFromState (built);
    EXPECT_EQ (exported["scale"].toString(), "D Dorian");
    EXPECT_EQ (exported["sections"][0]["scale"].toString(), "A# Minor");

    // Without a song scale the sections vote, and "a Minor" and "A Minor" are one key.
    ASSERT_EQ (processor.buildStateFromPortableProject (projectWithSectionScales ({ "a Minor", "C Major", "A Minor" }), built), "");
    EXPECT_EQ (built.songRootKey + " " + built.songScaleName, "A Minor");
    EXPECT_FALSE (built.sections[0].ownScale);
    EXPECT_TRUE (built.sections[1].ownScale);
    EXPECT_FALSE (built.sections[2].ownScale);
}

TEST_F (PortableProject, KeysInAnySpellingAreAppliedAndSavedAsTheBoxesSpellThem)
{
    expectKeysInAnySpellingApplied();
}

TEST_F (PortableProjectInATurkishHost, KeysInAnySpellingAreAppliedAndSavedAsTheBoxesSpellThem)
{
    expectKeysInAnySpellingApplied();
}

TEST_F (PortableProject, ApplyingReplacesTheStateAndCountsOnlySuccesses)
{
    // Starts from a section named "Old", so that both outcomes can be told apart: a refused
    // project must leave it there, and an applied one must replace it.
    processor.resetToPersistentState (stateWith ({ sectionWithScale ("Old", "C", "Major", false) }, 0), CadrelleProcessor::RuntimeSyncFields::keep);
    const auto before = savedFormOf (processor);
    const auto syncId = processor.copyPersistentState().syncInstanceId;

    // A refused project must show no trace: neither the apply count nor the saved form may move.
    EXPECT_EQ (processor.applyPortableProject (spoiled ({ "", sectionKey ("progression", "C:0.5"), "" })),
               "Section Verse: chord durations must total an integer number of bars");
    EXPECT_EQ (processor.portableProjectApplyCount.load(), 0u);
    EXPECT_EQ (savedFormOf (processor), before);

    EXPECT_EQ (processor.applyPortableProject (validProject()), "");
    EXPECT_EQ (processor.portableProjectApplyCount.load(), 1u);

    const auto state = processor.copyPersistentState();
    EXPECT_EQ (processor.getSectionChain()[0].name, "Verse");
    EXPECT_EQ (state.selectedSectionViewIndex, 1);
    EXPECT_EQ (state.syncInstanceId, syncId) << "the running instance keeps its sync identity";
    // The playback mode of the project must reach the host parameter too, not only the stored
    // state.
    EXPECT_TRUE (processor.isAutoAdvanceParameterSelected());
}

TEST_F (PortableProject, StatesTheEditorBuildsSurviveExportAndReapply)
{
    // Sets many of a section's fields, so that one dropped by the export or the reader shows up as
    // a difference in the saved form.
    auto verse = sectionWithScale ("Verse", "A", "Minor", true);
    verse.progression = "Am:1 F:0.5 G:0.5 E7/G#:2";
    verse.bodyVoicing = "Jazz";
    verse.shimmerVoicing = "Guitarist";
    verse.bassLegato = true;
    verse.bassOctave = -2;
    verse.shimmerOctave = 3;
    verse.shimmerColorNotes = true;
    verse.suggestedBpm = "120 BPM";

    auto chorus = sectionWithScale ("Chorus", "D", "Dorian", false);
    chorus.progression = "Dm7 G7 Cmaj7:2";
    chorus.shimmerTopNote = false;

    // An empty progression is a state the editor can leave behind, and it has to survive the trip
    // like the others.
    auto bridge = sectionWithScale ("Bridge", "D", "Dorian", false);
    bridge.progression = "";

    // The three chains take different ways through the scale rules. In the first and last, Verse
    // has its own scale, so the song's D Dorian is written out. In the second no section has one,
    // so it is left out, and reading finds it again because both sections hold D Dorian.
    for (const auto& [sections, selected] : std::vector<std::pair<std::vector<SectionData>, int>> { { { verse, chorus, bridge }, 1 },
                                                                                        { { chorus, bridge }, 0 },
                                                                                        { { verse }, 0 } })
    {
        auto state = stateWith (sections, selected);
        state.songRootKey = "D";
        state.songScaleName = "Dorian";
        processor.resetToPersistentState (state, CadrelleProcessor::RuntimeSyncFields::keep);
        const auto before = savedFormOf (processor);

        const auto exported = processor.exportPortableProject();
        ASSERT_EQ (processor.validatePortableProject (exported), "") << oneLine (exported);
        ASSERT_EQ (processor.applyPortableProject (exported), "");

        // Two comparisons: the saved form shows that applying lost nothing from the state, and the
        // second export shows that the text stays the same from one trip to the next.
        EXPECT_EQ (savedFormOf (processor), before);
        EXPECT_EQ (oneLine (processor.exportPortableProject()), oneLine (exported));
    }
}

TEST_F (PortableProject, NamesBeyondTheBasicPlaneSurviveTheTextOfAProject)
{
    auto verse = sectionWithScale ("Verse", "A", "Minor", false);
    // The four bytes are one character outside the 16-bit range. JSON can only escape it as a
    // surrogate pair, so a writer or reader that treats the halves separately would damage the
    // name.
    verse.name = juce::String::fromUTF8 ("Verse \xf0\x9f\x8e\xb9");
    processor.resetToPersistentState (stateWith ({ verse }, 0), CadrelleProcessor::RuntimeSyncFields::keep);

    for (const auto layout : { varnik::json::Layout::multiLine, varnik::json::Layout::oneLine, varnik::json::Layout::compact })
    {
        const auto text = varnik::json::write (processor.exportPortableProject(), layout);
        ASSERT_EQ (processor.applyPortableProject (varnik::parseUntrustedJson (text)), "") << text;

        EXPECT_EQ (processor.copyPersistentState().sections[0].name, verse.name) << text;
        // Writing again after the trip must give the same text, character for character, in each
        // layout.
        EXPECT_EQ (varnik::json::write (processor.exportPortableProject(), layout), text);
    }
}

// Mutated projects must either be refused with one message, changing nothing, or apply to a
// state whose own export passes validation.
TEST_F (PortableProject, MutatedProjectsNeverBreakTheState)
{
    // The seed is put into the trace, so a failure prints what is needed to repeat the same run.
    const auto seed = TestSeed::randomSeed();
    SCOPED_TRACE ("replay with CADRELLE_TEST_SEED=" + std::to_string (seed));
    std::mt19937 random (seed);

    // Mixes wrong types, values on both sides of a limit, such as 999 and 1000 for the BPM or 33
    // for at most 32 sections, and texts that are valid in some fields only. An undefined value is
    // not stored in an object; mutate takes it as the order to remove the property.
    const juce::var replacements[] = {
        juce::var(), juce::var::undefined(), 0, -1, 1, 2, 33, 999, 1000, 1.5, -0.0, 1e300, true, false, "", " ",
        "C", "Verse", "C Major", "C  Major", "F# Harm. Minor", "Jazz", "jazz", "Off", "Halo", "loopSection",
        "advanceSections", "C:0.5", "C:1 Xq Yz", "R:1", "Am:0.0625 G:0.9375", "C/G:2 {V/V}D7 Dm7b5",
        juce::String::repeatedString ("C ", 300), juce::String (juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9")),
        juce::JSON::parse ("[]"), juce::JSON::parse ("{}"), juce::JSON::parse ("[1, {\"a\": []}]"),
    };

    // Both ends of the distribution are included, so the result runs from 0 to count - 1. The
    // count must be at least 1, which is why callers check for empty objects and arrays first.
    const auto pickFrom = [&random] (int count) { return std::uniform_int_distribution<int> (0, count - 1) (random); };

    // A fresh copy each time: a shared array inserted into itself would make the project a cycle.
    const auto replacement = [&] { return replacements[pickFrom ((int) std::size (replacements))].clone(); };

    // Walks down from the root to a random object or array and changes one of its members.
    const auto mutate = [&] (juce::var& project)
    {
        auto* target = &project;

        // Goes one level deeper with a chance of two in three and stops early at a plain value or
        // an empty container. The pointer leads into the project itself, so the change made below
        // lands there and not in a copy.
        while (pickFrom (3) != 0)
        {
            if (auto* object = target->getDynamicObject(); object != nullptr && ! object->getProperties().isEmpty())
                target = object->getProperties().getVarPointerAt (pickFrom (object->getProperties().size()));
            else if (auto* array = target->getArray(); array != nullptr && ! array->isEmpty())
                target = &array->getReference (pickFrom (array->size()));
            else
                break;
        }

        if (auto* object = target->getDynamicObject(); object != nullptr && ! object->getProperties().isEmpty())
        {
            const auto key = object->getProperties().getName (pickFrom (object->getProperties().size()));
            const auto value = replacement();

            // One change in eight goes to a property named "extra" instead of the chosen one, to
            // try a key the project may not know.
            if (value.isUndefined())
                object->removeProperty (key);
            else
                object->setProperty (pickFrom (8) == 0 ? juce::Identifier ("extra") : key, value);
        }
        else if (auto* array = target->getArray(); array != nullptr && ! array->isEmpty())
        {
            const auto index = pickFrom (array->size());

            switch (pickFrom (3))
            {
                // An array can lose an element, gain a copy of one or have one replaced. The copy
                // is a clone, because two entries sharing one object would later change together.
                case 0: array->remove (index); break;
                case 1: array->add ((*array)[index].clone()); break;
                default: array->set (index, replacement()); break;
            }
        }
        else
        {
            *target = replacement();
        }
    };

    // Progressions of real and odd chord texts, lengths and white space, most of them playable,
    // so the normal form the export writes is tried on many spellings.
    const auto rewriteProgression = [&] (juce::var& project)
    {
        // Several entries are odd on purpose, such as the chord "X" or the length ":0", so a
        // rewritten progression can also be refused.
        const char* chords[] = { "C", "Am7", "F#m7b5", "Bb/D", "Dsus4", "G7b9", "{V/V}D7", "R", "Ebmaj9#11", "DB", "cm", "X", "e/g#" };
        const char* lengths[] = { "", ":1", ":0.5", ":0.25", ":2", ":0.125", ":T", ":3", ":0" };
        const char* gaps[] = { " ", "  ", "\t", "\n" };
        juce::String progression;

        // Starts at 1 to 6 and counts down, so inside the loop the count is the number of chords
        // still to come. The last chord sees 0 and gets no gap after it.
        for (int count = 1 + pickFrom (6); --count >= 0;)
            progression << chords[pickFrom ((int) std::size (chords))] << lengths[pickFrom ((int) std::size (lengths))]
                        << (count > 0 ? gaps[pickFrom ((int) std::size (gaps))] : "");

        // An earlier change may have removed the sections, emptied them or put another type in
        // their place; then the progression is dropped and the project stays as it is.
        if (auto* sections = project["sections"].getArray(); sections != nullptr && ! sections->isEmpty())
            if (auto* section = sections->getReference (pickFrom (sections->size())).getDynamicObject())
                section->setProperty ("progression", progression);
    };

    int applied = 0;

    // Stops at the first round that fails, so the output shows one project and not a long list of
    // them. The processor is kept between rounds, so each project meets whatever state the last
    // applied one left.
    for (int i = 0; i < 2000 && ! HasFailure(); ++i)
    {
        auto project = validProject();

        // Makes one to three changes, each with an even chance of being a mutation or a new
        // progression. They add up, so a later one may work on what an earlier one damaged.
        for (int changes = 1 + pickFrom (3); --changes >= 0;)
        {
            if (pickFrom (2) == 0)
                mutate (project);
            else
                rewriteProgression (project);
        }

        const auto text = oneLine (project);
        const auto countBefore = processor.portableProjectApplyCount.load();
        const auto stateBefore = savedFormOf (processor);
        // Validation comes first and must foretell what applying does: for a project that is an
        // object, both have to give the same message, the empty one included.
        const auto message = processor.validatePortableProject (project);
        const auto applyMessage = processor.applyPortableProject (project);

        if (project.getDynamicObject() != nullptr)
        {
            EXPECT_EQ (applyMessage, message) << text;
        }

        // Refused: the count and the whole saved form must be what they were before the call.
        if (applyMessage.isNotEmpty())
        {
            EXPECT_EQ (processor.portableProjectApplyCount.load(), countBefore) << text;
            EXPECT_EQ (savedFormOf (processor), stateBefore) << text;
            continue;
        }

        ++applied;
        // Applied: it counts exactly once, and the new state must be one whose own export is valid
        // again.
        EXPECT_EQ (processor.portableProjectApplyCount.load(), countBefore + 1) << text;
        EXPECT_EQ (processor.validatePortableProject (processor.exportPortableProject()), "") << text;
    }

    EXPECT_GT (applied, 0) << "the mutations should leave some projects valid";
}
