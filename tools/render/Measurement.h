#pragma once

#include "Aliasing.h"

#include "plugin/PluginProcessor.h"

#include <functional>
#include <vector>

// One setting checked the way an engineer checks a preset before shipping it:
// - loudness: stereo pink noise (20 Hz to 20 kHz) at -18 dBFS RMS, out RMS against in RMS, over one
//   whole period of the noise after a first period has let every stage settle; the same period's
//   spectra give the change in each octave band;
// - distortion: the THD of a 1 kHz sine at -18 dBFS, as the analysis measures it;
// - headroom: the output's peak for inputs that peak at -6 dBFS (the pink noise, the demo song and
//   sines low, mid and high);
// - soundness: every output sample finite, and the DC (mean) of the pink noise's output;
// - aliasing: the strongest component that a 9 kHz sine at -6 dBFS folds back below half the rate.
struct OctaveBand
{
    double centreHz = 0.0;
    double changeDb = 0.0;
};

struct PeakReading
{
    juce::String signal;
    double outputPeakDbfs = 0.0;
};

struct Measurement
{
    double sampleRate = 0.0;
    double noiseRmsDbfs = 0.0;    // the pink noise's level in
    double levelChangeDb = 0.0;   // out RMS - in RMS, pink noise
    double demoLevelChangeDb = 0.0; // out RMS - in RMS, demo song at -6 dBFS peak
    double dcDbfs = 0.0;          // the larger channel mean of the pink noise's output
    std::vector<OctaveBand> octaveBands;
    double thdDb = 0.0;           // 1 kHz at `thdLevelDbfs`
    double thdLevelDbfs = 0.0;
    double inputPeakDbfs = 0.0;   // of every headroom signal
    std::vector<PeakReading> peaks;
    bool allFinite = true;
    AliasReading aliasing;

    double highestPeakDbfs() const;
};

// `configure` brings each fresh processor to the settings to measure (preset, --set values).
Measurement measure (double sampleRate, const std::function<void (GuipluginAudioProcessor&)>& configure);

// The figures as text, one line per kind of reading.
juce::String formatMeasurement (const Measurement& measurement, const juce::String& settings);
