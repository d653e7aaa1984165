#pragma once

#include "dsp/PolyphaseHalfband.h"

#include <array>

// Changes the rate of one or two channels by 2, 4 or 8 through a cascade of halfband steps, the
// sharpest at the host rate (passband to 0.44 of it, stopband from 0.56 at least 130 dB down), the
// wider ones above it, where their transition bands fall on what the sharp step removes anyway.
// One object goes one way: an up-sampler before the saturation, a down-sampler after it.
class Oversampler
{
public:
    static constexpr int maxFactor = 8;
    static constexpr int maxChannels = 2;

    explicit Oversampler (int initialFactor = 1) noexcept { setFactor (initialFactor); }

    // 1 (the host rate), 2, 4 or 8; anything else counts as 1. Clears the state.
    void setFactor (int newFactor) noexcept;
    int getFactor() const noexcept { return factor; }
    void reset() noexcept;

    // numSamples host samples of each channel to factor x numSamples; channels beyond maxChannels are not touched.
    void up (const float* const* input, float* const* output, int numChannels, int numSamples) noexcept;

    // factor x numSamples samples of each channel to numSamples host samples.
    void down (const float* const* input, float* const* output, int numChannels, int numSamples) noexcept;

    // The delay of an up-sampler and a down-sampler of `factor` together at low frequencies, in host
    // samples, rounded to the nearest whole sample (0 for the host rate).
    static int latencyFor (int factor);

private:
    static constexpr int maxStages = 3;
    static int stagesFor (int factor) noexcept;

    std::array<PolyphaseHalfband, maxStages> stages; // both channels in each
    int factor = 1;
    int numStages = 0;
};
