#pragma once

#include "engine/ChordData.h"
#include "state/SectionData.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

/** The compiled, read-only form of the arrangement that playback reads.

    Snapshots and banks are built on the generation thread (or on the message thread for a
    preview), published whole and never changed afterwards, so any thread may read them.
*/
namespace Compiled
{
    /** One note to send. Lists of them are sorted by channel, then note, each pair once. */
    struct OutputNote
    {
        int channel = 1; // 1 the mix of the output layer mode, 2 Bass, 3 Body, 4 Shimmer
        int note = 0;
        bool legato = false; // held, not re-struck, when the next chord sounds it too

        bool operator== (const OutputNote&) const = default;
    };

    inline constexpr int numOutputLayerModes = 7;

    /** Whether MIDI channel 1 carries a layer (0 Bass, 1 Body, 2 Shimmer) in an output layer mode:
        0 all, 1 Bass, 2 Body, 3 Shimmer, 4 Bass + Body, 5 Bass + Shimmer, 6 Body + Shimmer.
        Any other mode carries none.
    */
    constexpr bool channelOneCarriesLayer (int outputLayerMode, int layer)
    {
        constexpr bool layersOfMode[numOutputLayerModes][3] = {
            { true, true, true }, { true, false, false }, { false, true, false }, { false, false, true },
            { true, true, false }, { true, false, true }, { false, true, true },
        };

        return outputLayerMode >= 0 && outputLayerMode < numOutputLayerModes && layer >= 0 && layer < 3
            && layersOfMode[outputLayerMode][layer];
    }

    struct CompiledChord
    {
        ChordData chord;
        std::vector<int> bassNotes;
        std::vector<int> bodyNotes;
        std::vector<int> shimmerNotes;
        std::vector<int> allNotes;
        std::array<std::vector<OutputNote>, numOutputLayerModes> outputNotes; // index = output layer mode
    };

    /** A number no other snapshot of this process carries, so a reader can tell snapshots apart
        without comparing addresses that the allocator may reuse.
    */
    inline juce::uint64 nextSnapshotSerial()
    {
        static std::atomic<juce::uint64> counter { 0 };
        return ++counter;
    }

    struct CompiledSnapshot
    {
        juce::uint64 serial = nextSnapshotSerial();
        SectionMode::SectionData section;
        std::vector<CompiledChord> chords;
        std::vector<ChordData> parsedChords;
        double lengthBeats = 0.0;
        juce::uint64 revision = 0;
        juce::String defaultDuration;
    };

    using SnapshotPtr = std::shared_ptr<const CompiledSnapshot>;

    /** Status 0 ready (also an empty feedback), 2 rejected chord texts or nothing playable,
        3 nothing playable and the previous result was kept.
    */
    struct CompileFeedback
    {
        int status = 0;
        juce::StringArray messages;
    };

    struct CompiledSectionBank
    {
        SnapshotPtr fallbackSnapshot;
        std::vector<SnapshotPtr> sectionSnapshots;
        CompileFeedback fallbackFeedback;
        std::vector<CompileFeedback> sectionFeedback;
        juce::uint64 compileRevision = 0;
        juce::uint64 stateRevision = 0;

        /** Entry i when it exists, else the fallback. */
        const SnapshotPtr& snapshotFor (int sectionIndex) const
        {
            return sectionIndex >= 0 && sectionIndex < (int) sectionSnapshots.size() ? sectionSnapshots[(size_t) sectionIndex]
                                                                                      : fallbackSnapshot;
        }
    };
}
