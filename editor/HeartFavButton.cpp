/*
 * Draws the favourite heart as a path built once in a unit square and fitted at paint time into
 * the button less a 6-unit inset. The favourite flag chooses between a filled heart and a thin
 * outline, and hovering raises the opacity of either.
 */
#include "editor/HeartFavButton.h"

#include "editor/Palette.h"

namespace
{
constexpr float heartInset = 6.0f;
constexpr float outlineThickness = 1.5f;
} // namespace

const juce::Colour HeartFavButton::favoriteColour = Palette::favourite;

HeartFavButton::HeartFavButton()
{
    // Four cubic curves run from the bottom point round each lobe and back. Keeping the path in
    // 0..1 lets getTransformToScaleToFit size it to any button.
    heartPath.startNewSubPath (0.5f, 0.9f);
    heartPath.cubicTo (0.5f, 0.9f, 0.0f, 0.55f, 0.0f, 0.35f);
    heartPath.cubicTo (0.0f, 0.1f, 0.25f, 0.0f, 0.5f, 0.25f);
    heartPath.cubicTo (0.75f, 0.0f, 1.0f, 0.1f, 1.0f, 0.35f);
    heartPath.cubicTo (1.0f, 0.55f, 0.5f, 0.9f, 0.5f, 0.9f);
    heartPath.closeSubPath();
}

void HeartFavButton::setFavoriteState (bool isFavorite)
{
    // Repaints only when the state really changes.
    if (isFavorite != favoriteState)
    {
        favoriteState = isFavorite;
        repaint();
    }
}

void HeartFavButton::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    // In a 30 by 30 button the heart fits an 18 by 18 square at 6,6. Below 12 units the area
    // shrinks to zero instead of going negative.
    const juce::Rectangle<float> area { bounds.getX() + heartInset, bounds.getY() + heartInset,
                                        juce::jmax (0.0f, bounds.getWidth() - 2.0f * heartInset),
                                        juce::jmax (0.0f, bounds.getHeight() - 2.0f * heartInset) };
    const auto transform = heartPath.getTransformToScaleToFit (area, true, juce::Justification::centred);

    if (favoriteState)
    {
        g.setColour (favoriteColour.withAlpha (isHovered ? 1.0f : 0.85f));
        g.fillPath (heartPath, transform);
    }
    else
    {
        g.setColour (juce::Colours::white.withAlpha (isHovered ? 0.6f : 0.3f));
        g.strokePath (heartPath, juce::PathStrokeType (outlineThickness), transform);
    }
}
