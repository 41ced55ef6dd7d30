/*
 * Loads songs that keep their settings as attributes of the root element and their sections as
 * JSON in a SectionChain child, and checks what the state, the host parameters and the next save
 * then hold. The helpers build such a document, pack it into a binary block and pass it to
 * setStateInformation. One test starts from a state moved off its defaults, so that anything left
 * over from before the load shows, and sends the resulting save through a second processor. The
 * other feeds broken sections and extreme numbers and asks that the remaining settings still
 * arrive.
 */
#include "ProcessorTestSupport.h"
#include "sync/InstanceSync.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ProcessorTestSupport;
using PersistentState = CadrelleProcessor::PersistentState;

namespace
{
    using AttributeFormRestore = MessageThreadTest;

    juce::MemoryBlock blockOf (const juce::XmlElement& root)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (root, block);
        return block;
    }

    // Takes well-formed XML only: parseXML gives null for anything else, and the result is
    // dereferenced at once.
    juce::MemoryBlock blockOf (const juce::String& xml)
    {
        return blockOf (*juce::parseXML (xml));
    }

    void restore (CadrelleProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    /** Two sections and settings that differ from the defaults and from the live state below. */
    std::unique_ptr<juce::XmlElement> songInAttributeForm()
    {
        // The root's progression is Intro's while index 1 selects Hook, so a restore that took the
        // progression from the selected section would end with C:1 G:1 and be noticed.
        auto root = juce::parseXML (R"(<cadrelle progression="Am:2 F:2" inversionType="6" bassMotion="Moving" )"
                                    R"(outputLayerMode="5" moodId="4" currentRootKey="A" currentScaleName="Minor" )"
                                    R"(selectedSectionViewIndex="1"/>)");
        root->createNewChildElement ("SectionChain")
            ->setAttribute ("jsonPayload",
                            R"({"sections": [{"name": "Intro", "progression": "Am:2 F:2", "scale": "A Minor"},)"
                            R"( {"name": "Hook", "progression": "C:1 G:1", "scale": "A Minor", "body_voicing": "Jazz"}]})");
        return root;
    }

    /** A live state with everything the attribute form does not carry moved off its default. */
    void moveOffTheDefaults (CadrelleProcessor& processor)
    {
        // Index 2 is the last of the three sections, so the chain has to be set before the
        // selection.
        processor.setSectionChain (sectionsNamed ({ "One", "Two", "Three" }));
        processor.selectSection (2);
        processor.setSectionPlaybackModeFromUi (SectionMode::SectionPlaybackMode::advanceSections);
        hostSets (processor, "bassLegato", 1.0f);
        hostSets (processor, "shimmerLegato", 0.0f);
        // hostSets leaves the two legato values waiting for the message thread; running the update
        // now puts them into the state before the caller copies it.
        processor.handleUpdateNowIfNeeded();
    }
}

