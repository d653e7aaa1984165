/*
 * Runs the plug-in's audio chain. Parameters live in an AudioProcessorValueTreeState and are read
 * each block through cached atomic pointers into a BlockSettings, which changesFrom compares with
 * the previous block's to give a BlockChanges. Blocks are split into parts no longer than the
 * prepared size. Each part goes through input gain, the pass filters, bias and compressor
 * (oversampled by the chosen factor), the tape machine, crosstalk and output gain, then the
 * meters. A dry copy delayed by the reported latency feeds the power crossfade. A change that
 * switches a stage in or out, changes bias or COMP, or changes the factor is crossfaded linearly
 * over the whole host block. processBlock does nothing until prepareToPlay has run, and a
 * message-thread timer reports the latency to the host.
 */
#include "plugin/PluginProcessor.h"

#include "editor/PluginEditor.h"
#include "plugin/NonFiniteParameters.h"
#include "plugin/ParameterIds.h"
#include "plugin/StateBlob.h"
#include "presets/ProcessorPresetManager.h"

namespace
{
// Also used by changesFrom and runFilters to decide whether the low pass is in the chain: below
// this it runs.
constexpr float lowPassOpenHz = 20000.0f;  // the LPF stage is skipped here (top of its range)
// A high pass set above this runs; at it, it is skipped.
constexpr float highPassOpenHz = 20.0f;    // the HPF stage is skipped here (bottom of its range)
constexpr double gainRampSeconds = 0.02;   // INPUT and OUTPUT changes, and the start-up fade-in
constexpr float meterHeadroom = 1.5f;      // peak meters see the output divided by this
constexpr int rmsWindowMs = 300;
// The oversampled scratch buffers are sized for this factor times the prepared block size.
constexpr int maxOversampling = Oversampler::maxFactor;
constexpr int latencyReportsPerSecond = 20; // a host hears of a new latency within 50 ms

// Boolean and choice parameters are read as raw floats: at or above 0.5 counts as on.
bool isOn (float rawValue) noexcept { return rawValue >= 0.5f; }


std::unique_ptr<juce::AudioParameterFloat> makeFloat (const char* id, const char* name, float start, float end,
                                                      float skew, float defaultValue)
{
    // Every float parameter moves in steps of 0.01, and its id is reused as its label.
    constexpr float interval = 0.01f;
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id }, name, juce::NormalisableRange<float> (start, end, interval, skew, false), defaultValue,
        juce::AudioParameterFloatAttributes().withLabel (id).withCategory (juce::AudioProcessorParameter::genericParameter));
}

std::unique_ptr<juce::AudioParameterBool> makeBool (const char* id, const char* name, bool defaultValue)
{
    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id }, name, defaultValue,
                                                       juce::AudioParameterBoolAttributes().withLabel (id));
}
} // namespace

//==============================================================================
GuipluginAudioProcessor::GuipluginAudioProcessor()
    : GuipluginAudioProcessor (getPresetRootDirectory(), FactoryPresetInstall::onFirstStart)
{
}

GuipluginAudioProcessor::GuipluginAudioProcessor (const juce::File& presetRoot, FactoryPresetInstall factoryPresets)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    // No undo manager is given here; the tree is made before findRawValues, which looks up its
    // atomic values, and before the preset manager, which takes it.
    treeState = std::make_unique<juce::AudioProcessorValueTreeState> (*this, nullptr, stateType, generateLayout());
    raw = findRawValues();
    // Presets are files with the ".tvx" extension under `presetRoot`.
    presetManager = std::make_unique<ProcessorPresetManager> (*this, *treeState, presetRoot, ".tvx", factoryPresets);

    // The host hears of a new latency from the message thread: JUCE's report takes a lock and
    // posts a message, which the audio thread never does.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        startTimerHz (latencyReportsPerSecond);
}

GuipluginAudioProcessor::~GuipluginAudioProcessor()
{
    // The timer is stopped first, so timerCallback cannot run while members are being destroyed.
    stopTimer();
}

int GuipluginAudioProcessor::oversamplingFactor (int choiceIndex) noexcept
{
    // The index is clamped to 0..3, giving factors 1, 2, 4 and 8: index 2 gives 4.
    return 1 << juce::jlimit (0, 3, choiceIndex);
}

