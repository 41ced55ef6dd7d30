/*
 * Hands song payloads straight to a following processor's sync object and checks what its state
 * makes of them. A payload is built in this process from a leader's state, edited as a dynamic
 * object where a case needs an odd shape, and applied with a section index, so no second processor
 * takes part. Results are read from copies of the persistent state, while the state revision, the
 * recompile revision and the pending publish flag tell a real change from a repeat. The fixture
 * lets the first publish finish before a test begins, because a leftover one would blur those
 * checks.
 */
#include "SyncTestSupport.h"

#include "io/ScopedAppDataFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using namespace SyncTestSupport;
    using InstanceSync::Mode;
    using InstanceSync::SharedSnapshot;
    using ProcessorTestSupport::sectionsNamed;
    using ProcessorTestSupport::stateRevisionOf;

    /** A leader's payload for the given state, as its snapshot would carry it (without notes). */
    juce::var payloadOf (const CadrelleProcessor::PersistentState& state)
    {
        InstanceSync::SharedPayloadBuilder builder;
        return builder.build (state, nullptr, false);
    }

    // Builds a state in D Dorian with its first section selected. At least one name is needed,
    // since section 0 is written to. Only that section is given the key and scale here; later ones
    // keep what sectionsNamed gave them.
    CadrelleProcessor::PersistentState leaderSong (std::initializer_list<const char*> names)
    {
        CadrelleProcessor::PersistentState state;
        state.sections = sectionsNamed (names);
        state.sections[0].scale = "Dorian";
        state.sections[0].rootKey = "D";
        // Applied after the section's key and scale are set, so whatever the state takes from its
        // current section already agrees with the song's D Dorian.
        CadrelleProcessor::applySectionToState (state, state.sections[0]);
        state.selectedSectionViewIndex = 0;
        state.songRootKey = "D";
        state.songScaleName = "Dorian";
        return state;
    }

    // Each test starts as a follower that has a three-section song of its own, so a name,
    // progression or mode that survives an apply can be told from one the leader sent.
    class FollowerSnapshot : public ProcessorTestSupport::MessageThreadTest
    {
    protected:
        void SetUp() override
        {
            MessageThreadTest::SetUp();
            // The song is given before the switch, so it is this instance's own song and not
            // something received while following.
            giveSong (processor, { "Mine 1", "Mine 2", "Mine 3" }, 0);
            // A fatal failure here ends the set-up, and the test body is then not run.
            ASSERT_TRUE (processor.setSyncMode (Mode::follower));
            settle();
        }

        void settle()
        {
            // The condition is polled while messages are pumped. A timeout is recorded as a
            // failure but does not end the calling test.
            EXPECT_TRUE (pumpUntil ([&] { return ! sync().isPublishPending(); })) << "the publish finished";
        }

        void apply (const juce::var& payload, int index = 0)
        {
            // Goes past the coordinator's file reading and calls the receiving step directly, so
            // the effect can be checked as soon as this returns.
            sync().applyFollowerSnapshot (SharedSnapshot { index, payload, {} });
        }

        InstanceSync::CadrelleInstanceSync& sync() { return syncOf (processor); }
        // Each call takes a fresh copy, so a copy made before an apply keeps the old values and
        // can serve as the "before" side of a comparison.
        CadrelleProcessor::PersistentState state() const { return processor.copyPersistentState(); }

        // Declared before the processor, so the folder is set up first and outlives it.
        ScopedAppDataFolder appData;
        CadrelleProcessor processor;
    };

    // The first apply has to change the song yet leave the follower's own sync mode and instance
    // id alone. The second brings nothing new, so it must raise neither revision nor ask for a
    // publish.
    TEST_F (FollowerSnapshot, TheSamePayloadTwiceChangesNothingTheSecondTime)
    {
        const auto payload = payloadOf (leaderSong ({ "Intro", "Verse" }));
        apply (payload);
        EXPECT_EQ (sectionNamesOf (state()), juce::StringArray ({ "Intro", "Verse" }));
        EXPECT_EQ (state().syncMode, 2);
        EXPECT_EQ (state().syncInstanceId, sync().getPersistentInstanceId());
        // The first apply may leave a publish pending; it has to finish here, or the last check
        // could not tell which apply asked for it.
        settle();

        const auto revision = stateRevisionOf (processor);
        const auto recompiles = processor.getRecompileRevision();
        apply (payload);
        EXPECT_EQ (stateRevisionOf (processor), revision);
        EXPECT_EQ (processor.getRecompileRevision(), recompiles);
        EXPECT_FALSE (sync().isPublishPending());
    }

    // Applies one payload twice and varies the section index alone, from 0 to 2. That still counts
    // as one state change and causes a recompile, but the sections stay the same, so nothing is
    // published and the host is not told to refresh parameter information.
    TEST_F (FollowerSnapshot, AMovedSectionAloneIsALightUpdateThatThePlayingSectionFollows)
    {
        const auto payload = payloadOf (leaderSong ({ "Intro", "Verse", "Chorus" }));
        apply (payload, 0);
        settle();
        // Attached after the first apply, whose new section names would otherwise be counted too.
        ProcessorTestSupport::HostEventLog log (processor);
        const auto revision = stateRevisionOf (processor);
        const auto recompiles = processor.getRecompileRevision();

        apply (payload, 2);

        EXPECT_EQ (state().selectedSectionViewIndex, 2);
        EXPECT_EQ (state().progression, state().sections[2].progression);
        EXPECT_EQ (stateRevisionOf (processor), revision + 1);
        EXPECT_GT (processor.getRecompileRevision(), recompiles);
        EXPECT_EQ (processor.pendingNextSection.load(), 2);
        auto& selector = ProcessorTestSupport::sectionParameterOf (processor);
        // The parameter holds a normalised value, so it is turned back into a step before it is
        // compared with the section index.
        EXPECT_EQ (CadrelleSectionParameter::stepForValue (selector.getValue(), selector.stepCount()), 2);
        EXPECT_FALSE (sync().isPublishPending()) << "a light update publishes nothing";
        EXPECT_EQ (log.parameterInfoChanges, 0);
    }

    // Runs a table of payloads, each against the same reset follower song. A check gets the state
    // from just before and just after the apply, so it can expect either a fixed value or that the
    // follower's own was kept.
    TEST_F (FollowerSnapshot, PayloadsOfEveryShape)
    {
        using Check = std::function<void (const CadrelleProcessor::PersistentState& before, const CadrelleProcessor::PersistentState& after)>;

        // Names run from S0 to S39, eight more than the 32 sections a follower takes.
        auto fortySections = leaderSong ({ "1" });
        fortySections.sections = {};

        for (int i = 0; i < 40; ++i)
            fortySections.sections.add (SectionMode::SectionData { "S" + juce::String (i) });

        const auto withMode = [] (const char* mode)
        {
            // Built anew on each call, because copies of a juce::var share one dynamic object and
            // an edit for one case would show up in another.
            auto payload = payloadOf (leaderSong ({ "Intro", "Verse" }));
            payload.getDynamicObject()->setProperty ("sectionPlaybackMode", mode);
            return payload;
        };

        auto withoutMode = payloadOf (leaderSong ({ "Intro", "Verse" }));
        withoutMode.getDynamicObject()->removeProperty ("sectionPlaybackMode");

        // A number at position 0, then two sections without the keys the portable reader would
        // need to touch bass motion.
        const auto mixed = juce::JSON::parse (R"({"sections":[5,{"name":"Two"},{"name":"Three"}]})");

        // Section A stays in D Dorian while B and C are in F Lydian. With the song's own key and
        // scale removed, two against one makes the song F Lydian, and A is then marked as having
        // its own scale.
        auto noSongScale = leaderSong ({ "A", "B", "C" });
        noSongScale.sections[1].scale = "Lydian";
        noSongScale.sections[1].rootKey = "F";
        noSongScale.sections[2].scale = "Lydian";
        noSongScale.sections[2].rootKey = "F";
        auto noSongScalePayload = payloadOf (noSongScale);
        noSongScalePayload.getDynamicObject()->removeProperty ("songScale");
        noSongScalePayload.getDynamicObject()->removeProperty ("songRootKey");

        const struct
        {
            const char* label;
            juce::var payload;
            int index;
            Check check;
        } cases[] = {
            { "40 sections give 32", payloadOf (fortySections), 0,
              [] (auto&, auto& after) { EXPECT_EQ (after.sections.size(), 32); } },
            { "elements that are not objects still count their position", mixed, 0,
              [] (auto& before, auto& after)
              {
                  // "Two" is at position 1 of the array and "Three" at 2. The number at 0 gives no
                  // section, yet the missing progressions come from the follower's old sections 1
                  // and 2, not 0 and 1.
                  ASSERT_EQ (sectionNamesOf (after), juce::StringArray ({ "Two", "Three" }));
                  EXPECT_EQ (after.sections[0].progression, before.sections[1].progression);
                  EXPECT_EQ (after.sections[1].progression, before.sections[2].progression);
              } },
            { "no playback mode loops", withoutMode, 0,
              [] (auto&, auto& after) { EXPECT_EQ (after.sectionPlaybackMode, SectionMode::SectionPlaybackMode::loopSection); } },
            { "advance", withMode ("advanceSections"), 0,
              [] (auto&, auto& after) { EXPECT_EQ (after.sectionPlaybackMode, SectionMode::SectionPlaybackMode::advanceSections); } },
            { "an unknown mode keeps the follower's", withMode ("weird"), 0,
              [] (auto& before, auto& after) { EXPECT_EQ (after.sectionPlaybackMode, before.sectionPlaybackMode); } },
            { "index 99 clamps to the last", payloadOf (leaderSong ({ "A", "B", "C" })), 99,
              [] (auto&, auto& after) { EXPECT_EQ (after.selectedSectionViewIndex, 2); } },
            { "index -3 selects the first", payloadOf (leaderSong ({ "A", "B", "C" })), -3,
              [] (auto&, auto& after) { EXPECT_EQ (after.selectedSectionViewIndex, 0); } },
            { "no song scale takes the majority", noSongScalePayload, 0,
              [] (auto&, auto& after)
              {
                  EXPECT_EQ (after.songScaleName, "Lydian");
                  EXPECT_EQ (after.songRootKey, "F");
                  EXPECT_TRUE (after.sections[0].ownScale);
              } },
            { "not an object", juce::JSON::parse ("[1]"), 0,
              [] (auto& before, auto& after) { EXPECT_EQ (sectionNamesOf (after), sectionNamesOf (before)); } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.label);
            const auto own = sectionsNamed ({ "Mine 1", "Mine 2", "Mine 3" });
            auto reset = state();
            reset.sections = own;
            // Starting from advance shows that a payload without a mode really sets loop, and that
            // an unknown mode leaves advance in place and does not fall back to loop.
            reset.sectionPlaybackMode = SectionMode::SectionPlaybackMode::advanceSections;
            processor.resetToPersistentState (reset, CadrelleProcessor::RuntimeSyncFields::keep);

            // Taken after the reset, so "before" holds this case's starting point and not the
            // result of the previous case.
            const auto before = state();
            apply (c.payload, c.index);
            c.check (before, state());
        }
    }

    TEST_F (FollowerSnapshot, BassVoicingDefaultLengthAndOctavesReachTheFollower)
    {
        auto song = leaderSong ({ "Intro", "Verse" });
        song.defaultDuration = "2";
        song.sections[1].bassOctave = 1;
        apply (payloadOf (song));
        EXPECT_EQ (state().defaultDuration, "2");

        // The follower's own octave for this section differs; the leader's register wins.
        auto shifted = state();
        // The payload applied next equals the last one, but the follower's state has moved away
        // from it. It must therefore take effect again, bringing the octave from 5 back to 3.
        shifted.sections[1].baseOctave = 5;
        processor.resetToPersistentState (shifted, CadrelleProcessor::RuntimeSyncFields::keep);
        apply (payloadOf (song));
        EXPECT_EQ (state().sections[1].baseOctave, 3);
        EXPECT_EQ (state().sections[1].bassOctave, 1);

        // A change of bass voicing alone still reaches the follower.
        song.sections[1].bassVoicing = "Bassist";
        const auto revision = stateRevisionOf (processor);
        apply (payloadOf (song));
        EXPECT_EQ (state().sections[1].bassVoicing, "Bassist");
        EXPECT_GT (stateRevisionOf (processor), revision);

        // Without the key the follower keeps its own default length.
        auto withoutLength = payloadOf (song);
        // The follower already holds "2" from the earlier applies, so a fallback to some other
        // default would show.
        withoutLength.getDynamicObject()->removeProperty ("defaultDuration");
        apply (withoutLength);
        EXPECT_EQ (state().defaultDuration, "2");
    }

    // Every odd value must be fitted on arrival: names are trimmed, 1000 BPM is held at 999, and
    // voicings, keys and scales take their listed spelling. An empty root key becomes C.
    TEST_F (FollowerSnapshot, ASongNoProjectKeepsArrivesFittedAndTheSameSongAgainChangesNothing)
    {
        auto payload = payloadOf (leaderSong ({ "Intro", "Verse" }));
        // The array and the objects in it belong to the payload, so these edits change the payload
        // itself.
        auto& sections = *payload["sections"].getArray();
        sections.getReference (0).getDynamicObject()->setProperty ("name", " Intro\t");
        sections.getReference (0).getDynamicObject()->setProperty ("suggestedBpm", "1000 BPM");
        sections.getReference (1).getDynamicObject()->setProperty ("shimmer_voicing", "pianist");
        sections.getReference (1).getDynamicObject()->setProperty ("rootKey", "");
        sections.getReference (1).getDynamicObject()->setProperty ("scale", "lydian");
        sections.getReference (0).getDynamicObject()->setProperty ("rootKey", "d");
        sections.getReference (0).getDynamicObject()->setProperty ("scale", "  DORIAN ");
        payload.getDynamicObject()->setProperty ("songRootKey", "d");
        payload.getDynamicObject()->setProperty ("songScale", "dorian");

        apply (payload);
        EXPECT_EQ (sectionNamesOf (state()), juce::StringArray ({ "Intro", "Verse" }));
        EXPECT_EQ (state().sections[0].suggestedBpm, "999 BPM");
        EXPECT_EQ (state().currentSuggestedBpm, "999 BPM") << "the selected section's fields are the fitted ones";
        EXPECT_EQ (state().sections[1].shimmerVoicing, "Pianist");
        EXPECT_EQ (state().sections[1].rootKey + " " + state().sections[1].scale, "C Lydian");
        EXPECT_EQ (state().sections[0].rootKey, "D") << "spelled as the key box lists it";
        EXPECT_EQ (state().songRootKey, "D");
        EXPECT_EQ (state().sections[0].scale, "Dorian");
        EXPECT_EQ (state().songScaleName, "Dorian");
        EXPECT_EQ (processor.validatePortableProject (processor.exportPortableProject()), "");
        settle();

        const auto revision = stateRevisionOf (processor);
        // The payload still says "1000 BPM" while the state says "999 BPM". No change is expected
        // because the fitted song is what counts; comparing the raw text would find a difference
        // with every snapshot.
        apply (payload);
        EXPECT_EQ (stateRevisionOf (processor), revision);
        EXPECT_FALSE (sync().isPublishPending());
    }

    TEST_F (FollowerSnapshot, TheSongKeyIsFittedAsTheSectionsKeysAre)
    {
        // An unknown key such as "h" becomes C and an unknown scale such as "minorish" becomes
        // Major, each without affecting the other half. Flats are respelled, so "bb" gives A#, and
        // extra spaces and letter case are ignored.
        const struct
        {
            const char* rootKey;
            const char* scale;
            const char* fitted; // the song's key and scale, and every section's that follows it
        } cases[] = {
            { "h", "minor", "C Minor" },
            { "a", "minorish", "A Major" },
            { "bb", "  natural  MINOR ", "A# Minor" },
            { "", "lydian", "C Lydian" },
            { "F#", "Dorian", "F# Dorian" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.rootKey) + " " + c.scale);
            auto payload = payloadOf (leaderSong ({ "Intro", "Verse" }));
            payload.getDynamicObject()->setProperty ("songRootKey", c.rootKey);
            payload.getDynamicObject()->setProperty ("songScale", c.scale);

            for (auto& section : *payload["sections"].getArray())
            {
                section.getDynamicObject()->setProperty ("rootKey", c.rootKey);
                section.getDynamicObject()->setProperty ("scale", c.scale);
                // Marks the section as following the song, so its key and the song's must come out
                // the same after fitting.
                section.getDynamicObject()->setProperty ("ownScale", false);
            }

            apply (payload);
            EXPECT_EQ (state().songRootKey + " " + state().songScaleName, c.fitted);

            for (const auto& section : state().sections)
                EXPECT_EQ (section.rootKey + " " + section.scale, c.fitted) << section.name;

            EXPECT_EQ (processor.validatePortableProject (processor.exportPortableProject()), "");
        }
    }

    // A changed name must reach the host as exactly one parameter information change, unlike a
    // moved selection, which causes none.
    TEST_F (FollowerSnapshot, ARenamedSectionTellsTheHostToRefreshTheSectionNames)
    {
        auto song = leaderSong ({ "Intro", "Verse" });
        apply (payloadOf (song));
        // Attached after the first apply, so only the rename is counted.
        ProcessorTestSupport::HostEventLog log (processor);

        song.sections[1].name = "Hook";
        apply (payloadOf (song));
        EXPECT_EQ (sectionNamesOf (state()), juce::StringArray ({ "Intro", "Hook" }));
        EXPECT_EQ (log.parameterInfoChanges, 1);
    }
}
