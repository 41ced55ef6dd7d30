/*
 * Tests the host parameters from the host's side: their layout, the section selector's steps and
 * texts, and the traffic between parameter values and the processor's state. A value set by the
 * host waits until the message thread's update, a save or the host-change poll takes it into the
 * state; the processor's own changes are pushed the other way and must not return as host changes.
 * The later tests let a second thread play the host and use joins, events and the state lock to
 * place saves, restores and pushes at chosen moments.
 */
#include "HostLocale.h"
#include "ProcessorTestSupport.h"
#include "io/ScopedAppDataFolder.h"
#include "sync/InstanceSync.h"
#include "sync/SyncTestSupport.h"
#include "TestSeed.h"
#include "TestWaits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <thread>
#include <vector>

using namespace ProcessorTestSupport;
using SyncMode = InstanceSync::Mode;

namespace
{
    // Used for both body and shimmer. The position is the plain value, so Smooth is 2 and Jazz is
    // 6.
    const juce::StringArray voicings { "None", "First Inversion", "Smooth", "Guitarist", "Pianist", "Bassist", "Jazz" };
}

using HostParameters = ProcessorTestSupport::MessageThreadTest;
using HostParametersInATurkishHost = InATurkishHost<HostParameters>;

// Hosts keep ids, order and value steps with their automation, so a change that breaks this table
// can also break songs that are already saved.
TEST_F (HostParameters, TheHostSeesEightParametersInOrder)
{
    CadrelleProcessor processor;

    // A new processor has no sections, so both steps of the selector in the last row read
    // Auto-Advance.
    const struct
    {
        const char* id;
        const char* name;
        bool isBoolean;
        const char* defaultText;
        juce::StringArray valueStrings;
    } expected[] = {
        { "syncMode", "Sync Mode", false, "Off", { "Off", "Leader", "Follower" } },
        { "outputLayerMode", "Output Layer", false, "All", { "All", "Bass", "Body", "Shimmer", "Bass + Body", "Bass + Shimmer", "Body + Shimmer" } },
        { "bassLegato", "Bass Legato", true, "Off", { "Off", "On" } },
        { "bodyLegato", "Body Legato", true, "On", { "Off", "On" } },
        { "shimmerLegato", "Shimmer Legato", true, "On", { "Off", "On" } },
        { "bodyVoicing", "Body Voicing", false, "Smooth", voicings },
        { "shimmerVoicing", "Shimmer Voicing", false, "Smooth", voicings },
        { "activeSection", "Section", false, "Auto-Advance", { "Auto-Advance", "Auto-Advance" } },
    };

    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), (int) std::size (expected));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& e = expected[i];
        // The list hands out base pointers that know no parameter id; a parameter of another kind
        // stops the test here.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr) << e.id;

        EXPECT_EQ (parameter->getParameterID(), e.id);
        EXPECT_EQ (parameter->getName (100), e.name) << e.id;
        EXPECT_EQ (parameter->getVersionHint(), 1) << e.id;
        EXPECT_EQ (parameter->getNumSteps(), e.valueStrings.size()) << e.id;
        EXPECT_EQ (parameter->getAllValueStrings(), e.valueStrings) << e.id;
        EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 100), e.defaultText) << e.id;
        EXPECT_EQ (parameter->getCurrentValueAsText(), e.defaultText) << e.id;
        EXPECT_TRUE (parameter->isDiscrete()) << e.id;
        EXPECT_EQ (parameter->isBoolean(), e.isBoolean) << e.id;
        EXPECT_TRUE (parameter->isAutomatable()) << e.id;
        EXPECT_FALSE (parameter->isMetaParameter()) << e.id;
        EXPECT_FALSE (parameter->isOrientationInverted()) << e.id;
        EXPECT_TRUE (parameter->getLabel().isEmpty()) << e.id;
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter) << e.id;
    }
}