int GuipluginAudioProcessor::latencyForChoice (int choiceIndex) const noexcept
{
    // The oversampler's latency for that factor plus the machine latency recorded in
    // prepareToPlay.
    return Oversampler::latencyFor (oversamplingFactor (choiceIndex)) + machineLatency.load();
}

void GuipluginAudioProcessor::timerCallback()
{
    // Follows the parameter's current value, not the factor the audio thread is holding during a
    // machine crossfade.
    setLatencySamples (latencyForChoice (juce::roundToInt (raw.oversampling->load())));
}

juce::AudioProcessorValueTreeState::ParameterLayout GuipluginAudioProcessor::generateLayout() const
{
    using namespace ParameterIds;
    // A skew below 1 gives more of the knob's travel to low frequencies.
    constexpr float frequencySkew = 0.22f;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (makeFloat (biasKnob, "Bias Knob", 0.0f, 0.5f, 1.0f, 0.0f),
                makeFloat (compKnob, "Comp Knob", 0.0f, 10.0f, 1.0f, 0.0f),
                makeFloat (crosstalkKnob, "Crosstalk Knob", 0.0f, 1.0f, 1.0f, 0.0f),
                makeFloat (lpfKnob, "Low Pass Knob", highPassOpenHz, lowPassOpenHz, frequencySkew, lowPassOpenHz),
                makeFloat (hpfKnob, "High Pass Knob", highPassOpenHz, lowPassOpenHz, frequencySkew, highPassOpenHz),
                makeFloat (inputGainKnob, "Input Gain Knob", -24.0f, 24.0f, 1.0f, 0.0f),
                makeFloat (outputGainKnob, "Output Gain Knob", -24.0f, 24.0f, 1.0f, 0.0f),
                makeBool (speedPower, "Speed", true),
                makeBool (gainlockPower, "GainLock", true),
                makeBool (powerPower, "Main Power", true),
                makeBool (typeAbutton, "Type A", true),
                makeBool (typeBbutton, "Type B", false),
                makeBool (typeCbutton, "Type C", false),
                makeBool (typeDbutton, "Type D", false),
                makeBool (typeEbutton, "Type E", false),
                makeBool (typeFbutton, "Type F", false),
                std::make_unique<juce::AudioParameterChoice> (
                    juce::ParameterID { os }, "OverSampling", oversamplingChoices, 0,
                    juce::AudioParameterChoiceAttributes().withLabel ("Oversampling Factor")));
    return layout;
}

juce::File GuipluginAudioProcessor::getPresetRootDirectory()
{
    // Presets are kept under the user's application data directory.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Application Support")
        .getChildFile ("VX Presets")
        .getChildFile ("TavorinV3");
}

//==============================================================================
bool GuipluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();

    // Only mono or stereo, with the input matching the output: mono in with stereo out is refused.
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

const juce::String GuipluginAudioProcessor::getProgramName (int index)
{
    // Steinberg's validator refuses a plug-in whose only program has no name.
    return index == 0 ? "Default" : "";
}

juce::AudioProcessorEditor* GuipluginAudioProcessor::createEditor()
{
    return new GuipluginAudioProcessorEditor (*this);
}

//==============================================================================
void GuipluginAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // copyState brings the tree up to date with the parameters first; the tree alone lags behind
    // them until the next message-thread flush, and a save would lose the latest changes.
    juce::MemoryOutputStream stream (destData, false);
    treeState->copyState().writeToStream (stream);
}

void GuipluginAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A zero or negative size leaves the state as it is.
    if (sizeInBytes <= 0)
        return;

    // Only one complete tree of our own type is taken; anything else leaves the state as it is.
    auto tree = StateBlob::decode (data, static_cast<size_t> (sizeInBytes), stateType);

    if (tree.isValid())
    {
        // Stored values are limited before replaceState hands them to the parameters.
        limitStoredParameterValues (tree, *this);
        treeState->replaceState (tree);
    }
}

