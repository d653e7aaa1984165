#pragma once

#include <juce_dsp/juce_dsp.h>

// A gain in dB whose changes glide over a set time, evenly in dB: two gains that move in opposite
// directions together (INPUT and OUTPUT with the gain lock) keep their product on the way, where
// gains gliding in amplitude would swell by up to 13 dB for a 24 dB change. A new instance starts
// silent and fades in, evenly in amplitude, to the first gain it is given.
class RampedGain
{
public:
    // Keeps the present gain; a glide in progress ends at once.
    void prepare (const juce::dsp::ProcessSpec& spec);
    void setRampDurationSeconds (double seconds) noexcept;

    void setGainDecibels (float decibels) noexcept;
    float getCurrentGain() const noexcept { return current; }

    // Ends a glide in progress at its target.
    void reset() noexcept;

    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

private:
    void startGlide() noexcept;

    double sampleRate = 44100.0, rampSeconds = 0.05;
    int rampLength = 0;
    float current = 0.0f, target = 0.0f;
    float step = 0.0f;        // added per sample while fading in from silence
    float ratio = 1.0f;       // multiplied per sample while gliding between two gains
    bool fadingIn = false;
    int remaining = 0;
};
