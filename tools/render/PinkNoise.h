#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Stereo pink noise from 20 Hz to 20 kHz, made in the frequency domain: every bin of one period
// gets the magnitude 1/sqrt(f) and a random phase, so each octave holds the same power, nothing
// lies outside the band, and the signal repeats seamlessly after its 2^order samples. The two
// channels are independent. Scaled to `rmsDbfs` over both channels; the same samples every time.
juce::AudioBuffer<float> makePinkNoise (double sampleRate, int order, double rmsDbfs);

inline constexpr double pinkNoiseLowestHz = 20.0, pinkNoiseHighestHz = 20000.0;