//==============================================================================
void GuipluginAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // The factor in use starts from the parameter's value at prepare time.
    oversamplingIndex = juce::roundToInt (raw.oversampling->load());
    // At least 1, so the specs and the scratch buffers have a size even when a host passes 0.
    preparedBlockSize = juce::jmax (1, samplesPerBlock);

    const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (preparedBlockSize),
                                        static_cast<juce::uint32> (getTotalNumOutputChannels()) };

    // Each filter is reset and then prepared for the new rate and block size.
    for (auto* filter : { &lowPassFilter, &highPassFilter })
    {
        filter->reset();
        filter->prepare (spec);
    }

    compressor.prepare (sampleRate);

    const auto rate = static_cast<float> (sampleRate);

    // The RMS detectors get the rate, the block size and the 300 ms window.
    for (auto* detector : { &rmsDetectorLeft, &rmsDetectorRight })
        detector->initialize (rate, static_cast<float> (samplesPerBlock), rmsWindowMs);

    // The peak detectors are made on the first prepare only and re-initialised later, so
    // updateMeters can use them after the first prepare.
    if (peakDetectorLeft == nullptr)
    {
        peakDetectorLeft = std::make_unique<PeakLevelDetector> (rate);
        peakDetectorRight = std::make_unique<PeakLevelDetector> (rate);
    }
    else
    {
        peakDetectorLeft->setDetector (rate);
        peakDetectorRight->setDetector (rate);
    }

    tapeProcessor.prepare (sampleRate, preparedBlockSize);
    // The tape stage learns whether the starting factor is oversampled.
    tapeProcessor.setOversampled (oversamplingFactor (oversamplingIndex) > 1);
    crosstalkProcessor.prepare (sampleRate, preparedBlockSize);
    // Read after the tape stage is prepared; the timer and latencyForChoice read it as an atomic.
    machineLatency = tapeProcessor.currentTypeProcessor().getLatency();
    // Reported at once, without waiting for the timer.
    setLatencySamples (latencyForChoice (oversamplingIndex));

    // All three upsamplers and the dry delay start empty, so no audio from before the prepare
    // comes back.
    for (auto& upsampler : upsamplers)
        upsampler.reset();
    dryDelay.reset();

    for (auto* gain : { &inputGain, &outputGain })
    {
        gain->prepare (spec);
        gain->setRampDurationSeconds (gainRampSeconds);
    }

    const auto channels = juce::jmax (1, getTotalNumOutputChannels());
    // dryInput and choiceScratch hold host-rate parts; stageScratch and oversampled can hold parts
    // at up to the highest factor.
    for (auto* scratch : { &dryInput, &choiceScratch })
        scratch->setSize (channels, preparedBlockSize, false, false, true);
    for (auto* scratch : { &stageScratch, &oversampled })
        scratch->setSize (channels, preparedBlockSize * maxOversampling, false, false, true);

    // Seeding the previous settings means the first block sees no change, and so no fade, unless a
    // parameter moved after this point.
    previousSettings = readSettings();

    // Set last, once every buffer is sized, because processBlock checks this flag before it
    // touches any of them.
    isPrepared.exchange (true);
}

void GuipluginAudioProcessor::releaseResources()
{
    // From here on processBlock returns at once and leaves the buffer as it came.
    isPrepared.exchange (false);
    lowPassFilter.reset();
    highPassFilter.reset();
}

//==============================================================================
GuipluginAudioProcessor::RawValues GuipluginAudioProcessor::findRawValues() const
{
    using namespace ParameterIds;
    // Each pointer is looked up once; a missing id trips the assertion in debug builds and yields
    // nullptr.
    const auto find = [this] (const char* id) -> const std::atomic<float>* {
        const auto* value = treeState->getRawParameterValue (id);
        jassert (value != nullptr);
        return value;
    };

    RawValues values;
    values.bias = find (biasKnob);
    values.comp = find (compKnob);
    values.crosstalk = find (crosstalkKnob);
    values.lowPass = find (lpfKnob);
    values.highPass = find (hpfKnob);
    values.inputGain = find (inputGainKnob);
    values.outputGain = find (outputGainKnob);
    values.speed = find (speedPower);
    values.gainLock = find (gainlockPower);
    values.power = find (powerPower);
    values.oversampling = find (os);

    // The type pointers are filled in the order of typeButtons.
    for (size_t type = 0; type < values.types.size(); ++type)
        values.types[type] = find (typeButtons[type]);

    return values;
}

