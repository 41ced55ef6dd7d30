/*
 * Exercises the exchange of the auto-advance setting between instances through one JSON file. An
 * entry comes from write, or from text a test puts in the file, and timerCallback passes it on to
 * applyAutoAdvance or applySection, which the fixture records as strings. The tests call
 * timerCallback themselves, so each poll happens at a known point. Whether an entry counts as news
 * depends on its time stamp, its source and, where a names callback is set, its section names.
 */
#include "sync/SharedAutoAdvance.h"
#include "HostLocale.h"
#include "io/AppDataFolder.h"
#include "io/ScopedAppDataFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <limits>
#include <optional>
#include <thread>

namespace
{
    struct EntryFields
    {
        bool autoAdvance = true;
        juce::int64 changedAtMs = 0;
        juce::String source = "other-instance";
        // Left unset, these two leave their keys out of the JSON, which is a different case from
        // an empty list or a section of -1.
        std::optional<juce::StringArray> sections;
        std::optional<int> section;
    };

    juce::String entryText (const EntryFields& fields)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("autoAdvance", fields.autoAdvance);
        object->setProperty ("changedAtMs", fields.changedAtMs);
        object->setProperty ("source", fields.source);

        if (fields.sections.has_value())
        {
            juce::Array<juce::var> names;

            for (const auto& name : *fields.sections)
                names.add (name);

            object->setProperty ("sections", names);
        }

        if (fields.section.has_value())
            object->setProperty ("section", *fields.section);

        return juce::JSON::toString (juce::var (object), true);
    }

    /** One instance's shared auto-advance on a file in a temporary application-data folder,
        recording every callback it makes.
    */
    class SharedAutoAdvanceTest : public ::testing::Test
    {
    protected:
        // Declared first so that JUCE is running before the other members are built and until they
        // are gone.
        const juce::ScopedJuceInitialiser_GUI messageManager;
        const ScopedAppDataFolder appData;
        // Initialised after appData, because the path has to resolve inside the temporary folder.
        const juce::File sharedFile = varnik::getAppDataFolder ("VARNIK/Shared").getChildFile ("auto-advance.json");
        juce::StringArray calls;

        void writeFile (const juce::String& text)
        {
            // A failed ASSERT leaves only this helper: the failure is recorded, but the calling
            // test runs on.
            ASSERT_TRUE (sharedFile.getParentDirectory().createDirectory());
            ASSERT_TRUE (sharedFile.replaceWithText (text));
        }

        std::unique_ptr<varnik::SharedAutoAdvance> makeInstance()
        {
            auto instance = std::make_unique<varnik::SharedAutoAdvance> (sharedFile);
            instance->applyAutoAdvance = [this] (bool on)
            { calls.add ("autoAdvance " + juce::String (on ? "on" : "off")); };
            instance->applySection = [this] (int section, bool on)
            { calls.add ("section " + juce::String (section) + (on ? " on" : " off")); };
            // Started last, once the callbacks are set. An entry already in the file counts as
            // seen from here on, so tests write their base entry before calling this.
            instance->start();
            return instance;
        }
    };
}

TEST_F (SharedAutoAdvanceTest, AppliesAnotherInstancesLaterEntryOnce)
{
    // Fields left out of a case keep their defaults, so { true, 1001 } is a switch from
    // other-instance without a section. Section -1 must act the same, while 0 is already a real
    // section.
    const struct
    {
        const char* name;
        EntryFields entry;
        const char* expectedCall;
    } cases[] = {
        { "switch on", { true, 1001 }, "autoAdvance on" },
        { "switch off", { false, 1001 }, "autoAdvance off" },
        { "negative section is a switch", { true, 1001, "other-instance", std::nullopt, -1 }, "autoAdvance on" },
        { "picked section", { false, 1001, "other-instance", std::nullopt, 2 }, "section 2 off" },
        { "first section", { true, 5000, "other-instance", std::nullopt, 0 }, "section 0 on" },
    };

    for (const auto& c : cases)
    {
        calls.clear();
        writeFile (entryText ({ false, 1000 }));
        auto instance = makeInstance();

        instance->timerCallback();
        EXPECT_TRUE (calls.isEmpty()) << c.name << ": the entry present at start must not be applied";

        writeFile (entryText (c.entry));
        // The second poll meets the same entry, stamped no later than the last one seen, and must
        // add no call.
        instance->timerCallback();
        instance->timerCallback();

        EXPECT_EQ (calls, juce::StringArray (c.expectedCall)) << c.name;
    }
}

