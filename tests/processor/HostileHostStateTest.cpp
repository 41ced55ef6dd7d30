/*
 * Restores saved-state blocks that are malformed, mislabelled or extreme, and checks what the
 * processor holds afterwards. The blocks carry hand-written XML or the text of a small saved song
 * with something altered, wrapped as magic number, length, text and zero byte. Each is restored on
 * a separate thread, once into a processor without a sync role and once into a running leader. The
 * result must be the default state or the values its case names, with the role kept. Saving and
 * restoring once more must then change nothing.
 */
#include "ProcessorTestSupport.h"
#include "state/HostStateBlock.h"
#include "sync/InstanceSync.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

using namespace ProcessorTestSupport;
using PersistentState = CadrelleProcessor::PersistentState;

namespace
{
    using HostileHostState = ProcessorTestSupport::MessageThreadTest;

    /** Some hosts restore from a thread of their own with a small stack. The restore's
        message-thread steps then run in this thread's message loop.
    */
    void restoreFromHostThread (CadrelleProcessor& processor, const juce::MemoryBlock& block)
    {
        struct HostThread : juce::Thread
        {
            HostThread (CadrelleProcessor& p, const juce::MemoryBlock& b)
                : juce::Thread ("host restore", 512 * 1024), processor (p), block (b)
            {
            }

            void run() override { processor.setStateInformation (block.getData(), (int) block.getSize()); }

            CadrelleProcessor& processor;
            const juce::MemoryBlock& block;
        };

        HostThread thread (processor, block);
        ASSERT_TRUE (thread.startThread());
        // This wait has no time limit and handles no messages, so a restore that itself waited for
        // the message loop would hang here. It also keeps the thread's two references valid. A
        // failed assertion leaves this helper only, not the calling test.
        ASSERT_TRUE (thread.waitForThreadToExit (-1));
        ASSERT_TRUE (TestWaits::runPostedMessages());
    }

