/*
 * Measures how much a driven sine folds back below half the rate. A tone placed exactly on an FFT
 * bin runs through a freshly configured processor, and one settled window is transformed. The
 * strongest bin that is not a multiple of the tone's bin is then reported relative to the tone.
 * measureAliasing does this once for settings chosen by the caller, while analyseAliasing repeats
 * it for the four "os" choices with the input driven and keeps each full spectrum.
 */
#include "Aliasing.h"

#include "ProcessorSettings.h"
#include "ToolProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr double toneNearHz = 9000.0;
constexpr double toneLevelDbfs = -6.0;
constexpr double drivenInputDb = 12.0; // the panel's drive: INPUT +12 dB on type A at Fast
constexpr int fftOrder = 15;
constexpr int fftSize = 1 << fftOrder;
constexpr int blockSize = 512;
constexpr double settleSeconds = 0.75; // the chain's 10 Hz high-pass and responses forget the start
constexpr double lowestAliasHz = 20.0; // below it the high-pass still moves
constexpr double floorDb = -200.0;

// Rounds the tone to a whole bin so the window holds a whole number of cycles; at 44100 Hz, 9000 x
// 32768 / 44100 is about 6687.35, giving bin 6687 and a tone near 8999.53 Hz, while 48000 Hz gives
// bin 6144 and exactly 9000 Hz.
int toneBin (double sampleRate) { return static_cast<int> (std::lround (toneNearHz * fftSize / sampleRate)); }

// Magnitudes of the bins 0 to fftSize / 2 of one settled window of channel 0.
std::vector<float> settledSpectrum (double sampleRate, const std::function<void (GuipluginAudioProcessor&)>& configure)
{
    ToolProcessor processor;
    configure (processor.get());
    processor.prepare (1, sampleRate, blockSize);

    // At 48000 Hz settling takes 36000 samples, so the buffer holds 68768 and the last 512-sample
    // block is 160 long.
    const auto settle = static_cast<int> (settleSeconds * sampleRate);
    const auto omega = juce::MathConstants<double>::twoPi * toneBin (sampleRate) / fftSize;
    const auto amplitude = juce::Decibels::decibelsToGain (toneLevelDbfs);
    juce::AudioBuffer<float> signal (1, settle + fftSize);

    for (auto i = 0; i < signal.getNumSamples(); ++i)
        signal.setSample (0, i, static_cast<float> (amplitude * std::sin (omega * i)));

    juce::MidiBuffer midi;
    for (auto start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        // The block refers to the signal's own memory from start, so processing happens in place
        // and signal ends up holding the output that the window is copied from.
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), 1, start,
                                        std::min (blockSize, signal.getNumSamples() - start));
        processor.get().processBlock (block, midi);
    }

    // The frequency-only transform needs twice fftSize floats of working space; only the bins up
    // to and including the Nyquist bin are kept.
    std::vector<float> data (2 * fftSize, 0.0f);
    std::copy_n (signal.getReadPointer (0, settle), fftSize, data.begin());
    juce::dsp::FFT (fftOrder).performFrequencyOnlyForwardTransform (data.data());
    data.resize (fftSize / 2 + 1);
    return data;
}

AliasReading readingOf (const std::vector<float>& spectrum, double sampleRate)
{
    const auto tone = toneBin (sampleRate);
    AliasReading reading;
    reading.toneHz = tone * sampleRate / fftSize;
    auto strongestBin = 0;

    // Harmonics of a bin-exact tone land on multiples of its bin, so skipping those leaves folded
    // components; the scan starts near 20 Hz (bin 13 at 48000 Hz), stops below the Nyquist bin,
    // and a strongestBin of 0 means no candidate yet.
    for (auto bin = static_cast<int> (lowestAliasHz * fftSize / sampleRate); bin < fftSize / 2; ++bin)
        if (bin % tone != 0 && (strongestBin == 0 || spectrum[(size_t) bin] > spectrum[(size_t) strongestBin]))
            strongestBin = bin;

    reading.strongestAliasHz = strongestBin * sampleRate / fftSize;
    // The magnitude ratio gives dB relative to the tone, floored at -200 dB when the alias bin is
    // silent.
    reading.strongestAliasDb = juce::Decibels::gainToDecibels ((double) spectrum[(size_t) strongestBin] / spectrum[(size_t) tone], floorDb);
    return reading;
}
} // namespace

AliasReading measureAliasing (double sampleRate, const std::function<void (GuipluginAudioProcessor&)>& configure)
{
    return readingOf (settledSpectrum (sampleRate, configure), sampleRate);
}

AliasingResult analyseAliasing (double sampleRate)
{
    AliasingResult result;
    result.sampleRate = sampleRate;
    result.toneLevelDbfs = toneLevelDbfs;
    result.toneHz = toneBin (sampleRate) * sampleRate / fftSize;

    for (auto bin = 0; bin <= fftSize / 2; ++bin)
        result.frequenciesHz.push_back (bin * sampleRate / fftSize);

    for (auto choice = 0; choice < 4; ++choice)
    {
        const auto spectrum = settledSpectrum (sampleRate, [choice] (GuipluginAudioProcessor& processor) {
            setParameter (processor, "inputGainKnob", (float) drivenInputDb);
            setParameter (processor, "os", (float) choice);
        });

        AliasSpectrum entry;
        entry.choice = choice;
        entry.reading = readingOf (spectrum, sampleRate);
        // Every bin is divided by the tone's magnitude from the same run, so the tone reads 0 dB
        // in each choice's curve.
        const auto tone = spectrum[(size_t) toneBin (sampleRate)];
        for (const auto magnitude : spectrum)
            entry.levelsDb.push_back (juce::Decibels::gainToDecibels ((double) magnitude / tone, floorDb));
        result.choices.push_back (std::move (entry));
    }

    return result;
}

juce::String formatAliasingTable (const AliasingResult& result)
{
    const char* names[] = { "off", "2x", "4x", "8x" };
    juce::String text;
    text << "Aliasing of a " << juce::String (result.toneHz, 0) << " Hz sine at " << juce::String (result.toneLevelDbfs, 0)
         << " dBFS into type A at Fast, INPUT +12 dB: the strongest component that is not a harmonic\n";

    for (const auto& choice : result.choices)
        text << "  " << juce::String (names[choice.choice % 4]).paddedRight (' ', 4) << juce::String (choice.reading.strongestAliasDb, 1)
             << " dB at " << juce::String (juce::roundToInt (choice.reading.strongestAliasHz)) << " Hz\n";

    return text;
}