GuipluginAudioProcessor::BlockSettings GuipluginAudioProcessor::readSettings() const
{
    BlockSettings settings;
    settings.oversamplingIndex = juce::roundToInt (raw.oversampling->load());
    settings.powerOn = isOn (raw.power->load());
    settings.gainLockOn = isOn (raw.gainLock->load());

    // The inversion follows the type that will run: the last lit button, or with none lit the
    // previous type, which stays selected (dropping it there would flip the output's polarity).
    auto selectedType = static_cast<int> (tapeProcessor.currentType());

    // With types A and C lit, C is the last lit button and is the type used for the inversion.
    for (auto type = 0; type < TapeSlots::numTypes; ++type)
    {
        const auto lit = isOn (raw.types[static_cast<size_t> (type)]->load());
        settings.typeOn[static_cast<size_t> (type)] = lit;

        if (lit)
            selectedType = type;
    }

    settings.invertPolarity = TapeSlots::isInverted (static_cast<TapeType> (selectedType));

    // Speed on means fast, off means slow.
    settings.speed = isOn (raw.speed->load()) ? TapeSpeed::Fast : TapeSpeed::Slow;
    settings.crosstalk = raw.crosstalk->load();
    settings.lowPassHz = raw.lowPass->load();
    settings.highPassHz = raw.highPass->load();
    settings.inputGainDb = raw.inputGain->load();
    settings.outputGainDb = raw.outputGain->load();
    settings.bias = raw.bias->load();
    settings.comp = raw.comp->load();
    return settings;
}

// Takes effect with the power on or off, so processing resumes with the current settings.
void GuipluginAudioProcessor::applySettings (const BlockSettings& settings)
{
    // The modes are set again on each block.
    lowPassFilter.setMode (FusedLadderFilter::Mode::LPF12);
    highPassFilter.setMode (FusedLadderFilter::Mode::HPF12);

    // With the lock on, INPUT drives the tape stages harder while the overall gain stays put. The
    // target is set once: setting it twice per block would restart the ramp on every block.
    inputGain.setGainDecibels (settings.inputGainDb);
    // With the lock on, INPUT +6 dB and OUTPUT 0 dB give an output gain of −6 dB.
    outputGain.setGainDecibels (settings.gainLockOn ? settings.outputGainDb - settings.inputGainDb
                                                    : settings.outputGainDb);

    // Both filters run with no resonance.
    lowPassFilter.setCutoffFrequencyHz (settings.lowPassHz);
    lowPassFilter.setResonance (0.0f);
    highPassFilter.setCutoffFrequencyHz (settings.highPassHz);
    highPassFilter.setResonance (0.0f);

    // With several buttons lit the last one wins; with none the previous selection stays.
    crosstalkProcessor.setCross (settings.crosstalk);
    // Types are applied in order, so the last lit one is the last setType call and wins.
    for (auto type = 0; type < TapeSlots::numTypes; ++type)
        if (settings.typeOn[static_cast<size_t> (type)])
            tapeProcessor.setType (static_cast<TapeType> (type), settings.speed);
}

void GuipluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // An unprepared processor or a channel-less buffer passes the buffer through unchanged.
    if (! isPrepared.load() || buffer.getNumChannels() == 0)
        return;

    // An empty block carries no audio: a switch it brings waits for samples to crossfade over, and
    // JUCE's DSP classes are never given an empty block. The meters still fall while the power is on.
    if (buffer.getNumSamples() == 0)
    {
        // No settings are read on an empty block, so the previous block's power state decides
        // whether the meters update.
        if (previousSettings.powerOn)
            updateMeters (buffer);
        return;
    }

    // Denormal numbers are flushed to zero for the rest of the block.
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();

    // Output channels with no matching input are cleared before processing.
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    // Settings are read and applied even with the power off, so the gains and filters follow the
    // knobs while bypassed.
    auto settings = readSettings();
    applySettings (settings);

    // A change of oversampling waits while a change of machine is crossfaded: one fade at a time.
    if (tapeProcessor.isSwitchPending())
        settings.oversamplingIndex = previousSettings.oversamplingIndex;

    // Reached after the override above, so a held factor change starts only once the machine
    // crossfade has ended.
    if (settings.oversamplingIndex != previousSettings.oversamplingIndex)
        startOversampling (oversamplingFactor (settings.oversamplingIndex));

    oversamplingIndex = settings.oversamplingIndex;
    // Computed before previousSettings is replaced, comparing the last block with this one.
    const auto changes = changesFrom (previousSettings, settings, numSamples);
    previousSettings = settings;

    // Off, the input comes back as it came, delayed as the oversampled path would delay it.
    if (! settings.powerOn && ! changes.power)
    {
        // With the power staying off, the whole block is only delayed, ramping from the previous
        // block's latency to the current one.
        dryDelay.process (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), numSamples, changes.latencyBefore,
                          changes.latencyNow, 0, numSamples);
        return;
    }

    // The compressor's state is copied before this block, so the outgoing path carries on from
    // where the old setting left off.
    if (changes.comp || changes.oversampling)
        outgoingCompressor = compressor;

    // Hosts may send more than the prepared maximum: the stages never see more than that at once.
    auto start = 0;
    // An empty block returned earlier, so there is at least one part: 1000 samples with a prepared
    // size of 512 run as parts of 512 and 488.
    do
    {
        const auto length = juce::jmin (preparedBlockSize, numSamples - start);
        // The part refers to the host buffer's channels from `start` onward; no samples are
        // copied.
        juce::AudioBuffer<float> part (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        // `start` is passed on so that the fades continue across parts rather than restarting in
        // each one.
        processChain (part, settings, changes, start);
        start += length;
    } while (start < numSamples);
}

GuipluginAudioProcessor::BlockChanges GuipluginAudioProcessor::changesFrom (const BlockSettings& before,
                                                                          const BlockSettings& now, int blockLength) const
{
    BlockChanges changes;
    changes.power = before.powerOn != now.powerOn;
    // Counts only a move across the open point: 20000 to 15000 Hz is a change, 15000 to 12000 Hz
    // is not and just retunes the filter.
    changes.lowPass = (before.lowPassHz < lowPassOpenHz) != (now.lowPassHz < lowPassOpenHz);
    changes.highPass = (before.highPassHz > highPassOpenHz) != (now.highPassHz > highPassOpenHz);
    changes.bias = before.bias != now.bias;
    changes.comp = before.comp != now.comp;
    changes.biasBefore = before.bias;
    changes.compBefore = before.comp;
    changes.oversampling = before.oversamplingIndex != now.oversamplingIndex;
    // The old factor and both latencies feed the outgoing path and the dry delay's ramp.
    changes.factorBefore = oversamplingFactor (before.oversamplingIndex);
    changes.latencyBefore = latencyForChoice (before.oversamplingIndex);
    changes.latencyNow = latencyForChoice (now.oversamplingIndex);
    changes.blockLength = blockLength;
    return changes;
}

Oversampler& GuipluginAudioProcessor::upsamplerFor (int factor) noexcept
{
    // Factor 2 maps to slot 0, 4 to slot 1 and 8 to slot 2; the shown callers pass only factors
    // above 1.
    return upsamplers[factor >= 8 ? 2 : factor >= 4 ? 1 : 0];
}

// A choice starts from silence in its filters, not from whatever they held when it last ran.
void GuipluginAudioProcessor::startOversampling (int factor) noexcept
{
    if (factor > 1)
    {
        // The new factor's upsampler and the tape stage's downsampling both start from silence.
        upsamplerFor (factor).reset();
        tapeProcessor.resetDownsampling (factor);
    }

    tapeProcessor.setOversampled (factor > 1);
}

juce::AudioBuffer<float> GuipluginAudioProcessor::oversampledView (const juce::AudioBuffer<float>& part, int factor)
{
    // A view over the oversampled scratch, factor times longer than the part: 512 samples at 8×
    // take 4096.
    return { oversampled.getArrayOfWritePointers(), juce::jmin (part.getNumChannels(), oversampled.getNumChannels()),
             part.getNumSamples() * factor };
}

