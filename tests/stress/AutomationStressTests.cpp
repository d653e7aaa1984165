// One minute of audio while a host automates all 17 parameters at random: the output stays finite,
// stays within what the gains that are set allow, and never steps between two samples by more than
// the same input steps through the same settings held steady. A click (a parameter change that
// jumps the signal) fails it; a smooth change does not.

#include "ProcessorHarness.h"

#include "plugin/ParameterIds.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double totalSeconds = 60.0;
constexpr int settleBlocks = 48;   // half a second: the steady runs settle before they are compared
constexpr int leadInBlocks = 4;    // a window starts this long before its scene's change

using Settings = std::vector<std::pair<juce::String, float>>; // parameter ID, value in its own units

// One event of the automation: the settings after it, and how the host gets there from the
// settings before (at once, or along a ramp of some blocks, one value per block as hosts send).
// Each event moves one parameter, as one automation lane does; over the minute every one of the
// 17 parameters moves many times.
struct Scene
{
    Settings settings;
    int startBlock = 0;
    int rampBlocks = 0;
};

float unitRandom (std::mt19937& random)
{
    return std::uniform_real_distribution<float> (0.0f, 1.0f) (random);
}

int randomIndex (std::mt19937& random, int count)
{
    return std::uniform_int_distribution<int> (0, count - 1) (random);
}

float valueOf (const Settings& settings, const juce::String& id);

// A new value in the parameter's own units for one of the 12 lanes (the six type buttons are one
// lane: a host selecting a type turns one button on and the others off).
void moveOneLane (Settings& settings, std::mt19937& random)
{
    auto u = [&] { return unitRandom (random); };
    auto set = [&] (const juce::String& id, float value)
    {
        for (auto& [key, v] : settings)
            if (key == id)
                v = value;
    };

    switch (randomIndex (random, 12))
    {
        case 0: set (ParameterIds::biasKnob, 0.5f * u()); break;
        case 1: set (ParameterIds::compKnob, 10.0f * u()); break;
        case 2: set (ParameterIds::crosstalkKnob, u()); break;
        // The filters' ranges are logarithmic to the ear: moved in octaves, now and then fully open.
        case 3: set (ParameterIds::lpfKnob, u() < 0.2f ? 20000.0f : 20.0f * std::pow (1000.0f, 0.3f + 0.7f * u())); break;
        case 4: set (ParameterIds::hpfKnob, u() < 0.2f ? 20.0f : 20.0f * std::pow (1000.0f, 0.7f * u())); break;
        case 5: set (ParameterIds::inputGainKnob, -24.0f + 48.0f * u()); break;
        case 6: set (ParameterIds::outputGainKnob, -24.0f + 48.0f * u()); break;
        case 7: set (ParameterIds::speedPower, 1.0f - valueOf (settings, ParameterIds::speedPower)); break;
        case 8: set (ParameterIds::gainlockPower, 1.0f - valueOf (settings, ParameterIds::gainlockPower)); break;
        case 9: set (ParameterIds::powerPower, 1.0f - valueOf (settings, ParameterIds::powerPower)); break;
        case 10: set (ParameterIds::os, (float) randomIndex (random, 4)); break;
        default:
        {
            const auto type = randomIndex (random, 6);
            for (auto t = 0; t < 6; ++t)
                set (ParameterIds::typeButtons[t], t == type ? 1.0f : 0.0f);
        }
    }
}

Settings startingSettings()
{
    Settings s { { ParameterIds::biasKnob, 0.1f },    { ParameterIds::compKnob, 2.0f },   { ParameterIds::crosstalkKnob, 0.2f },
                 { ParameterIds::lpfKnob, 12000.0f }, { ParameterIds::hpfKnob, 40.0f },   { ParameterIds::inputGainKnob, 3.0f },
                 { ParameterIds::outputGainKnob, 0.0f }, { ParameterIds::speedPower, 1.0f }, { ParameterIds::gainlockPower, 1.0f },
                 { ParameterIds::powerPower, 1.0f },  { ParameterIds::os, 0.0f } };

    for (auto t = 0; t < 6; ++t)
        s.emplace_back (ParameterIds::typeButtons[t], t == 0 ? 1.0f : 0.0f);

    return s;
}

