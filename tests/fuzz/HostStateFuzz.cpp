// libFuzzer target: a host's saved state, as setStateInformation receives it.
//
// What it checks on every input: no crash or sanitizer report; every parameter afterwards holds a
// finite value inside its range; an input the state decoder rejects changes no parameter.

#include "FuzzHome.h"
#include "plugin/PluginProcessor.h"
#include "plugin/StateBlob.h"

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

    // A saved state as a host stores it, the seed that libFuzzer starts from.
    juce::MemoryBlock state;
    processor().getStateInformation (state);
    fuzz::writeSeed ("saved-state", state);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& p = processor();
    const auto before = values (p);
    const auto accepted = size > 0 && StateBlob::decode (data, size, GuipluginAudioProcessor::stateType).isValid();

    p.setStateInformation (data, static_cast<int> (size));
    const auto after = values (p);

    for (auto* parameter : p.getParameters())
    {
        const auto value = parameter->getValue();
        check (std::isfinite (value) && value >= 0.0f && value <= 1.0f);
    }

    if (! accepted)
        check (after == before);

    return 0;
}