TEST_F (SharedAutoAdvanceTest, IgnoresEntriesThatAreNotNewsFromAnotherInstance)
{
    const auto deeplyNested = juce::String::repeatedString ("[", 200000);

    // Where a case carries 2000 it is later than the base of 1000, so the time alone would let it
    // through and something else must keep it out. Dropping three characters leaves the source
    // string unclosed. The byte c3 opens a two-byte sequence that the quote after it cannot
    // complete. A parser that recursed once per bracket could exhaust the stack on the nested
    // case.
    const struct
    {
        const char* name;
        juce::String text; // "<own>" stands for an entry written by the instance itself
    } cases[] = {
        { "same time", entryText ({ true, 1000 }) },
        { "older time", entryText ({ true, 999 }) },
        { "own entry", "<own>" },
        { "empty file", "" },
        { "not JSON", "auto-advance: yes" },
        { "truncated", entryText ({ true, 2000 }).dropLastCharacters (3) },
        { "array at the top", "[{\"autoAdvance\": true, \"changedAtMs\": 2000}]" },
        { "no changedAtMs", "{\"autoAdvance\": true, \"source\": \"x\"}" },
        { "no autoAdvance", "{\"changedAtMs\": 2000, \"source\": \"x\"}" },
        { "changedAtMs not a number", "{\"autoAdvance\": true, \"changedAtMs\": \"soon\"}" },
        { "nested far too deep", deeplyNested },
        { "a later entry with bytes that are not UTF-8", juce::String (juce::CharPointer_UTF8 ("{\"autoAdvance\": true, \"changedAtMs\": 2000, \"source\": \"x\xc3\"}")) },
    };

    for (const auto& c : cases)
    {
        calls.clear();
        writeFile (entryText ({ false, 1000 }));
        auto instance = makeInstance();

        // The source id exists only once the instance does, so its own entry is composed here
        // rather than in the table.
        writeFile (c.text == "<own>" ? entryText ({ true, 2000, instance->getSourceId() }) : c.text);
        instance->timerCallback();

        EXPECT_TRUE (calls.isEmpty()) << c.name << ": " << calls.joinIntoString (", ");
    }
}

TEST_F (SharedAutoAdvanceTest, AnIgnoredEntryStillMovesTheLastSeenTime)
{
    writeFile (entryText ({ false, 1000 }));
    auto instance = makeInstance();

    // The instance's own entry makes no call but raises the last seen time from 1000 to 3000, so
    // 2000 is then old and 3001 is news.
    writeFile (entryText ({ true, 3000, instance->getSourceId() }));
    instance->timerCallback();
    writeFile (entryText ({ true, 2000 }));
    instance->timerCallback();
    EXPECT_TRUE (calls.isEmpty()) << "older than the instance's own entry";

    writeFile (entryText ({ true, 3001 }));
    instance->timerCallback();
    EXPECT_EQ (calls, juce::StringArray ("autoAdvance on"));
}

TEST_F (SharedAutoAdvanceTest, WithANamesProviderOnlyTheSameSongIsFollowed)
{
    // Names must agree in number and order once trimmed and case-folded: " intro " equals "Intro",
    // and two spaces equal an empty name. An empty local list matches nothing, not even an empty
    // remote one.
    const struct
    {
        const char* name;
        juce::StringArray local;
        std::optional<juce::StringArray> remote;
        bool applied;
    } cases[] = {
        { "same names, other case and spacing", { "Intro", "Verse" }, juce::StringArray { " intro ", "VERSE" }, true },
        { "empty names count", { "", "Verse" }, juce::StringArray { "  ", "verse" }, true },
        { "entry without names", { "Intro", "Verse" }, std::nullopt, false },
        { "no local sections", {}, juce::StringArray(), false },
        { "other order", { "Intro", "Verse" }, juce::StringArray { "Verse", "Intro" }, false },
        { "one section more", { "Intro", "Verse" }, juce::StringArray { "Intro", "Verse", "Outro" }, false },
        { "other name", { "Intro", "Verse" }, juce::StringArray { "Intro", "Chorus" }, false },
    };

    for (const auto& c : cases)
    {
        calls.clear();
        writeFile (entryText ({ false, 1000 }));
        auto instance = makeInstance();
        instance->provideSectionNames = [&c]
        { return c.local; };

        writeFile (entryText ({ true, 2000, "other-instance", c.remote, 1 }));
        instance->timerCallback();

        EXPECT_EQ (calls.size(), c.applied ? 1 : 0) << c.name;
    }
}

