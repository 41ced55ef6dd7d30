/*
 * Checks what an instance shares with others: the snapshot built from the processor's state, the
 * notes in it, and the test of whether the compiled bank matches that state. The fixture's install
 * puts a state into the processor and waits until its bank is current, and only then is
 * buildSnapshot called. Key order is compared as joined text, so reordering the payload's keys
 * breaks these tests even where the values are unchanged. The last two tests need no processor and
 * cover the number format of notes and reading a property as text.
 */
#include "sync/InstanceSync.h"

#include "io/JsonText.h"
#include "io/ScopedAppDataFolder.h"
#include "processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    using ProcessorTestSupport::waitForPublishedBank;

    // Keys come in the order they were set, which is what lets a test pin that order. A value that
    // is not an object gives an empty list.
    juce::StringArray snapshotKeys (const juce::var& object)
    {
        juce::StringArray keys;

        if (auto* dynamicObject = object.getDynamicObject())
            for (const auto& property : dynamicObject->getProperties())
                keys.add (property.name.toString());

        return keys;
    }

    // Sorted means by start, then by pitch: at the same start, note 60 may come before 64 but not
    // after it. A missing or empty layer gives false, so a true result also proves there are
    // notes.
    bool notesAreSorted (const juce::var& layer)
    {
        const auto* notes = layer.getArray();

        for (int i = 1; notes != nullptr && i < notes->size(); ++i)
        {
            const auto& a = notes->getReference (i - 1);
            const auto& b = notes->getReference (i);

            if ((double) a[1] > (double) b[1] || ((double) a[1] == (double) b[1] && (int) a[0] > (int) b[0]))
                return false;
        }

        return notes != nullptr && ! notes->isEmpty();
    }

    class SharedSnapshotTest : public ProcessorTestSupport::MessageThreadTest
    {
    protected:
        /** Installs the state and waits until its bank is compiled. */
        void install (const CadrelleProcessor::PersistentState& state)
        {
            processor.resetToPersistentState (state, CadrelleProcessor::RuntimeSyncFields::keep);
            ASSERT_TRUE (waitForPublishedBank (processor));
            ASSERT_TRUE (sync().isCompiledBankCurrent());
        }

        InstanceSync::CadrelleInstanceSync& sync() { return processor.getInstanceSync(); }

        // Declared before the processor, so the folder is in place while the processor is built
        // and until it is destroyed.
        ScopedAppDataFolder appData;
        CadrelleProcessor processor;
    };

    TEST_F (SharedSnapshotTest, AStateWithoutSectionsSharesItsCurrentFieldsAndTheirNotes)
    {
        CadrelleProcessor::PersistentState state;
        state.sections = {};
        state.progression = "Cmaj7 Am7:0.5";
        state.defaultDuration = "2";
        state.sectionPlaybackMode = SectionMode::SectionPlaybackMode::advanceSections;
        // Without sections no selection is in range, so this 3 is shared as -1.
        state.selectedSectionViewIndex = 3;
        install (state);

        const auto snapshot = sync().buildSnapshot();
        EXPECT_EQ (snapshot.activeSectionIndex, -1);
        EXPECT_TRUE (snapshot.payloadJson.isEmpty());
        EXPECT_EQ (snapshotKeys (snapshot.payload).joinIntoString (","),
                   "progression,rootKey,scale,songRootKey,songScale,suggestedBpm,sectionPlaybackMode,defaultDuration,sections,layers");
        EXPECT_EQ (snapshot.payload["progression"].toString(), "Cmaj7 Am7:0.5");
        EXPECT_EQ (snapshot.payload["sectionPlaybackMode"].toString(), "advanceSections");
        EXPECT_EQ (snapshot.payload["defaultDuration"].toString(), "2");
        EXPECT_EQ (varnik::json::write (snapshot.payload["sections"], varnik::json::Layout::compact), "[]");
        // Shimmer is off by default: a layer without notes has no key.
        EXPECT_EQ (snapshotKeys (snapshot.payload["layers"]).joinIntoString (","), "bass,body");

        for (const auto* layer : { "bass", "body" })
            EXPECT_TRUE (notesAreSorted (snapshot.payload["layers"][layer])) << layer;
    }

    TEST_F (SharedSnapshotTest, SectionsCarryBareScalesAndTheirNotesAndIdenticalOnesShareOneRendering)
    {
        auto state = processor.copyPersistentState();
        state.sections = ProcessorTestSupport::sectionsNamed ({ "Verse, Part: One", "Chorus", "Verse again" });
        state.sections[0].scale = "Dorian";
        state.sections[0].rootKey = "D";
        state.sections[0].ownScale = true;
        state.sections[0].suggestedBpm = "90-110 BPM";
        // A copy of the first section that ends up differing in name only, so both must share one
        // layers object.
        state.sections[2] = state.sections[0];
        state.sections[2].name = "Verse again";
        // Beyond the three sections: 7 is held to the last index, 2, whereas the -5 further down
        // becomes -1 and not 0.
        state.selectedSectionViewIndex = 7;
        state.sectionPlaybackMode = SectionMode::SectionPlaybackMode::loopSection;
        install (state);

        const auto snapshot = sync().buildSnapshot();
        EXPECT_EQ (snapshot.activeSectionIndex, 2);
        EXPECT_FALSE (snapshot.payload.getDynamicObject()->hasProperty ("layers"));
        EXPECT_EQ (snapshot.payload["sectionPlaybackMode"].toString(), "loopSection");

        // Refers into the snapshot's payload, so the snapshot must stay alive while sections is
        // used.
        const auto& sections = *snapshot.payload["sections"].getArray();
        ASSERT_EQ (sections.size(), 3);

        // The place of the scale key depends on whether a scale is set: Dorian comes straight
        // after progression, while the second section's empty scale follows rootKey. The keys
        // between the checked start and end are left open.
        const auto withScale = snapshotKeys (sections[0]).joinIntoString (",");
        EXPECT_TRUE (withScale.startsWith ("name,progression,scale,")) << withScale;
        EXPECT_TRUE (withScale.endsWith (",arrangement,rootKey,ownScale,suggestedBpm,layers")) << withScale;
        EXPECT_TRUE (snapshotKeys (sections[1]).joinIntoString (",").endsWith (",arrangement,rootKey,scale,ownScale,suggestedBpm,layers"));

        EXPECT_EQ (sections[0]["name"].toString(), "Verse, Part: One");
        EXPECT_EQ (sections[0]["scale"].toString(), "Dorian");
        EXPECT_EQ (sections[0]["rootKey"].toString(), "D");
        EXPECT_TRUE ((bool) sections[0]["ownScale"]);
        EXPECT_EQ (sections[0]["suggestedBpm"].toString(), "90-110 BPM");
        EXPECT_EQ (sections[1]["scale"].toString(), "");

        EXPECT_TRUE (notesAreSorted (sections[1]["layers"]["body"]));
        // Addresses are compared, not contents: equal notes in two separate objects would fail.
        EXPECT_EQ (sections[0]["layers"].getDynamicObject(), sections[2]["layers"].getDynamicObject());
        EXPECT_NE (sections[0]["layers"].getDynamicObject(), sections[1]["layers"].getDynamicObject());

        // The next build renders nothing it rendered before.
        const auto again = sync().buildSnapshot();
        EXPECT_EQ (again.payload["sections"][1]["layers"].getDynamicObject(), sections[1]["layers"].getDynamicObject());

        state.selectedSectionViewIndex = -5;
        install (state);
        EXPECT_EQ (sync().buildSnapshot().activeSectionIndex, -1);
    }

    TEST_F (SharedSnapshotTest, TheBankIsCurrentOnlyWhenItWasCompiledFromTheState)
    {
        auto state = processor.copyPersistentState();
        state.sections = ProcessorTestSupport::sectionsNamed ({ "A", "B" });
        install (state);

        // A change no compile reads leaves the bank current.
        processor.setMoodGeneratorVisible (true);
        EXPECT_TRUE (sync().isCompiledBankCurrent());

        // The generation thread may publish at any moment after an edit, so the bank from before
        // the edit is put back by hand once the fresh one is out.
        const auto bankBeforeEdit = processor.getActiveBank();
        processor.setProgression ("Dm7 G7 Cmaj7");
        ASSERT_TRUE (waitForPublishedBank (processor));
        const auto freshBank = processor.getActiveBank();
        EXPECT_TRUE (sync().isCompiledBankCurrent());

        // The answer follows whichever bank is active: the old one is refused although nothing was
        // edited since, and the fresh one is accepted again once it is back.
        processor.publishCompiledBank (bankBeforeEdit);
        EXPECT_FALSE (sync().isCompiledBankCurrent());

        processor.publishCompiledBank (freshBank);
        EXPECT_TRUE (sync().isCompiledBankCurrent());
    }

    TEST (SharedPayload, NotesAreBeatsRoundedToSixPlacesWithVelocity110)
    {
        // A beat is 128 ticks, and the third number is a length, not an end: ticks 64 to 96 give
        // start 0.5 and length 32 / 128 = 0.25. A third of a beat becomes 0.333333 and two thirds
        // round up to 0.666667. Whole beats keep a decimal, as in 4.0.
        const struct
        {
            int note;
            double startTick, endTick;
            const char* expected;
        } cases[] = {
            { 60, 64.0, 96.0, "[60,0.5,0.25,110]" },
            { 61, 0.0, 128.0 / 3.0, "[61,0.0,0.333333,110]" },
            { 62, 512.0, 512.0 + 256.0 / 3.0, "[62,4.0,0.666667,110]" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (varnik::json::write (InstanceSync::SharedPayloadBuilder::noteArray (c.note, c.startTick, c.endTick),
                                            varnik::json::Layout::compact),
                       c.expected);
    }

    TEST (SharedPayload, StringPropertyReadsAnyValueAsTextAndFallsBackOnlyWhenTheKeyIsMissing)
    {
        const auto object = juce::JSON::parse (R"({"bpm":120,"half":0.5,"on":true,"off":false,"none":null,"text":"A, B","inner":{"a":1},"list":[1]})");

        // A key that is present but holds null, an object or an array gives empty text and not the
        // fallback. Booleans read as 1 and 0. The last two rows hold no object at all, so the key
        // counts as missing.
        const struct
        {
            juce::var object;
            const char* key;
            const char* expected;
        } cases[] = {
            { object, "bpm", "120" },
            { object, "half", "0.5" },
            { object, "on", "1" },
            { object, "off", "0" },
            { object, "none", "" },
            { object, "text", "A, B" },
            { object, "inner", "" },
            { object, "list", "" },
            { object, "missing", "fallback" },
            { juce::JSON::parse ("[1]"), "bpm", "fallback" },
            { juce::var ("text"), "bpm", "fallback" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (InstanceSync::stringProperty (c.object, c.key, "fallback"), c.expected) << c.key;
    }
}
