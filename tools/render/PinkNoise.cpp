/*
 * Makes one period of stereo pink noise by filling each channel's spectrum bin by bin with a
 * seeded random phase and inverse-transforming it. Both channels are then scaled by one common
 * gain to the requested RMS.
 */
#include "PinkNoise.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
constexpr juce::int64 seeds[] = { 1860, 1952 }; // one per channel: the same noise on every run
}

juce::AudioBuffer<float> makePinkNoise (double sampleRate, int order, double rmsDbfs)
{
    const auto length = 1 << order;
    juce::dsp::FFT fft (order);
    juce::AudioBuffer<float> noise (2, length);
    std::vector<float> spectrum (static_cast<size_t> (2 * length));

    for (auto channel = 0; channel < 2; ++channel)
    {
        juce::Random random (seeds[channel]);
        std::fill (spectrum.begin(), spectrum.end(), 0.0f);

        // Only bins 1 to length/2 - 1 are filled, so the DC and half-rate bins stay zero.
        for (auto bin = 1; bin < length / 2; ++bin)
        {
            const auto hz = bin * sampleRate / length;
            // The phase is drawn before the band check, so every bin uses one random number. A
            // given bin's phase therefore depends only on the seed and the bin index.
            const auto phase = juce::MathConstants<double>::twoPi * random.nextDouble();

            if (hz < pinkNoiseLowestHz || hz > pinkNoiseHighestHz)
                continue;

            const auto magnitude = 1.0 / std::sqrt (hz);
            spectrum[static_cast<size_t> (2 * bin)] = static_cast<float> (magnitude * std::cos (phase));
            spectrum[static_cast<size_t> (2 * bin + 1)] = static_cast<float> (magnitude * std::sin (phase));
        }

        fft.performRealOnlyInverseTransform (spectrum.data());
        noise.copyFrom (channel, 0, spectrum.data(), length);
    }

    // The combined RMS is the square root of the mean of the two channels' mean squares.
    const auto rms = std::sqrt ((std::pow (noise.getRMSLevel (0, 0, length), 2.0) + std::pow (noise.getRMSLevel (1, 0, length), 2.0)) / 2.0);
    noise.applyGain (static_cast<float> (std::pow (10.0, rmsDbfs / 20.0) / rms));
    return noise;
}
