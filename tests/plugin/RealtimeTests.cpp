/*
 * Checks the real-time rules for GuipluginAudioProcessor. After prepareToPlay, processBlock must
 * make no heap allocation, and a separate test shows that the allocation counter does catch
 * allocations. Output must stay finite at six sample rates, in mono and stereo, with block lengths
 * from zero up to four times the prepared size. Processors prepared on six threads at once must
 * render the same bits as processors prepared one at a time. RandomSettings and hostBlockLengths
 * supply the same parameter moves and block lengths on every run.
 */
#include "AllocationCounter.h"
#include "ProcessorHarness.h"

#include "plugin/ParameterIds.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace
{
// The generator is seeded by the caller, so a given seed always replays the same sequence of
// settings.
struct RandomSettings
{
    explicit RandomSettings (unsigned seed) : random (seed) {}

    // Moves every parameter to a random legal value.
    void apply (GuipluginAudioProcessor& processor)
    {
        // setValueNotifyingHost takes the normalised value, so any draw in [0, 1) is legal for
        // every parameter, whatever its real range.
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (unit (random));
    }

    std::mt19937 random;
    std::uniform_real_distribution<float> unit { 0.0f, 1.0f };
};

// Block lengths a host may send after preparing for `prepared` samples.
std::vector<int> hostBlockLengths (int prepared)
{
    // Covers an empty block, one sample, odd lengths, and blocks longer than prepared (4 x 256 =
    // 1024 when prepared is 256). Callers index this list modulo its seven entries.
    return { 0, 1, 17, prepared, 4 * prepared, prepared - 1, 3 };
}
} // namespace

TEST (Realtime, ProcessBlockNeverAllocatesAfterPreparation)
{
    for (const auto numChannels : { 2, 1 })
    {
        SCOPED_TRACE (numChannels);
        GuipluginAudioProcessor processor;
        ASSERT_TRUE (test::setChannels (processor, numChannels));

        constexpr int prepared = 256;
        // Allocation inside prepareToPlay is allowed; only processBlock calls are counted.
        processor.prepareToPlay (44100.0, prepared);

        RandomSettings settings (7);
        juce::AudioBuffer<float> buffer (numChannels, 4 * prepared);
        juce::MidiBuffer midi;
        std::size_t allocations = 0;

        for (auto round = 0; round < 200; ++round)
        {
            if (round % 3 == 0)
                settings.apply (processor);

            // Power toggles every few blocks, on most of the time.
            test::setParameter (processor, "powerPower", round % 7 == 3 ? 0.0f : 1.0f);

            // The round picks the length, e.g. round 4 gives index 4, so 4 x 256 = 1024 samples,
            // four times what was prepared.
            const auto length = hostBlockLengths (prepared)[static_cast<size_t> (round) % hostBlockLengths (prepared).size()];
            // The input and its wrapping buffer are built before the counter starts, so their own
            // allocations are not charged to processBlock.
            auto input = test::makeSine (numChannels, length, 44100.0, 220.0f + round, 0.8f);
            juce::AudioBuffer<float> block (input.getArrayOfWritePointers(), numChannels, 0, length);

            // The counter lives only for the processBlock call, so the parameter changes above are
            // not counted.
            ScopedAllocationCounter counter;
            processor.processBlock (block, midi);
            allocations += counter.count();
        }

        // The counts are summed over all 200 rounds, so one allocation in any round fails the
        // test.
        EXPECT_EQ (allocations, 0u);
    }
}

// Without this check, a counter that never counted would let the no-allocation tests pass for
// nothing.
TEST (Realtime, TheCounterSeesAllocations)
{
    // Reading through volatile stops the compiler from treating the size as a known constant.
    volatile int size = 1024;
    ScopedAllocationCounter counter;
    juce::AudioBuffer<float> buffer (2, size);
    std::vector<int> vector (static_cast<size_t> (size));
    // The buffer and the vector each need at least one allocation.
    EXPECT_GE (counter.count(), 2u);
    // Both objects are used here, 1024 + 1024 = 2048 samples, so neither can be dropped as dead.
    EXPECT_EQ (vector.size() + static_cast<size_t> (buffer.getNumSamples()), 2048u);
}

