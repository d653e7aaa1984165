#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pictures
{
// The maker's mark: a tape reel with three windows and a hub, filled even-odd (the windows and the
// hub are holes). Drawn on the panel's badge, as the editor's logo and as the application's icon.
juce::Path reelMark (juce::Point<float> centre, float radius);
} // namespace pictures
