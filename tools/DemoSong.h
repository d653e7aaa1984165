#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A short piece of music-like material made in code, for hearing the tape machines without a
// recording at hand: eight seconds at 120 bpm, stereo: a four-chord electric piano, a bass line,
// kick, snare and hi-hats, peaking at -6 dBFS. The same samples every time at a given rate.
juce::AudioBuffer<float> makeDemoSong (double sampleRate);
