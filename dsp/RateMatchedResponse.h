#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// An impulse response voiced at one sample rate, drawn again for another: the response at the new
// rate whose frequency response matches the original's (in level and phase) up to 20 kHz, or 40 %
// of the new rate where that is lower. It starts where the original starts, so it adds no latency
// and no pre-ringing; each channel's gain at 1 kHz is exactly the original's. Going up from 44.1 kHz
// the match holds to 16 kHz within a few tenths of a decibel and a degree; going down, a response
// that starts with a fraction of a new sample's delay is matched less closely near the band's top.
//
// A band-limited resampling cannot do this without delay: its kernel rings before every sample,
// and a one- or two-sample response (a gain and a hint of a delay) would lose that ringing and
// several dB with it. Instead the new response is the causal one closest to the original in the
// least-squares sense, over a band weighted 1 up to the passband edge and 1/1000 above it, which
// also keeps the new response's ultrasonic band quiet. The normal equations of that fit form a
// symmetric Toeplitz system, solved by Levinson's recursion in double precision.
namespace RateMatchedResponse
{
// The frequency at which each channel's gain is pinned to the original's, Hz.
inline constexpr double levelFrequencyHz = 1000.0;

// Not for the audio thread: allocates, and the longest responses here (470 samples at 44.1 kHz)
// take about 6 ms to draw at 192 kHz. A reference without samples gives one without samples.
juce::AudioBuffer<float> design (const juce::AudioBuffer<float>& reference, double referenceRate, double targetRate);
} // namespace RateMatchedResponse
