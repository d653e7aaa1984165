/*
 * Measures one setting of the processor by running generated test signals through it and reducing
 * each output to a few figures. `measure` is the entry point. It builds pink noise and plays it
 * twice through the processor. From the second period it takes the level change, the octave-band
 * changes and the DC. It takes THD and aliasing from the analysis code, and then the output peaks
 * of several signals that peak at -6 dBFS. Each signal goes through its own fresh processor in
 * `process`, so no filter or envelope state carries from one signal to the next.
 * `formatMeasurement` turns the result into the printed report.
 */
#include "Measurement.h"

#include "Analysis.h"
#include "PinkNoise.h"
#include "ToolProcessor.h"
#include "../DemoSong.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
constexpr double noiseRmsDbfs = -18.0;
constexpr double thdLevelDbfs = -18.0;
constexpr double headroomPeakDbfs = -6.0;
// 2^18 is 262144 samples. The same order sets the FFT size in powerSpectrum, so one transform
// covers exactly one period of the noise.
constexpr int noiseOrder = 18;             // 2^18 samples: about 6 s at 44.1 kHz
constexpr double octaveCentresHz[] = { 31.5, 63.0, 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0 };
constexpr double headroomSinesHz[] = { 60.0, 1000.0, 8000.0 };
constexpr double sineSeconds = 1.0;
constexpr int blockSize = 512;
constexpr int numChannels = 2;
// This sits below any real reading. dbText prints it, or anything lower, as "-inf", and
// highestPeakDbfs starts from it.
constexpr double silenceDb = -400.0;       // what a power of zero reads as

// Takes a power ratio, so the factor is 10: a ratio of 2 gives about +3.01 dB. Zero or negative
// power gives silenceDb instead of minus infinity or NaN.
double toDb (double powerRatio) { return powerRatio > 0.0 ? 10.0 * std::log10 (powerRatio) : silenceDb; }

// Converts dBFS to linear amplitude, so -6 dBFS gives about 0.501 and -18 dBFS about 0.126.
double amplitudeOf (double dbfs) { return std::pow (10.0, dbfs / 20.0); }

// Mean square of every channel over [start, start + length), pooled into one figure, so a stereo
// buffer yields the power of the pair.
double power (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    double sum = 0.0;

    for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (auto i = start; i < start + length; ++i)
            sum += juce::square (static_cast<double> (buffer.getSample (channel, i)));

    return sum / (static_cast<double> (length) * buffer.getNumChannels());
}

float peakOf (const juce::AudioBuffer<float>& buffer) { return buffer.getMagnitude (0, buffer.getNumSamples()); }

bool isFinite (const juce::AudioBuffer<float>& buffer)
{
    for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (auto i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;

    return true;
}

// A fresh processor at the settings, run over the input as a host would, block by block.
juce::AudioBuffer<float> process (const juce::AudioBuffer<float>& input, double sampleRate,
                                  const std::function<void (GuipluginAudioProcessor&)>& configure)
{
    ToolProcessor processor;
    configure (processor.get());
    processor.prepare (numChannels, sampleRate, blockSize);

    // The output starts as a copy of the input and is processed in place.
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;

    for (auto start = 0; start < output.getNumSamples(); start += blockSize)
    {
        // The last block may be short. A one-second sine at 44100 Hz gives 86 blocks of 512 and a
        // final block of 68, while two noise periods (524288 samples) divide evenly.
        const auto length = std::min (blockSize, output.getNumSamples() - start);
        // This buffer points into `output`'s own memory at `start`, so processBlock writes its
        // result straight into `output`. It always uses numChannels (2) channels.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), numChannels, start, length);
        processor.get().processBlock (block, midi);
    }

    return output;
}

// Two copies back to back. The processor settles on the first and the second is measured. Because
// the noise repeats seamlessly, the join adds no click.
juce::AudioBuffer<float> twice (const juce::AudioBuffer<float>& period)
{
    const auto length = period.getNumSamples();
    juce::AudioBuffer<float> both (period.getNumChannels(), 2 * length);

    for (auto channel = 0; channel < period.getNumChannels(); ++channel)
    {
        both.copyFrom (channel, 0, period, channel, 0, length);
        both.copyFrom (channel, length, period, channel, 0, length);
    }

    return both;
}

// Power per FFT bin of one period, summed over the channels.
std::vector<double> powerSpectrum (const juce::AudioBuffer<float>& buffer, int start)
{
    // The length is fixed to one noise period, so `start` must leave 2^18 samples after it;
    // measure passes the second period.
    const auto length = 1 << noiseOrder;
    juce::dsp::FFT fft (noiseOrder);
    std::vector<double> bins (static_cast<size_t> (length / 2 + 1), 0.0);
    // JUCE's frequency-only transform needs twice the transform length as working space.
    std::vector<float> data (static_cast<size_t> (2 * length));

    for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        std::fill (data.begin(), data.end(), 0.0f);
        std::copy_n (buffer.getReadPointer (channel, start), length, data.begin());
        // With `true` only non-negative frequencies are computed. Their magnitudes fill data[0] to
        // data[length/2], which bins reads.
        fft.performFrequencyOnlyForwardTransform (data.data(), true);

        for (size_t bin = 0; bin < bins.size(); ++bin)
            bins[bin] += juce::square (static_cast<double> (data[bin]));
    }

    return bins;
}