TEST_F (SharedAutoAdvanceTest, WithoutNamesProviderOrCallbacksNothingBreaks)
{
    writeFile (entryText ({ false, 1000 }));
    // Built directly, since makeInstance would set callbacks. The first entry picks section 1 and
    // the second is a plain switch, one for each of the two unset apply callbacks.
    varnik::SharedAutoAdvance instance (sharedFile);

    writeFile (entryText ({ true, 2000, "other-instance", std::nullopt, 1 }));
    instance.timerCallback();

    writeFile (entryText ({ true, 3000 }));
    instance.timerCallback();

    SUCCEED() << "entries reaching unset callbacks are dropped";
}

TEST_F (SharedAutoAdvanceTest, PollsOnceStartedAndOnlyAFileWithAPath)
{
    varnik::SharedAutoAdvance instance (sharedFile);
    EXPECT_FALSE (instance.isTimerRunning()) << "nothing polls before the owner has set the callbacks";
    instance.start();
    EXPECT_TRUE (instance.isTimerRunning()) << "a missing file is still polled for";

    varnik::SharedAutoAdvance withoutPath { juce::File() };
    withoutPath.start();
    EXPECT_FALSE (withoutPath.isTimerRunning());
}

TEST (SharedAutoAdvanceParse, ReadsEveryFieldWithoutOverflow)
{
    // 1e300 is beyond a 64-bit integer and must stop at its maximum. 4294967297 is 2^32 + 1, so
    // keeping only the low 32 bits would turn it into section 1. The number 3 in the list is read
    // as text.
    const auto entry = varnik::SharedAutoAdvance::parse (
        "{\"autoAdvance\": true, \"changedAtMs\": 1e300, \"source\": \"abc\", \"sections\": [\"Intro\", 3], \"section\": 4294967297}");

    EXPECT_TRUE (entry.valid);
    EXPECT_TRUE (entry.autoAdvance);
    EXPECT_EQ (entry.changedAtMs, std::numeric_limits<juce::int64>::max());
    EXPECT_EQ (entry.source, "abc");
    EXPECT_TRUE (entry.hasSections);
    EXPECT_EQ (entry.sections, juce::StringArray ({ "Intro", "3" }));
    EXPECT_EQ (entry.section, std::numeric_limits<int>::max()) << "a huge index must not wrap to a small one";

    // An entry is valid without a source or a section. The missing section reads as -1, and a
    // negative time is kept as it is.
    const auto sparse = varnik::SharedAutoAdvance::parse ("{\"autoAdvance\": false, \"changedAtMs\": -5, \"sections\": \"Intro\"}");

    EXPECT_TRUE (sparse.valid);
    EXPECT_EQ (sparse.changedAtMs, -5);
    EXPECT_EQ (sparse.section, -1);
    EXPECT_FALSE (sparse.hasSections) << "only an array counts as a section list";
    EXPECT_TRUE (sparse.source.isEmpty());
}

using SharedAutoAdvanceInATurkishHost = InATurkishHost<>;

// Two instances may run in hosts of different locales: the names they compare are folded and
// trimmed alike in every locale.
TEST_F (SharedAutoAdvanceInATurkishHost, SectionNamesAreComparedAsInTheCLocale)
{
    const auto utf8 = [] (const char* text) { return juce::String::fromUTF8 (text); };
    const juce::StringArray names { " INTRO ", "Bridge", utf8 ("\u3000Verse\u00a0"), utf8 ("\u00c7ORUS"), utf8 ("\u0130") };
    const juce::StringArray expected { "intro", "bridge", "verse", utf8 ("\u00c7orus"), utf8 ("\u0130") };

    EXPECT_EQ (varnik::SharedAutoAdvance::normalized (names), expected);
}

