// The plug-in under the load a host puts on it with the editor open: every rate, block size and
// layout; a host thread automating while audio runs; states and presets restored between audio
// blocks; a thousand editors opened and closed over one instance.

#include "GuiTestSupport.h"
#include "ProcessorHarness.h"
#include "Sanitizers.h"

#include "plugin/ParameterIds.h"
#include "presets/ProcessorPresetManager.h"

#include <atomic>
#include <random>
#include <thread>

namespace
{
constexpr float inputAmplitude = 0.25f;
// The settings these tests choose keep the chain within +24 dB of its input (see the automation test).
constexpr float outputBound = inputAmplitude * 16.0f;

const juce::StringArray knobIds { ParameterIds::biasKnob, ParameterIds::compKnob, ParameterIds::crosstalkKnob,
                                  ParameterIds::lpfKnob, ParameterIds::hpfKnob, ParameterIds::inputGainKnob,
                                  ParameterIds::outputGainKnob };

// A random value in the parameter's normalised range; gains stay at or below 0 dB so that the
// output bound holds whatever else is set.
float randomNormalised (juce::RangedAudioParameter& parameter, std::mt19937& random)
{
    const auto u = std::uniform_real_distribution<float> (0.0f, 1.0f) (random);
    const auto isGain = parameter.getParameterID() == ParameterIds::inputGainKnob
                        || parameter.getParameterID() == ParameterIds::outputGainKnob;
    return isGain ? u * parameter.convertTo0to1 (0.0f) : u;
}

// Fills the block with a sine that continues from block to block.
struct SineSource
{
    double phase = 0.0;

