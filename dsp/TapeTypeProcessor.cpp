#include "dsp/TapeTypeProcessor.h"

#include "dsp/ArcTangent.h"
#include "dsp/FftwRealtimeSupport.h"
#include "dsp/RateMatchedResponse.h"

#include "BinaryData.h"

namespace
{
constexpr float twoOverPi = 0.63661975f;
constexpr float shelfFrequencyHz = 25.0f;
constexpr float shelfGainFactor = 0.063095726f; // -24 dB
constexpr float shelfQ = 0.70710677f;
constexpr int captureBlockSize = 512; // fixed, so the captured response never depends on the host's blocks
} // namespace

TapeTypeProcessor::TapeTypeProcessor (TapeType type, TapeSpeed speed)
    : convolution (juce::dsp::Convolution::NonUniform { headSamples })
{
    requestResponse (type, speed);
}

TapeTypeProcessor::TapeTypeProcessor (TapeType type, TapeSpeed speed, juce::dsp::ConvolutionMessageQueue& loader)
    : convolution (juce::dsp::Convolution::NonUniform { headSamples }, loader)
{
    requestResponse (type, speed);
}

void TapeTypeProcessor::requestResponse (TapeType type, TapeSpeed speed)
{
    // Before the first response is loaded, that is before the first plan.
    FftwRealtimeSupport::makePlannerThreadSafe();

    if (TapeSlots::isValid (type, speed))
    {
        slot = &TapeSlotTable::slots[TapeSlots::slotOf (type, speed)];
        loadSlotFile();
        drive = slot->drive;
        makeup = slot->makeup;
    }

    shelfFrequency = shelfFrequencyHz;
    shelfGain = shelfGainFactor;
}

void TapeTypeProcessor::loadSlotFile()
{
    auto numBytes = 0;

    if (const auto* data = BinaryData::getNamedResource (slot->resource, numBytes); data != nullptr && numBytes > 0)
    {
        convolution.loadImpulseResponse (data, static_cast<size_t> (numBytes), slot->stereo, slot->trim, slot->frames,
                                         slot->normalise);
        responseRequested = true;
    }
}

void TapeTypeProcessor::prepare (double sampleRate, int samplesPerBlock)
{
    const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (samplesPerBlock), 2 };

    // The response's tail runs in transforms of its own partition size, whatever the host's block.
    fftScratch.prepare (juce::jmax (samplesPerBlock, headSamples));

    for (auto& downsampler : downsamplers)
        downsampler.reset();

    if (responseRequested)
        useResponseFor (sampleRate);

    convolution.prepare (spec);
    atReferenceRate = TapeSlotTable::isReferenceRate (sampleRate);

    // At the reference rate the double shelf (oversampled) keeps the float design's response.
    if (atReferenceRate)
    {
        *lowShelf.state = *Coefficients::makeLowShelf (sampleRate, shelfFrequency, shelfQ, shelfGain);
        lowShelf.prepare (spec);
        preciseLowShelf.useCoefficientsOf (lowShelf);
    }
    else
    {
        *preciseLowShelf.state = *PreciseCoefficients::makeLowShelf (sampleRate, shelfFrequency, shelfQ, shelfGain);
    }

    preciseLowShelf.prepare (spec);

    prepared = true;
}

// Queues the response for `sampleRate` unless the convolution holds it already; the convolution's
// prepare then builds its engine from it.
void TapeTypeProcessor::useResponseFor (double sampleRate)
{
    if (sampleRate == responseRate)
        return;

    if (TapeSlotTable::isReferenceRate (sampleRate))
    {
        loadSlotFile();
    }
    else
    {
        if (referenceResponse.getNumSamples() == 0)
            captureReferenceResponse();

        convolution.loadImpulseResponse (RateMatchedResponse::design (referenceResponse, TapeSlotTable::referenceRate, sampleRate),
                                         sampleRate, juce::dsp::Convolution::Stereo::yes, juce::dsp::Convolution::Trim::no,
                                         juce::dsp::Convolution::Normalise::no);
    }

    responseRate = sampleRate;
}

// The response exactly as the chain plays it at the reference rate (the file read, trimmed,
// normalised and resampled by JUCE as the slot asks): an impulse through the convolution prepared
// there. Needs the slot's file loaded, as it is until the first rate away from the reference.
void TapeTypeProcessor::captureReferenceResponse()
{
    jassert (TapeSlotTable::isReferenceRate (responseRate));
    convolution.prepare ({ TapeSlotTable::referenceRate, static_cast<juce::uint32> (captureBlockSize), 2 });

    const auto length = juce::jmax (1, convolution.getCurrentIRSize());
    referenceResponse.setSize (2, length);
    referenceResponse.clear();
    referenceResponse.setSample (0, 0, 1.0f);
    referenceResponse.setSample (1, 0, 1.0f);

    juce::dsp::AudioBlock<float> whole (referenceResponse);

    for (auto start = 0; start < length; start += captureBlockSize)
    {
        auto part = whole.getSubBlock (static_cast<size_t> (start), static_cast<size_t> (juce::jmin (captureBlockSize, length - start)));
        convolution.process (juce::dsp::ProcessContextReplacing<float> (part));
    }
}

void TapeTypeProcessor::process (juce::AudioBuffer<float>& buffer) noexcept
{
    saturate (buffer, 1, buffer);
    colour (buffer);
}

void TapeTypeProcessor::saturate (juce::AudioBuffer<float>& signal, int factor, juce::AudioBuffer<float>& hostRate) noexcept
{
    const auto numSamples = hostRate.getNumSamples() * factor;

    // Drive and saturation in one pass: the same single rounding of drive * x as two passes, and
    // atan (0) = 0 keeps a cleared buffer silent.
    for (auto channel = 0; channel < signal.getNumChannels(); ++channel)
        ArcTangent::shape (signal.getWritePointer (channel), numSamples, drive, twoOverPi, 1.0f);

    if (factor > 1)
        downsamplerFor (factor).down (signal.getArrayOfReadPointers(), hostRate.getArrayOfWritePointers(),
                                      hostRate.getNumChannels(), hostRate.getNumSamples());
}

void TapeTypeProcessor::colour (juce::AudioBuffer<float>& buffer) noexcept
{
    juce::dsp::AudioBlock<float> block (buffer);
    juce::dsp::ProcessContextReplacing<float> context (block);

    if (usesPreciseShelf())
        preciseLowShelf.process (context);
    else
        lowShelf.process (context);

    {
        const FftwRealtimeSupport::Scope noHeap (fftScratch);
        convolution.process (context);
    }

    buffer.applyGain (makeup);
}

Oversampler& TapeTypeProcessor::downsamplerFor (int factor) noexcept
{
    return downsamplers[factor >= 8 ? 2 : factor >= 4 ? 1 : 0];
}

void TapeTypeProcessor::setOversampled (bool oversampled) noexcept
{
    if (oversampled == oversampledNow)
        return;

    if (atReferenceRate)
        oversampled ? preciseLowShelf.copyStateFrom (lowShelf) : lowShelf.copyStateFrom (preciseLowShelf);

    oversampledNow = oversampled;
}

void TapeTypeProcessor::resetDownsampling (int factor) noexcept
{
    downsamplerFor (factor).reset();
}

int TapeTypeProcessor::getLatency() const
{
    return convolution.getLatency();
}

bool TapeTypeProcessor::hasResponse() const noexcept
{
    return responseRequested && prepared;
}
