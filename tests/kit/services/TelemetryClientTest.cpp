/*
 * Checks how the client adds up host playback and raises a flag after five seconds of it.
 * Preparing sets the sample rate and restarts the count, each recorded block adds its samples
 * while the host plays, and the flag is read back after the block. The tests feed blocks by hand
 * and do not run the message loop, so the client's timer has no chance to take the flag down
 * between two checks.
 */
#include "kit/services/TelemetryClient.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{
    constexpr auto playing = varnik::TelemetryClient::HostTransport::playing;
    constexpr auto stopped = varnik::TelemetryClient::HostTransport::stopped;

    struct Block
    {
        int numSamples;
        varnik::TelemetryClient::HostTransport transport;
    };

    // All blocks are playing. The count must not be negative, since it is cast to an unsigned
    // size.
    std::vector<Block> repeatedBlocks (int count, int numSamples)
    {
        return std::vector<Block> (static_cast<size_t> (count), Block { numSamples, playing });
    }

    class TelemetryClientTest : public ::testing::Test
    {
    protected:
        // JUCE timers need a message manager. As a fixture member it exists before a test creates
        // its client and outlives it.
        const juce::ScopedJuceInitialiser_GUI messageManager;
    };
}

// The crossing is worked out in samples: at 48 kHz five seconds are 240000. After 468 blocks of
// 512 there are 239616, after 469 there are 240128, so the flag rises at index 468.
TEST_F (TelemetryClientTest, RaisesThresholdFlagInTheBlockThatCompletesFiveSecondsOfPlayback)
{
    const struct
    {
        const char* name;
        // Keeps "never prepared" apart from "prepared with rate 0"; both leave counting off, but
        // by different routes.
        std::optional<double> sampleRate; // none: never prepared
        std::vector<Block> blocks;
        // Counted from 0. The flag must be down before this block and stay up from it on.
        int crossingBlock; // -1: the flag is never raised
        bool timerRuns;
    } cases[] = {
        // At 100 Hz five seconds are 500 samples.
        { "lands exactly on the threshold", 100.0, { { 200, playing }, { 200, playing }, { 100, playing } }, 2, true },
        { "one sample short, then one more", 100.0, { { 499, playing }, { 1, playing } }, 1, true },
        { "one block overshoots", 100.0, { { 600, playing } }, 0, true },
        { "blocks while not playing are not counted", 100.0, { { 600, stopped }, { 499, playing }, { 1, playing } }, 2, true },
        { "empty and negative blocks are not counted", 100.0, { { 0, playing }, { -600, playing }, { 499, playing }, { 1, playing } }, 3, true },
        { "never prepared", std::nullopt, { { 600, playing } }, -1, false },
        { "sample rate 0 switches counting off", 0.0, { { 600, playing } }, -1, false },
        { "negative sample rate switches counting off", -44100.0, { { 600, playing } }, -1, false },
        { "48 kHz in 512-sample blocks crosses on the 469th block", 48000.0, repeatedBlocks (470, 512), 468, true },
    };

    for (const auto& c : cases)
    {
        varnik::TelemetryClient client ({});

        if (c.sampleRate.has_value())
            client.prepareForHostPlayback (*c.sampleRate);

        // Read before the first block: preparing with a positive rate is enough to start the
        // timer, and a rate of 0 or below leaves it stopped.
        EXPECT_EQ (client.isTimerRunning(), c.timerRuns) << c.name;

        for (size_t i = 0; i < c.blocks.size(); ++i)
        {
            client.recordHostPlayback (c.blocks[i].numSamples, c.blocks[i].transport);

            const bool expected = c.crossingBlock >= 0 && static_cast<int> (i) >= c.crossingBlock;
            // Stops at the first wrong block, so a failure in the 470-block row is reported once.
            ASSERT_EQ (client.hasReachedPlaybackThreshold(), expected) << c.name << ", after block " << i;
        }
    }
}

// The two runs of 400 samples would make 800 and pass the threshold of 500 if the first were kept.
// With a fresh start it takes the further 100 to reach exactly 500.
TEST_F (TelemetryClientTest, PreparingAgainStartsCountingAfresh)
{
    varnik::TelemetryClient client ({});

    client.prepareForHostPlayback (100.0);
    client.recordHostPlayback (400, playing);
    client.prepareForHostPlayback (100.0);
    client.recordHostPlayback (400, playing);
    EXPECT_FALSE (client.hasReachedPlaybackThreshold()) << "the first 400 samples must be forgotten";

    client.recordHostPlayback (100, playing);
    EXPECT_TRUE (client.hasReachedPlaybackThreshold());

    client.prepareForHostPlayback (100.0);
    EXPECT_FALSE (client.hasReachedPlaybackThreshold()) << "a new preparation lowers a raised flag";

    client.prepareForHostPlayback (0.0);
    client.recordHostPlayback (1000, playing);
    EXPECT_FALSE (client.hasReachedPlaybackThreshold()) << "a later rate of 0 switches counting off again";
}
