// Changes while a sustained sound plays: the power, the machine type, the filters coming in or
// going, bias, COMP and the gains change over a block (or a glide) and add no step to the sound
// larger than its own.

#include "ProcessorHarness.h"

#include "plugin/ParameterIds.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int blocksBetweenSwitches = 24; // long enough for the machine to settle on the sine

// The largest difference between neighbouring samples of the channels, from `start` on.
float largestStep (const juce::AudioBuffer<float>& buffer, int start = 1)
{
    auto largest = 0.0f;

    for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto* x = buffer.getReadPointer (channel);
        for (auto i = juce::jmax (1, start); i < buffer.getNumSamples(); ++i)
            largest = juce::jmax (largest, std::abs (x[i] - x[i - 1]));
    }

    return largest;
}

void selectSlot (GuipluginAudioProcessor& processor, int slot)
{
    for (auto type = 0; type < 6; ++type)
        test::setParameter (processor, ParameterIds::typeButtons[type], type == slot % 6 ? 1.0f : 0.0f);
    test::setParameter (processor, ParameterIds::speedPower, slot >= 6 ? 1.0f : 0.0f);
}

class PowerSwitch : public ::testing::TestWithParam<int>
{
};
} // namespace

TEST_P (PowerSwitch, AddsNoStepLargerThanTheSoundsOwn)
{
    const auto slot = GetParam();
    // A low sustained tone, driven: the machine shifts its phase and level most there.
    const auto input = test::makeSine (2, 5 * blocksBetweenSwitches * blockSize, sampleRate, 110.0f, 0.5f);

    GuipluginAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    selectSlot (processor, slot);
    test::setParameter (processor, "inputGainKnob", 6.0f);
    test::setParameter (processor, "biasKnob", 0.2f);

    // On, off, on, off, on: each switch lands between two blocks.
    auto output = input;
    test::processInBlocks (processor, output, blockSize, [&] (int block)
    {
        if (block > 0 && block % blocksBetweenSwitches == 0)
            test::setParameter (processor, "powerPower", (block / blocksBetweenSwitches) % 2 == 1 ? 0.0f : 1.0f);
    });

    // The sound's own largest step: the input's, and the machine's output once settled.
    auto steady = input;
    GuipluginAudioProcessor reference;
    reference.prepareToPlay (sampleRate, blockSize);
    selectSlot (reference, slot);
    test::setParameter (reference, "inputGainKnob", 6.0f);
    test::setParameter (reference, "biasKnob", 0.2f);
    test::processInBlocks (reference, steady, blockSize);
    const auto settledFrom = blocksBetweenSwitches * blockSize / 2;
    const auto ownStep = juce::jmax (largestStep (input), largestStep (steady, settledFrom));

    // What the switch adds over a block is at most the gap between the two sides over 512 samples;
    // 5 % covers that and float rounding.
    constexpr float margin = 1.05f;
    const auto switchedStep = largestStep (output, settledFrom);
    EXPECT_LE (switchedStep, ownStep * margin) << "slot " << slot;

    // What an instant switch would make: the gap between the settled output and the input.
    auto instantJump = 0.0f;
    for (auto channel = 0; channel < 2; ++channel)
        for (auto i = settledFrom; i < steady.getNumSamples(); ++i)
            instantJump = juce::jmax (instantJump, std::abs (steady.getSample (channel, i) - input.getSample (channel, i)));

    RecordProperty ("own_step", std::to_string (ownStep));
    RecordProperty ("largest_step_with_switches", std::to_string (switchedStep));
    RecordProperty ("instant_switch_jump", std::to_string (instantJump));
    EXPECT_GT (instantJump, 2.0f * ownStep) << "the test's sound must make an instant switch audible";
}

INSTANTIATE_TEST_SUITE_P (EverySlot, PowerSwitch, ::testing::Range (0, 12),
                          [] (const auto& slotInfo) { return "slot" + std::to_string (slotInfo.param); });

//==============================================================================
namespace
{
// A chord held through a change at block 60 (or not): its largest step around the change.
float stepAroundAChange (const std::vector<std::pair<const char*, float>>& before,
                         const std::vector<std::pair<const char*, float>>& after, bool change)
{
    GuipluginAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);

    for (const auto& [id, value] : change ? before : after)
        test::setParameter (processor, id, value);

    auto buffer = test::makeSine (2, 80 * blockSize, sampleRate, 82.4f, 0.2f);
    const auto treble = test::makeSine (2, 80 * blockSize, sampleRate, 659.3f, 0.15f);
    for (auto channel = 0; channel < 2; ++channel)
        buffer.addFrom (channel, 0, treble, channel, 0, buffer.getNumSamples());