void GuipluginAudioProcessor::processChain (juce::AudioBuffer<float>& part, const BlockSettings& settings,
                                            const BlockChanges& changes, int partStart)
{
    // The power's dry side: the input, delayed as the oversampled path delays it. Fed on every
    // block, so it holds the recent input whenever the power switches.
    copyToScratch (part, dryInput);
    // The dry side is fed on every part, with the power on or off.
    dryDelay.process (dryInput.getArrayOfWritePointers(), juce::jmin (part.getNumChannels(), dryInput.getNumChannels()),
                      part.getNumSamples(), changes.latencyBefore, changes.latencyNow, partStart, changes.blockLength);

    juce::dsp::AudioBlock<float> block (part);
    juce::dsp::ProcessContextReplacing<float> context (block);

    // Input gain comes first, so INPUT drives both the filters and the saturating stages.
    inputGain.process (context);
    runFilters (part, settings, changes, partStart);

    // For the whole block of an oversampling change, the crossfading path replaces the normal
    // stages.
    if (changes.oversampling)
        runChoiceChange (part, settings, changes, partStart);
    else
        runSaturatingStages (part, settings, changes, partStart);

    // Crosstalk and output gain run at the host rate, after the saturating stages.
    crosstalkProcessor.process (part);
    outputGain.process (context);

    if (changes.power)
    {
        // Power coming on fades from the dry copy to the processed signal; going off fades the
        // other way.
        if (settings.powerOn)
            fade (part, dryInput, part, partStart, changes.blockLength);
        else
            fade (part, part, dryInput, partStart, changes.blockLength);
    }

    // The meters see the output after any power fade.
    updateMeters (part);
}

void GuipluginAudioProcessor::runFilters (juce::AudioBuffer<float>& part, const BlockSettings& settings,
                                          const BlockChanges& changes, int partStart)
{
    // Uses the same thresholds as changesFrom.
    const auto lowPassOn = settings.lowPassHz < lowPassOpenHz;
    const auto highPassOn = settings.highPassHz > highPassOpenHz;

    if (changes.lowPass || changes.highPass)
    {
        // `wasOn` is derived: a toggled filter was in the opposite state, an untoggled one in the
        // same; a low pass that just came in has `wasOn` false.
        runFilter (lowPassFilter, lowPassOn != changes.lowPass, lowPassOn, changes.lowPass, part, changes, partStart);
        runFilter (highPassFilter, highPassOn != changes.highPass, highPassOn, changes.highPass, part, changes, partStart);
        // While a filter is toggling, the two filters run one after the other rather than through
        // the fused series call.
        return;
    }

    juce::dsp::AudioBlock<float> block (part);
    juce::dsp::ProcessContextReplacing<float> context (block);

    // With both filters in the chain, they run through one fused series call.
    if (lowPassOn && highPassOn)
        FusedLadderFilter::processInSeries (lowPassFilter, highPassFilter, context);
    else if (lowPassOn)
        lowPassFilter.process (context);
    else if (highPassOn)
        highPassFilter.process (context);
}

// A filter that comes into the chain (or leaves it) fades in (or out) over the block; it runs once.
void GuipluginAudioProcessor::runFilter (FusedLadderFilter& filter, bool wasOn, bool isOn, bool toggled,
                                         juce::AudioBuffer<float>& part, const BlockChanges& changes, int partStart)
{
    // A filter out of the chain both before and now is skipped.
    if (! wasOn && ! isOn)
        return;

    if (toggled)
        copyToScratch (part, stageScratch);

    // Going out, the filter runs on the scratch copy and the part stays dry, so the fade goes from
    // filtered to dry; coming in, the scratch keeps the dry signal and the filter runs on the
    // part.
    auto& filtered = toggled && wasOn ? stageScratch : part;
    juce::dsp::AudioBlock<float> block (filtered.getArrayOfWritePointers(), (size_t) part.getNumChannels(),
                                        (size_t) part.getNumSamples());
    filter.process (juce::dsp::ProcessContextReplacing<float> (block));

    if (toggled)
        fade (part, stageScratch, part, partStart, changes.blockLength);
}

