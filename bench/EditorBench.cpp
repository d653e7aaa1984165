// What the editor costs the message thread: one full paint of the window at three scales, one
// 30 Hz meter frame (the dirty areas of the two VU strips and the top-bar meter painted as the
// window's peer paints them), and the open window under X for ten seconds with audio at -12 dBFS
// moving the meters ("message_thread_cpu_percent" of one core; needs a display, e.g. xvfb-run).
//
// Arguments: window scale in percent.

#include "DisplayAtoms.h"
#include "editor/EditorLayout.h"
#include "editor/PluginEditor.h"
#include "plugin/PluginProcessor.h"

#include "BenchHome.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace juce
{
// JUCE's own wait for the next message (declared in none of its headers): a host's event loop
// sleeps in it until something happens. runDispatchLoopUntil instead polls every millisecond,
// which would be measured as the editor's cost.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
const float minus12dBFS = std::pow (10.0f, -12.0f / 20.0f);

std::unique_ptr<GuipluginAudioProcessorEditor> openEditor (GuipluginAudioProcessor& processor, int scalePercent)
{
    auto editor = std::make_unique<GuipluginAudioProcessorEditor> (processor);
    editor->setSize (EditorLayout::baseWidth * scalePercent / 100, EditorLayout::baseHeight * scalePercent / 100);
    return editor;
}

void setMeters (GuipluginAudioProcessor& processor, float level)
{
    for (auto* meter : { &processor.outputLevelLeft, &processor.outputLevelRight })
    {
        meter->rms = level;
        meter->peak = level * 1.4f;
    }
}

// Opening the window: with the pictures still decoded from an earlier window (warm), and with
// every picture decoded again (cold, the first window of a session).
void openWindow (benchmark::State& state)
{
    GuipluginAudioProcessor processor;
    const auto cold = state.range (0) != 0;
    openEditor (processor, 100); // the pictures decoded once

    for (auto _ : state)
    {
        if (cold)
        {
            state.PauseTiming();
            juce::ImageCache::releaseUnusedImages();
            state.ResumeTiming();
        }

        auto editor = openEditor (processor, 100);
        benchmark::DoNotOptimize (editor.get());
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}

void fullPaint (benchmark::State& state)
{
    GuipluginAudioProcessor processor;
    auto editor = openEditor (processor, (int) state.range (0));
    juce::Image window (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (window);
        editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (window.getPixelData());
    }
}

// The screen areas a meter tick repaints, in window pixels.
juce::RectangleList<int> meterAreas (juce::Component& editor)
{
    juce::RectangleList<int> areas;

    for (auto* child : editor.getChildren())
        if (dynamic_cast<MeterComponent*> (child) != nullptr || dynamic_cast<TopBarMeter*> (child) != nullptr)
            areas.add (editor.getLocalArea (child, child->getLocalBounds()));

    return areas;
}

void meterFrame (benchmark::State& state)
{
    GuipluginAudioProcessor processor;
    auto editor = openEditor (processor, (int) state.range (0));
    juce::Image window (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    const auto dirty = meterAreas (*editor);
    auto* topBar = [&]() -> TopBarMeter*
    {
        for (auto* child : editor->getChildren())
            if (auto* meter = dynamic_cast<TopBarMeter*> (child))
                return meter;
        return nullptr;
    }();

    auto tick = 0;

    for (auto _ : state)
    {
        setMeters (processor, 0.25f + 0.2f * (float) (tick++ % 7) / 7.0f); // the needles and bars move
        topBar->timerCallback();

        juce::Graphics g (window);
        g.reduceClipRegion (dirty);
        editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (window.getPixelData());
    }
}

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
}

// The real window on the display, with a host-like audio thread feeding a 1 kHz sine in real
// time: steady at -12 dBFS (argument "moving" 0), or swelling between -12 and -32 dBFS
// (1), so the needles and bars move on every frame as they do with music.
void openWindowWithAudio (benchmark::State& state)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("needs an X display");
        return;
    }

    constexpr double measuredSeconds = 10.0;
    GuipluginAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    auto editor = openEditor (processor, (int) state.range (0));
    const auto moving = state.range (1) != 0;
    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (0);
    editor->setVisible (true);

    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        double phase = 0.0, swell = 0.0;
        const auto step = juce::MathConstants<double>::twoPi * 1000.0 / sampleRate;
        const auto swellStep = juce::MathConstants<double>::twoPi * 0.7 / sampleRate;
        auto next = std::chrono::steady_clock::now();

        while (running)
        {
            for (int i = 0; i < blockSize; ++i, phase += step, swell += swellStep)
            {
                const auto gain = moving ? 0.55 + 0.45 * std::sin (swell) : 1.0;
                for (int channel = 0; channel < 2; ++channel)
                    block.setSample (channel, i, minus12dBFS * (float) (gain * std::sin (phase)));
            }

            processor.processBlock (block, midi);
            next += std::chrono::microseconds ((int) (1.0e6 * blockSize / sampleRate));
            std::this_thread::sleep_until (next);
        }
    });

    juce::MessageManager::getInstance()->runDispatchLoopUntil (500); // shown and settled

    for (auto _ : state)
    {
        const auto cpuBefore = threadCpuSeconds();
        const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
        const auto end = wallBefore + measuredSeconds * 1000.0;

        while (juce::Time::getMillisecondCounterHiRes() < end)
            juce::dispatchNextMessageOnSystemQueue (false);

        const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallBefore) / 1000.0;
        state.counters["message_thread_cpu_percent"] = 100.0 * (threadCpuSeconds() - cpuBefore) / wall;
    }

    running = false;
    audio.join();
    state.counters["output_rms"] = processor.outputLevelLeft.rms.load();
}
} // namespace

BENCHMARK (openWindow)->Arg (0)->Arg (1)->ArgName ("cold")->Iterations (5)->Unit (benchmark::kMillisecond);
BENCHMARK (fullPaint)->Arg (75)->Arg (100)->Arg (150)->ArgName ("scale")->Unit (benchmark::kMillisecond);
BENCHMARK (meterFrame)->Arg (75)->Arg (100)->Arg (150)->ArgName ("scale")->Unit (benchmark::kMicrosecond);
BENCHMARK (openWindowWithAudio)->ArgsProduct ({ { 75, 100, 150 }, { 0, 1 } })->ArgNames ({ "scale", "moving" })
    ->Iterations (1)->Unit (benchmark::kSecond);

int main (int argc, char** argv)
{
    return runBenchmarksInTemporaryHome (argc, argv, [] { test::createWindowManagerAtoms(); });
}
