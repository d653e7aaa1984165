/*
 * Maps a slider value to one frame of a knob's film strip and draws that frame. One look-and-feel
 * class serves every knob: the table entry given at construction supplies the picture, the frame
 * sizes and the skew. The drag bubble is drawn as a dark rounded box.
 */
#include "editor/KnobLookAndFeel.h"

#include "editor/EmbeddedResources.h"

#include <cmath>

namespace
{
constexpr float bubbleCornerSize = 6.0f;
const juce::Colour bubbleFill = juce::Colours::black.withAlpha (0.92f);
const juce::Colour bubbleOutline = juce::Colours::white.withAlpha (0.15f);
} // namespace

int FilmStripKnobs::frameForValue (const FilmStripKnobSpec& spec, double value, double minimum, double maximum)
{
    auto position = (value - minimum) / (maximum - minimum);

    // Skews so that the centre value lands halfway. For a 20 to 20000 range with a centre of 5000,
    // the exponent is about 0.499, so 5000 maps near position 0.5, which is about frame 64.
    if (spec.centreValue != linear)
    {
        // The exponent is rounded to single precision, as the strips' frame numbers were worked out.
        const auto skew = (float) (std::log (0.5) / std::log ((spec.centreValue - minimum) / (maximum - minimum)));
        position = std::pow (position, (double) skew);
    }

    const auto lastFrame = numFrames - 1;
    // Rounding up sends any value above the minimum to at least frame 1. For example, a linear 0
    // to 10 knob at 0.05 gives 0.005 × 128 = 0.64, which becomes frame 1. The clamp catches values
    // outside the range.
    return juce::jlimit (0, lastFrame, (int) std::ceil (position * lastFrame));
}

FilmStripKnobLookAndFeel::FilmStripKnobLookAndFeel (const FilmStripKnobSpec& knobSpec)
    : spec (knobSpec), strip (EmbeddedResources::image (knobSpec.resourceName))
{
    // The drag pop-up draws its value text in this colour.
    setColour (juce::TooltipWindow::textColourId, juce::Colours::white);
}

void FilmStripKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int, int, float, float, float,
                                                 juce::Slider& slider)
{
    if (! strip.isValid())
        return;

    // Draws at x, y using the table's drawn size and ignores the slider's width and height. The
    // source frame starts frameHeight × frame pixels down the strip.
    const auto frame = FilmStripKnobs::frameForValue (spec, slider.getValue(), slider.getMinimum(), slider.getMaximum());
    g.drawImage (strip, x, y, spec.drawnWidth, spec.drawnHeight, 0, frame * spec.frameHeight, spec.frameWidth,
                 spec.frameHeight, false);
}

// Ignores the arrow tip and the bubble component: only the body is filled and outlined.
void FilmStripKnobLookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>&,
                                           const juce::Rectangle<float>& body)
{
    g.setColour (bubbleFill);
    g.fillRoundedRectangle (body, bubbleCornerSize);
    g.setColour (bubbleOutline);
    g.drawRoundedRectangle (body, bubbleCornerSize, 1.0f);
}