// Run in the C locale and in a Turkish host's, where "I" and "i" are no pair to the C library.
static void expectSectionSelectorStepsAndTexts()
{
    struct ValueCase
    {
        // A normalised value. The step is this value times the number of the last step, rounded
        // with halves going to the even step: 0.5 of 3 is 1.5 and 0.5 of 5 is 2.5, and both give
        // step 2.
        float value;
        const char* text;
        int step;
    };

    struct TextCase
    {
        const char* text;
        // The normalised value the text turns into, a step divided by the last step: Chorus, step
        // 2 of 3, is 2/3.
        float value;
    };

    // Texts match whatever their case and outer spaces. A number counts sections from 1, so 2
    // means step 1; 9 is held at the last step and -3 at the first, and an unknown name gives the
    // first. When two steps share a text, as Section 3 does in the last case, the earlier one
    // wins.
    const struct
    {
        const char* label;
        SectionMode::SectionChain sections;
        juce::StringArray valueStrings;
        std::vector<ValueCase> values;
        std::vector<TextCase> texts;
    } cases[] = {
        { "no sections",
          {},
          { "Auto-Advance", "Auto-Advance" },
          { { 0.0f, "Auto-Advance", 0 }, { 0.5f, "Auto-Advance", 0 }, { 1.0f, "Auto-Advance", 1 } },
          { { "Auto-Advance", 0.0f }, { "1", 0.0f }, { "Section 1", 0.0f } } },
        { "one section",
          sectionsNamed ({ "Verse" }),
          { "Verse", "Auto-Advance" },
          { { 0.0f, "Verse", 0 }, { 0.49f, "Verse", 0 }, { 1.0f, "Auto-Advance", 1 } },
          { { "verse", 0.0f }, { "AUTO-ADVANCE", 1.0f } } },
        { "an unnamed section in the middle",
          sectionsNamed ({ "Intro", "", "Chorus" }),
          { "Intro", "Section 2", "Chorus", "Auto-Advance" },
          { { 0.0f, "Intro", 0 }, { 1.0f / 3.0f, "Section 2", 1 }, { 0.5f, "Chorus", 2 }, { 1.0f, "Auto-Advance", 3 } },
          { { "chorus", 2.0f / 3.0f },
            { "  CHORUS ", 2.0f / 3.0f },
            { "Section 2", 1.0f / 3.0f },
            { "section 2", 1.0f / 3.0f },
            { "2", 1.0f / 3.0f },
            { "9", 1.0f },
            { "-3", 0.0f },
            { "Bridge", 0.0f },
            { "INTRO", 0.0f },
            { "SECTION 2", 1.0f / 3.0f },
            { "99999999999", 1.0f } } },
        { "five sections",
          sectionsNamed ({ "A", "B", "C", "D", "E" }),
          { "A", "B", "C", "D", "E", "Auto-Advance" },
          { { 0.5f, "C", 2 }, { 0.25f, "B", 1 }, { 0.9f, "E", 4 }, { 1.0f, "Auto-Advance", 5 },
            { 3.0e9f, "Auto-Advance", 5 }, { -3.0e9f, "A", 0 } }, // a host may send values out of range
          { { "e", 0.8f }, { "Auto-Advance", 1.0f } } },
        { "a name that looks like another section's fallback",
          sectionsNamed ({ "Section 3", "Verse", "" }),
          { "Section 3", "Verse", "Section 3", "Auto-Advance" },
          { { 1.0f, "Auto-Advance", 3 } },
          { { "Section 3", 0.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        CadrelleProcessor processor;
        processor.setSectionChain (c.sections);
        auto& selector = sectionParameterOf (processor);

        EXPECT_EQ (selector.getNumSteps(), c.valueStrings.size());
        EXPECT_EQ (selector.getAllValueStrings(), c.valueStrings);

        for (const auto& v : c.values)
        {
            EXPECT_EQ (selector.getText (v.value, 100), v.text) << "value " << v.value;
            // A value arrives from the host this way, and the processor then has to be on the very
            // step that getText named for it.
            selector.setValue (v.value);
            EXPECT_EQ (processor.getActiveSectionParameterIndex(), v.step) << "value " << v.value;
        }

        for (const auto& t : c.texts)
            EXPECT_FLOAT_EQ (selector.getValueForText (t.text), t.value) << "text \"" << t.text << "\"";

        // A host that stores a step as its text must get the same text back.
        const auto lastStep = (float) (selector.getNumSteps() - 1);

        for (int step = 0; step < selector.getNumSteps(); ++step)
        {
            // Only the text has to survive the round trip, not the step: where steps 0 and 2 are
            // both called Section 3, the text of step 2 leads back to step 0.
            const auto text = selector.getText ((float) step / lastStep, 100);
            EXPECT_EQ (selector.getText (selector.getValueForText (text), 100), text) << "step " << step;
        }
    }
}

TEST_F (HostParameters, SectionSelectorStepsAndTexts)
{
    expectSectionSelectorStepsAndTexts();
}

TEST_F (HostParametersInATurkishHost, SectionSelectorStepsAndTexts)
{
    expectSectionSelectorStepsAndTexts();
}

TEST_F (HostParameters, SectionSelectorFollowsTheProcessor)
{
    using PlaybackMode = SectionMode::SectionPlaybackMode;

    // Each row puts the selector on startValue and then reports sectionIndex, where -1 means no
    // selection. Section 2 of three belongs at 2/3, because Auto-Advance takes step 3. The rows
    // that stay keep a selector from being moved when the report says nothing new about it.
    const struct
    {
        const char* label;
        int sections;
        PlaybackMode playback;
        float startValue;
        int sectionIndex;
        float expectedValue;
    } cases[] = {
        { "no sections: the first step", 0, PlaybackMode::loopSection, 1.0f, -1, 0.0f },
        { "no selection among sections: stays", 3, PlaybackMode::loopSection, 1.0f, -1, 1.0f },
        { "a section", 3, PlaybackMode::loopSection, 0.0f, 2, 2.0f / 3.0f },
        { "past the end: the last step", 3, PlaybackMode::loopSection, 0.0f, 9, 1.0f },
        { "loop mode, on Auto-Advance: stays", 1, PlaybackMode::loopSection, 1.0f, 0, 1.0f },
        { "loop mode, one section", 1, PlaybackMode::loopSection, 0.0f, 0, 0.0f },
        { "advance mode: Auto-Advance", 1, PlaybackMode::advanceSections, 0.0f, 0, 1.0f },
        { "advance mode, no selection among sections: stays", 3, PlaybackMode::advanceSections, 0.0f, -1, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        CadrelleProcessor processor;
        SectionMode::SectionChain chain;

        for (int i = 0; i < c.sections; ++i)
            chain.add ({});

        processor.setSectionChain (chain);
        processor.setSectionPlaybackModeFromUi (c.playback);

        auto& selector = sectionParameterOf (processor);
        // Set after the chain and the playback mode, which may move the selector themselves, so
        // that the row's start value holds when the call under test is made.
        selector.setValue (c.startValue);
        processor.setActiveSectionParameterFromProcessor (c.sectionIndex);

        EXPECT_FLOAT_EQ (selector.getValue(), c.expectedValue);
    }
}

TEST_F (HostParameters, HostVoicingChangeReachesTheStateOnTheMessageThread)
{
    CadrelleProcessor processor;
    const auto recompiles = processor.getRecompileRevision();

    hostSets (processor, "bodyVoicing", 6.0f);

    // The parameter has the new value at once, but the state still has to wait for the update.
    EXPECT_TRUE (processor.isUpdatePending());
    EXPECT_EQ (processor.copyPersistentState().bodyVoicing, 2) << "applied before the message thread ran";

    // Runs the waiting update right here instead of leaving it to the message loop.
    processor.handleUpdateNowIfNeeded();

    const auto state = processor.copyPersistentState();
    EXPECT_EQ (state.bodyVoicing, 6);
    // inversionType moves along with the body voicing, while the shimmer voicing keeps its own
    // value.
    EXPECT_EQ (state.inversionType, 6);
    EXPECT_EQ (state.shimmerVoicing, 2);
    EXPECT_EQ (processor.getRecompileRevision(), recompiles + 1);
    EXPECT_EQ (plainValueOf (processor, "bodyVoicing"), 6);
    EXPECT_EQ (hostParameter (processor, "bodyVoicing").getCurrentValueAsText(), "Jazz");
}

TEST_F (HostParameters, AFollowerDropsMusicalChangesAndSnapsBack)
{
    CadrelleProcessor processor;
    ASSERT_TRUE (processor.setSyncMode (SyncMode::follower));
    EXPECT_EQ (plainValueOf (processor, "syncMode"), 2);

    // Read after the switch to follower, so that only recompiles caused by the host's values would
    // count.
    const auto recompiles = processor.getRecompileRevision();

    hostSets (processor, "bodyVoicing", 6.0f);
    hostSets (processor, "bassLegato", 1.0f);
    hostSets (processor, "outputLayerMode", 2.0f);
    processor.handleUpdateNowIfNeeded();

    const auto state = processor.copyPersistentState();
    EXPECT_EQ (state.bodyVoicing, 2);
    EXPECT_EQ (state.inversionType, 2);
    EXPECT_FALSE (state.bassLegato);
    // The refused values are pushed back to the host, which would otherwise go on showing 6 and On
    // while the follower plays something else.
    EXPECT_EQ (plainValueOf (processor, "bodyVoicing"), 2);
    EXPECT_EQ (plainValueOf (processor, "bassLegato"), 0);
    EXPECT_EQ (processor.getRecompileRevision(), recompiles);

    // The output layer is the follower's own choice.
    EXPECT_EQ (state.outputLayerMode, 2);
    EXPECT_EQ (processor.activeOutputLayerMode.load(), 2);
    EXPECT_EQ (processor.getSyncMode(), SyncMode::follower);
}

TEST_F (HostParameters, OnlyTheLastOfSeveralParkedChangesApplies)
{
    CadrelleProcessor processor;
    const auto revision = stateRevisionOf (processor);
    const auto recompiles = processor.getRecompileRevision();

    // Ends on a value other than the default, so the change is real. Three calls cost one state
    // revision and one recompile, because only the latest value waits for the update.
    for (const auto value : { 1.0f, 0.0f, 1.0f })
        hostSets (processor, "bassLegato", value);

    processor.handleUpdateNowIfNeeded();

    EXPECT_TRUE (processor.copyPersistentState().bassLegato);
    EXPECT_EQ (stateRevisionOf (processor), revision + 1);
    EXPECT_EQ (processor.getRecompileRevision(), recompiles + 1);
}

TEST_F (HostParameters, OutputLayerChangesNeedNoRecompile)
{
    CadrelleProcessor processor;
    const auto recompiles = processor.getRecompileRevision();

    hostSets (processor, "outputLayerMode", 3.0f);
    EXPECT_EQ (processor.activeOutputLayerMode.load(), 0) << "applied before the message thread ran";
    processor.handleUpdateNowIfNeeded();

    EXPECT_EQ (processor.activeOutputLayerMode.load(), 3);
    EXPECT_EQ (processor.copyPersistentState().outputLayerMode, 3);

    processor.setOutputLayerMode (CadrelleProcessor::OutputLayerMode::bodyShimmer);
    EXPECT_EQ (processor.activeOutputLayerMode.load(), 6);
    EXPECT_EQ (plainValueOf (processor, "outputLayerMode"), 6);
    EXPECT_FALSE (processor.isUpdatePending()) << "the processor's own push came back as a host change";

    // 9 is outside the seven choices and is replaced by 0, All. It is not held at the last choice,
    // 6, as a host's float that is too large would be.
    processor.setOutputLayerMode (static_cast<CadrelleProcessor::OutputLayerMode> (9));
    EXPECT_EQ (processor.activeOutputLayerMode.load(), 0);
    EXPECT_EQ (plainValueOf (processor, "outputLayerMode"), 0);

    EXPECT_EQ (processor.getRecompileRevision(), recompiles);
}

TEST_F (HostParameters, OutOfRangeHostValuesAreReplaced)
{
    // A host may hand a parameter any float; the state takes what the parameter reads as, and
    // the parameter then shows what the state took.
    const auto notANumber = std::numeric_limits<float>::quiet_NaN();
    const auto infinity = std::numeric_limits<float>::infinity();

    const struct
    {
        const char* id;
        // A plain value that is set first and differs from the expected one in every row, so a
        // host value that is simply ignored cannot pass.
        float start;
        float normalised;
        int expected;
    } cases[] = {
        { "syncMode", 1.0f, notANumber, 0 }, // Off
        { "outputLayerMode", 1.0f, notANumber, 0 }, // All
        { "bassLegato", 1.0f, notANumber, 0 },
        { "outputLayerMode", 1.0f, 1.0e30f, 6 }, // held at the last choice
        { "shimmerVoicing", 4.0f, -infinity, 0 }, // at the first
        { "bodyLegato", 1.0f, 0.4f, 0 }, // the nearer end
        { "bassLegato", 0.0f, 0.5f, 1 }, // halves away from zero
        { "shimmerLegato", 0.0f, infinity, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " set to " + juce::String (c.normalised));
        CadrelleProcessor processor;
        hostSets (processor, c.id, c.start);
        processor.handleUpdateNowIfNeeded();
        ASSERT_EQ (plainValueOf (processor, c.id), (int) c.start);

        // hostSets takes a plain value, so the raw float goes straight to the parameter to arrive
        // unchanged.
        hostParameter (processor, c.id).setValueNotifyingHost (c.normalised);
        processor.handleUpdateNowIfNeeded();
        // A NaN left in the parameter would never equal the state's value, and every later
        // comparison would see a difference.
        EXPECT_TRUE (std::isfinite (hostParameter (processor, c.id).getValue()));
        EXPECT_EQ (plainValueOf (processor, c.id), c.expected);

        const auto saved = savedPersistentState (processor);
        ASSERT_NE (saved, nullptr);
        // No row expects -1, so a missing attribute fails as well.
        EXPECT_EQ (saved->getIntAttribute (c.id, -1), c.expected);
    }
}

TEST_F (HostParameters, IgnoresChangesItDoesNotListenFor)
{
    CadrelleProcessor processor;

    // Called directly, as a parameter listener would be: the selector is not among the parameters
    // this callback takes up, and tempo is no parameter at all.
    processor.parameterChanged ("activeSection", 1.0f);
    processor.parameterChanged ("tempo", 120.0f);

    EXPECT_FALSE (processor.isUpdatePending());
}

TEST_F (HostParameters, ASyncModeTheInstanceSyncRefusesSnapsBackToOff)
{
    // Declared before the processor, so it is destroyed after it and is still in place while the
    // processor shuts down.
    const ScopedAppDataFolder appData;
    const auto leaderFile = InstanceSync::CadrelleInstanceSync::defaultLeaderFile();
    ASSERT_TRUE (leaderFile.create());
    // Writes a lease that another instance holds for the next 60 seconds, so this one cannot
    // become the leader during the test.
    ASSERT_TRUE (leaderFile.replaceWithText ("{\"schemaVersion\":1,\"leaderId\":\"other:instance\",\"leaseUntilMs\":"
                                             + juce::String (juce::Time::currentTimeMillis() + 60000) + ",\"payload\":{}}"));

    CadrelleProcessor processor;

    hostSets (processor, "syncMode", 1.0f);
    processor.handleUpdateNowIfNeeded();
    EXPECT_EQ (processor.getSyncMode(), SyncMode::off);
    EXPECT_EQ (plainValueOf (processor, "syncMode"), 0);

    // The same refusal through the direct call, which reports it as false and leaves state and
    // parameter at 0.
    EXPECT_FALSE (processor.setSyncMode (SyncMode::leader));
    EXPECT_EQ (plainValueOf (processor, "syncMode"), 0);
    EXPECT_EQ (processor.copyPersistentState().syncMode, 0);
}

TEST_F (HostParameters, PushesOnlyWhatDiffersAndSnapsExactlyAfterALoad)
{
    CadrelleProcessor processor;
    auto& bodyLegato = hostParameter (processor, "bodyLegato");

    // A switch value a host stored between the ends: still the state's "on".
    bodyLegato.setValue (0.7f);

    HostEventLog log (processor);

    // The discrete comparison looks at plain values: 0.7 already reads as on, like the state, so
    // nothing is pushed.
    processor.syncHostParametersFromProcessorState (CadrelleProcessor::HostParameterSync::discrete);
    EXPECT_TRUE (log.parameterChanges.empty());
    EXPECT_FLOAT_EQ (bodyLegato.getValue(), 0.7f);

    // The exact comparison looks at the normalised value, so 0.7 is replaced by 1.0 although both
    // mean on; a host that reads back after a load then finds the saved number.
    processor.syncHostParametersFromProcessorState (CadrelleProcessor::HostParameterSync::exact);
    EXPECT_EQ (bodyLegato.getValue(), 1.0f);
    EXPECT_EQ (log.parameterChanges.size(), 1u);

    EXPECT_FALSE (processor.isUpdatePending()) << "the processor's own push came back as a host change";
}

TEST_F (HostParameters, ParkedHostChangesAreSavedWithTheState)
{
    for (const auto fromMessageThread : { true, false })
    {
        SCOPED_TRACE (fromMessageThread ? "set on the message thread" : "set on another thread");
        CadrelleProcessor processor;

        if (fromMessageThread)
        {
            hostSets (processor, "bassLegato", 1.0f);
        }
        else
        {
            // Joined at once: the thread is there only so that the change does not come from the
            // message thread.
            std::thread audioThread ([&]
                                     { hostSets (processor, "bassLegato", 1.0f); });
            audioThread.join();

            // Posting a message takes a lock, which the audio thread must never wait on.
            EXPECT_FALSE (processor.isUpdatePending());
        }

        // No update is run first; the save itself has to take the waiting value up, and the live
        // state has it afterwards too.
        const auto saved = savedPersistentState (processor);
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (saved->getStringAttribute ("bassLegato"), "1");
        EXPECT_TRUE (processor.copyPersistentState().bassLegato);
    }
}

TEST_F (HostParameters, EveryParameterHoldsTheRestoredValueWhenARestoreFromAnotherThreadReturns)
{
    CadrelleProcessor processor;
    processor.setSectionChain (sectionsNamed ({ "Intro", "Verse", "Chorus" }));
    processor.selectSection (1);
    // Several values move away from a new instance's, so a restore that merely reset the
    // parameters would be noticed.
    hostSets (processor, "bassLegato", 0.0f);
    hostSets (processor, "shimmerLegato", 0.0f);
    hostSets (processor, "shimmerVoicing", 5.0f);
    hostSets (processor, "outputLayerMode", 3.0f);
    processor.handleUpdateNowIfNeeded();

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    std::vector<float> expected;

    for (auto* parameter : processor.getParameters())
        expected.push_back (parameter->getValue());

    // Three sections and Auto-Advance make the steps 0 to 3, so section 1 stands at 1/3. The
    // selector is the last parameter in the layout, hence back().
    ASSERT_FLOAT_EQ (expected.back(), 1.0f / 3.0f) << "the selector stands on the second of three sections";

    // Used by one validator thread at a time, each joined before the next starts, so the generator
    // needs no lock.
    std::mt19937 random (TestSeed::randomSeed());
    std::uniform_real_distribution<float> anyValue (0.0f, 1.0f);

    for (int run = 0; run < 30; ++run)
    {
        std::vector<float> restored;

        // A validator's thread: random values everywhere, then the restore, then read back at once.
        std::thread validator ([&]
                               {
                                   for (auto* parameter : processor.getParameters())
                                       parameter->setValueNotifyingHost (anyValue (random));

                                   // The message thread is blocked in join meanwhile, so a restore
                                   // that left its parameters to a posted message would be caught
                                   // by the reads that follow.
                                   processor.setStateInformation (saved.getData(), (int) saved.getSize());

                                   for (auto* parameter : processor.getParameters())
                                       restored.push_back (parameter->getValue());
                               });
        validator.join();

        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ (restored[i], expected[i]) << "run " << run << ", " << processor.getParameters()[(int) i]->getName (64);
    }
}

namespace
{
    /** What the selected section plays: every chord's output notes on every channel, with their
        legato flags. */
    juce::String playedBy (const CadrelleProcessor& processor, int section)
    {
        // Written as text so that two banks compare with one equality: a legato note 60 on channel
        // 1 becomes 1:60~.
        juce::String played;

        for (const auto& chord : processor.getActiveBank()->snapshotFor (section)->chords)
            for (const auto& notes : chord.outputNotes)
                for (const auto& note : notes)
                    played << note.channel << ":" << note.note << (note.legato ? "~" : "") << " ";

        return played;
    }

    /** The five musical parameters, a value each that differs from a new section's, and the
        selected section's field that must take it. */
    struct MusicalCase
    {
        const char* id;
        float plainValue;
        // Reads the field as text. The reader for bodyVoicing joins two fields, so both have to
        // change to give Jazz/Jazz.
        std::function<juce::String (const SectionMode::SectionData&)> field;
        const char* expected;
    };

    const MusicalCase musicalCases[] {
        { "bassLegato", 1.0f, [] (const SectionMode::SectionData& s) { return juce::String ((int) s.bassLegato); }, "1" },
        { "bodyLegato", 0.0f, [] (const SectionMode::SectionData& s) { return juce::String ((int) s.bodyLegato); }, "0" },
        { "shimmerLegato", 0.0f, [] (const SectionMode::SectionData& s) { return juce::String ((int) s.shimmerLegato); }, "0" },
        { "bodyVoicing", 6.0f, [] (const SectionMode::SectionData& s) { return s.bodyVoicing + "/" + s.voicing; }, "Jazz/Jazz" },
        { "shimmerVoicing", 5.0f, [] (const SectionMode::SectionData& s) { return s.shimmerVoicing; }, "Bassist" },
    };

    /** Two sections with chords whose notes repeat, so legato shows, the second selected. */
    void giveTwoSections (CadrelleProcessor& processor)
    {
        auto chain = sectionsNamed ({ "Verse", "Chorus" });

        for (int i = 0; i < chain.size(); ++i)
        {
            // Neighbouring chords share notes, as Cmaj7 and Am7 share C, E and G, and a shared
            // note is where legato makes a difference.
            chain[i].progression = "Cmaj7 Am7 Fmaj7 G7 Cmaj7";
            chain[i].shimmerTopNote = true;
        }

        // Index 1 selects Chorus, which is why the tests look at sections[1] for a change and at
        // sections[0] for none.
        processor.commitSectionChain (chain, 1, CadrelleProcessor::SelectedSection::apply);
    }
}

TEST_F (HostParameters, AMusicalValueFromTheHostIsHeardWithoutAWindow)
{
    for (const auto& c : musicalCases)
    {
        for (const auto asFollower : { false, true })
        {
            SCOPED_TRACE (juce::String (c.id) + (asFollower ? " on a follower" : ""));
            CadrelleProcessor processor;
            giveTwoSections (processor);

            if (asFollower)
            {
                ASSERT_TRUE (processor.setSyncMode (SyncMode::follower));
            }

            // Without this wait playedBy could read a bank from before the sections and the sync
            // mode were set, and the later comparison would mean nothing.
            ASSERT_TRUE (waitForPublishedBank (processor));
            const auto before = processor.copyPersistentState();
            const auto playedBefore = playedBy (processor, 1);

            // As automation arrives, on a thread of the host's, with no editor anywhere.
            std::thread hostThread ([&] { hostSets (processor, c.id, c.plainValue); });
            hostThread.join();

            // The host-change poll takes the value up: a follower's parameter snaps back.
            ASSERT_TRUE (TestWaits::runMessagesUntil ([&]
            {
                // The host thread has been joined, so the parameter already holds the host's
                // value. A follower is done once it has left that value, another instance once the
                // selected section has it.
                return asFollower ? plainValueOf (processor, c.id) != (int) c.plainValue
                                  : c.field (processor.copyPersistentState().sections[1]) == c.expected;
            }));
            // The state changes first and the generation thread compiles afterwards, so the bank
            // needs a wait of its own.
            ASSERT_TRUE (waitForPublishedBank (processor));

            const auto after = processor.copyPersistentState();
            EXPECT_EQ (c.field (after.sections[0]), c.field (before.sections[0])) << "only the selected section";

            if (asFollower)
            {
                EXPECT_EQ (c.field (after.sections[1]), c.field (before.sections[1]));
                EXPECT_EQ (playedBy (processor, 1), playedBefore);
            }
            else
            {
                EXPECT_EQ (c.field (after.sections[1]), c.expected);
                EXPECT_NE (playedBy (processor, 1), playedBefore) << "the next bank plays it";
            }
        }
    }
}

namespace
{
    /** Every tree parameter, a value the host sets that differs from a new instance's, and
        the saved attribute that must name it. */
    struct SavedHostValueCase
    {
        const char* id;
        float plainValue;
        const char* attribute;
        const char* saved;
    };

    // No value here is a new instance's, so the same row can also show, by its absence, that an
    // older document has replaced it.
    const SavedHostValueCase savedHostValueCases[] {
        { "syncMode", 1.0f, "syncMode", "1" },
        { "outputLayerMode", 3.0f, "outputLayerMode", "3" },
        { "bassLegato", 1.0f, "bassLegato", "1" },
        { "bodyLegato", 0.0f, "bodyLegato", "0" },
        { "shimmerLegato", 0.0f, "shimmerLegato", "0" },
        { "bodyVoicing", 6.0f, "bodyVoicing", "6" },
        { "shimmerVoicing", 5.0f, "shimmerVoicing", "5" },
    };
}

TEST_F (HostParameters, ASaveFromAHostThreadHoldsAValueTheMomentItIsSet)
{
    for (const auto& c : savedHostValueCases)
    {
        SCOPED_TRACE (c.id);
        CadrelleProcessor processor;
        giveTwoSections (processor);
        // Taken before the host sets anything, so it holds a value other than c.saved.
        const auto document = savedBlock (processor);

        // Set and saved on the host's thread before the message thread has run at all.
        std::unique_ptr<juce::XmlElement> saved;
        std::thread hostThread ([&]
        {
            hostSets (processor, c.id, c.plainValue);
            // The message thread sits in join and cannot run an update, so this save has to find
            // the waiting value by itself. The result is read after the join and needs no lock.
            saved = savedPersistentState (processor);
        });
        hostThread.join();

        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (saved->getStringAttribute (c.attribute), c.saved);

        // A restore right after a change wins over the change still waiting.
        std::thread restoreThread ([&]
        {
            hostSets (processor, c.id, c.plainValue);
            processor.setStateInformation (document.getData(), (int) document.getSize());
        });
        restoreThread.join();
        // A restore on another thread leaves some steps to the message thread; they have to run
        // before the save below, so that a late one could not bring the host's value back unseen.
        ASSERT_TRUE (TestWaits::runPostedMessages()) << "the restore's last steps";

        const auto restored = savedPersistentState (processor);
        ASSERT_NE (restored, nullptr);
        EXPECT_NE (restored->getStringAttribute (c.attribute), c.saved);
    }
}

TEST_F (HostParameters, ASaveWhileTheMessageThreadTakesAHostValueUpHoldsIt)
{
    const ScopedAppDataFolder appData;
    using SyncTestSupport::kernelThreadId;
    using SyncTestSupport::threadSleeps;
    using SyncTestSupport::waitOffTheMessageLoop;

    for (const auto& c : savedHostValueCases)
    {
        SCOPED_TRACE (c.id);
        CadrelleProcessor processor;
        giveTwoSections (processor);

        const auto messageThread = kernelThreadId();
        // Keeps the host thread from misreading a sleep: this thread may also sleep in
        // lockHeld.wait, and only after the flag is set can a sleep mean that the update waits for
        // the state lock.
        std::atomic<bool> updateBegun { false };
        juce::WaitableEvent lockHeld;
        auto sawTheUpdateWait = false;
        std::unique_ptr<juce::XmlElement> saved;

        // The host sets the value on its own thread, then holds the state lock, as its save
        // does, until the message thread's update waits for it: the update has begun to take the
        // value up and cannot have stored it. The save runs inside the hold, which the lock's
        // recursion allows, so it meets the update half-way.
        std::thread hostThread ([&]
        {
            hostSets (processor, c.id, c.plainValue);

            processor.readStoredState ([&] (const CadrelleProcessor::PersistentState&)
            {
                lockHeld.signal();
                sawTheUpdateWait = waitOffTheMessageLoop ([&] { return updateBegun.load() && threadSleeps (messageThread); });
                saved = savedPersistentState (processor);
            });
        });

        // The result is kept and asserted only after the join. A failed ASSERT returns from the
        // test, and destroying a std::thread that is still joinable ends the program.
        const auto hostHoldsTheLock = lockHeld.wait (10000);
        updateBegun = true;
        // Called directly so that the update starts now, while the host thread holds the lock; it
        // cannot return before the save inside that hold is done.
        processor.handleAsyncUpdate();
        hostThread.join();

        ASSERT_TRUE (hostHoldsTheLock);
        ASSERT_TRUE (sawTheUpdateWait) << "the update waited for the state lock";
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (saved->getStringAttribute (c.attribute), c.saved) << "saved while the update took the value up";

        // With both threads finished, a second save shows that the update stored the value and
        // that the early save did not make it drop the change.
        const auto next = savedPersistentState (processor);
        ASSERT_NE (next, nullptr);
        EXPECT_EQ (next->getStringAttribute (c.attribute), c.saved) << "the next save";
        EXPECT_EQ (plainValueOf (processor, c.id), (int) c.plainValue);

        if (c.id == juce::String ("syncMode"))
        {
            ASSERT_TRUE (processor.setSyncMode (SyncMode::off)) << "gives up the lead";
        }
    }
}

namespace
{
    /** Holds the message thread inside its push of one parameter to the host, where the
        parameter's listeners hear it, until the host thread lets go. */
    class HeldPush : private juce::AudioProcessorParameter::Listener
    {
    public:
        explicit HeldPush (juce::AudioProcessorParameter& parameterToHold) : parameter (parameterToHold)
        {
            parameter.addListener (this);
        }

        ~HeldPush() override
        {
            // Signalled before the listener is removed, so that no push stays held while this
            // object goes away.
            release.signal();
            parameter.removeListener (this);
        }

        // release is a manual-reset event: once signalled it stays so, and later pushes of the
        // same parameter pass without stopping. entered resets itself after the one wait it
        // serves.
        juce::WaitableEvent entered, release { true };

    private:
        void parameterValueChanged (int, float) override
        {
            // The host thread's own changes pass straight through. If they were held too, that
            // thread would wait for a release that it alone gives.
            if (! juce::MessageManager::existsAndIsCurrentThread())
                return;

            entered.signal();
            // Bounded to ten seconds, so a host thread that never lets go fails the test instead
            // of hanging it.
            release.wait (10000);
        }

        void parameterGestureChanged (int, bool) override {}

        juce::AudioProcessorParameter& parameter;
    };
}

TEST_F (HostParameters, AHostChangeOnAnotherThreadDuringAPushFromTheWindowIsApplied)
{
    const ScopedAppDataFolder appData;
    // The window turns Bass Legato on, or, while the host moves that switch, picks an output
    // layer; either push reaches the host through setValueNotifyingHost.
    const auto pushFromTheWindow = [] (CadrelleProcessor& processor, const juce::String& hostId)
    {
        if (hostId == "bassLegato")
        {
            processor.setOutputLayerMode (CadrelleProcessor::OutputLayerMode::bodyShimmer);
            return;
        }

        // The edit changes only the state; the sync after it finds the parameter still off and
        // pushes it, and that push is what HeldPush catches.
        processor.editStoredState ([] (CadrelleProcessor::PersistentState& state) { state.bassLegato = true; });
        processor.syncHostParametersFromProcessorState (CadrelleProcessor::HostParameterSync::discrete);
    };

    for (const auto& c : savedHostValueCases)
    {
        SCOPED_TRACE (c.id);
        CadrelleProcessor processor;
        giveTwoSections (processor);

        // Has to name the parameter that pushFromTheWindow pushes for this row. If the two choices
        // fell out of step, nothing would be held and the host thread's wait would run out.
        const juce::String pushedId (c.id == juce::String ("bassLegato") ? "outputLayerMode" : "bassLegato");
        HeldPush held (hostParameter (processor, pushedId));
        auto setDuringThePush = false;

        std::thread hostThread ([&]
        {
            setDuringThePush = held.entered.wait (10000);
            // Arrives while the message thread is in the middle of its push. A mark that said only
            // that a push is running would take this for the processor's own value and lose it, so
            // the two have to be told apart by thread.
            hostSets (processor, c.id, c.plainValue);
            held.release.signal();
        });

        // Returns only after the host thread has set its value and released the push, or after the
        // wait has run out.
        pushFromTheWindow (processor, c.id);
        hostThread.join();
        ASSERT_TRUE (setDuringThePush);

        // The message thread's save applies what waits first.
        const auto saved = savedPersistentState (processor);
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (saved->getStringAttribute (c.attribute), c.saved);
        EXPECT_EQ (plainValueOf (processor, c.id), (int) c.plainValue);
        // The pushed value is 1 for Bass Legato or 6 for the output layer, so 0 would mean that
        // the host's change had undone it.
        EXPECT_NE (plainValueOf (processor, pushedId), 0) << "the window's own value stays";

        if (c.id == juce::String ("syncMode"))
        {
            EXPECT_EQ (processor.getSyncMode(), SyncMode::leader);
            ASSERT_TRUE (processor.setSyncMode (SyncMode::off)) << "gives up the lead";
        }
    }
}
