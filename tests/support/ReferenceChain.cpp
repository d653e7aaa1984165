/*
 * Produces the output a test expects, block by block. prepare sizes each stage and must come
 * first. The settle methods may then start the gains at their targets or take the tape selection
 * at once. Each process call applies the settings' targets and compares them with the previous
 * block's settings. Any filter that switches on or off, and any change of bias or compression, is
 * crossfaded across the block. The stages run in order: input gain, low-pass, high-pass, bias,
 * compressor, tape, crosstalk, output gain.
 */
#include "ReferenceChain.h"

namespace test
{
void crossfadePowerSwitch (juce::AudioBuffer<float>& dry, const juce::AudioBuffer<float>& wet, bool powerComesOn)
{
    const auto numSamples = dry.getNumSamples();
    // For example, 4 samples give a step of 0.25, so the new side weighs 0.25, 0.5, 0.75 and 1.0;
    // `jmax` keeps an empty block from dividing by zero.
    const auto step = 1.0f / (float) juce::jmax (1, numSamples);

    for (auto channel = 0; channel < dry.getNumChannels(); ++channel)
    {
        auto* out = dry.getWritePointer (channel);
        const auto* chain = wet.getReadPointer (channel);

        for (auto i = 0; i < numSamples; ++i)
        {
            // Power coming on moves from the dry block to the chain's output; power going off
            // moves the other way.
            const auto from = powerComesOn ? out[i] : chain[i];
            const auto to = powerComesOn ? chain[i] : out[i];
            out[i] = from + step * (float) (i + 1) * (to - from);
        }
    }
}

void ReferenceChain::prepare (double sampleRate, int maximumBlockSize, int numChannels)
{
    // Rate and block size are kept so that settleTapeSelection can prepare the tape stage again.
    channels = numChannels;
    rate = sampleRate;
    blockSize = maximumBlockSize;
    const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (maximumBlockSize),
                                        static_cast<juce::uint32> (numChannels) };
    lowPass.prepare (spec);
    lowPass.setMode (juce::dsp::LadderFilterMode::LPF12);
    highPass.prepare (spec);
    highPass.setMode (juce::dsp::LadderFilterMode::HPF12);
    compressor.prepare (sampleRate);
    tape.prepare (sampleRate, maximumBlockSize);
    crosstalk.prepare (sampleRate, maximumBlockSize);

    for (auto* gain : { &inputGain, &outputGain })
    {
        gain->prepare (spec);
        // Both gains glide over 20 ms towards each new target.
        gain->setRampDurationSeconds (0.02);
    }
}

void ReferenceChain::settleGains (const ChainSettings& settings)
{
    applyTargets (settings);
    // Resetting after the targets are set makes both gains jump to them instead of ramping.
    inputGain.reset();
    outputGain.reset();
}

void ReferenceChain::settleTapeSelection (const ChainSettings& settings)
{
    applyTargets (settings);
    tape.prepare (rate, blockSize); // takes the selection without a crossfade
}

void ReferenceChain::applyTargets (const ChainSettings& settings)
{
    inputGain.setGainDecibels (settings.inputGainDb);
    // With gain lock on, the input gain is taken back out at the output: for example, input +6 dB
    // and output 0 dB give an output gain of -6 dB.
    outputGain.setGainDecibels (settings.gainLock ? settings.outputGainDb - settings.inputGainDb
                                                  : settings.outputGainDb);
    lowPass.setCutoffFrequencyHz (settings.lowPassHz);
    lowPass.setResonance (0.0f);
    highPass.setCutoffFrequencyHz (settings.highPassHz);
    highPass.setResonance (0.0f);
    tape.setType (settings.type, settings.speed);
    crosstalk.setCross (settings.crosstalk);
}

namespace
{
// `to` mixed into `out` from `from`: all `from` before the first sample, all `to` at the last.
void fadeAcross (juce::AudioBuffer<float>& out, const juce::AudioBuffer<float>& from)
{
    const auto n = out.getNumSamples();
    const auto step = 1.0f / (float) juce::jmax (1, n);

    for (auto channel = 0; channel < out.getNumChannels(); ++channel)
        for (auto i = 0; i < n; ++i)
        {
            const auto a = from.getSample (channel, i), b = out.getSample (channel, i);
            out.setSample (channel, i, a + step * (float) (i + 1) * (b - a));
        }
}
} // namespace

void ReferenceChain::process (juce::AudioBuffer<float>& buffer, const ChainSettings& settings)
{
    applyTargets (settings);
    // In the first block the previous settings are the current ones, so nothing is faded.
    const auto before = hasProcessed ? previous : settings;
    previous = settings;
    hasProcessed = true;

    // The context wraps `buffer` in place, so the output gain at the end still acts on the stages'
    // result.
    juce::dsp::AudioBlock<float> block (buffer);
    juce::dsp::ProcessContextReplacing<float> context (block);
    inputGain.process (context);

    // A filter that enters or leaves the chain runs over the block and fades in or out across it.
    const auto filterStage = [&] (juce::dsp::LadderFilter<float>& filter, bool wasOn, bool isOn)
    {
        juce::AudioBuffer<float> without;
        // The copy taken before filtering is the block as it would be without this filter.
        without.makeCopyOf (buffer);

        if (isOn)
            filter.process (context);
        else if (wasOn)
        {
            juce::dsp::AudioBlock<float> other (without);
            filter.process (juce::dsp::ProcessContextReplacing<float> (other));
        }

        if (wasOn != isOn)
            fadeAcross (buffer, without);
    };

    // The low-pass counts as in the chain below 20000 Hz and the high-pass above 20 Hz; at those
    // end values a filter stays out and does not process.
    filterStage (lowPass, before.lowPassHz < 20000.0f, settings.lowPassHz < 20000.0f);
    filterStage (highPass, before.highPassHz > 20.0f, settings.highPassHz > 20.0f);

    // Bias and COMP run with the old and the new setting over a block in which they change.
    juce::AudioBuffer<float> old;
    old.makeCopyOf (buffer);
    // `old` gets the previous bias and `buffer` the new one; they are mixed only if the bias
    // changed.
    TapeProcessor::applyBiasSaturation (old, channels, before.bias, settings.invertPolarity);
    TapeProcessor::applyBiasSaturation (buffer, channels, settings.bias, settings.invertPolarity);
    if (before.bias != settings.bias)
        fadeAcross (buffer, old);

    old.makeCopyOf (buffer);
    // A copy runs the old setting so that its advance is discarded, while `compressor` keeps the
    // state of the new setting.
    auto outgoing = compressor;
    outgoing.process (old, channels, before.comp);
    compressor.process (buffer, channels, settings.comp);
    if (before.comp != settings.comp)
        fadeAcross (buffer, old);

    tape.process (buffer);
    crosstalk.process (buffer);

    // Output gain comes last, after tape and crosstalk.
    outputGain.process (context);
}
} // namespace test
