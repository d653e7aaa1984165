/*
 * Helpers for the window tests, all built on one mapping from the design's base coordinates to
 * screen pixels, with the scale taken from the window's width. showOnDesktop turns a component
 * into a top-level X window. onScreen, centreOf and areaOf locate the design's points and places
 * inside that window. pixelAt and shown then read back, through XSession, what X actually drew
 * there. EditorWindowTest opens a real editor at the design's size and removes the settings file
 * both before the test and after it.
 */
#include "GuiTestSupport.h"

namespace gui
{
void showOnDesktop (juce::Component& window, juce::Point<int> topLeft)
{
    window.setTopLeftPosition (topLeft);
    window.addToDesktop (0);
    window.setVisible (true);
    window.toFront (false);
    // Waits so that X has mapped and painted the window before any test reads its pixels or sends
    // it input.
    settle (400);
}

// Scales the base point, rounds it and adds the window's screen position: at scale 1 with the
// window at (100, 100), emptyPanel (480, 110) lands on (580, 210).
juce::Point<int> onScreen (const juce::Component& window, juce::Point<float> basePoint)
{
    const auto s = EditorLayout::scaleForWidth (window.getWidth());
    return window.getScreenPosition() + (basePoint * s).roundToInt();
}

juce::Point<int> centreOf (const juce::Component& window, EditorLayout::Place place)
{
    return onScreen (window, place.toRectangle().toFloat().getCentre());
}

juce::Rectangle<int> areaOf (const juce::Component& window, EditorLayout::Place place)
{
    const auto s = EditorLayout::scaleForWidth (window.getWidth());
    // The smallest integer container keeps a scaled edge that falls on a fraction inside the
    // grabbed area instead of cutting it off.
    return (place.toRectangle().toFloat() * s).getSmallestIntegerContainer() + window.getScreenPosition();
}

void removeEditorSettings()
{
    juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Application Support")
        .getChildFile ("TavorinProV3.settings")
        .deleteFile();
}

// Averages the pixels' perceived brightness on a 0 to 255 scale. The jmax guard makes an empty
// image give 0 instead of dividing by zero.
double meanLuminance (const juce::Image& image)
{
    double total = 0.0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            total += image.getPixelAt (x, y).getPerceivedBrightness() * 255.0;

    return total / juce::jmax (1, image.getWidth() * image.getHeight());
}

double difference (const juce::Image& a, const juce::Image& b)
{
    // Pictures of different sizes score 255, the maximum, so they always count as fully different.
    if (a.getBounds() != b.getBounds())
        return 255.0;

    double total = 0.0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto ca = a.getPixelAt (x, y), cb = b.getPixelAt (x, y);
            total += std::abs (ca.getRed() - cb.getRed()) + std::abs (ca.getGreen() - cb.getGreen())
                     + std::abs (ca.getBlue() - cb.getBlue());
        }

    // Adds the red, green and blue differences of every pixel and divides by three times the pixel
    // count: if every pixel differs by 30 in red only, the result is 10.
    return total / (3.0 * juce::jmax (1, a.getWidth() * a.getHeight()));
}

//==============================================================================
void EditorWindowTest::SetUp()
{
    // Removed before the editor is built, since the editor reads its size and hover-help switch
    // from this file when it opens.
    removeEditorSettings();
    editor = std::make_unique<GuipluginAudioProcessorEditor> (processor);
    editor->setSize (EditorLayout::baseWidth, EditorLayout::baseHeight);
    showOnDesktop (*editor);
}

void EditorWindowTest::TearDown()
{
    editor.reset();
    // Lets pending messages run after the editor is gone, then removes anything it wrote on the
    // way out.
    settle (50);
    removeEditorSettings();
}

void EditorWindowTest::click (EditorLayout::Place place)
{
    XSession::get().click (centreOf (*editor, place));
}

void EditorWindowTest::dragUp (EditorLayout::Place place, int pixels)
{
    const auto centre = centreOf (*editor, place);
    XSession::get().drag (centre, centre - juce::Point<int> (0, pixels));
}

juce::Colour EditorWindowTest::pixelAt (juce::Point<float> basePoint)
{
    const auto p = onScreen (*editor, basePoint);
    return XSession::get().grab ({ p.x, p.y, 1, 1 }).getPixelAt (0, 0);
}

juce::Image EditorWindowTest::shown (EditorLayout::Place place)
{
    return XSession::get().grab (areaOf (*editor, place));
}

float EditorWindowTest::raw (const char* parameterId)
{
    // Gives the parameter in its own units rather than normalised: 2.0 for the third oversampling
    // item, 20000 for the low-pass at its default.
    return processor.getState().getRawParameterValue (parameterId)->load();
}
} // namespace gui
