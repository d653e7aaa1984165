// The built VST3 bundle, hosted through JUCE's hosting classes as a DAW hosts it, side by side in
// one run with Calf's Tape Simulator LV2 (when Debian's calf-plugins is installed) on the same
// stereo pink noise at 48 kHz: the busy setting and the defaults at five block sizes.
//
// Prints, per block size, each plug-in's cost as CPU time per second of audio (thread CPU time, the
// least of several runs taken in turns) and Calf's cost over ours. TAVORIN_BASELINE_VST3=<bundle> adds another
// build of ours (an older commit, say) to the same run.
//
// Usage: tavorin_hosted_bench [seconds of audio per run, default 10]

#include "BundleHost.h"
#include "plugin/PluginProcessor.h"
#include "tools/render/PinkNoise.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int runsPerCase = 5;
constexpr int blockSizes[] = { 32, 64, 128, 512, 2048 };
const juce::String calfUri = "http://calf.sourceforge.net/plugins/TapeSimulator";
constexpr double pinkNoiseRmsDbfs = -14.0; // a mix bus's level, where the compressor works

using Settings = std::map<juce::String, float>; // parameter id to plain value

// Both filters engaged, bias 0.3, comp 5, crosstalk 0.5.
const Settings busy { { "lpfKnob", 8000.0f }, { "hpfKnob", 60.0f }, { "biasKnob", 0.3f },
                      { "compKnob", 5.0f }, { "crosstalkKnob", 0.5f } };

// The render tool's pink noise, one period of it long enough for the run, cut to that length.
juce::AudioBuffer<float> pinkNoise (int numSamples)
{
    auto order = 1;
    while ((1 << order) < numSamples)
        ++order;

    auto noise = makePinkNoise (sampleRate, order, pinkNoiseRmsDbfs);
    noise.setSize (2, numSamples, true);
    return noise;
}

double threadSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + 1.0e-9 * static_cast<double> (now.tv_nsec);
}

void prepare (juce::AudioPluginInstance& plugin, int blockSize)
{
    plugin.releaseResources();
    plugin.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);
}

// CPU seconds per second of audio for one pass over the whole noise.
double costOfOnePass (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& noise, int blockSize)
{
    juce::AudioBuffer<float> block (std::max (2, plugin.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    const auto start = threadSeconds();

    for (auto position = 0; position + blockSize <= noise.getNumSamples(); position += blockSize)
    {
        for (auto channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, noise, channel, position, blockSize);
        plugin.processBlock (block, midi);
    }

    return (threadSeconds() - start) / (noise.getNumSamples() / sampleRate);
}

// Sets our hosted plug-in's parameters from plain values, normalised as our own processor does.
void setOurParameters (juce::AudioPluginInstance& plugin, const Settings& settings)
{
    GuipluginAudioProcessor reference;

    for (auto* parameter : reference.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        auto* hosted = test::findByName (plugin, parameter->getName (100));

        if (ranged == nullptr || hosted == nullptr)
            continue;

        const auto found = settings.find (ranged->paramID);
        hosted->setValueNotifyingHost (found != settings.end() ? ranged->convertTo0to1 (found->second)
                                                               : ranged->getDefaultValue());
    }
}

std::unique_ptr<juce::AudioPluginInstance> loadCalf()
{
    juce::LV2PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, calfUri);

    if (types.isEmpty())
        return nullptr;

    juce::String error;
    return format.createInstanceFromDescription (*types[0], sampleRate, 512, error);
}

struct Contender
{
    juce::String name;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    const Settings* settings = nullptr; // ours only
};

int runAll (double seconds)
{
    const auto noise = pinkNoise (static_cast<int> (seconds * sampleRate));
    std::vector<Contender> contenders;

    const auto addOurs = [&] (const juce::String& label, const juce::File& bundle) {
        for (const auto* settings : { &busy, static_cast<const Settings*> (nullptr) })
        {
            auto plugin = test::loadBundle (test::BundleFormat::VST3, bundle, sampleRate, 512);
            if (plugin == nullptr)
            {
                std::fprintf (stderr, "could not load %s\n", bundle.getFullPathName().toRawUTF8());
                return false;
            }
            setOurParameters (*plugin, settings != nullptr ? *settings : Settings {});
            contenders.push_back ({ label + (settings != nullptr ? " busy" : " defaults"), std::move (plugin), settings });
        }
        return true;
    };

    if (! addOurs ("ours", juce::File (TAVORIN_VST3_BUNDLE)))
        return 1;

    if (const auto* baseline = std::getenv ("TAVORIN_BASELINE_VST3"))
        if (! addOurs ("baseline", juce::File (baseline)))
            return 1;

    if (auto calf = loadCalf())
        contenders.push_back ({ "Calf Tape Simulator", std::move (calf), nullptr });
    else
        std::printf ("Calf Tape Simulator not found (Debian package calf-plugins): ours only\n");

    std::printf ("CPU seconds per second of stereo audio at 48 kHz (lower is cheaper); ratio = Calf / that row\n");

    std::map<int, std::vector<double>> costsBySize;

    for (const auto blockSize : blockSizes)
    {
        std::printf ("\nblock %d\n", blockSize);
        auto& costs = costsBySize[blockSize];
        costs.assign (contenders.size(), 1.0e9);

        for (auto& contender : contenders)
            prepare (*contender.plugin, blockSize);

        // Taking turns, so that a slower spell of the machine falls on all of them alike.
        for (auto run = 0; run < runsPerCase; ++run)
            for (size_t i = 0; i < contenders.size(); ++i)
                costs[i] = std::min (costs[i], costOfOnePass (*contenders[i].plugin, noise, blockSize));

        const auto calf = contenders.back().name.startsWith ("Calf") ? costs.back() : 0.0;

        for (size_t i = 0; i < contenders.size(); ++i)
        {
            std::printf ("  %-26s %.5f", contenders[i].name.toRawUTF8(), costs[i]);
            if (calf > 0.0 && ! contenders[i].name.startsWith ("Calf"))
                std::printf ("   ratio %.2f", calf / costs[i]);
            std::printf ("\n");
        }
    }

    std::printf ("\ncost per sample at 64-sample blocks over that at 512\n");
    for (size_t i = 0; i < contenders.size(); ++i)
        std::printf ("  %-26s %.2f\n", contenders[i].name.toRawUTF8(), costsBySize[64][i] / costsBySize[512][i]);

    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    const auto home = juce::File::createTempFile ("tavorin-bench-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = runAll (argc > 1 ? std::max (1.0, std::atof (argv[1])) : 10.0);
    }

    home.deleteRecursively();
    return result;
}
