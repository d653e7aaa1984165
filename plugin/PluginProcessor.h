#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "dsp/CrosstalkProcessor.h"
#include "dsp/FusedLadderFilter.h"
#include "dsp/Oversampler.h"
#include "dsp/PeakLevelDetector.h"
#include "dsp/RampedGain.h"
#include "dsp/RMSLevelDetector.h"
#include "dsp/SampleDelay.h"
#include "dsp/TapeCompressor.h"
#include "dsp/TapeProcessor.h"
#include "dsp/TapeType.h"
#include "presets/FactoryPresetInstaller.h"

#include <array>
#include <atomic>
#include <memory>

class ProcessorPresetManager;

// The tape machine effect: input gain, low-pass and high-pass filters, the tape stages, output gain
// with the gain lock, and the output meters. Audio passes through untouched while the power is off.
// With oversampling the stages that make harmonics (bias, compressor, the machine's saturation) run
// at 2, 4 or 8 times the host rate; the rest stays at the host rate.
class GuipluginAudioProcessor : public juce::AudioProcessor,
                                private juce::Timer
{
public:
    // Meter values of one output channel, published to the editor (linear amplitudes).
    struct Level
    {
        std::atomic<float> peak { 0.0f };
        std::atomic<float> rms { 0.0f };
    };

    // Keeps its presets in the user's preset folder, where the factory presets come at first start.
    GuipluginAudioProcessor();
    // Keeps its presets under `presetRoot` instead of the user's preset folder: a tool that must
    // never write into that folder gives the store a throwaway one (without factory presets).
    explicit GuipluginAudioProcessor (const juce::File& presetRoot,
                                      FactoryPresetInstall factoryPresets = FactoryPresetInstall::never);
    ~GuipluginAudioProcessor() override;

    juce::AudioProcessorValueTreeState::ParameterLayout generateLayout() const;

    // Application data / "Application Support" / "VX Presets" / "TavorinV3"; not created here.
    static juce::File getPresetRootDirectory();

    juce::AudioProcessorValueTreeState& getState() noexcept { return *treeState; }
    ProcessorPresetManager& getPresetManager() noexcept { return *presetManager; }

    // True once every tape chain runs its own impulse response (JUCE loads them in the background).
    bool hasTapeResponses() const noexcept { return tapeProcessor.hasAllResponses(); }

    //==============================================================================
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override { return "TavorinProV3"; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    Level outputLevelLeft, outputLevelRight;
    const juce::StringArray oversamplingChoices { "off", "2x", "4x", "8x" };

    // 1, 2, 4 or 8 for the "os" choice index 0 to 3.
    static int oversamplingFactor (int choiceIndex) noexcept;

    // The latency that the "os" choice index brings, in host samples.
    int latencyForChoice (int choiceIndex) const noexcept;

    static constexpr const char* stateType = "TapeMachine";

private:
    // The raw parameter values that one host block runs with, read once at its start.
    struct BlockSettings
    {
        int oversamplingIndex = 0;
        bool powerOn = true;
        bool gainLockOn = true;
        std::array<bool, TapeSlots::numTypes> typeOn { true, false, false, false, false, false }; // A to F
        TapeSpeed speed = TapeSpeed::Fast;
        bool invertPolarity = false; // type D, E or F selected: their responses are inverted
        float crosstalk = 0.0f;
        float lowPassHz = 20000.0f;
        float highPassHz = 20.0f;
        float inputGainDb = 0.0f;
        float outputGainDb = 0.0f;
        float bias = 0.0f;
        float comp = 0.0f;
    };

    // What changed since the previous host block. A stage whose setting changed runs with both
    // settings over the block and fades from the old one's output to the new one's across it, as
    // the power does between the input and the chain: no change makes a step in the sound.
    struct BlockChanges
    {
        bool power = false, lowPass = false, highPass = false, bias = false, comp = false, oversampling = false;
        float biasBefore = 0.0f, compBefore = 0.0f;
        int factorBefore = 1, latencyBefore = 0, latencyNow = 0;
        int blockLength = 0; // the whole host block: a fade spans it, however it is cut into parts
    };

    BlockSettings readSettings() const;
    void applySettings (const BlockSettings& settings);
    BlockChanges changesFrom (const BlockSettings& before, const BlockSettings& now, int blockLength) const;
    void processChain (juce::AudioBuffer<float>& part, const BlockSettings& settings, const BlockChanges& changes,
                       int partStart);
    void runFilters (juce::AudioBuffer<float>& part, const BlockSettings& settings, const BlockChanges& changes,
                     int partStart);
    void runFilter (FusedLadderFilter& filter, bool wasOn, bool isOn, bool toggled, juce::AudioBuffer<float>& part,
                    const BlockChanges& changes, int partStart);
    void runBiasAndCompressor (juce::AudioBuffer<float>& signal, const BlockSettings& settings,
                               const BlockChanges& changes, int partStart, int factor);
    void runSaturatingStages (juce::AudioBuffer<float>& part, const BlockSettings& settings,
                              const BlockChanges& changes, int partStart);
    void runChoiceChange (juce::AudioBuffer<float>& part, const BlockSettings& settings, const BlockChanges& changes,
                          int partStart);
    // Bias, compressor and the machine's saturation at `factor` times the host rate, back into `part`.
    void runSaturation (juce::AudioBuffer<float>& part, int factor, float bias, float comp, TapeCompressor& stage,
                        bool invertPolarity);
    juce::AudioBuffer<float> oversampledView (const juce::AudioBuffer<float>& part, int factor);
    Oversampler& upsamplerFor (int factor) noexcept;
    void startOversampling (int factor) noexcept;
    void timerCallback() override;
    void copyToScratch (const juce::AudioBuffer<float>& part, juce::AudioBuffer<float>& scratch) const;
    // Mixes `from` into `to` across the host block: all `from` before its first sample, all `to` at
    // its last; the result goes to `out` (which may be either).
    void fade (juce::AudioBuffer<float>& out, const juce::AudioBuffer<float>& from, const juce::AudioBuffer<float>& to,
               int partStart, int blockLength) const;
    void updateMeters (const juce::AudioBuffer<float>& buffer);

    // Each parameter's raw value, found once: a block reads them without searching by name.
    struct RawValues
    {
        const std::atomic<float>* bias = nullptr;
        const std::atomic<float>* comp = nullptr;
        const std::atomic<float>* crosstalk = nullptr;
        const std::atomic<float>* lowPass = nullptr;
        const std::atomic<float>* highPass = nullptr;
        const std::atomic<float>* inputGain = nullptr;
        const std::atomic<float>* outputGain = nullptr;
        const std::atomic<float>* speed = nullptr;
        const std::atomic<float>* gainLock = nullptr;
        const std::atomic<float>* power = nullptr;
        const std::atomic<float>* oversampling = nullptr;
        std::array<const std::atomic<float>*, TapeSlots::numTypes> types {}; // A to F
    };

    RawValues findRawValues() const;

    std::unique_ptr<juce::AudioProcessorValueTreeState> treeState;
    std::unique_ptr<ProcessorPresetManager> presetManager;
    RawValues raw;

    // juce::dsp::LadderFilter's own filters, sample for sample, run together in one pass.
    FusedLadderFilter lowPassFilter, highPassFilter;
    std::atomic<bool> isPrepared { false };
    TapeCompressor compressor;
    int oversamplingIndex = -1; // the last "os" choice block processing saw

    std::unique_ptr<PeakLevelDetector> peakDetectorLeft, peakDetectorRight;
    RMSLevelDetector rmsDetectorLeft, rmsDetectorRight;

    RampedGain inputGain, outputGain;
    TapeProcessor tapeProcessor;
    CrosstalkProcessor crosstalkProcessor;

    // The largest block the stages were prepared for; longer host blocks are processed in parts.
    int preparedBlockSize = 0;

    BlockSettings previousSettings;       // of the previous host block (audio thread only)
    TapeCompressor outgoingCompressor;    // the compressor before a change of COMP, for the fade
    juce::AudioBuffer<float> dryInput;    // a part of the block as it came, while the power switches
    juce::AudioBuffer<float> stageScratch; // a stage's output with its previous setting

    std::array<Oversampler, 3> upsamplers { Oversampler (2), Oversampler (4), Oversampler (8) };
    juce::AudioBuffer<float> oversampled;   // the part at the oversampled rate
    juce::AudioBuffer<float> choiceScratch; // the previous choice's path while the choice changes
    SampleDelay dryDelay;                   // the input, delayed as the oversampled path delays it
    std::atomic<int> machineLatency { 0 };  // of the tape chains themselves, host samples

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuipluginAudioProcessor)
};
