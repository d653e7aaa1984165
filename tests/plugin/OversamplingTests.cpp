// Oversampling: at 2x, 4x and 8x the stages that make harmonics fold far less back below half the
// host rate, the passband stays where "off" has it, the host hears the delay the filters add, and a
// change of choice makes no step in the sound.

#include "ProcessorHarness.h"

#include "plugin/PluginProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
using Parameters = std::map<juce::String, float>;
constexpr int blockSize = 512;
// Order 15 gives a 32768-sample window; at 48 kHz each bin is 48000 / 32768, about 1.46 Hz, and
// the window lasts about 0.68 s.
constexpr int fftOrder = 15;
constexpr int fftSize = 1 << fftOrder;

// Parameters and the "os" choice are set before prepareToPlay, so the processor is prepared with
// its oversampling already chosen. It is mono by default because every analysis here reads only
// channel 0.
std::unique_ptr<GuipluginAudioProcessor> makeProcessor (double rate, int choice, const Parameters& parameters,
                                                         int numChannels = 1)
{
    auto processor = std::make_unique<GuipluginAudioProcessor>();
    test::setChannels (*processor, numChannels);
    for (const auto& [id, value] : parameters)
        test::setParameter (*processor, id, value);
    test::setParameter (*processor, "os", static_cast<float> (choice));
    processor->prepareToPlay (rate, blockSize);
    return processor;
}

// A sine with a whole number of periods in the analysed window, so every harmonic and every alias
// falls on a bin of its own and no window is needed.
double binCentred (double frequency, double rate)
{
    // Rounds the frequency to the nearest bin centre. At 48 kHz, 9000 Hz gives 9000 * 32768 /
    // 48000 = 6144 exactly and stays 9000 Hz. At 44.1 kHz it gives 6687.35, which rounds to bin
    // 6687 and becomes about 8999.5 Hz.
    return std::round (frequency * fftSize / rate) * rate / fftSize;
}

juce::AudioBuffer<float> sine (int numSamples, double rate, double frequency, float amplitude)
{
    juce::AudioBuffer<float> buffer (1, numSamples);
    for (auto i = 0; i < numSamples; ++i)
        buffer.setSample (0, i, amplitude * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate)));
    return buffer;
}

// The last fftSize samples of channel 0 after `settle` seconds, rendered in host blocks.
juce::AudioBuffer<float> render (GuipluginAudioProcessor& processor, double rate, double frequency, float amplitude,
                                 double settle = 0.75)
{
    const auto settleSamples = static_cast<int> (settle * rate);
    // With the default 0.75 s at 48 kHz, 36000 samples are rendered to settle the stages, followed
    // by the 32768 that are analysed.
    auto buffer = sine (settleSamples + fftSize, rate, frequency, amplitude);
    test::processInBlocks (processor, buffer, blockSize);
    juce::AudioBuffer<float> tail (1, fftSize);
    tail.copyFrom (0, 0, buffer, 0, settleSamples, fftSize);
    return tail;
}

std::vector<float> magnitudes (const juce::AudioBuffer<float>& tail)
{
    juce::dsp::FFT fft (fftOrder);
    // JUCE's frequency-only transform works in place on an array twice the FFT size. Resizing to
    // fftSize / 2 keeps only the bins below half the rate.
    std::vector<float> data (2 * fftSize, 0.0f);
    std::copy (tail.getReadPointer (0), tail.getReadPointer (0) + fftSize, data.begin());
    fft.performFrequencyOnlyForwardTransform (data.data());
    data.resize (fftSize / 2);
    return data;
}

// The strongest component below half the rate that is neither the tone nor one of its harmonics,
// in dB relative to the tone.
double strongestAliasDb (const juce::AudioBuffer<float>& tail, double rate, double toneHz)
{
    const auto spectrum = magnitudes (tail);
    const auto toneBin = static_cast<int> (std::lround (toneHz * fftSize / rate));
    // At 48 kHz this is 20 * 32768 / 48000 = 13.65, truncated to bin 13; bins below it are
    // ignored.
    const auto lowestBin = static_cast<int> (20.0 * fftSize / rate); // the 10 Hz high-pass still moves below 20 Hz
    auto strongest = 0.0f;

    for (auto bin = lowestBin; bin < fftSize / 2; ++bin)
        if (bin % toneBin != 0)
            strongest = std::max (strongest, spectrum[(size_t) bin]);

    // The floor of -400 dB stands in for a spectrum with nothing outside the harmonics, where the
    // ratio would be zero.
    return juce::Decibels::gainToDecibels ((double) strongest / spectrum[(size_t) toneBin], -400.0);
}

