// The same machine at every sample rate: each slot's level and the shape of its response as at
// 44.1 kHz, the reference rate, where every chain stays exactly what it always was.

#include "dsp/ArcTangent.h"
#include "dsp/RateMatchedResponse.h"
#include "dsp/TapeProcessor.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>

namespace
{
constexpr double referenceRate = 44100.0;
const double hostRates[] = { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
constexpr double pi = juce::MathConstants<double>::pi;

// The complex gain of a response at `frequency`: a phasor stepped sample by sample.
template <typename Samples>
std::complex<double> gainAt (const Samples& response, double frequency, double rate)
{
    const auto step = std::polar (1.0, -2.0 * pi * frequency / rate);
    std::complex<double> phasor = 1.0, sum;

    for (const auto sample : response)
    {
        sum += static_cast<double> (sample) * phasor;
        phasor *= step;
    }

    return sum;
}

double decibels (double gain) { return 20.0 * std::log10 (gain); }

// About six points per octave from 20 Hz to 16 kHz, both ends included.
std::vector<double> shapeFrequencies()
{
    std::vector<double> frequencies;

    for (auto hz = 20.0; hz < 16000.0; hz *= std::pow (2.0, 1.0 / 6.0))
        frequencies.push_back (hz);

    frequencies.push_back (16000.0);
    return frequencies;
}

// The whole tape machine's response in one slot, per channel: a single click, and half a second
// of what follows (the 10 Hz high-pass's tail is down by e^-22 by then). Everything after the arc
// tangent is linear, so this is the small-signal response times atan (d a) / (d a), one factor for
// every rate. The click is loud so that the tail stays far above the filters' flush to zero at 1e-8.
std::array<std::vector<float>, 2> machineResponse (int slot, double rate)
{
    constexpr float click = 0.25f;
    constexpr int blockSize = 512;
    const auto length = static_cast<int> (0.5 * rate);

    TapeProcessor machine;
    machine.setType (TapeSlots::typeOf (slot), TapeSlots::speedOf (slot));
    machine.prepare (rate, blockSize);

    juce::AudioBuffer<float> signal (2, length);
    signal.clear();
    signal.setSample (0, 0, click);
    signal.setSample (1, 0, click);

    for (auto start = 0; start < length; start += blockSize)
    {
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), 2, start, juce::jmin (blockSize, length - start));
        machine.process (block);
    }

    std::array<std::vector<float>, 2> response;

    for (auto channel = 0; channel < 2; ++channel)
        for (auto i = 0; i < length; ++i)
            response[(size_t) channel].push_back (signal.getSample (channel, i) / click);

    return response;
}

// A slot's level at 1 kHz and its shape (the response relative to that level) at shapeFrequencies, dB.
struct Voicing
{
    double levelDb = 0.0;
    std::vector<double> shapeDb;
};

Voicing voicingOf (const std::vector<float>& response, double rate)
{
    Voicing voicing;
    voicing.levelDb = decibels (std::abs (gainAt (response, 1000.0, rate)));

    for (const auto hz : shapeFrequencies())
        voicing.shapeDb.push_back (decibels (std::abs (gainAt (response, hz, rate))) - voicing.levelDb);

    return voicing;
}

bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (auto channel = 0; channel < a.getNumChannels(); ++channel)
        if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}

juce::AudioBuffer<float> noise (int numSamples, float amplitude, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (auto channel = 0; channel < 2; ++channel)
        for (auto i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, amplitude * (2.0f * random.nextFloat() - 1.0f));

    return buffer;
}

// A chain as it ran before it was matched across rates, from JUCE's parts and the slot table:
// drive and arc tangent, JUCE's single-precision 25 Hz shelf, a JUCE convolution loading the
// slot's file as the table says, make-up.
class UnmatchedChain
{
public:
    explicit UnmatchedChain (int slotNumber) : slot (TapeSlotTable::slots[slotNumber])
    {
        int numBytes = 0;
        const auto* data = BinaryData::getNamedResource (slot.resource, numBytes);
        convolution.loadImpulseResponse (data, (size_t) numBytes, slot.stereo, slot.trim, slot.frames, slot.normalise);
    }

    void prepare (double rate, int blockSize)
    {
        const juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, 2 };
        convolution.prepare (spec);
        *shelf.state = *juce::dsp::IIR::Coefficients<float>::makeLowShelf (rate, 25.0f, 0.70710677f, 0.063095726f);
        shelf.prepare (spec);
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        for (auto channel = 0; channel < 2; ++channel)
            ArcTangent::shape (buffer.getWritePointer (channel), buffer.getNumSamples(), slot.drive, 0.63661975f, 1.0f);

