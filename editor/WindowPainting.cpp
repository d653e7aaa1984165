/*
 * Paints the editor window's caption, its background picture and the bypass cover, each sized by
 * the scale s. The background is resampled through ScaledPictures into a cache keyed by its
 * device-pixel size, so repaints at an unchanged size only copy pixels. The caption and the
 * overlay text grow and shift with s.
 */
#include "editor/WindowPainting.h"

#include "editor/EditorLayout.h"
#include "editor/ScaledPictures.h"

namespace
{
// The whole background picture, from its origin, is the area that gets resampled.
constexpr int backgroundWidth = 1934, backgroundHeight = 880;
constexpr float captionHeight = 12.0f;  // "OVX", in base units
constexpr float captionKerning = 0.1f;
constexpr float overlayTitleHeight = 60.0f;
constexpr float overlayHintHeight = 20.0f;
constexpr float overlayTitleRise = 20.0f; // above the centre, in base units
constexpr float overlayHintDrop = 30.0f;  // below the centre
} // namespace

namespace WindowPainting
{
void oversamplingCaption (juce::Graphics& g, float s)
{
    const auto caption = EditorLayout::toWindowPixels (EditorLayout::oversamplingCaption, s);

    // Repaints that do not reach the caption, such as meter updates elsewhere, skip the font setup
    // and the text layout.
    if (! g.clipRegionIntersects (caption))
        return;

    g.setFont (juce::Font (captionHeight * s, juce::Font::plain).withExtraKerningFactor (captionKerning));
    g.setColour (juce::Colours::white.withAlpha (0.7f));
    g.drawText ("OVX", caption, juce::Justification::centred, true);
}

void background (juce::Graphics& g, const juce::Image& picture, juce::Image& cache, juce::Point<int> windowSize)
{
    if (! picture.isValid())
        return;

    const auto s = EditorLayout::scaleForWidth (windowSize.x);
    // The top bar's height in window units, truncated; the picture starts there.
    const auto top = (int) ((float) EditorLayout::topBarHeight * s);
    const auto pixels = ScaledPictures::pixelScale (g);
    // Device pixels of the area below the bar: a 967 × 500 window with a 40-unit bar at pixel
    // scale 2 gives 1934 × 920.
    const juce::Point<int> size { juce::roundToInt ((float) windowSize.x * pixels),
                                  juce::roundToInt ((float) (windowSize.y - top) * pixels) };

    // An image's bounds start at 0,0, so their bottom-right is its size; an empty cache has size
    // 0,0 and is rendered on the first paint. The picture is stretched to the size, not kept in
    // proportion.
    if (cache.getBounds().getBottomRight() != size)
        cache = ScaledPictures::render (picture, { backgroundWidth, backgroundHeight }, size);

    // The pixel scale comes from the same context that sized the cache, so the cached picture
    // lands one pixel per device pixel.
    ScaledPictures::drawRendered (g, cache, { 0.0f, (float) top }, pixels);
}

void bypassOverlay (juce::Graphics& g, juce::Rectangle<float> window, float s)
{
    // The dimming fills the whole clip of g, not only `window`.
    g.fillAll (juce::Colours::black.withAlpha (0.8f));

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (overlayTitleHeight * s, juce::Font::bold));
    // The title is centred 20 × s above the window's centre and the hint 30 × s below it.
    g.drawText ("BYPASSED", window.translated (0.0f, -overlayTitleRise * s), juce::Justification::centred, true);

    g.setColour (juce::Colours::white.withAlpha (0.6f));
    g.setFont (juce::Font (overlayHintHeight * s, juce::Font::plain));
    g.drawText ("Click anywhere to activate", window.translated (0.0f, overlayHintDrop * s), juce::Justification::centred,
                true);
}
} // namespace WindowPainting
