#pragma once

#include "Aliasing.h"
#include "Analysis.h"
#include "RateComparison.h"

#include <juce_graphics/juce_graphics.h>

// The analysis drawn as a picture: the magnitude responses above, the distortion against input
// level below, one colour per machine type, slow dashed and fast solid. `settings` names the base
// settings the machines were measured with. A comparison of several rates adds a third panel, every
// machine's level at 1 kHz against the sample rate (the picture grows by its height). An aliasing
// result adds the spectrum of its driven tone at each oversampling choice as the last panel.
juce::Image drawChart (const AnalysisResult& result, const juce::String& settings, const RateComparison& comparison = {},
                       const AliasingResult& aliasing = {});

// The picture as PNG bytes.
juce::MemoryBlock encodePng (const juce::Image& image);
