// The INPUT and OUTPUT gains: a fade-in from silence for a new instance, then changes that glide
// evenly in dB, so the gain lock's two opposite glides keep their product.

#include "dsp/RampedGain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int rampLength = 960; // 20 ms

// The gain applied to each of `numSamples` samples of ones, run in blocks of `blockSize`.
std::vector<float> gains (RampedGain& gain, int numSamples, int blockSize)
{
    std::vector<float> ones ((size_t) numSamples, 1.0f);

    for (int start = 0; start < numSamples; start += blockSize)
    {
        float* channels[] = { ones.data() + start };
        juce::dsp::AudioBlock<float> block (channels, 1, (size_t) std::min (blockSize, numSamples - start));
        gain.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    return ones;
}

RampedGain preparedGain()
{
    RampedGain gain;
    gain.setRampDurationSeconds (0.02);
    gain.prepare ({ sampleRate, 512, 1 });
    return gain;
}
} // namespace

TEST (RampedGain, ANewInstanceFadesInEvenlyFromSilence)
{
    auto gain = preparedGain();
    gain.setGainDecibels (6.0f);
    const auto target = std::pow (10.0f, 6.0f / 20.0f);
    const auto g = gains (gain, 2 * rampLength, 512);

    for (int i = 0; i < rampLength; ++i)
        EXPECT_NEAR (g[(size_t) i], target * (float) (i + 1) / rampLength, 1.0e-4f) << i;

    EXPECT_EQ (g[(size_t) rampLength - 1], target);
    EXPECT_EQ (g.back(), target);
}

TEST (RampedGain, AChangeGlidesEvenlyInDecibelsWhateverTheBlocks)
{
    for (const auto blockSize : { 1, 7, 512, 4096 })
    {
        SCOPED_TRACE (blockSize);
        auto gain = preparedGain();
        gain.setGainDecibels (-12.0f);
        gain.reset();
        gain.setGainDecibels (12.0f);
        const auto g = gains (gain, rampLength + 100, blockSize);

        for (int i = 0; i < rampLength; ++i)
            EXPECT_NEAR (juce::Decibels::gainToDecibels (g[(size_t) i]), -12.0f + 24.0f * (float) (i + 1) / rampLength, 1.0e-3f) << i;

        EXPECT_EQ (g[(size_t) rampLength - 1], std::pow (10.0f, 12.0f / 20.0f));
        EXPECT_EQ (g.back(), g[(size_t) rampLength - 1]);
    }
}

TEST (RampedGain, TwoOppositeGlidesKeepTheirProduct)
{
    // INPUT +24 dB with the lock on: OUTPUT -24 dB at the same moment.
    auto input = preparedGain(), output = preparedGain();
    for (auto* g : { &input, &output })
    {
        g->setGainDecibels (0.0f);
        g->reset();
    }

    input.setGainDecibels (24.0f);
    output.setGainDecibels (-24.0f);
    const auto in = gains (input, rampLength, 512), out = gains (output, rampLength, 512);

    for (int i = 0; i < rampLength; ++i)
        EXPECT_NEAR (in[(size_t) i] * out[(size_t) i], 1.0f, 1.0e-4f) << i;
}

TEST (RampedGain, PreparingAgainKeepsTheGainAndResetEndsAGlide)
{
    auto gain = preparedGain();
    gain.setGainDecibels (-6.0f);
    gains (gain, 2 * rampLength, 512);
    gain.prepare ({ 96000.0, 256, 1 });
    EXPECT_FLOAT_EQ (gain.getCurrentGain(), std::pow (10.0f, -6.0f / 20.0f));

    gain.setGainDecibels (6.0f);
    gain.reset();
    EXPECT_FLOAT_EQ (gain.getCurrentGain(), std::pow (10.0f, 6.0f / 20.0f));
    EXPECT_EQ (gains (gain, 10, 10).front(), gain.getCurrentGain());
}