    void fill (juce::AudioBuffer<float>& buffer, int numSamples, double sampleRate)
    {
        const auto step = juce::MathConstants<double>::twoPi * 220.0 / sampleRate;

        for (auto i = 0; i < numSamples; ++i, phase += step)
            for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
                buffer.setSample (channel, i, inputAmplitude * (float) std::sin (phase + channel));
    }
};

// Audio blocks on a thread of their own, as a host's audio thread, until stopped; it notes any
// sample that is not finite or beyond the bound.
class AudioThread
{
public:
    AudioThread (juce::AudioProcessor& p, double rate, int blockSize) : processor (p), sampleRate (rate), buffer (2, blockSize)
    {
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    int blocks() const { return processed.load(); }
    int badSamples() const { return bad.load(); }

private:
    void run()
    {
        juce::MidiBuffer midi;
        SineSource source;

        while (running)
        {
            source.fill (buffer, buffer.getNumSamples(), sampleRate);
            processor.processBlock (buffer, midi);

            for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (auto i = 0; i < buffer.getNumSamples(); ++i)
                    if (const auto x = buffer.getSample (channel, i); ! std::isfinite (x) || std::abs (x) > outputBound)
                        ++bad;

            ++processed;
        }
    }

    juce::AudioProcessor& processor;
    double sampleRate;
    juce::AudioBuffer<float> buffer;
    std::atomic<bool> running { true };
    std::atomic<int> processed { 0 }, bad { 0 };
    std::thread thread;
};

// Closes the editor as a host does: the processor hears of it first (a Debug build asserts otherwise).
struct EditorCloser
{
    void operator() (juce::AudioProcessorEditor* editor) const
    {
        editor->processor.editorBeingDeleted (editor);
        delete editor;
    }
};

using OpenEditor = std::unique_ptr<juce::AudioProcessorEditor, EditorCloser>;

// The editor as a host shows it: made by the processor, a real window on the X server.
OpenEditor openEditor (juce::AudioProcessor& processor)
{
    OpenEditor editor (processor.createEditorIfNeeded());
    editor->setTopLeftPosition (gui::windowOrigin);
    editor->addToDesktop (0);
    editor->setVisible (true);
    return editor;
}

void selectType (juce::AudioProcessor& processor, int type)
{
    for (auto t = 0; t < 6; ++t)
        test::setParameter (processor, ParameterIds::typeButtons[t], t == type ? 1.0f : 0.0f);
}
} // namespace

TEST (LoadStress, EveryRateBlockSizeAndLayoutWithTheEditorOpen)
{
    GuipluginAudioProcessor processor;
    const auto editor = openEditor (processor);
    constexpr int preparedBlockSize = 512;
    const int blockSizes[] = { 0, 1, 2, 3, 17, 64, 511, 512, 513, 1000, 2048, 4096, 8192 };
    auto configurations = 0;

    for (const auto rate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
        for (const auto channels : { 1, 2 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (channels) + " channel(s)");
            ASSERT_TRUE (test::setChannels (processor, channels));
            test::setParameter (processor, ParameterIds::os, (float) (configurations % 4));
            selectType (processor, configurations % 6);
            test::setParameter (processor, ParameterIds::speedPower, (float) (configurations % 2));
            test::setParameter (processor, ParameterIds::compKnob, 5.0f);
            processor.prepareToPlay (rate, preparedBlockSize);

            // Each size twice: the second block runs on the state the first one left.
            juce::MidiBuffer midi;
            SineSource source;
            for (const auto size : blockSizes)
                for (auto repeat = 0; repeat < 2; ++repeat)
                {
                    juce::AudioBuffer<float> block (channels, size);
                    source.fill (block, size, rate);
                    processor.processBlock (block, midi);

                    ASSERT_TRUE (test::allFinite (block)) << size << " samples";
                    ASSERT_LE (block.getMagnitude (0, size), outputBound) << size << " samples";
                }

            gui::settle (20); // the editor's meters and timers run between configurations
            ++configurations;
        }

    EXPECT_EQ (configurations, 12);
}

// A host's automation arrives from a thread of its own while the audio thread runs and the
// editor's attachments follow on the message thread.
TEST (LoadStress, HostThreadAutomatesWhileAudioRunsAndTheEditorIsOpen)
{
    GuipluginAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    const auto editor = openEditor (processor);
    auto& parameters = processor.getParameters();

    std::atomic<bool> automating { true };
    std::atomic<int> changes { 0 };
    AudioThread audio (processor, 48000.0, 256);

    std::thread host ([&]
    {
        std::mt19937 random (15);
        while (automating)
        {
            auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) (random() % (unsigned) parameters.size())]);
            const auto isGain = parameter->getParameterID().contains ("GainKnob");

            if (parameter->getParameterID().startsWith ("type"))
                selectType (processor, (int) (random() % 6));
            else if (! isGain || parameter->getParameterID() == ParameterIds::inputGainKnob)
                parameter->setValueNotifyingHost (randomNormalised (*parameter, random));

            ++changes;
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    gui::settle (3000);
    automating = false;
    host.join();
    audio.stop();
    gui::settle (100);

    EXPECT_GT (changes.load(), 1000);
    EXPECT_GT (audio.blocks(), 100);
    EXPECT_EQ (audio.badSamples(), 0);
}

// Restoring a host's saved state or loading a preset happens on the message thread between the
// audio thread's blocks; every restore arrives whole, and the audio stays finite through them.
TEST (LoadStress, StatesAndPresetsRestoredWhileAudioRuns)
{
    GuipluginAudioProcessor processor;
    processor.prepareToPlay (96000.0, 128);
    const auto editor = openEditor (processor);
    auto& presets = processor.getPresetManager();
    const auto folder = juce::File::createTempFile ("stress-presets");
    ASSERT_TRUE (folder.createDirectory());

    // Four settings, each kept as a host state and as a preset file.
    std::vector<juce::MemoryBlock> states;
    std::vector<juce::File> presetFiles;
    std::vector<float> compValues;
    std::mt19937 random (4);

    for (auto k = 0; k < 4; ++k)
    {
        for (const auto& id : knobIds)
            if (auto* knob = presets.getValueTreeState().getParameter (id))
                knob->setValueNotifyingHost (randomNormalised (*knob, random));

        selectType (processor, k);
        compValues.push_back (test::rawParameter (processor, ParameterIds::compKnob));
        states.emplace_back();
        processor.getStateInformation (states.back());
        presetFiles.push_back (folder.getChildFile ("Stress " + juce::String (k) + presets.getPresetExtension()));
        presets.savePreset (presetFiles.back());
        ASSERT_TRUE (presetFiles.back().existsAsFile());
    }

    AudioThread audio (processor, 96000.0, 128);

    for (auto round = 0; round < 100; ++round)
    {
        const auto k = (size_t) round % 4;

        if (round % 2 == 0)
            processor.setStateInformation (states[k].getData(), (int) states[k].getSize());
        else
            presets.loadPreset (presetFiles[k]);

        EXPECT_FLOAT_EQ (test::rawParameter (processor, ParameterIds::compKnob), compValues[k]) << "round " << round;
        EXPECT_EQ (test::rawParameter (processor, ParameterIds::typeButtons[k]), 1.0f) << "round " << round;
        gui::settle (10);
    }

    audio.stop();
    folder.deleteRecursively();

    EXPECT_GT (audio.blocks(), 100);
    EXPECT_EQ (audio.badSamples(), 0);
}

// Hosts open and close the editor at will, while audio runs: each editor goes with every window
// and timer it made, and the instance is left as it was.
TEST (LoadStress, AThousandEditorsOpenAndCloseOverOneInstance)
{
    GuipluginAudioProcessor processor;
    processor.prepareToPlay (44100.0, 64);
    AudioThread audio (processor, 44100.0, 64);
    const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();

    for (auto cycle = 0; cycle < test::editorCycles (1000); ++cycle)
    {
        auto editor = openEditor (processor);
        ASSERT_EQ (processor.getActiveEditor(), editor.get());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (cycle % 100 == 0 ? 200 : 2);
        editor.reset();
        ASSERT_EQ (processor.getActiveEditor(), nullptr);
    }

    gui::settle (100);
    audio.stop();

    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);
    EXPECT_EQ (audio.badSamples(), 0);
}