        juce::dsp::AudioBlock<float> block (buffer);
        shelf.process (juce::dsp::ProcessContextReplacing<float> (block));
        convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
        buffer.applyGain (slot.makeup);
    }

private:
    const TapeSlotTable::Slot& slot;
    juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>> shelf;
    juce::dsp::Convolution convolution { juce::dsp::Convolution::Latency { 0 } };
};

// The chain's answer to `signal`, given in blocks of blockSize.
juce::AudioBuffer<float> run (juce::AudioBuffer<float> signal, int blockSize, TapeTypeProcessor& chain)
{
    for (auto start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), 2, start, juce::jmin (blockSize, signal.getNumSamples() - start));
        chain.process (block);
    }

    return signal;
}
} // namespace

//==============================================================================
TEST (TapeMachine, PlaysEverySlotAtTheSameLevelAndShapeAtEveryRate)
{
    // Against 44.1 kHz, per slot and channel: the small-signal level at 1 kHz within 0.2 dB, and
    // the response relative to it within 0.5 dB from 20 Hz to 16 kHz (measured: 0.01 and 0.18 dB).
    constexpr double levelToleranceDb = 0.2, shapeToleranceDb = 0.5;
    const auto frequencies = shapeFrequencies();

    for (auto slot = 0; slot < TapeSlots::numSlots; ++slot)
    {
        const auto reference = machineResponse (slot, referenceRate);

        for (const auto rate : hostRates)
        {
            if (rate == referenceRate)
                continue;

            const auto response = machineResponse (slot, rate);

            for (size_t channel = 0; channel < 2; ++channel)
            {
                SCOPED_TRACE ("slot " + juce::String (slot) + " at " + juce::String (rate) + " Hz, channel " + juce::String ((int) channel));
                const auto expected = voicingOf (reference[channel], referenceRate);
                const auto measured = voicingOf (response[channel], rate);
                EXPECT_NEAR (measured.levelDb, expected.levelDb, levelToleranceDb);

                for (size_t i = 0; i < frequencies.size(); ++i)
                    EXPECT_NEAR (measured.shapeDb[i], expected.shapeDb[i], shapeToleranceDb) << frequencies[i] << " Hz";
            }
        }
    }
}

TEST (TapeTypeProcessor, AtTheReferenceRateEveryChainIsTheOneItWas)
{
    // Bit for bit the chain built from JUCE's parts, with a loud signal that the arc tangent
    // shapes: freshly prepared, and prepared at 44.1 kHz again after a run at 96 kHz.
    constexpr int blockSize = 256;
    const auto input = noise (12 * blockSize, 0.8f, 3);

    for (auto slot = 0; slot < TapeSlots::numSlots; ++slot)
    {
        SCOPED_TRACE (slot);
        UnmatchedChain unmatched (slot);
        unmatched.prepare (referenceRate, blockSize);
        auto expected = input;

        for (auto start = 0; start < expected.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> block (expected.getArrayOfWritePointers(), 2, start, blockSize);
            unmatched.process (block);
        }

        TapeTypeProcessor fresh (TapeSlots::typeOf (slot), TapeSlots::speedOf (slot));
        fresh.prepare (referenceRate, blockSize);
        EXPECT_TRUE (sameSamples (run (input, blockSize, fresh), expected));

        TapeTypeProcessor returning (TapeSlots::typeOf (slot), TapeSlots::speedOf (slot));
        returning.prepare (96000.0, blockSize);
        run (input, blockSize, returning);
        returning.prepare (referenceRate, blockSize);
        EXPECT_TRUE (sameSamples (run (input, blockSize, returning), expected));
    }
}

TEST (TapeTypeProcessor, DrawsTheSameResponseForARateWhateverWasPreparedBefore)
{
    // Renders must not depend on the session's history: the block sizes and rates a chain was
    // prepared for earlier change nothing at the rate it runs at now.
    constexpr int blockSize = 64;
    const auto input = noise (20 * blockSize, 0.3f, 8);

    for (const auto slot : { 0, 2, 4, 7, 11 })
    {
        SCOPED_TRACE (slot);
        TapeTypeProcessor direct (TapeSlots::typeOf (slot), TapeSlots::speedOf (slot));
        direct.prepare (96000.0, blockSize);

        TapeTypeProcessor travelled (TapeSlots::typeOf (slot), TapeSlots::speedOf (slot));
        travelled.prepare (48000.0, 1000);
        travelled.prepare (referenceRate, 17);
        travelled.prepare (192000.0, 4096);
        travelled.prepare (96000.0, blockSize);

        EXPECT_TRUE (sameSamples (run (input, blockSize, travelled), run (input, blockSize, direct)));
    }
}