std::vector<OctaveBand> octaveBands (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output,
                                     int start, double sampleRate)
{
    const auto in = powerSpectrum (input, start);
    const auto out = powerSpectrum (output, start);
    // This is the width of one bin: at 48000 Hz it is 48000 / 262144, about 0.183 Hz.
    const auto binHz = sampleRate / (1 << noiseOrder);
    std::vector<OctaveBand> bands;

    for (const auto centre : octaveCentresHz)
    {
        double inPower = 0.0, outPower = 0.0;

        // Bin 0, the DC term, is skipped.
        for (size_t bin = 1; bin < in.size(); ++bin)
        {
            const auto hz = static_cast<double> (bin) * binHz;

            // Each band runs from centre/√2 up to centre·√2, for example 707.1 Hz to 1414.2 Hz for
            // 1 kHz. Input and output sum the same bins, so their ratio is the band's gain.
            if (hz >= centre / std::sqrt (2.0) && hz < centre * std::sqrt (2.0))
            {
                inPower += in[bin];
                outPower += out[bin];
            }
        }

        // A band with no input power is left out. At a 22050 Hz rate the 16 kHz band starts at
        // 11314 Hz, above the highest bin at 11025 Hz, so it is dropped.
        if (inPower > 0.0)
            bands.push_back ({ centre, toDb (outPower / inPower) });
    }

    return bands;
}

juce::AudioBuffer<float> sine (double hz, double sampleRate, double peakDbfs)
{
    // One second of sine, truncated to whole samples.
    const auto length = static_cast<int> (sineSeconds * sampleRate);
    juce::AudioBuffer<float> buffer (numChannels, length);

    for (auto i = 0; i < length; ++i)
        for (auto channel = 0; channel < numChannels; ++channel)
            buffer.setSample (channel, i, static_cast<float> (amplitudeOf (peakDbfs)
                                                              * std::sin (juce::MathConstants<double>::twoPi * hz * i / sampleRate)));

    return buffer;
}

juce::String hzText (double hz) { return hz >= 1000.0 ? juce::String (hz / 1000.0) + " kHz" : juce::String (hz) + " Hz"; }

// Positive values get a "+". With decimals of 0 the value is rounded to a whole number. Anything
// at or below silenceDb prints as "-inf".
juce::String dbText (double db, int decimals = 1)
{
    if (db <= silenceDb)
        return "-inf";

    const auto number = decimals > 0 ? juce::String (db, decimals) : juce::String (juce::roundToInt (db));
    return (db > 0.0 ? "+" : "") + number;
}
} // namespace

// With no readings the result is silenceDb, which formatMeasurement prints as "-inf".
double Measurement::highestPeakDbfs() const
{
    auto highest = silenceDb;

    for (const auto& reading : peaks)
        highest = std::max (highest, reading.outputPeakDbfs);

    return highest;
}

