/*
 * Checks the face a processor turns to its host: identity, buses, programs, the MIDI effect flag
 * and the editor hook, along with startup and shutdown. The tests construct processors directly,
 * with the message manager the fixture has created, and read the answers back from the object. The
 * wrapper type has to be set before construction, so a scope guard sets it and puts it back
 * afterwards. Values that outlast a single call, such as the section request and the selection
 * handler, are checked after the step that must clear them.
 */
#include "ProcessorTestSupport.h"
#include "editor/CadrelleEditor.h"
#include "io/ScopedAppDataFolder.h"
#include "sync/mcp/McpPluginBridge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace
{
    /** Makes the processors constructed in its lifetime believe they run in this wrapper. */
    class ScopedWrapperType
    {
    public:
        // JUCE reads this setting in the AudioProcessor constructor, so the guard has to exist
        // before the processor does.
        explicit ScopedWrapperType (juce::AudioProcessor::WrapperType type) { juce::AudioProcessor::setTypeOfNextNewPlugin (type); }
        // Runs on an early exit from a failed ASSERT too, so a later test does not inherit the
        // wrapper type.
        ~ScopedWrapperType() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }

        JUCE_DECLARE_NON_COPYABLE (ScopedWrapperType)
    };
}

using ProcessorShell = ProcessorTestSupport::MessageThreadTest;

TEST_F (ProcessorShell, WhatTheHostSees)
{
    CadrelleProcessor processor;

    EXPECT_EQ (processor.getName(), "Cadrelle Control");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_NE (processor.getVST3ClientExtensions(), nullptr);

    EXPECT_EQ (processor.getBusCount (true), 0);
    EXPECT_EQ (processor.getBusCount (false), 0);
    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 0);
    EXPECT_TRUE (processor.isBusesLayoutSupported ({}));

    juce::AudioProcessor::BusesLayout stereo;
    stereo.inputBuses.add (juce::AudioChannelSet::stereo());
    stereo.outputBuses.add (juce::AudioChannelSet::stereo());
    // The processor has no buses of its own, yet it must also accept a layout that offers them.
    EXPECT_TRUE (processor.isBusesLayoutSupported (stereo));

    EXPECT_EQ (processor.getNumPrograms(), 1);
    // There is one program, so index 3 is out of range. Both this call and the rename must leave
    // program 0 selected and called "Default".
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    for (const auto index : { 0, 1, -1 })
        EXPECT_EQ (processor.getProgramName (index), "Default") << "program " << index;
}

TEST_F (ProcessorShell, IsAMidiEffectExceptForVst3AndStandalone)
{
    using W = juce::AudioProcessor::WrapperType;

    const struct
    {
        W wrapperType;
        bool midiEffect;
    } cases[] = {
        { W::wrapperType_Undefined, true },
        { W::wrapperType_VST, true },
        { W::wrapperType_VST3, false },
        { W::wrapperType_AudioUnit, true },
        { W::wrapperType_AudioUnitv3, true },
        { W::wrapperType_AAX, true },
        { W::wrapperType_Standalone, false },
        { W::wrapperType_Unity, true },
        { W::wrapperType_LV2, true },
    };

    for (const auto& c : cases)
    {
        const ScopedWrapperType wrapper (c.wrapperType);
        const CadrelleProcessor processor;

        // Proves that the guard took effect. Without this the next check could pass for the wrong
        // wrapper.
        ASSERT_EQ (processor.wrapperType, c.wrapperType);
        EXPECT_EQ (processor.isMidiEffect(), c.midiEffect) << "wrapper type " << (int) c.wrapperType;
    }
}

TEST_F (ProcessorShell, ConstructsAndTearsDownHeadlessOneAfterAnother)
{
    const ScopedAppDataFolder appData;
    const auto bridgeInstances = varnik::McpPluginBridge::getDefaultInstancesDirectory();

    juce::StringArray syncIds;

    for (int round = 0; round < 4; ++round)
    {
        auto processor = std::make_unique<CadrelleProcessor>();
        // Duplicates are not added, so the final size of 4 means that four rounds gave four
        // different ids.
        syncIds.addIfNotAlreadyThere (processor->copyPersistentState().syncInstanceId);

        // Shutdown wakes the generation thread instead of waiting out its 2-second sleep.
        const auto start = std::chrono::steady_clock::now();
        processor.reset();
        EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (1)) << "round " << round;

        // Destroying the processor must leave no instance directory behind, and the next round
        // starts from that.
        EXPECT_EQ (bridgeInstances.getNumberOfChildFiles (juce::File::findDirectories), 0) << "round " << round;
    }

    EXPECT_EQ (syncIds.size(), 4);
}

TEST_F (ProcessorShell, SeveralInstancesLiveSideBySide)
{
    const CadrelleProcessor first;
    CadrelleProcessor second;

    // Editing one instance while the other stays empty shows that they share no song state.
    second.setProgression ("Dm:1 G:1");

    EXPECT_NE (first.copyPersistentState().syncInstanceId, second.copyPersistentState().syncInstanceId);
    EXPECT_TRUE (first.copyPersistentState().progression.isEmpty());
}

TEST_F (ProcessorShell, PrepareAndReleaseDropASectionRequest)
{
    CadrelleProcessor processor;

    // A value of 0 or more asks for that section and -1 means no request. Both calls must fall
    // back to -1, or an old request would survive into the next playback.
    processor.pendingNextSection = 2;
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.pendingNextSection.load(), -1);

    processor.pendingNextSection = 1;
    processor.releaseResources();
    EXPECT_EQ (processor.pendingNextSection.load(), -1);

    processor.prepareToPlay (96000.0, 256);
    EXPECT_EQ (processor.pendingNextSection.load(), -1);
}

TEST_F (ProcessorShell, EachOpenEditorOwnsTheSharedSelectionHandler)
{
    CadrelleProcessor processor;
    EXPECT_FALSE (processor.onSharedSelectionApplied);

    std::unique_ptr<juce::AudioProcessorEditor> first (processor.createEditor());
    auto* firstEditor = dynamic_cast<CadrelleEditor*> (first.get());
    ASSERT_NE (firstEditor, nullptr);
    ASSERT_TRUE (processor.onSharedSelectionApplied);

    // Called by hand in place of a shared selection arriving. The editor counts the call, which
    // shows that the handler leads to this very editor.
    processor.onSharedSelectionApplied();
    EXPECT_EQ (firstEditor->getSyncCount(), 1);

    // The handler must go together with its editor, or a later call would reach a destroyed
    // object.
    first.reset();
    EXPECT_FALSE (processor.onSharedSelectionApplied);

    std::unique_ptr<juce::AudioProcessorEditor> second (processor.createEditor());
    auto* secondEditor = dynamic_cast<CadrelleEditor*> (second.get());
    ASSERT_NE (secondEditor, nullptr);

    processor.onSharedSelectionApplied();
    // A count of 1 on the new editor shows that it installed a handler of its own.
    EXPECT_EQ (secondEditor->getSyncCount(), 1);

    second.reset();
    EXPECT_FALSE (processor.onSharedSelectionApplied);
}
