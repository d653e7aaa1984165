#pragma once

#include <juce_graphics/juce_graphics.h>

// What the editor window paints itself, around and over its children, at scale s (width / 967).
namespace WindowPainting
{
// "OVX" left of the oversampling box, when the clip reaches it.
void oversamplingCaption (juce::Graphics& g, float s);
// The panel picture below the top bar, filling the window's width. `cache` keeps the picture made
// for the size on screen and is made again when that size changes.
void background (juce::Graphics& g, const juce::Image& picture, juce::Image& cache, juce::Point<int> windowSize);
// The "BYPASSED" cover while the main power is off.
void bypassOverlay (juce::Graphics& g, juce::Rectangle<float> window, float s);
} // namespace WindowPainting
