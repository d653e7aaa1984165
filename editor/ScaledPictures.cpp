/*
 * Renders an area of a picture once into a picture of a given pixel size, then draws that result
 * scaled down by the device pixel scale, so one rendered pixel covers one device pixel.
 */
#include "editor/ScaledPictures.h"

namespace ScaledPictures
{
juce::Image render (const juce::Image& source, juce::Rectangle<int> area, juce::Point<int> pixelSize)
{
    const auto format = source.hasAlphaChannel() ? juce::Image::ARGB : juce::Image::RGB;
    // At least 1 × 1, so a zero size still yields a valid image; cleared first, so transparent
    // source areas stay transparent.
    juce::Image picture (format, juce::jmax (1, pixelSize.x), juce::jmax (1, pixelSize.y), true);
    juce::Graphics g (picture);
    g.drawImage (source, 0, 0, picture.getWidth(), picture.getHeight(), area.getX(), area.getY(), area.getWidth(),
                 area.getHeight(), false);
    return picture;
}

float pixelScale (juce::Graphics& g)
{
    return g.getInternalContext().getPhysicalPixelScaleFactor();
}

void drawRendered (juce::Graphics& g, const juce::Image& rendered, juce::Point<float> destination, float scale)
{
    // At a scale of 2, a picture 200 pixels wide covers 100 units.
    g.drawImageTransformed (rendered, juce::AffineTransform::scale (1.0f / scale).translated (destination), false);
}
} // namespace ScaledPictures
