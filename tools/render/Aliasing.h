#pragma once

#include "plugin/PluginProcessor.h"

#include <functional>
#include <vector>

// How much a driven tone folds back below half the rate: a sine with a whole number of cycles in
// the window runs through the processor until it has settled; in the spectrum of one window every
// harmonic and every folded component lies on a bin of its own, so none leaks into another.
struct AliasReading
{
    double toneHz = 0.0;
    double strongestAliasDb = 0.0; // relative to the tone: the strongest component that is neither it nor a harmonic
    double strongestAliasHz = 0.0;
};

struct AliasSpectrum
{
    int choice = 0;                 // the "os" index: off, 2x, 4x, 8x
    std::vector<double> levelsDb;   // relative to the tone, at AliasingResult::frequenciesHz
    AliasReading reading;
};

struct AliasingResult
{
    double sampleRate = 0.0;
    double toneHz = 0.0;
    double toneLevelDbfs = 0.0;
    std::vector<double> frequenciesHz; // every bin from 0 to half the rate
    std::vector<AliasSpectrum> choices;
};

// A 9 kHz sine at -6 dBFS through one processor brought to its settings by `configure`.
AliasReading measureAliasing (double sampleRate, const std::function<void (GuipluginAudioProcessor&)>& configure);

// The same tone through type A at Fast driven 12 dB, at every oversampling choice.
AliasingResult analyseAliasing (double sampleRate);

// The strongest alias at each choice, as lines of text.
juce::String formatAliasingTable (const AliasingResult& result);