TEST_F (SharedAutoAdvanceTest, WritesOneSpacedLineWithTheKeysInOrder)
{
    auto instance = makeInstance();
    // The comma and colon inside the second name must stay as they are, since the spacing belongs
    // between JSON tokens only.
    instance->provideSectionNames = [] { return juce::StringArray { "Intro", "Verse, Part: 2" }; };

    const auto before = juce::Time::currentTimeMillis();
    instance->write (true, 1);
    // The stamp cannot be predicted, so it is read back and put into the expected text, with the
    // clock reading before the write as its lower bound.
    const auto entry = varnik::SharedAutoAdvance::parse (sharedFile.loadFileAsString());
    EXPECT_GE (entry.changedAtMs, before);
    EXPECT_EQ (sharedFile.loadFileAsString(),
               "{\"autoAdvance\": true, \"changedAtMs\": " + juce::String (entry.changedAtMs) + ", \"source\": \"" + instance->getSourceId()
                   + "\", \"sections\": [\"Intro\", \"Verse, Part: 2\"], \"section\": 1}");

    // Without a section there is no "section"; without a names callback no "sections". The
    // stamp is the clock's or one past the last, whichever is later.
    auto plain = makeInstance();
    // This instance saw the earlier stamp when it started, so its own is greater even if both
    // writes fall in the same millisecond.
    plain->write (false, -1);
    const auto plainEntry = varnik::SharedAutoAdvance::parse (sharedFile.loadFileAsString());
    EXPECT_GT (plainEntry.changedAtMs, entry.changedAtMs);
    EXPECT_EQ (sharedFile.loadFileAsString(),
               "{\"autoAdvance\": false, \"changedAtMs\": " + juce::String (plainEntry.changedAtMs) + ", \"source\": \"" + plain->getSourceId() + "\"}");

    // A writer without sections writes nothing.
    auto empty = makeInstance();
    empty->provideSectionNames = [] { return juce::StringArray(); };
    empty->write (true, 0);
    // The file still holds the false written by plain; had the last write gone through, it would
    // read true.
    EXPECT_FALSE (varnik::SharedAutoAdvance::parse (sharedFile.loadFileAsString()).autoAdvance);
}

TEST_F (SharedAutoAdvanceTest, StampsFollowTheLargestSeenWithoutOverflow)
{
    // With a stamp 1000000000 ms ahead of the clock, the writer must go one past it, as the
    // current time would look old to instances that saw it. At the 64-bit maximum there is no next
    // value, so the stamp stays put.
    const struct
    {
        juce::int64 inFile;
        juce::int64 expected;
    } cases[] = {
        { juce::Time::currentTimeMillis() + 1000000000, juce::Time::currentTimeMillis() + 1000000001 },
        { std::numeric_limits<juce::int64>::max(), std::numeric_limits<juce::int64>::max() },
    };

    for (const auto& c : cases)
    {
        writeFile (entryText ({ true, c.inFile }));
        auto instance = makeInstance();
        instance->write (false, -1);
        EXPECT_EQ (varnik::SharedAutoAdvance::parse (sharedFile.loadFileAsString()).changedAtMs, c.expected);
    }
}

TEST_F (SharedAutoAdvanceTest, ASwitchAndAPickReachTheOtherInstanceWithTheSameSections)
{
    const juce::StringArray names { "Intro", "Verse", "Chorus" };
    auto writer = makeInstance();
    writer->provideSectionNames = [names] { return names; };
    auto reader = makeInstance();
    reader->provideSectionNames = [] { return juce::StringArray { " intro", "VERSE", "Chorus " }; };

    writer->write (true, -1);
    reader->timerCallback();
    writer->write (false, 2);
    reader->timerCallback();
    writer->write (true, 5);
    reader->timerCallback();
    // The writer's own poll must add nothing. Both instances record into the same list, so an echo
    // would show as a fourth call.
    writer->timerCallback();

    // A section the reader lacks reaches applySection, which ignores it there.
    EXPECT_EQ (calls, juce::StringArray ({ "autoAdvance on", "section 2 off", "section 5 on" }));
}

TEST_F (SharedAutoAdvanceTest, WritersAtTheSameMomentConvergeOnTheLaterOne)
{
    for (int round = 0; round < 20; ++round)
    {
        auto first = std::make_unique<varnik::SharedAutoAdvance> (sharedFile);
        auto second = std::make_unique<varnik::SharedAutoAdvance> (sharedFile);
        // Each flag starts as the value its instance writes, so only the one whose entry was
        // replaced has to change.
        bool firstSetting = true, secondSetting = false;
        first->applyAutoAdvance = [&] (bool on) { firstSetting = on; };
        second->applyAutoAdvance = [&] (bool on) { secondSetting = on; };

        std::thread a ([&] { first->write (true, -1); });
        std::thread b ([&] { second->write (false, -1); });
        a.join();
        b.join();

        // Both writes are finished by now, so the file is final. Say second wrote last: the file
        // reads false, first must take that over, and second must leave its own entry alone. This
        // needs the surviving entry to look newer to first, even when both wrote within one
        // millisecond.
        first->timerCallback();
        second->timerCallback();

        const auto fileSetting = varnik::SharedAutoAdvance::parse (sharedFile.loadFileAsString()).autoAdvance;
        EXPECT_EQ (firstSetting, fileSetting) << "round " << round;
        EXPECT_EQ (secondSetting, fileSetting) << "round " << round;
    }
}
