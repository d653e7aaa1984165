#pragma once

#include <array>

// Delays one or two channels by a whole number of host samples: the path around the oversampled
// stages, so that it lines up with them. A change of delay fades from the old to the new.
class SampleDelay
{
public:
    static constexpr int maxDelay = 63;
    static constexpr int maxChannels = 2;

    void reset() noexcept;

    // In place, numSamples samples of each channel, delayed by `delay` (0 to maxDelay). With a
    // `previousDelay` that differs, the output fades from that delay to the new one across a host
    // block of blockLength samples, of which this part starts at partStart.
    void process (float* const* channels, int numChannels, int numSamples, int previousDelay, int delay,
                  int partStart, int blockLength) noexcept;

private:
    static constexpr int capacity = 64; // a power of two above maxDelay
    static constexpr int mask = capacity - 1;

    std::array<std::array<float, capacity>, maxChannels> history {};
    int writePosition = 0;
};
