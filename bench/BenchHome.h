#pragma once

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <functional>

// Runs the registered benchmarks with HOME in a throwaway folder: the processor keeps presets, and
// the editor its settings, under HOME, and a benchmark run leaves the user's own alone.
inline int runBenchmarksInTemporaryHome (int argc, char** argv, const std::function<void()>& beforeJuce = {})
{
    const auto home = juce::File::createTempFile ("tavorin-bench-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    if (beforeJuce)
        beforeJuce();

    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    home.deleteRecursively();
    return 0;
}
