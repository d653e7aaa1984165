// Every factory preset measured as its use demands, at 44.1 kHz through the product's processor:
// the level of pink noise at -18 dBFS RMS, the THD of a 1 kHz sine at -18 dBFS, the output's peak
// for inputs that peak at -6 dBFS, and soundness (finite, not silent, no DC). The measurement is
// made here on its own, independent of tavorin-render's.

#include "PresetTestSupport.h"

#include "ProcessorHarness.h"
#include "presets/FactoryPresets.h"

#include <cmath>

using namespace presettest;

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;
constexpr double settleSeconds = 0.5;
constexpr double measureSeconds = 2.0;
constexpr double noiseRmsDbfs = -18.0, thdLevelDbfs = -18.0, headroomPeakDbfs = -6.0;
constexpr int numNoiseTones = 240;               // log-spaced, equal amplitudes: a pink spectrum
constexpr double lowestHz = 20.0, highestHz = 20000.0;
constexpr int thdWindow = 4410;                  // 100 whole cycles of 1 kHz
constexpr double thdToneHz = 1000.0;
constexpr double headroomSinesHz[] = { 60.0, 1000.0, 8000.0 };

double amplitudeOf (double dbfs) { return std::pow (10.0, dbfs / 20.0); }
double dbOf (double ratio) { return 20.0 * std::log10 (ratio); }
int samplesOf (double seconds) { return static_cast<int> (seconds * sampleRate); }

// Pink noise as a multisine: tones spread evenly over the octaves with random phases, different
// in the two channels.
juce::AudioBuffer<float> pinkMultisine (int length)
{
    juce::AudioBuffer<float> buffer (2, length);
    buffer.clear();
    juce::Random random (613);

    for (auto channel = 0; channel < 2; ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (auto tone = 0; tone < numNoiseTones; ++tone)
        {
            const auto hz = lowestHz * std::pow (highestHz / lowestHz, tone / (numNoiseTones - 1.0));
            const auto step = juce::MathConstants<double>::twoPi * hz / sampleRate;
            const auto phase = juce::MathConstants<double>::twoPi * random.nextDouble();

            for (auto i = 0; i < length; ++i)
                samples[i] += static_cast<float> (std::sin (phase + step * i));
        }
    }

    return buffer;
}

double rms (const juce::AudioBuffer<float>& buffer, int start)
{
    double sum = 0.0;
    const auto length = buffer.getNumSamples() - start;

    for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (auto i = start; i < buffer.getNumSamples(); ++i)
            sum += juce::square (static_cast<double> (buffer.getSample (channel, i)));

    return std::sqrt (sum / (length * buffer.getNumChannels()));
}

juce::AudioBuffer<float> sine (double hz, double amplitude, int length)
{
    juce::AudioBuffer<float> buffer (2, length);

    for (auto i = 0; i < length; ++i)
        for (auto channel = 0; channel < 2; ++channel)
            buffer.setSample (channel, i, static_cast<float> (amplitude * std::sin (juce::MathConstants<double>::twoPi * hz * i / sampleRate)));

    return buffer;
}

// The power of harmonic k of the 1 kHz tone in the window, both channels (the window holds whole
// cycles of every harmonic, so the DFT is exact).
double harmonicPower (const juce::AudioBuffer<float>& buffer, int start, int k)
{
    double total = 0.0;

    for (auto channel = 0; channel < 2; ++channel)
    {
        double re = 0.0, im = 0.0;

        for (auto n = 0; n < thdWindow; ++n)
        {
            const auto angle = juce::MathConstants<double>::twoPi * k * thdToneHz * n / sampleRate;
            const auto x = static_cast<double> (buffer.getSample (channel, start + n));
            re += x * std::cos (angle);
            im -= x * std::sin (angle);
        }

        total += re * re + im * im;
    }

    return total;
}

class FactoryPresetSound : public ::testing::TestWithParam<size_t>
{
protected:
    const FactoryPresets::Preset& preset() const { return FactoryPresets::all()[GetParam()]; }

