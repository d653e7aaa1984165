/*
 * Applies a gain that glides from its present value to each new target over rampLength samples: by
 * a constant ratio per sample between two nonzero gains, or by a constant step when either end is
 * zero. setGainDecibels starts a glide only when the target actually changes; process spends the
 * glide's remaining samples block by block and scales the rest at the settled gain.
 */
#include "dsp/RampedGain.h"

void RampedGain::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    setRampDurationSeconds (rampSeconds);
    reset();
}

void RampedGain::setRampDurationSeconds (double seconds) noexcept
{
    rampSeconds = seconds;
    // At least one sample, so startGlide never divides by zero; 0.05 s at 48 kHz gives 2400.
    rampLength = juce::jmax (1, (int) std::floor (rampSeconds * sampleRate));
}

void RampedGain::reset() noexcept
{
    current = target;
    remaining = 0;
}

void RampedGain::setGainDecibels (float decibels) noexcept
{
    const auto newTarget = juce::Decibels::decibelsToGain (decibels, -1000.0f);

    if (newTarget != target)
    {
        target = newTarget;
        startGlide();
    }
}

void RampedGain::startGlide() noexcept
{
    remaining = rampLength;
    // From silence a glide in dB would never start: that one fades in evenly in amplitude.
    fadingIn = ! (current > 0.0f && target > 0.0f);

    if (fadingIn)
        step = (target - current) / (float) rampLength;
    else
        ratio = std::pow (target / current, 1.0f / (float) rampLength);
}

void RampedGain::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    auto& block = context.getOutputBlock();
    const auto numSamples = (int) block.getNumSamples();
    const auto numChannels = block.getNumChannels();

    if (remaining == 0)
    {
        block.multiplyBy (current);
        return;
    }

    const auto gliding = juce::jmin (remaining, numSamples);

    for (int i = 0; i < gliding; ++i)
    {
        // The last step lands exactly on target, so rounding in the ratio never persists.
        current = --remaining == 0 ? target : (fadingIn ? current + step : current * ratio);

        for (size_t channel = 0; channel < numChannels; ++channel)
            block.getChannelPointer (channel)[i] *= current;
    }

    // The glide ended inside this block; the rest uses the final gain.
    if (gliding < numSamples)
        block.getSubBlock ((size_t) gliding).multiplyBy (current);
}
