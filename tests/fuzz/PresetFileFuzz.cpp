// libFuzzer target: a preset file's bytes as the preset store applies them on load (preset XML
// text, or the binary state form).
//
// What it checks on every input: no crash or sanitizer report; every parameter afterwards holds a
// finite value inside its range; bytes that are neither usable XML nor a valid state blob change
// no parameter.

#include "FuzzHome.h"
#include "plugin/PluginProcessor.h"
#include "plugin/StateBlob.h"
#include "presets/ProcessorPresetManager.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
GuipluginAudioProcessor& processor()
{
    // Never destroyed: libFuzzer leaves through exit(), and JUCE's statics may be gone by then.
    static auto* instance = new GuipluginAudioProcessor();
    return *instance;
}

std::vector<float> values (GuipluginAudioProcessor& p)
{
    std::vector<float> result;
    for (auto* parameter : p.getParameters())
        result.push_back (parameter->getValue());
    return result;
}

void check (bool condition)
{
    if (! condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::useTemporaryHome();

    // The two forms a preset file takes, both written by the product, and the factory presets it
    // installed into the fresh HOME.
    auto& p = processor();
    fuzz::writeSeed ("preset-xml", ProcessorPresetManager::presetFileBytes (p.getState().copyState()));
    juce::MemoryBlock state;
    p.getStateInformation (state);
    fuzz::writeSeed ("preset-binary", state);

    for (const auto& entry : juce::RangedDirectoryIterator (p.getPresetManager().getPresetDirectory(), true, "*.tvx"))
    {
        juce::MemoryBlock bytes;
        entry.getFile().loadFileAsData (bytes);
        fuzz::writeSeed (("factory-" + entry.getFile().getFileNameWithoutExtension()).toRawUTF8(), bytes);
    }

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& p = processor();
    const juce::MemoryBlock bytes (data, size);
    const auto before = values (p);
    const auto usable = ProcessorPresetManager::parsePresetXml (bytes).isValid()
                        || (size > 0 && StateBlob::decode (data, size, GuipluginAudioProcessor::stateType).isValid());

    p.getPresetManager().applyPresetData (bytes);

    for (auto* parameter : p.getParameters())
    {
        const auto value = parameter->getValue();
        check (std::isfinite (value) && value >= 0.0f && value <= 1.0f);
    }

    if (! usable)
        check (values (p) == before);

    return 0;
}
