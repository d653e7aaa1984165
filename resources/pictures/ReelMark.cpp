/*
 * Builds the reel as one path: an outer disc with three windows and a hub inside it, set to
 * even-odd filling so those inner circles stay holes.
 */
#include "ReelMark.h"

#include "Materials.h"

namespace pictures
{
juce::Path reelMark (juce::Point<float> centre, float radius)
{
    juce::Path reel;
    reel.addEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);

    for (int i = 0; i < 3; ++i)
    {
        // Centred at 0.54 with radius 0.29, each window spans 0.25 to 0.83 of the radius, so it
        // clears both the hub (0.11) and the rim.
        const auto window = polar (centre, radius * 0.54f, 120.0f * (float) i);
        const auto r = radius * 0.29f;
        reel.addEllipse (window.x - r, window.y - r, 2.0f * r, 2.0f * r);
    }

    const auto hub = radius * 0.11f;
    reel.addEllipse (centre.x - hub, centre.y - hub, 2.0f * hub, 2.0f * hub);
    reel.setUsingNonZeroWinding (false);
    return reel;
}
} // namespace pictures