double rmsDb (const juce::AudioBuffer<float>& tail)
{
    return juce::Decibels::gainToDecibels ((double) tail.getRMSLevel (0, 0, tail.getNumSamples()), -400.0);
}

// Only the input gain is set here; every other parameter keeps its default. The next set also
// turns typeAbutton off, typeCbutton on and speedPower to 0.
const Parameters typeAFastDriven { { "inputGainKnob", 12.0f } };
const Parameters typeCSlowDriven { { "inputGainKnob", 12.0f }, { "typeAbutton", 0.0f }, { "typeCbutton", 1.0f },
                                   { "speedPower", 0.0f } };
} // namespace

TEST (Oversampling, FoldsBackLessAtEveryHigherChoice)
{
    struct Case
    {
        const char* name;
        const Parameters* settings;
        // Indexed by choice - 1, so choices 1, 2 and 3 take the 2x, 4x and 8x limits.
        std::array<double, 3> limitsDb; // at 2x, 4x, 8x
    };
    const Case cases[] = { { "type A fast, +12 dB", &typeAFastDriven, { -50.0, -95.0, -100.0 } },
                           { "type C slow, +12 dB", &typeCSlowDriven, { -25.0, -40.0, -60.0 } } };

    for (const auto rate : { 44100.0, 48000.0 })
    {
        const auto tone = binCentred (9000.0, rate);

        for (const auto& c : cases)
        {
            auto off = makeProcessor (rate, 0, *c.settings);
            // The level at the host rate is only printed when a check fails; no limit is placed on
            // it.
            const auto atHostRate = strongestAliasDb (render (*off, rate, tone, 0.5f), rate, tone);

            for (auto choice = 1; choice <= 3; ++choice)
            {
                auto processor = makeProcessor (rate, choice, *c.settings);
                const auto alias = strongestAliasDb (render (*processor, rate, tone, 0.5f), rate, tone);
                EXPECT_LE (alias, c.limitsDb[(size_t) choice - 1])
                    << c.name << " at " << rate << " Hz, choice " << choice << " (off: " << atHostRate << " dB)";
            }
        }
    }
}

TEST (Oversampling, KeepsThePassbandOfOffWithinATenthOfADecibel)
{
    // The highest frequency checked is 18 kHz at 44.1 kHz and 20 kHz at the other rates.
    for (const auto& [rate, highest] : { std::pair { 44100.0, 18000.0 }, { 48000.0, 20000.0 }, { 96000.0, 20000.0 } })
    {
        for (const auto frequency : { 20.0, 200.0, 1000.0, 5000.0, 10000.0, 15000.0, highest })
        {
            const auto tone = binCentred (frequency, rate);
            auto off = makeProcessor (rate, 0, {});
            // An amplitude of 0.01 is -40 dBFS peak. Each choice is compared with "off" at the
            // same rate and bin-centred frequency, after a 1 s settle.
            const auto reference = rmsDb (render (*off, rate, tone, 0.01f, 1.0));

            for (auto choice = 1; choice <= 3; ++choice)
            {
                auto processor = makeProcessor (rate, choice, {});
                EXPECT_NEAR (rmsDb (render (*processor, rate, tone, 0.01f, 1.0)), reference, 0.1)
                    << tone << " Hz at " << rate << " Hz, choice " << choice;
            }
        }
    }
}