Measurement measure (double sampleRate, const std::function<void (GuipluginAudioProcessor&)>& configure)
{
    Measurement result;
    result.sampleRate = sampleRate;
    result.noiseRmsDbfs = noiseRmsDbfs;
    result.thdLevelDbfs = thdLevelDbfs;
    result.inputPeakDbfs = headroomPeakDbfs;

    const auto noise = makePinkNoise (sampleRate, noiseOrder, noiseRmsDbfs);
    const auto period = noise.getNumSamples();
    const auto noiseIn = twice (noise);
    const auto noiseOut = process (noiseIn, sampleRate, configure);

    // Only the second period counts, after the first has let every stage settle.
    result.levelChangeDb = toDb (power (noiseOut, period, period) / power (noiseIn, period, period));
    result.octaveBands = octaveBands (noiseIn, noiseOut, period, sampleRate);
    result.allFinite = isFinite (noiseOut);

    // The mean of each channel over the second period is taken, and the larger magnitude is kept
    // as the DC.
    auto dc = 0.0;
    for (auto channel = 0; channel < numChannels; ++channel)
    {
        double sum = 0.0;
        for (auto i = period; i < 2 * period; ++i)
            sum += noiseOut.getSample (channel, i);
        dc = std::max (dc, std::abs (sum / period));
    }
    // The floor of 1e-20 keeps the log finite. A mean of exactly zero reads -400 dBFS, which
    // equals silenceDb and prints as "-inf".
    result.dcDbfs = 20.0 * std::log10 (std::max (dc, 1.0e-20));

    result.thdDb = measureDistortionDb (sampleRate, thdLevelDbfs, configure);
    result.aliasing = measureAliasing (sampleRate, configure);

    // Each recorded signal gets a fresh processor. A single non-finite output sample anywhere
    // clears allFinite for the whole measurement.
    const auto record = [&] (const juce::String& signal, juce::AudioBuffer<float> input)
    {
        const auto output = process (input, sampleRate, configure);
        result.allFinite = result.allFinite && isFinite (output);
        // Squaring the peak and using toDb's 10·log10 gives 20·log10 of the amplitude. A peak of
        // 0.5 reads about -6.02 dBFS, and a silent output reads silenceDb.
        result.peaks.push_back ({ signal, toDb (juce::square (static_cast<double> (peakOf (output)))) });
        return output;
    };

    auto loudNoise = noiseIn;
    // Scales both periods so their largest sample lands at -6 dBFS: gain = target amplitude /
    // current peak.
    loudNoise.applyGain (static_cast<float> (amplitudeOf (headroomPeakDbfs) / peakOf (loudNoise)));
    record ("pink noise", loudNoise);

    const auto demo = makeDemoSong (sampleRate);
    const auto demoOut = record ("demo song", demo);
    // Measured over the song's whole length, with no settling period excluded.
    result.demoLevelChangeDb = toDb (power (demoOut, 0, demo.getNumSamples()) / power (demo, 0, demo.getNumSamples()));

    for (const auto hz : headroomSinesHz)
        record (hzText (hz) + " sine", sine (hz, sampleRate, headroomPeakDbfs));

    return result;
}

juce::String formatMeasurement (const Measurement& m, const juce::String& settings)
{
    juce::String text;
    text << "Measured at " << juce::roundToInt (m.sampleRate) << " Hz with settings: " << settings << "\n";
    text << "Pink noise 20 Hz to 20 kHz at " << juce::String (m.noiseRmsDbfs, 1) << " dBFS RMS: level change "
         << dbText (m.levelChangeDb, 2) << " dB, DC " << dbText (m.dcDbfs, 0) << " dBFS\n";

    text << "Change by octave band:";
    for (const auto& band : m.octaveBands)
        text << "  " << hzText (band.centreHz) << " " << dbText (band.changeDb);
    // The " dB" unit is written once, after the whole list of bands.
    text << " dB\n";

    text << "THD of a 1 kHz sine at " << juce::String (m.thdLevelDbfs, 0) << " dBFS: " << juce::String (m.thdDb, 1) << " dB\n";

    // Frequencies are rounded to whole hertz for printing. The "-6 dBFS" label is fixed text.
    text << "Aliasing of a " << hzText (std::round (m.aliasing.toneHz)) << " sine at -6 dBFS: strongest alias "
         << juce::String (m.aliasing.strongestAliasDb, 1) << " dB at " << hzText (std::round (m.aliasing.strongestAliasHz))
         << "\n";

    text << "Peak out for inputs peaking at " << juce::String (m.inputPeakDbfs, 0) << " dBFS:";
    for (const auto& reading : m.peaks)
        text << " " << reading.signal << " " << dbText (reading.outputPeakDbfs) << ",";
    text << " highest " << dbText (m.highestPeakDbfs()) << " dBFS\n";

    text << "Demo song level change " << dbText (m.demoLevelChangeDb, 2) << " dB; output "
         << (m.allFinite ? "finite throughout" : "NOT FINITE") << "\n";
    text << "Summary: level " << dbText (m.levelChangeDb, 2) << " dB, THD " << juce::String (m.thdDb, 1)
         << " dB, peak " << dbText (m.highestPeakDbfs()) << " dBFS, demo " << dbText (m.demoLevelChangeDb, 2) << " dB\n";
    return text;
}