std::vector<Scene> randomScenes (std::mt19937& random, int numBlocks)
{
    std::vector<Scene> scenes { { startingSettings(), 0, 0 } };

    while (true)
    {
        const auto start = scenes.back().startBlock + scenes.back().rampBlocks + 8 + randomIndex (random, 32);
        if (start + settleBlocks >= numBlocks)
            return scenes;

        auto settings = scenes.back().settings;
        moveOneLane (settings, random);
        const auto ramp = unitRandom (random) < 0.5f ? 0 : 2 + randomIndex (random, 40);
        scenes.push_back ({ settings, start, ramp });
    }
}

float valueOf (const Settings& settings, const juce::String& id)
{
    for (const auto& [key, value] : settings)
        if (key == id)
            return value;

    return 0.0f;
}

// The settings a share (0 to 1) of the way along a ramp: knobs in between, switches already moved.
Settings settingsAlong (const Settings& from, const Settings& to, float share)
{
    auto along = to;

    for (auto& [id, value] : along)
        if (id.endsWith ("Knob"))
            value = valueOf (from, id) + share * (value - valueOf (from, id));

    return along;
}

// Knobs move along the ramp one value per block, as hosts send automation.
void applyBlock (GuipluginAudioProcessor& processor, const Settings& from, const Settings& to, int blockInRamp, int rampBlocks)
{
    const auto share = rampBlocks == 0 ? 1.0f : juce::jmin (1.0f, (float) (blockInRamp + 1) / (float) rampBlocks);

    for (const auto& [id, value] : settingsAlong (from, to, share))
        test::setParameter (processor, id, value);
}

// The loudest the chain may get for the gains that are set: the input and output gains, plus
// 24 dB for what lies between (the machines' largest small-signal gain at any frequency is about
// +10 dB, the compressor's make-up at most +9.4 dB, crosstalk +3 dB at most for alike channels).
float gainBound (const Settings& settings)
{
    const auto input = valueOf (settings, ParameterIds::inputGainKnob);
    const auto output = valueOf (settings, ParameterIds::outputGainKnob);
    const auto locked = valueOf (settings, ParameterIds::gainlockPower) >= 0.5f;
    const auto outputDb = locked ? output - input : output;
    return juce::Decibels::decibelsToGain (juce::jmax (0.0f, input) + juce::jmax (0.0f, outputDb) + 24.0f);
}

// Sustained tones, where a click is easiest to hear and to find.
juce::AudioBuffer<float> sustainedChord (int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    const float frequencies[] = { 82.4f, 220.0f, 659.3f };

    for (auto channel = 0; channel < 2; ++channel)
        for (auto i = 0; i < numSamples; ++i)
        {
            auto x = 0.0f;
            for (const auto f : frequencies)
                x += 0.12f * (float) std::sin (juce::MathConstants<double>::twoPi * f * (1.0 + 0.01 * channel) * i / sampleRate);
            buffer.setSample (channel, i, x);
        }

    return buffer;
}

// "lpfKnob 8000 -> 300": what an event moved, for a failure's message.
juce::String describeChange (const Settings& before, const Settings& after)
{
    juce::String text;

    for (const auto& [id, value] : after)
        if (valueOf (before, id) != value)
            text << id << " " << valueOf (before, id) << " -> " << value << "; ";

    return text;
}

float largestStep (const juce::AudioBuffer<float>& buffer, int from, int to)
{
    auto largest = 0.0f;

    for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto* x = buffer.getReadPointer (channel);
        for (auto i = juce::jmax (1, from); i < to; ++i)
            largest = juce::jmax (largest, std::abs (x[i] - x[i - 1]));
    }

    return largest;
}