void GuipluginAudioProcessor::runSaturatingStages (juce::AudioBuffer<float>& part, const BlockSettings& settings,
                                                   const BlockChanges& changes, int partStart)
{
    const auto factor = oversamplingFactor (settings.oversamplingIndex);

    if (factor == 1)
    {
        // At 1× the bias and the compressor run on the part itself, then the tape stage runs in
        // place.
        runBiasAndCompressor (part, settings, changes, partStart, 1);
        tapeProcessor.process (part);
        return;
    }

    auto signal = oversampledView (part, factor);
    // Upsampled into the scratch view; partStart is scaled by the factor so the fades stay in step
    // with the host-rate position.
    upsamplerFor (factor).up (part.getArrayOfReadPointers(), signal.getArrayOfWritePointers(), signal.getNumChannels(),
                              part.getNumSamples());
    runBiasAndCompressor (signal, settings, changes, partStart * factor, factor);
    // The tape stage gets both the oversampled signal and the host-rate part.
    tapeProcessor.process (signal, factor, part);
}

// The previous choice's path runs on a copy with the previous block's bias and COMP, the new one on
// the part; the part fades from the one to the other before the machine's linear rest.
void GuipluginAudioProcessor::runChoiceChange (juce::AudioBuffer<float>& part, const BlockSettings& settings,
                                               const BlockChanges& changes, int partStart)
{
    // The copy is taken before either path runs, so both start from the same input.
    copyToScratch (part, choiceScratch);
    juce::AudioBuffer<float> previousPath (choiceScratch.getArrayOfWritePointers(),
                                           juce::jmin (part.getNumChannels(), choiceScratch.getNumChannels()),
                                           part.getNumSamples());

    // The outgoing path uses the old factor, bias and COMP and the copied compressor; the incoming
    // one uses the current settings and the live compressor.
    runSaturation (previousPath, changes.factorBefore, changes.biasBefore, changes.compBefore, outgoingCompressor,
                   settings.invertPolarity);
    runSaturation (part, oversamplingFactor (settings.oversamplingIndex), settings.bias, settings.comp, compressor,
                   settings.invertPolarity);
    // The crossfaded result then goes through the machine's remaining linear stages once.
    fade (part, previousPath, part, partStart, changes.blockLength);
    tapeProcessor.finish (part);
}

void GuipluginAudioProcessor::runSaturation (juce::AudioBuffer<float>& part, int factor, float bias, float comp,
                                             TapeCompressor& stage, bool invertPolarity)
{
    const auto numChannels = getTotalNumOutputChannels();
    // Both paths above share the `oversampled` scratch, so the outgoing path finishes before the
    // incoming one overwrites it.
    auto signal = factor == 1 ? juce::AudioBuffer<float> (part.getArrayOfWritePointers(), part.getNumChannels(),
                                                          part.getNumSamples())
                              : oversampledView (part, factor);

    if (factor > 1)
        upsamplerFor (factor).up (part.getArrayOfReadPointers(), signal.getArrayOfWritePointers(), signal.getNumChannels(),
                                  part.getNumSamples());

    // The channel count is the output's, not the signal's.
    TapeProcessor::applyBiasSaturation (signal, numChannels, bias, invertPolarity);
    stage.processOversampled (signal, numChannels, comp, factor);
    tapeProcessor.saturate (signal, factor, part);
}

// `signal` runs at `factor` times the host rate; so do the fades of a change of bias or COMP.
void GuipluginAudioProcessor::runBiasAndCompressor (juce::AudioBuffer<float>& signal, const BlockSettings& settings,
                                                    const BlockChanges& changes, int partStart, int factor)
{
    const auto numChannels = getTotalNumOutputChannels();
    // The fade spans the block at the oversampled rate: 512 samples at 4× fade over 2048.
    const auto fadeLength = changes.blockLength * factor;
    // The old-setting copy lives in stageScratch, sized for the highest factor.
    juce::AudioBuffer<float> previous (stageScratch.getArrayOfWritePointers(),
                                       juce::jmin (signal.getNumChannels(), stageScratch.getNumChannels()),
                                       signal.getNumSamples());

    if (changes.bias)
    {
        // The copy takes the old bias, the signal the new one, and the fade blends them.
        copyToScratch (signal, previous);
        TapeProcessor::applyBiasSaturation (previous, numChannels, changes.biasBefore, settings.invertPolarity);
    }

    TapeProcessor::applyBiasSaturation (signal, numChannels, settings.bias, settings.invertPolarity);

    if (changes.bias)
        fade (signal, previous, signal, partStart, fadeLength);

    // The compressor's copy is taken after the bias fade, so the old and new compressors see the
    // same input.
    if (changes.comp)
    {
        copyToScratch (signal, previous);
        // The outgoing compressor advances its own state on the copy, leaving the live one
        // untouched.
        outgoingCompressor.processOversampled (previous, numChannels, changes.compBefore, factor);
    }

    compressor.processOversampled (signal, numChannels, settings.comp, factor);

    if (changes.comp)
        fade (signal, previous, signal, partStart, fadeLength);
}

