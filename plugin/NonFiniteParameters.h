#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A stored value of "nan" (in a preset or a host's saved state) would reach a parameter as NaN, and
// block processing would turn the whole output into NaN; one out of range (infinity among them)
// would trip JUCE's range assertions. Before a stored state reaches the parameters, every
// parameter entry of `state` whose value is NaN takes the parameter's default, and every other
// value is limited to the parameter's range, as the parameter itself would limit it.
void limitStoredParameterValues (juce::ValueTree& state, const juce::AudioProcessor& processor);
