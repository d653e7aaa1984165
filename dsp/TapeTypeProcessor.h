#pragma once

#include "dsp/FftwRealtimeSupport.h"
#include "dsp/Oversampler.h"
#include "dsp/StereoBiquad.h"
#include "dsp/TapeSlotTable.h"
#include "dsp/TapeType.h"

#include <juce_dsp/juce_dsp.h>

// The colouring chain of one machine type at one tape speed: drive, arc-tangent saturation, a fixed
// 25 Hz low-shelf cut, the convolution with that slot's embedded impulse response, make-up gain.
//
// At the reference rate (44.1 kHz) the convolution loads the slot's file as the slot table says and
// the shelf is JUCE's single-precision filter. At any other rate the chain plays the response it
// plays at the reference rate, drawn again for the rate (RateMatchedResponse), and runs the shelf in
// double precision: JUCE's own resampling would change the level by about 3 dB per doubling of the
// rate and the top octave by several dB, and float cannot hold a 25 Hz shelf at 192 kHz.
class TapeTypeProcessor
{
public:
    // Requests the slot's response from JUCE's loader; a pair outside the table loads none. The
    // first form gives the chain a loader thread of its own, the second shares `loader` (which
    // must outlive the chain, and whose chains are all used from one thread at a time).
    TapeTypeProcessor (TapeType type, TapeSpeed speed);
    TapeTypeProcessor (TapeType type, TapeSpeed speed, juce::dsp::ConvolutionMessageQueue& loader);

    // Away from the reference rate the first call captures the response as played there, and each
    // change of rate draws the response again (at most about 6 ms for the longest, at 192 kHz).
    void prepare (double sampleRate, int samplesPerBlock);

    // 1 or 2 channels, at most samplesPerBlock samples, in place: saturate, then colour.
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    // The drive and the saturation on `signal` (in place) at `factor` (1, 2, 4 or 8) times the host
    // rate, brought back to the host rate into `hostRate`, whose sample count sets the length. With
    // a factor of 1 `signal` must be `hostRate` itself.
    void saturate (juce::AudioBuffer<float>& signal, int factor, juce::AudioBuffer<float>& hostRate) noexcept;

    // The linear rest of the chain at the host rate, in place: shelf, convolution, make-up.
    void colour (juce::AudioBuffer<float>& buffer) noexcept;

    // Oversampled, the shelf runs in double precision at every rate: float rounding in a 25 Hz
    // shelf at 44.1 kHz leaves a low rumble about 70 dB below a loud tone, above what the
    // oversampling leaves of aliases. The response stays that of "off"; the running state carries over.
    void setOversampled (bool oversampled) noexcept;

    // Clears the down-sampling of `factor`, before it starts again after another choice ran.
    void resetDownsampling (int factor) noexcept;

    // 0 for every slot: the convolution runs in zero-latency mode.
    int getLatency() const;

    // True once the convolution runs the slot's own response rather than JUCE's unit impulse. JUCE
    // loads responses on a background thread, and its prepare finishes every load queued before it
    // (waiting for one the loader is working on) and installs the engine built from it, so this
    // holds from the first prepare on.
    bool hasResponse() const noexcept;

private:
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    using PreciseCoefficients = juce::dsp::IIR::Coefficients<double>;

    void requestResponse (TapeType type, TapeSpeed speed);
    void loadSlotFile();
    void useResponseFor (double sampleRate);
    void captureReferenceResponse();
    Oversampler& downsamplerFor (int factor) noexcept;

    StereoBiquad lowShelf; // a ProcessorDuplicator of juce::dsp::IIR::Filter, sample for sample
    // Zero latency. The first samples of a response run in partitions of the host's block, the rest
    // in partitions of this many: small host blocks cost little more per sample than large ones.
    static constexpr int headSamples = 512;
    juce::dsp::Convolution convolution { juce::dsp::Convolution::NonUniform { headSamples } };
    float drive = 1.0f;                       // linear, before the saturation
    float makeup = 1.0f;                      // linear, at the end of the chain
    float shelfFrequency = 10.0f;             // Hz
    float shelfGain = 1.0f;                   // linear

    PreciseStereoBiquad preciseLowShelf; // the shelf away from the reference rate
    std::array<Oversampler, 3> downsamplers { Oversampler (2), Oversampler (4), Oversampler (8) }; // from 2, 4 and 8 times the host rate
    FftwRealtimeSupport fftScratch; // the convolution's FFT buffers on the audio thread
    const TapeSlotTable::Slot* slot = nullptr; // nullptr for a pair outside the table
    juce::AudioBuffer<float> referenceResponse; // as the convolution plays it at the reference rate
    double responseRate = TapeSlotTable::referenceRate; // the rate the loaded response is drawn for
    bool atReferenceRate = true;
    bool oversampledNow = false;
    bool usesPreciseShelf() const noexcept { return ! atReferenceRate || oversampledNow; }
    bool responseRequested = false;
    bool prepared = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TapeTypeProcessor)
};