// The input through settings held steady from `settleFrom` (in blocks) to `endBlock`.
juce::AudioBuffer<float> steadyRun (const juce::AudioBuffer<float>& input, const Settings& settings, int settleFrom, int endBlock)
{
    GuipluginAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    applyBlock (processor, settings, settings, 0, 0);

    juce::AudioBuffer<float> part (2, (endBlock - settleFrom) * blockSize);
    for (auto channel = 0; channel < 2; ++channel)
        part.copyFrom (channel, 0, input, channel, settleFrom * blockSize, part.getNumSamples());

    test::processInBlocks (processor, part, blockSize);
    return part;
}
} // namespace

TEST (AutomationStress, OneMinuteOfRandomAutomationStaysFiniteBoundedAndClickFree)
{
    const auto numBlocks = (int) (totalSeconds * sampleRate / blockSize);
    std::mt19937 random (20261212);
    const auto scenes = randomScenes (random, numBlocks);
    const auto input = sustainedChord (numBlocks * blockSize);

    GuipluginAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);

    auto output = input;
    size_t scene = 0;
    test::processInBlocks (processor, output, blockSize, [&] (int block)
    {
        while (scene + 1 < scenes.size() && scenes[scene + 1].startBlock <= block)
            ++scene;

        const auto& now = scenes[scene];
        const auto& before = scene > 0 ? scenes[scene - 1].settings : now.settings;
        applyBlock (processor, before, now.settings, block - now.startBlock, now.rampBlocks);
    });

    ASSERT_TRUE (test::allFinite (output));

    // A change's block mixes two settings' outputs, and the chain's slope there can exceed both
    // steady ones a little: the saturation curves cross, the compressor's gain is caught between two
    // targets, and a chain powered on again resumes from the state it held when it went off (the
    // worst here, 1.4). 1.5 allows that. A click is a jump between two samples: an instant switch of
    // the power, a type's polarity or a gain measures 10 to 40 times the chord's own largest step.
    constexpr float stepMargin = 1.5f;
    auto worstRatio = 0.0f;
    juce::String worstEvent;

    for (size_t k = 1; k < scenes.size(); ++k)
    {
        const auto& previous = scenes[k - 1];
        const auto& current = scenes[k];
        const auto windowStart = current.startBlock - leadInBlocks;
        const auto windowEnd = k + 1 < scenes.size() ? scenes[k + 1].startBlock : numBlocks;
        const auto settleFrom = juce::jmax (0, windowStart - settleBlocks);
        const auto offset = (windowStart - settleFrom) * blockSize;
        const auto length = (windowEnd - windowStart) * blockSize;

        // A ramp passes through settings in between, each with a slope of its own (a compressor
        // whose knee meets the chord's peaks bends it harder than at either end): those count too.
        auto allowed = 0.0f;
        for (const auto share : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        {
            if (current.rampBlocks == 0 && share > 0.0f && share < 1.0f)
                continue;

            const auto settings = share == 0.0f ? previous.settings : settingsAlong (previous.settings, current.settings, share);
            const auto steady = steadyRun (input, settings, settleFrom, windowEnd);
            allowed = juce::jmax (allowed, largestStep (steady, offset, offset + length));
        }

        const auto measured = largestStep (output, windowStart * blockSize, windowEnd * blockSize);
        if (measured / allowed > worstRatio)
        {
            worstRatio = measured / allowed;
            worstEvent = describeChange (previous.settings, current.settings) + "ramp " + juce::String (current.rampBlocks);
        }

        EXPECT_LE (measured, allowed * stepMargin) << "event " << k << " at " << current.startBlock * blockSize / sampleRate
                                                    << " s, ramp " << current.rampBlocks << " blocks: "
                                                    << describeChange (previous.settings, current.settings);

        const auto bound = juce::jmax (gainBound (previous.settings), gainBound (current.settings));
        const auto peak = output.getMagnitude (windowStart * blockSize, length);
        EXPECT_LE (peak, bound * input.getMagnitude (0, input.getNumSamples()))
            << "event " << k << ": " << describeChange (previous.settings, current.settings);
    }

    RecordProperty ("scenes", (int) scenes.size());
    RecordProperty ("worst_step_ratio", std::to_string (worstRatio));
    RecordProperty ("worst_event", worstEvent.toStdString());
}