TEST (Oversampling, ReportsTheDelayItAddsAtEveryRate)
{
    // The fixed seed makes the noise identical at every run and every rate.
    juce::Random random (19);
    constexpr int length = 1 << 15;
    constexpr int longestLag = 64;

    for (const auto rate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        juce::AudioBuffer<float> noise (1, length);
        for (auto i = 0; i < length; ++i)
            noise.setSample (0, i, 0.0316f * (2.0f * random.nextFloat() - 1.0f) * 1.73f); // about -30 dBFS RMS

        auto off = makeProcessor (rate, 0, {});
        auto reference = noise;
        test::processInBlocks (*off, reference, blockSize);
        EXPECT_EQ (off->getLatencySamples(), 0);

        for (auto choice = 1; choice <= 3; ++choice)
        {
            auto processor = makeProcessor (rate, choice, {});
            auto output = noise;
            test::processInBlocks (*processor, output, blockSize);

            auto bestLag = 0;
            auto best = -1.0;
            // The output is cross-correlated with the "off" output at each lag from 0 to 64, and
            // the lag with the largest sum is taken as the measured delay. The first 4096 samples
            // are skipped so the filters' start-up does not weigh in.
            for (auto lag = 0; lag <= longestLag; ++lag)
            {
                auto sum = 0.0;
                for (auto i = 4096; i + lag < length; ++i)
                    sum += (double) reference.getSample (0, i) * output.getSample (0, i + lag);
                if (sum > best)
                    std::tie (best, bestLag) = std::pair { sum, lag };
            }

            // The reported latency may differ from the measured lag by at most one sample.
            EXPECT_NEAR (processor->getLatencySamples(), bestLag, 1) << rate << " Hz, choice " << choice;
            // 44 samples is 1 ms at 44.1 kHz. The same sample count is the limit at every rate and
            // choice.
            EXPECT_LE (processor->getLatencySamples(), 44) << "at most 1 ms at 44.1 kHz";
        }
    }
}

TEST (Oversampling, PowerOffDelaysTheInputByTheReportedLatencyBitForBit)
{
    for (auto choice = 0; choice <= 3; ++choice)
    {
        auto processor = makeProcessor (48000.0, choice, { { "powerPower", 0.0f } }, 2);
        const auto latency = processor->getLatencySamples();
        // 8 * 512 + 17 samples, so the last host block holds only 17 samples.
        const auto input = test::makeSine (2, 8 * blockSize + 17, 48000.0, 997.0f, 0.7f);
        auto output = input;
        test::processInBlocks (*processor, output, blockSize);

        for (auto channel = 0; channel < 2; ++channel)
            for (auto i = 0; i < output.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (channel, i), i < latency ? 0.0f : input.getSample (channel, i - latency))
                    << "choice " << choice << ", channel " << channel << ", sample " << i;
    }
}

TEST (Oversampling, AChangeOfChoiceMakesNoStepLargerThanTheSoundsOwn)
{
    constexpr double rate = 48000.0;
    constexpr int blocksBetweenChanges = 24;
    const Parameters driven { { "inputGainKnob", 6.0f }, { "biasKnob", 0.2f }, { "compKnob", 4.0f } };
    const auto input = test::makeSine (2, 6 * blocksBetweenChanges * blockSize, rate, 110.0f, 0.5f);
    // 24 * 512 / 2 = 6144: steps are measured from halfway through the first segment, once the
    // start has settled.
    const auto settledFrom = blocksBetweenChanges * blockSize / 2;

    const auto largestStep = [] (const juce::AudioBuffer<float>& buffer, int start) {
        auto largest = 0.0f;
        for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (auto i = juce::jmax (1, start); i < buffer.getNumSamples(); ++i)
                largest = juce::jmax (largest, std::abs (buffer.getSample (channel, i) - buffer.getSample (channel, i - 1)));
        return largest;
    };

    // The sound's own largest step, at every choice once settled.
    auto ownStep = largestStep (input, 1);
    // The allowed step is the largest over the input and each of the four choices running
    // steadily, so any choice's own sound is covered.
    for (auto choice = 0; choice <= 3; ++choice)
    {
        auto steady = input;
        auto processor = makeProcessor (rate, choice, driven, 2);
        test::processInBlocks (*processor, steady, blockSize);
        ownStep = juce::jmax (ownStep, largestStep (steady, settledFrom));
    }

    // 8x, 4x, 2x, off, 8x: up and down by every step, each between two blocks.
    auto processor = makeProcessor (rate, 0, driven, 2);
    auto output = input;
    test::processInBlocks (*processor, output, blockSize, [&] (int block) {
        if (block > 0 && block % blocksBetweenChanges == 0)
            test::setParameter (*processor, "os", static_cast<float> (((block / blocksBetweenChanges) * 3) % 4));
    });

    // The 5 % margin allows what a change spread over one block adds, plus float rounding.
    EXPECT_LE (largestStep (output, settledFrom), 1.05f * ownStep);
    // A change of choice must also leave no NaN or infinity in the output.
    EXPECT_TRUE (test::allFinite (output));
}
