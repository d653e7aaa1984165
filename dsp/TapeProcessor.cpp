/*
 * Runs the tape machine stage on each block: the selected slot's chain, then a 10 Hz high-pass.
 * setType only moves currentSlot, and previousSlot catches up after a block has been processed or
 * on prepare, so a pending switch is simply the two differing. On that block both chains run with
 * a linear crossfade. The high-pass has a float filter and a double filter, and setOversampled
 * hands the running state from one to the other. The static bias saturation is separate and runs
 * earlier in the signal path.
 */
#include "dsp/TapeProcessor.h"

#include "dsp/ArcTangent.h"
#include "dsp/TapeSlotTable.h"

#include <algorithm>

namespace
{
constexpr double dcCutoffHz = 10.0;
constexpr int fadeChannels = 2;
constexpr int maxOversampling = 8;
constexpr float biasDrivePerUnit = 10.0f; // the knob's 0 to 0.5 drives the waveshaper 1 to 6 times
constexpr float pi = 3.1415927f;
constexpr float twoOverPi = 0.63661975f;
} // namespace

TapeProcessor::TapeProcessor() = default;

void TapeProcessor::setType (TapeType type, TapeSpeed speed) noexcept
{
    // An invalid pair is ignored, so currentSlot always stays a valid index into processors.
    if (TapeSlots::isValid (type, speed))
        currentSlot = TapeSlots::slotOf (type, speed);
}

void TapeProcessor::prepare (double sampleRate, int samplesPerBlock)
{
    for (auto* chain : processors)
        chain->prepare (sampleRate, samplesPerBlock);

    // No earlier block exists to fade from, so the new chain starts directly from its prepared
    // state.
    previousSlot = currentSlot;

    // Resized only when the shape changes. The oversampled buffer holds the largest factor: a
    // 512-sample block needs 4096 samples at factor 8.
    if (fadeBuffer.getNumChannels() != fadeChannels || fadeBuffer.getNumSamples() != samplesPerBlock)
    {
        fadeBuffer.setSize (fadeChannels, samplesPerBlock);
        oversampledFade.setSize (fadeChannels, samplesPerBlock * maxOversampling);
    }

    const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (samplesPerBlock),
                                        static_cast<juce::uint32> (fadeChannels) };
    atReferenceRate = TapeSlotTable::isReferenceRate (sampleRate);

    // At the reference rate the double high-pass (oversampled) keeps the float design's response.
    if (atReferenceRate)
    {
        *dcFilter.state = *Coefficients::makeHighPass (sampleRate, static_cast<float> (dcCutoffHz));
        dcFilter.prepare (spec);
        // Giving the double filter the float design's coefficients means switching to oversampled
        // does not change the response.
        preciseDcFilter.useCoefficientsOf (dcFilter);
    }
    else
    {
        *preciseDcFilter.state = *PreciseStereoBiquad::Coefficients::makeHighPass (sampleRate, dcCutoffHz);
    }

    // Prepared in both branches, because it runs whenever the rate differs from the reference rate
    // or the block is oversampled.
    preciseDcFilter.prepare (spec);
}

void TapeProcessor::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (currentSlot == previousSlot)
        processors[static_cast<size_t> (currentSlot)]->process (buffer);
    else
        runSwitchingBlock (buffer, 1, buffer);

    runHighPass (buffer);
}

void TapeProcessor::process (juce::AudioBuffer<float>& oversampled, int factor, juce::AudioBuffer<float>& buffer) noexcept
{
    if (currentSlot == previousSlot)
    {
        auto& chain = *processors[static_cast<size_t> (currentSlot)];
        // saturate writes the host-rate result into buffer, and colour then runs at the host rate.
        chain.saturate (oversampled, factor, buffer);
        chain.colour (buffer);
    }
    else
    {
        runSwitchingBlock (oversampled, factor, buffer);
    }

    runHighPass (buffer);
}

void TapeProcessor::saturate (juce::AudioBuffer<float>& signal, int factor, juce::AudioBuffer<float>& hostRate) noexcept
{
    // Neither saturate nor finish moves previousSlot, so both halves use the same chain and the
    // switch stays pending for the next process call.
    processors[static_cast<size_t> (previousSlot)]->saturate (signal, factor, hostRate);
}

void TapeProcessor::finish (juce::AudioBuffer<float>& buffer) noexcept
{
    processors[static_cast<size_t> (previousSlot)]->colour (buffer);
    runHighPass (buffer);
}

void TapeProcessor::resetDownsampling (int factor) noexcept
{
    for (auto* chain : processors)
        chain->resetDownsampling (factor);
}

void TapeProcessor::runHighPass (juce::AudioBuffer<float>& buffer) noexcept
{
    juce::dsp::AudioBlock<float> block (buffer);
    const juce::dsp::ProcessContextReplacing<float> context (block);

    // The float filter runs only at the reference rate when not oversampled.
    if (atReferenceRate && ! oversampledNow)
        dcFilter.process (context);
    else
        preciseDcFilter.process (context);
}

