// tavorin-bundle-check process VST3|LV2 BUNDLE
//     Loads the bundle through JUCE's hosting classes, as a DAW does, and runs a second of a 1 kHz
//     sine at -18 dBFS through it; prints the output's level. Exit status 1 when it does not load or
//     the output is not finite or out of all reason.
// tavorin-bundle-check copies
//     Lists every copy of the plug-in a host would find in the default VST3 and LV2 folders, one
//     line each: FORMAT PATH.
// A program rather than a test, so that scripts/check-package.sh can run it against an installed
// package on a bare system. It needs only the libraries the plug-in needs.

#include "BundleHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdio>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int blocks = 94; // about a second
constexpr float toneHz = 1000.0f;
constexpr float toneDbfs = -18.0f;
// The default settings colour the tone but leave its level within a few dB; anything outside this
// is a broken load, not a setting.
constexpr float quietestOutputDbfs = -40.0f, loudestOutputDbfs = 0.0f;

int process (test::BundleFormat format, const juce::File& bundle)
{
    auto plugin = test::loadBundle (format, bundle, sampleRate, blockSize);

    if (plugin == nullptr)
    {
        std::fprintf (stderr, "tavorin-bundle-check: %s does not load as %s\n", bundle.getFullPathName().toRawUTF8(),
                      test::formatName (format).c_str());
        return 1;
    }

    const auto channels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;
    const auto amplitude = juce::Decibels::decibelsToGain (toneDbfs) * juce::MathConstants<float>::sqrt2;
    double sumOfSquares = 0.0;
    bool finite = true;
    int64_t sample = 0;

    for (int block = 0; block < blocks; ++block)
    {
        for (int i = 0; i < blockSize; ++i, ++sample)
        {
            const auto value = amplitude * std::sin (juce::MathConstants<float>::twoPi * toneHz * (float) sample / (float) sampleRate);

            for (int channel = 0; channel < channels; ++channel)
                buffer.setSample (channel, i, value);
        }

        plugin->processBlock (buffer, midi);

        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < blockSize; ++i)
            {
                const auto value = buffer.getSample (channel, i);
                finite = finite && std::isfinite (value);
                sumOfSquares += (double) value * value;
            }
    }

    plugin->releaseResources();
    const auto rmsDbfs = juce::Decibels::gainToDecibels ((float) std::sqrt (sumOfSquares / (double) (sample * channels)), -200.0f);
    std::printf ("%s %s (%s): %d channels, a %g dBFS tone in, %.1f dBFS out%s\n", test::formatName (format).c_str(),
                 plugin->getName().toRawUTF8(), bundle.getFullPathName().toRawUTF8(), channels, (double) toneDbfs,
                 (double) rmsDbfs, finite ? "" : ", NOT FINITE");
    return finite && rmsDbfs > quietestOutputDbfs && rmsDbfs < loudestOutputDbfs ? 0 : 1;
}

int listCopies()
{
    juce::VST3PluginFormat vst3;

    for (const auto& path : vst3.searchPathsForPlugins (vst3.getDefaultLocationsToSearch(), true, false))
    {
        juce::OwnedArray<juce::PluginDescription> types;
        vst3.findAllTypesForFile (types, path);

        for (const auto* type : types)
            if (type->name == "TavorinProV3")
                std::printf ("VST3 %s\n", path.toRawUTF8());
    }

    // lilv takes the first bundle of a URI it meets, in the order of these folders: every bundle
    // naming the URI is a copy, whether it is the one hosts load or one it shadows.
    const auto lv2Folders = juce::LV2PluginFormat().getDefaultLocationsToSearch();

    for (int i = 0; i < lv2Folders.getNumPaths(); ++i)
        for (const auto& bundle : lv2Folders[i].findChildFiles (juce::File::findDirectories, false, "*.lv2"))
            if (bundle.getChildFile ("manifest.ttl").loadFileAsString().contains ("<" + test::lv2Uri + ">"))
                std::printf ("LV2 %s\n", bundle.getFullPathName().toRawUTF8());

    return 0;
}

int usage()
{
    std::fputs ("usage: tavorin-bundle-check process VST3|LV2 BUNDLE\n"
                "       tavorin-bundle-check copies\n", stderr);
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::StringArray arguments (argv + 1, argc - 1);
    const juce::ScopedJuceInitialiser_GUI juce;

    if (arguments.size() == 1 && arguments[0] == "copies")
        return listCopies();

    if (arguments.size() == 3 && arguments[0] == "process" && (arguments[1] == "VST3" || arguments[1] == "LV2"))
        return process (arguments[1] == "VST3" ? test::BundleFormat::VST3 : test::BundleFormat::LV2,
                        juce::File::getCurrentWorkingDirectory().getChildFile (arguments[2]));

    return usage();
}
