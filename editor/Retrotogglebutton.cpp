/*
 * Paints itself by stretching one half of a two-frame picture over its bounds, choosing the half
 * from the toggle state and ignoring the hover and press flags.
 */
#include "editor/Retrotogglebutton.h"

Retrotogglebutton::Retrotogglebutton (const juce::String& buttonName) : juce::ToggleButton (buttonName) {}

void Retrotogglebutton::setStripImage (juce::Image twoFramePicture)
{
    stripImage = std::move (twoFramePicture);
    repaint();
}

void Retrotogglebutton::paintButton (juce::Graphics& g, bool, bool)
{
    // With no picture set, nothing is drawn.
    if (! stripImage.isValid())
        return;

    // Integer division: a 41-row picture gives 20-row frames and leaves its last row unused.
    const auto frameHeight = stripImage.getHeight() / 2;
    const auto sourceY = getToggleState() ? frameHeight : 0;
    g.drawImage (stripImage, 0, 0, getWidth(), getHeight(), 0, sourceY, stripImage.getWidth(), frameHeight, false);
}
