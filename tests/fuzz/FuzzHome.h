#pragma once

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <string>

namespace fuzz
{
// The processor keeps presets under HOME: a fuzz run works in a throwaway one, with JUCE's message
// machinery up for as long as the process lives (libFuzzer leaves through exit(); nothing of JUCE
// is torn down by static destructors then).
inline void useTemporaryHome()
{
    static std::string home = "/tmp/tavorin-fuzz-home-XXXXXX";
    if (mkdtemp (home.data()) != nullptr)
        setenv ("HOME", home.c_str(), 1);

    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juce);
}

// With TAVORIN_FUZZ_SEEDS naming a folder, absolute or from here (scripts/fuzz.sh sets it to the
// corpus), writes `bytes` there as `name`: seeds made by the product itself rather than kept as copies.
inline void writeSeed (const char* name, const juce::MemoryBlock& bytes)
{
    if (const auto* folder = std::getenv ("TAVORIN_FUZZ_SEEDS"))
        juce::File::getCurrentWorkingDirectory().getChildFile (folder).getChildFile (name).replaceWithData (
            bytes.getData(), bytes.getSize());
}
} // namespace fuzz
