#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's pictures and font, embedded in the binary.
namespace EmbeddedResources
{
// Decoded once by JUCE's image cache, which hands out shared copies while any is in use; an
// invalid image when the resource is missing or does not decode.
juce::Image image (const char* resourceName);

// The oversampling box's typeface, made from the embedded font. Each call makes a new one: keep it.
juce::Typeface::Ptr createPanelTypeface();
} // namespace EmbeddedResources