TEST (Realtime, OutputIsFiniteAtEveryHostRateAndBlockSize)
{
    constexpr int prepared = 512;

    for (const auto rate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        for (const auto numChannels : { 1, 2 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (numChannels) + " channels");
            GuipluginAudioProcessor processor;
            ASSERT_TRUE (test::setChannels (processor, numChannels));
            // The seed mixes rate and channel count, e.g. 44100 + 1 = 44101, so each combination
            // gets its own repeatable settings.
            RandomSettings settings (static_cast<unsigned> (rate) + static_cast<unsigned> (numChannels));
            processor.prepareToPlay (rate, prepared);

            for (const auto length : hostBlockLengths (prepared))
            {
                settings.apply (processor);
                // Power is forced on after the random pass, so the processing chain really runs on
                // the sine.
                test::setParameter (processor, "powerPower", 1.0f);

                auto buffer = test::makeSine (numChannels, 4 * prepared, rate, 1000.0f, 1.0f);
                // jmax turns the zero-length entry into blocks of one sample, because
                // processInBlocks needs a positive size.
                test::processInBlocks (processor, buffer, juce::jmax (1, length));
                ASSERT_TRUE (test::allFinite (buffer)) << "blocks of " << length;

                // An empty block after each pass checks that zero-sample calls are accepted.
                juce::AudioBuffer<float> empty (numChannels, 0);
                juce::MidiBuffer midi;
                processor.processBlock (empty, midi);
            }

            // The level meters are read after every pass has run, so a non-finite value left by
            // any block shows up here.
            EXPECT_TRUE (std::isfinite (processor.outputLevelLeft.peak.load()));
            EXPECT_TRUE (std::isfinite (processor.outputLevelRight.rms.load()));
        }
    }
}

TEST (Realtime, ProcessorsPreparedOnManyThreadsAtOnceMatchOnesPreparedAlone)
{
    // Every preparation builds twelve convolution engines, planning FFTs, while the background
    // loaders of the other instances still plan theirs: FFTW's planner must hold up.
    struct Setup
    {
        double rate;
        int blockSize;
        int slot;
    };

    // Each setup pairs a rate and block size with a slot. select turns the slot into a type button
    // and the speed switch.
    const Setup setups[] = { { 44100.0, 512, 6 }, { 48000.0, 256, 1 }, { 96000.0, 1024, 9 },
                             { 88200.0, 64, 4 },  { 44100.0, 2048, 11 }, { 192000.0, 128, 2 } };
    constexpr int numSetups = 6;

    const auto render = [] (GuipluginAudioProcessor& processor, const Setup& setup) {
        auto buffer = test::makeSine (2, 8 * setup.blockSize, setup.rate, 330.0f, 0.5f);
        test::processInBlocks (processor, buffer, setup.blockSize);
        return buffer;
    };

    const auto select = [] (GuipluginAudioProcessor& processor, int slot) {
        // Exactly one type button is lit, e.g. slot 9 lights button 9 % 6 = 3 and, being >= 6,
        // also turns speedPower on.
        for (auto type = 0; type < 6; ++type)
            test::setParameter (processor, ParameterIds::typeButtons[type], type == slot % 6 ? 1.0f : 0.0f);
        test::setParameter (processor, "speedPower", slot >= 6 ? 1.0f : 0.0f);
        test::setParameter (processor, "biasKnob", 0.2f);
    };

    // Reference renders are made one processor at a time, with nothing else preparing alongside.
    std::vector<juce::AudioBuffer<float>> alone;
    for (const auto& setup : setups)
    {
        GuipluginAudioProcessor processor;
        select (processor, setup.slot);
        processor.prepareToPlay (setup.rate, setup.blockSize);
        alone.push_back (render (processor, setup));
    }

    // Three rounds with fresh processors give the concurrent planning more than one chance to
    // interfere.
    for (auto round = 0; round < 3; ++round)
    {
        std::vector<std::unique_ptr<GuipluginAudioProcessor>> processors;
        for (const auto& setup : setups)
        {
            processors.push_back (std::make_unique<GuipluginAudioProcessor>());
            // Parameters are set on the main thread before any worker starts.
            select (*processors.back(), setup.slot);
        }

        // A countdown barrier: each thread decrements it, then spins until it reaches zero.
        std::atomic<int> waiting { numSetups };
        std::vector<juce::AudioBuffer<float>> together (numSetups);
        std::vector<std::thread> threads;
        // Each thread writes only its own index i of processors and together. Both vectors are
        // sized before the threads start.
        for (auto i = 0; i < numSetups; ++i)
            threads.emplace_back ([&, i] {
                // All threads start preparing at the same moment.
                waiting.fetch_sub (1);
                while (waiting.load() > 0)
                    std::this_thread::yield();

                processors[(size_t) i]->prepareToPlay (setups[i].rate, setups[i].blockSize);
                together[(size_t) i] = render (*processors[(size_t) i], setups[i]);
            });

        for (auto& thread : threads)
            thread.join();

        // The comparison is exact, so any difference caused by concurrent preparation fails the
        // test.
        for (auto i = 0; i < numSetups; ++i)
            EXPECT_TRUE (test::bitIdentical (together[(size_t) i], alone[(size_t) i])) << "round " << round << ", setup " << i;
    }
}
