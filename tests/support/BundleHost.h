#pragma once

// Loads the built plug-in bundles through JUCE's own hosting classes, as a DAW meets them.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>

namespace test
{
enum class BundleFormat { VST3, LV2 };

std::string formatName (BundleFormat format);

inline const juce::String lv2Uri = "https://tavorin.audio/plugins/TavorinProV3";

// The bundle built for `format`, instantiated and prepared; nullptr when it does not load. JUCE
// finds LV2 bundles only in ~/.lv2 and the system folders, so the LV2 bundle is linked into the
// (temporary) home first, unless it lies in one of those folders already.
std::unique_ptr<juce::AudioPluginInstance> loadBundle (BundleFormat format, const juce::File& bundle,
                                                       double sampleRate, int blockSize);

// The hosted parameter with that name, or nullptr.
juce::AudioProcessorParameter* findByName (juce::AudioProcessor& processor, const juce::String& name);
} // namespace test
