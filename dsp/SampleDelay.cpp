/*
 * Delays each channel through a 64-sample circular history: every sample is written, then read
 * back at the new delay, crossfaded linearly from the old delay's tap when they differ. One
 * writePosition serves both channels and moves once per call, so all channels go through the same
 * call.
 */
#include "dsp/SampleDelay.h"

#include <algorithm>

void SampleDelay::reset() noexcept
{
    for (auto& channel : history)
        channel.fill (0.0f);

    writePosition = 0;
}

void SampleDelay::process (float* const* channels, int numChannels, int numSamples, int previousDelay, int delay,
                           int partStart, int blockLength) noexcept
{
    const auto from = std::clamp (previousDelay, 0, maxDelay);
    const auto to = std::clamp (delay, 0, maxDelay);
    const auto step = 1.0f / (float) std::max (1, blockLength);
    const auto active = std::min (numChannels, maxChannels);

    for (auto channel = 0; channel < active; ++channel)
    {
        auto& line = history[(size_t) channel];
        auto* samples = channels[channel];
        auto position = writePosition;

        for (auto i = 0; i < numSamples; ++i, position = (position + 1) & mask)
        {
            line[(size_t) position] = samples[i];
            // The mask wraps negative offsets: position 2, delay 5 reads index 61.
            const auto now = line[(size_t) ((position - to) & mask)];

            if (from == to)
            {
                samples[i] = now;
            }
            else
            {
                const auto before = line[(size_t) ((position - from) & mask)];
                // Weight (partStart + i + 1) / blockLength: with blockLength 4 and partStart 2,
                // 3/4 then 1.
                samples[i] = before + step * (float) (partStart + i + 1) * (now - before);
            }
        }
    }

    writePosition = (writePosition + numSamples) & mask;
}
