#pragma once

#include "TestWaits.h"
#include "processor/CadrelleProcessor.h"
#include "processor/CadrelleSectionParameter.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

/** Small helpers shared by the processor tests. Message thread. */
namespace ProcessorTestSupport
{
    /** Gives each test a message manager on its own thread, also after an earlier test shut
        JUCE down, so host changes take the message-thread road they take in a host.
    */
    class MessageThreadTest : public ::testing::Test
    {
    protected:
        void SetUp() override { juce::MessageManager::getInstance(); }
    };

    /** Sections with the given names and a different progression each, so a copy into the
        current fields shows which section was copied.
    */
    inline SectionMode::SectionChain sectionsNamed (std::initializer_list<const char*> names)
    {
        SectionMode::SectionChain chain;
        int index = 0;

        for (const auto* name : names)
        {
            SectionMode::SectionData section;
            section.name = name;
            section.progression = "C:1 G:" + juce::String (++index);
            chain.add (section);
        }

        return chain;
    }

    inline CadrelleSectionParameter& sectionParameterOf (CadrelleProcessor& processor)
    {
        auto* parameter = dynamic_cast<CadrelleSectionParameter*> (processor.getParameters().getLast());
        jassert (parameter != nullptr);
        return *parameter;
    }

    inline juce::RangedAudioParameter& hostParameter (CadrelleProcessor& processor, const juce::String& id)
    {
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->getParameterID() == id)
                return *ranged;

        throw std::invalid_argument ("no host parameter " + id.toStdString());
    }

    /** Sets a choice or switch the way a host does, by its plain value. */
    inline void hostSets (CadrelleProcessor& processor, const juce::String& id, float plainValue)
    {
        auto& parameter = hostParameter (processor, id);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
    }

    inline int plainValueOf (CadrelleProcessor& processor, const juce::String& id)
    {
        auto& parameter = hostParameter (processor, id);
        return juce::roundToInt (parameter.convertFrom0to1 (parameter.getValue()));
    }

    /** Waits, bounded, until the generation thread has published the newest request. */
    inline bool waitForPublishedBank (const CadrelleProcessor& processor)
    {
        return TestWaits::sleepUntil ([&processor] { return ! processor.isRecompilePending(); });
    }

    /** Moves by one per rebuild of the state tree. */
    inline juce::uint64 stateRevisionOf (const CadrelleProcessor& processor)
    {
        juce::uint64 revision = 0;
        processor.copyPersistentState (revision);
        return revision;
    }

    /** True when the state equals a default one apart from its random sync instance id. */
    inline bool isDefaultState (const CadrelleProcessor::PersistentState& state)
    {
        CadrelleProcessor::PersistentState fresh;
        fresh.syncInstanceId = state.syncInstanceId;
        return CadrelleProcessor::makePersistentValueTree (fresh).isEquivalentTo (CadrelleProcessor::makePersistentValueTree (state));
    }

    inline juce::MemoryBlock savedBlock (CadrelleProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    /** The "PersistentState" element of a block the host stored, or null. */
    inline std::unique_ptr<juce::XmlElement> persistentStateIn (const juce::MemoryBlock& block)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        const auto* saved = xml != nullptr ? xml->getChildByName ("PersistentState") : nullptr;
        return saved != nullptr ? std::make_unique<juce::XmlElement> (*saved) : nullptr;
    }

    /** The "PersistentState" element of the block the host stores, or null. */
    inline std::unique_ptr<juce::XmlElement> savedPersistentState (CadrelleProcessor& processor)
    {
        return persistentStateIn (savedBlock (processor));
    }

    /** What the host hears from the processor while the log exists. */
    class HostEventLog : public juce::AudioProcessorListener
    {
    public:
        struct ParameterChange
        {
            int index;
            int pendingNextSection; // the audio thread's request slot at the moment of the change
        };

        explicit HostEventLog (CadrelleProcessor& processorToWatch)
            : processor (processorToWatch)
        {
            processor.addListener (this);
        }

        ~HostEventLog() override { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
        {
            parameterChanges.push_back ({ index, processor.pendingNextSection.load() });
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.parameterInfoChanged)
                ++parameterInfoChanges;
        }

        std::vector<ParameterChange> parameterChanges;
        int parameterInfoChanges = 0;

    private:
        CadrelleProcessor& processor;

        JUCE_DECLARE_NON_COPYABLE (HostEventLog)
    };
}