    // The length is passed apart from the text so that a case can make it disagree with the real
    // size.
    juce::MemoryBlock blockHolding (const std::string& text, juce::uint32 lengthField)
    {
        juce::MemoryOutputStream out;
        out.writeInt ((int) CadrelleState::hostBlockMagicNumber);
        out.writeInt ((int) lengthField);
        out.write (text.data(), text.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock blockHolding (const std::string& text)
    {
        return blockHolding (text, (juce::uint32) text.size());
    }

    /** The state's saved form without the fields a running sync role keeps. */
    juce::ValueTree withoutSyncFields (const PersistentState& state)
    {
        auto tree = CadrelleProcessor::makePersistentValueTree (state);
        tree.removeProperty ("syncMode", nullptr);
        tree.removeProperty ("syncInstanceId", nullptr);
        return tree;
    }

    /** The document of a small song whose progression is "Am F". */
    std::unique_ptr<juce::XmlElement> songDocument()
    {
        CadrelleProcessor source;
        source.setSectionChain (sectionsNamed ({ "Verse", "Chorus" }));
        source.selectSection (1);
        source.setProgression ("Am F");
        const auto block = savedBlock (source);
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    }

    std::string textOf (const juce::XmlElement& document)
    {
        return document.toString (juce::XmlElement::TextFormat().singleLine()).toStdString();
    }

    std::string edited (std::function<void (juce::XmlElement&)> edit)
    {
        auto document = songDocument();
        edit (*document);
        return textOf (*document);
    }

    // Changes the first match only. The text must contain what is sought, since
    // std::string::replace throws when given npos.
    std::string replaced (std::string text, const std::string& from, const std::string& to)
    {
        const auto at = text.find (from);
        jassert (at != std::string::npos);
        return text.replace (at, from.size(), to);
    }

    // The tags balance, so only the depth is unusual. Each level takes 17 + 18 characters, which
    // makes about 3.5 MB at 100000 levels.
    std::string deeplyNested (int levels)
    {
        std::string text = "<CadrelleState>";

        for (int i = 0; i < levels; ++i)
            text += "<PersistentState>";

        for (int i = 0; i < levels; ++i)
            text += "</PersistentState>";

        return text + "</CadrelleState>";
    }
}

TEST_F (HostileHostState, EachRestoresPromptlyToWhatItHoldsAndSavesOneReadableDocument)
{
    const auto song = textOf (*songDocument());
    // The yardstick is a restored song rather than the source processor's state, so both sides of
    // a comparison have gone through a restore.
    const auto songState = [&]
    {
        CadrelleProcessor reference;
        const auto block = blockHolding (song);
        reference.setStateInformation (block.getData(), (int) block.getSize());
        return reference.copyPersistentState();
    }();

    const auto twoStates = edited ([] (juce::XmlElement& document)
                                   {
        // The copy differs only in its progression, so reading the wrong node shows up as "C G".
        // The document takes ownership of the raw pointer.
        auto* second = new juce::XmlElement (*document.getChildByName ("PersistentState"));
        second->setAttribute ("progression", "C G");
        document.addChildElement (second); });

    const auto extremeNumbers = edited ([] (juce::XmlElement& document)
                                        {
        auto* state = document.getChildByName ("PersistentState");
        state->setAttribute ("baseOctave", "99999999999999999999999");
        state->setAttribute ("moodBars", "-99999999999999999999999");
        state->setAttribute ("selectedSectionViewIndex", "-2147483649");
        // This is 2^32 + 1, which becomes 1, the leader's mode, when cut to 32 bits. The run
        // without a role would then report 1 instead of 0.
        state->setAttribute ("syncMode", "4294967297");
        auto* section = state->getChildByName ("Sections")->getFirstChildElement()->getFirstChildElement();
        section->setAttribute ("bassOctave", "-99999999999");
        section->setAttribute ("baseOctave", "1e300"); });

    // Expanded, a is 10 characters, b is 80 and c is 640. The case expects the default state, not
    // a progression of 640 letters.
    const std::string billionLaughs = "<!DOCTYPE CadrelleState [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><CadrelleState><PersistentState progression=\"&c;\"/></CadrelleState>";

    // As signed integers the two false lengths are the lowest int and -1, yet both cases expect
    // the whole song. The byte 0xe2 opens a three-byte UTF-8 character but only 0x82 follows, and
    // 0xff occurs in no UTF-8 text; both cases expect the default state, not a repaired string.
    const struct
    {
        const char* label;
        juce::MemoryBlock block;
        std::function<void (const PersistentState&)> expect; // null: the default state
    } cases[] = {
        { "processing instruction inside an element", blockHolding ("<a><?x?>b</a>"), nullptr },
        { "nesting deeper than any stack", blockHolding (deeplyNested (100000)), nullptr },
        { "length field of 2^31", blockHolding (song, 0x80000000u),
          [&] (const PersistentState& s) { EXPECT_TRUE (withoutSyncFields (s).isEquivalentTo (withoutSyncFields (songState))); } },
        { "largest length field", blockHolding (song, 0xffffffffu),
          [&] (const PersistentState& s) { EXPECT_TRUE (withoutSyncFields (s).isEquivalentTo (withoutSyncFields (songState))); } },
        { "truncated UTF-8 in an attribute", blockHolding (replaced (song, "progression=\"Am F\"", "progression=\"Am F\xe2\x82\"")), nullptr },
        { "stray byte in an attribute", blockHolding (replaced (song, "name=\"Verse\"", "name=\"Ve\xffrse\"")), nullptr },
        { "two state nodes", blockHolding (twoStates),
          [] (const PersistentState& s)
          {
              EXPECT_EQ (s.progression, "Am F");
              EXPECT_EQ (s.sections.size(), 2);
          } },
        { "numbers beyond any range", blockHolding (extremeNumbers),
          [] (const PersistentState& s)
          {
              // Values too large for an int stop at its ends, while the index ends at -1 and the
              // section's bassOctave at -5. "1e300" counts as 1, the digits before the e.
              EXPECT_EQ (s.baseOctave, std::numeric_limits<int>::max());
              EXPECT_EQ (s.moodBars, std::numeric_limits<int>::min());
              EXPECT_EQ (s.selectedSectionViewIndex, -1);
              EXPECT_EQ (s.sections[0].bassOctave, -5);
              EXPECT_EQ (s.sections[0].baseOctave, 1);
          } },
        { "entities declared in the document type", blockHolding (billionLaughs), nullptr },
        { "document cut short", blockHolding (song.substr (0, song.size() / 2)), nullptr },
    };

    for (const auto runningLeader : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.label) + (runningLeader ? ", running as leader" : ""));
            CadrelleProcessor processor;
            // A restore that gave up without touching anything would leave "Old" behind and fail
            // every comparison.
            processor.setSectionChain (sectionsNamed ({ "Old" }));

            if (runningLeader)
            {
                ASSERT_TRUE (processor.setSyncMode (InstanceSync::Mode::leader));
            }

            restoreFromHostThread (processor, c.block);

            const auto restored = processor.copyPersistentState();
            // The running role wins over the block's syncMode, which is why the comparisons leave
            // the sync fields out.
            EXPECT_EQ (restored.syncMode, runningLeader ? 1 : 0);

            if (c.expect != nullptr)
                c.expect (restored);
            else
                EXPECT_TRUE (withoutSyncFields (restored).isEquivalentTo (withoutSyncFields (PersistentState())));

            const auto saved = savedBlock (processor);
            const auto document = CadrelleState::documentFromHostBlock (saved.getData(), (int) saved.getSize());
            ASSERT_NE (document, nullptr);
            EXPECT_EQ (document->getTagName(), "CadrelleState");

            // Counting is needed because a lookup by name stops at the first node and would hide a
            // second.
            int stateNodes = 0;

            for (auto* child : document->getChildIterator())
                stateNodes += child->hasTagName ("PersistentState") ? 1 : 0;

            EXPECT_EQ (stateNodes, 1);

            // Saving and restoring again must change nothing.
            restoreFromHostThread (processor, saved);
            EXPECT_TRUE (withoutSyncFields (processor.copyPersistentState()).isEquivalentTo (withoutSyncFields (restored)));
            // Comparing whole blocks also covers the sync fields left out above.
            EXPECT_EQ (savedBlock (processor), saved);
        }
    }
}