void TapeProcessor::setOversampled (bool oversampled) noexcept
{
    if (oversampled == oversampledNow)
        return;

    for (auto* chain : processors)
        chain->setOversampled (oversampled);

    // Only at the reference rate do both filters get used. The one that was running hands its
    // state to the one that will run, so the output does not jump.
    if (atReferenceRate)
        oversampled ? preciseDcFilter.copyStateFrom (dcFilter) : dcFilter.copyStateFrom (preciseDcFilter);

    oversampledNow = oversampled;
}

// Both chains run on the block; the new one fades in over it while the old one fades out. The bias
// stage has already turned the block to the new type's polarity: the old chain gets it back in its
// own (the stages before it are odd functions), or its output would flip sign at the block's start.
// At the host rate `signal` is `buffer`; oversampled, the old chain saturates a copy of `signal`.
void TapeProcessor::runSwitchingBlock (juce::AudioBuffer<float>& signal, int factor, juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    // Limited to two channels, the width of the fade buffers.
    const auto numChannels = juce::jmin (buffer.getNumChannels(), fadeChannels);
    // Wraps preallocated memory, so nothing is allocated here. numSamples must not exceed the
    // samplesPerBlock given to prepare.
    juce::AudioBuffer<float> outgoing (fadeBuffer.getArrayOfWritePointers(), numChannels, numSamples);
    juce::AudioBuffer<float> outgoingSignal (oversampledFade.getArrayOfWritePointers(), numChannels, numSamples * factor);
    // At factor 1 the outgoing chain's input is its output buffer, as saturate requires.
    auto& outgoingInput = factor == 1 ? outgoing : outgoingSignal;

    for (auto channel = 0; channel < numChannels; ++channel)
    {
        // For example, B to E: B is not inverted and E is, so the old chain gets a negated copy.
        if (TapeSlots::isInverted (TapeSlots::typeOf (previousSlot)) != TapeSlots::isInverted (TapeSlots::typeOf (currentSlot)))
            juce::FloatVectorOperations::negate (outgoingInput.getWritePointer (channel), signal.getReadPointer (channel),
                                                 numSamples * factor);
        else
            juce::FloatVectorOperations::copy (outgoingInput.getWritePointer (channel), signal.getReadPointer (channel),
                                               numSamples * factor);
    }

    auto& incomingChain = *processors[static_cast<size_t> (currentSlot)];
    auto& outgoingChain = *processors[static_cast<size_t> (previousSlot)];
    // The copy is made before this call because saturate overwrites signal in place.
    incomingChain.saturate (signal, factor, buffer);
    incomingChain.colour (buffer);
    outgoingChain.saturate (outgoingInput, factor, outgoing);
    outgoingChain.colour (outgoing);

    if (numSamples > 0)
    {
        // The two gains sum to 1 at every sample.
        buffer.applyGainRamp (0, numSamples, 0.0f, 1.0f);
        outgoing.applyGainRamp (0, numSamples, 1.0f, 0.0f);

        for (auto channel = 0; channel < numChannels; ++channel)
            buffer.addFrom (channel, 0, outgoing, channel, 0, numSamples);
    }

    // After the fade, the new chain counts as the one that ran.
    previousSlot = currentSlot;
}

TapeTypeProcessor& TapeProcessor::currentTypeProcessor() noexcept
{
    return *processors[static_cast<size_t> (currentSlot)];
}

bool TapeProcessor::hasAllResponses() const noexcept
{
    return std::all_of (processors.begin(), processors.end(), [] (const auto* chain) { return chain->hasResponse(); });
}

void TapeProcessor::applyBiasSaturation (juce::AudioBuffer<float>& buffer, int numChannels, float biasKnob,
                                         bool invertPolarity) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    const auto channels = std::min (numChannels, buffer.getNumChannels());

    // An empty buffer, or zero channels to touch, leaves everything unchanged.
    if (channels <= 0 || numSamples == 0)
        return;

    // For example, biasKnob 0.25 gives drive 3.5.
    const auto drive = 1.0f + biasDrivePerUnit * biasKnob;
    const auto sign = invertPolarity ? -1.0f : 1.0f;

    // A drive of 1 or less skips shaping, and only a polarity flip is applied.
    if (drive > 1.0f)
    {
        // atan (s d x) x 2/pi x pi/(2d) = atan (s d x) / d: unity for small signals, at most pi/(2d).
        const auto limit = pi / (drive + drive);

        // With drive 3.5 the output is capped at pi / 7, about 0.449.
        for (auto channel = 0; channel < channels; ++channel)
            ArcTangent::shape (buffer.getWritePointer (channel), numSamples, sign * drive, twoOverPi, limit);
    }
    else if (invertPolarity)
    {
        for (auto channel = 0; channel < channels; ++channel)
            juce::FloatVectorOperations::negate (buffer.getWritePointer (channel), buffer.getReadPointer (channel),
                                                 numSamples);
    }
}
