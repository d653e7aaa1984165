#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Pictures resampled once to the size they take on screen: a repaint then copies pixels instead of
// resampling a large picture (the meters repaint 30 times a second, over the panel).
namespace ScaledPictures
{
// `area` of `source` drawn into a picture of `pixelSize`, with the resampling a direct draw uses.
juce::Image render (const juce::Image& source, juce::Rectangle<int> area, juce::Point<int> pixelSize);

// Device pixels per unit of the context (the window's scale and the display's).
float pixelScale (juce::Graphics& g);

// Draws a picture rendered at `pixelScale` into `destination` (units of g): a plain copy when
// `destination`'s corner lies on a device pixel.
void drawRendered (juce::Graphics& g, const juce::Image& rendered, juce::Point<float> destination, float scale);
} // namespace ScaledPictures