    // The buffer run through a fresh processor holding the preset, loaded from its file.
    juce::AudioBuffer<float> process (juce::AudioBuffer<float> buffer) const
    {
        GuipluginAudioProcessor processor (clearedScratchFolder ("sound-test-root"), FactoryPresetInstall::never);
        auto& store = processor.getPresetManager();
        store.applyPresetData (ProcessorPresetManager::presetFileBytes (store.factoryPresetState (preset())));
        EXPECT_EQ (store.getCurrentPresetName(), juce::String (preset().name));

        processor.prepareToPlay (sampleRate, blockSize);
        test::processInBlocks (processor, buffer, blockSize);
        return buffer;
    }
};
} // namespace

TEST_P (FactoryPresetSound, KeepsItsLevelAndDistortionBoundsWithoutClippingOrBreaking)
{
    const auto& p = preset();
    SCOPED_TRACE (FactoryPresets::fullName (p));
    const auto settle = samplesOf (settleSeconds);

    static const auto noise = []
    {
        auto made = pinkMultisine (samplesOf (settleSeconds + measureSeconds));
        made.applyGain (static_cast<float> (amplitudeOf (noiseRmsDbfs) / rms (made, 0)));
        return made;
    }();
    const auto noiseOut = process (noise);
    const auto levelChangeDb = dbOf (rms (noiseOut, settle) / rms (noise, settle));
    ASSERT_TRUE (test::allFinite (noiseOut));

    const auto thdIn = sine (thdToneHz, amplitudeOf (thdLevelDbfs), settle + thdWindow);
    const auto thdOut = process (thdIn);
    double harmonics = 0.0;
    for (auto k = 2; k * thdToneHz < sampleRate / 2.0; ++k)
        harmonics += harmonicPower (thdOut, settle, k);
    const auto thdDb = 10.0 * std::log10 (harmonics / harmonicPower (thdOut, settle, 1));

    switch (p.use)
    {
        case FactoryPresets::Use::busOrMaster:
            EXPECT_LE (std::abs (levelChangeDb), 1.5) << "a bus or master preset keeps the loudness";
            EXPECT_LE (thdDb, -30.0);
            break;
        case FactoryPresets::Use::track:
            EXPECT_LE (std::abs (levelChangeDb), 3.0);
            EXPECT_LE (thdDb, -15.0);
            break;
        case FactoryPresets::Use::character:
            EXPECT_LE (std::abs (levelChangeDb), 6.0) << "coloured, but neither silenced nor blown up";
            break;
    }

    // Never broken: no DC in the output of the noise, every channel alive.
    for (auto channel = 0; channel < 2; ++channel)
    {
        double sum = 0.0;
        for (auto i = settle; i < noiseOut.getNumSamples(); ++i)
            sum += noiseOut.getSample (channel, i);

        EXPECT_LT (std::abs (sum / (noiseOut.getNumSamples() - settle)), amplitudeOf (-60.0)) << "DC in channel " << channel;
        EXPECT_GT (noiseOut.getRMSLevel (channel, settle, noiseOut.getNumSamples() - settle), amplitudeOf (-40.0));
    }

    // None clips an input that peaks at -6 dBFS.
    auto loudNoise = noise;
    loudNoise.applyGain (static_cast<float> (amplitudeOf (headroomPeakDbfs)) / loudNoise.getMagnitude (0, loudNoise.getNumSamples()));
    std::vector<juce::AudioBuffer<float>> loudInputs { loudNoise };
    for (const auto hz : headroomSinesHz)
        loudInputs.push_back (sine (hz, amplitudeOf (headroomPeakDbfs), samplesOf (1.0)));

    for (const auto& input : loudInputs)
    {
        const auto output = process (input);
        EXPECT_TRUE (test::allFinite (output));
        EXPECT_LT (output.getMagnitude (0, output.getNumSamples()), 1.0f);
    }

    RecordProperty ("levelChangeDb", juce::String (levelChangeDb, 2).toStdString());
    RecordProperty ("thdDb", juce::String (thdDb, 1).toStdString());
}

INSTANTIATE_TEST_SUITE_P (EveryFactoryPreset, FactoryPresetSound, ::testing::Range<size_t> (0, FactoryPresets::all().size()),
                          [] (const ::testing::TestParamInfo<size_t>& preset)
                          {
                              auto name = FactoryPresets::fullName (FactoryPresets::all()[preset.param]).retainCharacters (
                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
                              return name.toStdString();
                          });