TEST_F (AttributeFormRestore, RestoresTheSongAndSavesItAsTheNormalDocument)
{
    for (const auto keepRunningSyncMode : { false, true })
    {
        SCOPED_TRACE (keepRunningSyncMode ? "sync mode set while running" : "sync mode not set while running");
        CadrelleProcessor processor;
        moveOffTheDefaults (processor);

        if (keepRunningSyncMode)
        {
            ASSERT_TRUE (processor.setSyncMode (InstanceSync::Mode::leader));
        }

        const auto before = processor.copyPersistentState();
        // Unless the state has really left its defaults here, finding defaults after the load
        // would prove nothing.
        ASSERT_TRUE (before.bassLegato);
        ASSERT_FALSE (before.shimmerLegato);
        ASSERT_EQ (before.sectionPlaybackMode, SectionMode::SectionPlaybackMode::advanceSections);
        // Attached after the set-up, so that its counts cover the restore alone.
        HostEventLog log (processor);

        restore (processor, blockOf (*songInAttributeForm()));

        const auto state = processor.copyPersistentState();
        ASSERT_EQ (state.sections.size(), 2);
        EXPECT_EQ (state.sections[1].name, "Hook");
        EXPECT_EQ (state.sections[1].bodyVoicing, "Jazz");
        EXPECT_EQ (state.progression, "Am:2 F:2");
        EXPECT_EQ (state.selectedSectionViewIndex, 1);
        EXPECT_EQ (state.bassMotion, 2);
        EXPECT_EQ (state.songRootKey, "A");
        EXPECT_EQ (state.songScaleName, "Minor");
        // The document names neither a playback mode nor any legato switch, so these come back as
        // a new instance has them, not as the live state had them.
        EXPECT_EQ (state.sectionPlaybackMode, SectionMode::SectionPlaybackMode::loopSection);
        EXPECT_FALSE (state.bassLegato);
        EXPECT_TRUE (state.bodyLegato);
        EXPECT_TRUE (state.shimmerLegato);
        // A mode set while running outlives the load together with its instance id; otherwise the
        // mode is 0 and the id a new one.
        EXPECT_EQ (state.syncMode, keepRunningSyncMode ? 1 : 0);
        EXPECT_EQ (state.syncInstanceId == before.syncInstanceId, keepRunningSyncMode);

        EXPECT_EQ (processor.activeOutputLayerMode.load(), 5);
        EXPECT_EQ (plainValueOf (processor, "outputLayerMode"), 5);
        EXPECT_EQ (plainValueOf (processor, "bodyVoicing"), 6);
        EXPECT_EQ (plainValueOf (processor, "shimmerVoicing"), 6);
        EXPECT_EQ (plainValueOf (processor, "bassLegato"), 0);
        EXPECT_EQ (plainValueOf (processor, "shimmerLegato"), 1);
        EXPECT_EQ (plainValueOf (processor, "syncMode"), keepRunningSyncMode ? 1 : 0);
        // Two sections and Auto-Advance make three texts where there were four, and the host is to
        // hear of the change once.
        EXPECT_EQ (sectionParameterOf (processor).getAllValueStrings().size(), 3);
        EXPECT_EQ (log.parameterInfoChanges, 1);
        EXPECT_EQ (processor.getActiveSectionIndex(), 1);

        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "CadrelleState");
        EXPECT_NE (xml->getChildByName ("PersistentState"), nullptr);

        // Read before the sync mode is turned off below, which would change the syncMode parameter
        // and spoil the comparison with the reloaded processor.
        std::vector<float> parameterValues;

        for (const auto* parameter : processor.getParameters())
            parameterValues.push_back (parameter->getValue());

        // One leader at a time: the saved song's instance steps down so the reloaded one may lead.
        processor.setSyncMode (InstanceSync::Mode::off);

        CadrelleProcessor reloaded;
        restore (reloaded, saved);
        EXPECT_TRUE (CadrelleProcessor::makePersistentValueTree (reloaded.copyPersistentState())
                         .isEquivalentTo (CadrelleProcessor::makePersistentValueTree (state)));

        for (int i = 0; i < (int) parameterValues.size(); ++i)
            EXPECT_EQ (reloaded.getParameters()[i]->getValue(), parameterValues[(size_t) i]) << "parameter " << i;
    }
}

TEST_F (AttributeFormRestore, UnreadableSectionsNeverStopTheRestore)
{
    // After the first, the payloads run from broken JSON through entries of the wrong type and
    // numbers far beyond an int to deeply nested arrays.
    const char* payloads[] = {
        "",
        "{{{",
        R"({"sections": [1, "x", null, [], {"body_voicing": 5}, {"arrangement": {"shimmer_mode": "Loud"}}]})",
        R"({"sections": [{"name": "Kept", "bpm": 1e300, "arrangement": {"bass_octave": -1e300, "body_octave": "99999999999"}}]})",
        R"({"sections": [[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]})",
    };

    for (const auto* payload : payloads)
    {
        SCOPED_TRACE (payload);
        // The root is spelt cadrelle, CADRELLE and Cadrelle in these tests and has to be
        // recognised each time.
        juce::XmlElement root ("CADRELLE");
        root.setAttribute ("outputLayerMode", "2");
        root.setAttribute ("baseOctave", "-2147483648");
        root.setAttribute ("selectedSectionViewIndex", "99999999999");
        root.createNewChildElement ("SectionChain")->setAttribute ("jsonPayload", payload);

        CadrelleProcessor processor;
        processor.setSectionChain (sectionsNamed ({ "One", "Two" }));
        restore (processor, blockOf (root));

        const auto state = processor.copyPersistentState();
        // How much of a payload is kept differs, so there is no exact count; at most one means
        // that the two old sections are gone even when the new ones cannot be read.
        EXPECT_LE (state.sections.size(), 1);
        EXPECT_EQ (processor.activeOutputLayerMode.load(), 2);
        EXPECT_EQ (plainValueOf (processor, "outputLayerMode"), 2);

        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        EXPECT_GT (saved.getSize(), 9u);
    }

    // A root that holds only text is an attribute form without attributes.
    CadrelleProcessor processor;
    // The section is there to be removed: a document that was ignored would leave One in place.
    processor.setSectionChain (sectionsNamed ({ "One" }));
    restore (processor, blockOf ("<Cadrelle>just text<SectionChain>more</SectionChain></Cadrelle>"));
    EXPECT_TRUE (processor.copyPersistentState().sections.isEmpty());
}