    test::processInBlocks (processor, buffer, blockSize, [&] (int block)
    {
        if (change && block == 60)
            for (const auto& [id, value] : after)
                test::setParameter (processor, id, value);
    });

    return largestStep (buffer, 56 * blockSize);
}
} // namespace

TEST (ClickFreeChanges, EveryStageTakesAJumpOfItsSettingWithoutAStep)
{
    struct Jump
    {
        const char* name;
        std::vector<std::pair<const char*, float>> before, after;
    };

    const Jump jumps[] = {
        { "bias", { { "biasKnob", 0.0f } }, { { "biasKnob", 0.5f } } },
        { "comp", { { "compKnob", 0.0f } }, { { "compKnob", 10.0f } } },
        { "comp down", { { "compKnob", 10.0f } }, { { "compKnob", 1.0f } } },
        { "low-pass comes in", { { "lpfKnob", 20000.0f } }, { { "lpfKnob", 500.0f } } },
        { "low-pass goes", { { "lpfKnob", 500.0f } }, { { "lpfKnob", 20000.0f } } },
        { "high-pass comes in", { { "hpfKnob", 20.0f } }, { { "hpfKnob", 2000.0f } } },
        { "input with the lock", { { "inputGainKnob", 0.0f } }, { { "inputGainKnob", 24.0f } } },
        { "type A to D", { { "typeAbutton", 1.0f } }, { { "typeDbutton", 1.0f }, { "typeAbutton", 0.0f } } },
        { "type F to B", { { "typeFbutton", 1.0f }, { "typeAbutton", 0.0f } }, { { "typeBbutton", 1.0f }, { "typeFbutton", 0.0f } } },
        { "crosstalk", { { "crosstalkKnob", 0.0f } }, { { "crosstalkKnob", 1.0f } } },
        { "speed", { { "speedPower", 1.0f } }, { { "speedPower", 0.0f } } },
    };

    // A change adds at most the difference between the two settings' outputs spread over a block
    // of 512 samples to the larger of their own steps: a few per cent.
    constexpr float margin = 1.05f;

    for (const auto& jump : jumps)
    {
        const auto own = std::max (stepAroundAChange (jump.before, jump.before, false),
                                   stepAroundAChange (jump.after, jump.after, false));
        EXPECT_LE (stepAroundAChange (jump.before, jump.after, true), own * margin) << jump.name;
    }
}

// Hosts send empty blocks too (a VST3 host delivers parameter changes with one). A change that
// arrives with an empty block (power, type, bias, a filter coming in) waits for the next block with
// samples and crossfades there, exactly as if it had arrived with that block, rather than taking
// effect over no samples and jumping at the start of the next.
TEST (ChangeWithAnEmptyBlock, IsTheChangeOfTheNextBlockWithSamples)
{
    struct Case
    {
        const char* what;
        std::function<void (GuipluginAudioProcessor&, int switchIndex)> toggle;
    };

    const Case cases[] = {
        { "power", [] (auto& p, int i) { test::setParameter (p, "powerPower", i % 2 == 1 ? 0.0f : 1.0f); } },
        { "type", [] (auto& p, int i) { selectSlot (p, i % 2 == 1 ? 3 : 0); } },
        { "bias", [] (auto& p, int i) { test::setParameter (p, "biasKnob", i % 2 == 1 ? 0.6f : 0.2f); } },
        { "low-pass", [] (auto& p, int i) { test::setParameter (p, "lpfKnob", i % 2 == 1 ? 2000.0f : 20000.0f); } },
    };

    const auto input = test::makeSine (2, 5 * blocksBetweenSwitches * blockSize, sampleRate, 110.0f, 0.5f);

    const auto render = [&] (const Case& c, bool withEmptyBlocks)
    {
        GuipluginAudioProcessor processor;
        processor.prepareToPlay (sampleRate, blockSize);
        selectSlot (processor, 0);
        test::setParameter (processor, "inputGainKnob", 6.0f);
        test::setParameter (processor, "biasKnob", 0.2f);
        juce::MidiBuffer midi;

        auto output = input;
        test::processInBlocks (processor, output, blockSize, [&] (int block)
        {
            if (block == 0 || block % blocksBetweenSwitches != 0)
                return;

            c.toggle (processor, block / blocksBetweenSwitches);

            if (withEmptyBlocks)
            {
                juce::AudioBuffer<float> empty (output.getArrayOfWritePointers(), 2, block * blockSize, 0);
                processor.processBlock (empty, midi);
            }
        });

        return output;
    };

    for (const auto& c : cases)
    {
        const auto direct = render (c, false);
        EXPECT_FALSE (test::bitIdentical (direct, input)) << c.what << ": the machine must change the sound";
        EXPECT_TRUE (test::bitIdentical (render (c, true), direct)) << c.what;
    }
}