//==============================================================================
namespace
{
juce::AudioBuffer<float> responseOf (std::initializer_list<std::initializer_list<float>> channels)
{
    juce::AudioBuffer<float> buffer ((int) channels.size(), (int) channels.begin()->size());
    auto channel = 0;

    for (const auto& samples : channels)
    {
        auto i = 0;
        for (const auto sample : samples)
            buffer.setSample (channel, i++, sample);
        ++channel;
    }

    return buffer;
}

std::vector<float> channelOf (const juce::AudioBuffer<float>& buffer, int channel)
{
    return { buffer.getReadPointer (channel), buffer.getReadPointer (channel) + buffer.getNumSamples() };
}

// A decaying resonance at 3 kHz, 200 samples long.
juce::AudioBuffer<float> ringing()
{
    juce::AudioBuffer<float> buffer (1, 200);

    for (auto n = 0; n < 200; ++n)
        buffer.setSample (0, n, (float) (std::exp (-n / 30.0) * std::cos (2.0 * pi * 3000.0 * n / referenceRate)));

    return buffer;
}
} // namespace

TEST (RateMatchedResponse, KeepsLevelShapeAndTimingWithoutAddingLatency)
{
    // The hard cases for a resampler: a bare gain, a two-sample response of the type C kind (a small
    // frame, then the main one), a pure delay, and a resonance that starts at full height. Against
    // the original from 20 Hz to 16 kHz: the level at 1 kHz the same, the magnitude within 0.5 dB
    // (measured at most 0.36) and the phase within 2 degrees (at most 0.97; 2 degrees at 16 kHz are
    // 0.35 microseconds), so nothing is delayed.
    struct Case
    {
        const char* name;
        juce::AudioBuffer<float> response;
    };

    const Case cases[] = { { "a bare gain", responseOf ({ { -0.7f } }) },
                           { "two frames", responseOf ({ { 0.0122f, 0.116f } }) },
                           { "a delay of ten samples", responseOf ({ { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f } }) },
                           { "a resonance", ringing() } };

    for (const auto& c : cases)
    {
        const auto original = channelOf (c.response, 0);

        for (const auto rate : hostRates)
        {
            if (rate == referenceRate)
                continue;

            SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (rate) + " Hz");
            const auto drawn = channelOf (RateMatchedResponse::design (c.response, referenceRate, rate), 0);
            // Exact up to the rounding of the drawn response to float samples.
            EXPECT_NEAR (std::abs (gainAt (drawn, 1000.0, rate)) / std::abs (gainAt (original, 1000.0, referenceRate)), 1.0, 1.0e-6);

            for (const auto hz : shapeFrequencies())
            {
                const auto ratio = gainAt (drawn, hz, rate) / gainAt (original, hz, referenceRate);
                EXPECT_NEAR (decibels (std::abs (ratio)), 0.0, 0.5) << hz << " Hz";
                EXPECT_NEAR (juce::radiansToDegrees (std::arg (ratio)), 0.0, 2.0) << hz << " Hz";
            }
        }
    }
}

TEST (RateMatchedResponse, DrawsEachChannelOnItsOwnAndGoesDownInRateToo)
{
    // Two different channels stay two; at 32 kHz the match reaches 40 % of the rate (12.8 kHz).
    juce::AudioBuffer<float> stereo (2, 200);
    const auto ring = ringing();
    stereo.copyFrom (0, 0, ring, 0, 0, 200);
    stereo.clear (1, 0, 200);
    stereo.setSample (1, 3, 0.25f);
    stereo.setSample (1, 4, -0.1f);

    for (const auto rate : { 32000.0, 96000.0 })
    {
        const auto drawn = RateMatchedResponse::design (stereo, referenceRate, rate);
        ASSERT_EQ (drawn.getNumChannels(), 2);

        for (auto channel = 0; channel < 2; ++channel)
        {
            SCOPED_TRACE ("channel " + juce::String (channel) + " at " + juce::String (rate) + " Hz");
            const auto original = channelOf (stereo, channel), redrawn = channelOf (drawn, channel);

            for (auto hz = 20.0; hz <= juce::jmin (16000.0, 0.4 * rate); hz *= 1.25)
                EXPECT_NEAR (decibels (std::abs (gainAt (redrawn, hz, rate) / gainAt (original, hz, referenceRate))), 0.0, 0.5)
                    << hz << " Hz";
        }
    }

    EXPECT_EQ (RateMatchedResponse::design (juce::AudioBuffer<float> (2, 0), referenceRate, 96000.0).getNumSamples(), 0);
}