void GuipluginAudioProcessor::copyToScratch (const juce::AudioBuffer<float>& part, juce::AudioBuffer<float>& scratch) const
{
    // Only the channels both buffers have are copied.
    for (auto channel = 0; channel < juce::jmin (part.getNumChannels(), scratch.getNumChannels()); ++channel)
        scratch.copyFrom (channel, 0, part, channel, 0, part.getNumSamples());
}

void GuipluginAudioProcessor::fade (juce::AudioBuffer<float>& out, const juce::AudioBuffer<float>& from,
                                    const juce::AudioBuffer<float>& to, int partStart, int blockLength) const
{
    const auto numSamples = out.getNumSamples();
    // At sample j of the host block the `to` weight is (j + 1) / blockLength: a 4-sample block
    // gives 0.25, 0.5, 0.75 and 1.0, and a part starting at 2 resumes at 0.75.
    const auto step = 1.0f / (float) juce::jmax (1, blockLength);
    const auto numChannels = std::min ({ out.getNumChannels(), from.getNumChannels(), to.getNumChannels() });

    for (auto channel = 0; channel < numChannels; ++channel)
    {
        auto* o = out.getWritePointer (channel);
        const auto* a = from.getReadPointer (channel);
        const auto* b = to.getReadPointer (channel);

        for (auto i = 0; i < numSamples; ++i)
            o[i] = a[i] + step * (float) (partStart + i + 1) * (b[i] - a[i]);
    }
}

void GuipluginAudioProcessor::updateMeters (const juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();
    // With one channel the right meter mirrors the left.
    const auto hasRight = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels()) >= 2;
    auto rmsLeft = 0.0f;
    auto rmsRight = 0.0f;

    if (numSamples > 0)
    {
        const auto* left = buffer.getReadPointer (0);
        const auto* right = hasRight ? buffer.getReadPointer (1) : left;
        auto peakLeft = 0.0f;
        auto peakRight = 0.0f;

        // Local copies keep both envelopes in registers: the samples could alias them otherwise.
        auto detectorLeft = *peakDetectorLeft;
        auto detectorRight = *peakDetectorRight;

        // The local detector copies are written back after the loop, so the envelopes carry over
        // to the next block.
        for (auto i = 0; i < numSamples; ++i)
        {
            // Samples are divided by the headroom: a peak of 1.5 reads as 1.0.
            peakLeft = detectorLeft.tick (left[i] / meterHeadroom);
            peakRight = detectorRight.tick (right[i] / meterHeadroom);
        }

        *peakDetectorLeft = detectorLeft;
        *peakDetectorRight = detectorRight;
        // The peak stored is the envelope's value at the block's last sample.
        outputLevelLeft.peak.store (peakLeft);
        outputLevelRight.peak.store (peakRight);

        // This block's RMS, which the detectors combine over their window.
        rmsLeft = buffer.getRMSLevel (0, 0, numSamples);
        rmsRight = hasRight ? buffer.getRMSLevel (1, 0, numSamples) : rmsLeft;
    }

    // An empty block adds zero, so the RMS readings fall while no audio arrives.
    rmsDetectorLeft.addBlockRMS (rmsLeft);
    rmsDetectorRight.addBlockRMS (rmsRight);
    outputLevelLeft.rms.store (rmsDetectorLeft.getRMSLevel());
    outputLevelRight.rms.store (rmsDetectorRight.getRMSLevel());
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The host's entry point, which uses the default preset folder and installs the factory
    // presets on first start.
    return new GuipluginAudioProcessor();
}
