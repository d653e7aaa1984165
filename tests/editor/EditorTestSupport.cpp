/*
 * Implements the editor test helpers: lookup of editor children by name or button text, and
 * picture comparisons for film-strip knobs. closestFrame draws every frame of a strip the way a
 * snapshot would hold it, through renderFrame, and picks the one with the least difference from
 * the shown picture. The fixture deletes the settings file before and after every test and builds
 * a fresh processor, so each editor opens from the defaults.
 */
#include "EditorTestSupport.h"

#include "editor/EditorLayout.h"

namespace editortest
{
juce::File settingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Application Support")
        .getChildFile ("TavorinProV3.settings");
}

juce::Slider& knob (juce::Component& editor, const juce::String& parameterId)
{
    // A knob is found by its component name, which is expected to equal the parameter id.
    auto* found = findChild<juce::Slider> (editor, [&] (juce::Slider& s) { return s.getName() == parameterId; });
    EXPECT_NE (found, nullptr) << parameterId;
    return *found;
}

Retrotogglebutton& toggle (juce::Component& editor, const juce::String& buttonName)
{
    auto* found = findChild<Retrotogglebutton> (editor, [&] (Retrotogglebutton& b) { return b.getName() == buttonName; });
    EXPECT_NE (found, nullptr) << buttonName;
    return *found;
}

juce::TextButton& textButton (juce::Component& editor, const juce::String& text)
{
    auto* found = findChild<juce::TextButton> (editor, [&] (juce::TextButton& b) { return b.getButtonText() == text; });
    EXPECT_NE (found, nullptr) << text;
    return *found;
}

juce::Image renderFrame (const juce::Image& strip, int frame, int frameHeight, juce::Point<int> drawnSize,
                         juce::Point<int> componentSize, juce::Rectangle<int> imageSize)
{
    juce::Image image (juce::Image::ARGB, imageSize.getWidth(), imageSize.getHeight(), true);
    juce::Graphics g (image);
    // The scale maps component units to picture pixels: a component 100 units wide in a 150-pixel
    // picture is drawn at 1.5.
    g.addTransform (juce::AffineTransform::scale ((float) imageSize.getWidth() / (float) componentSize.x,
                                                  (float) imageSize.getHeight() / (float) componentSize.y));
    // The source rectangle is row frame * frameHeight of the strip at its full width, stretched to
    // drawnSize from the origin.
    g.drawImage (strip, 0, 0, drawnSize.x, drawnSize.y, 0, frame * frameHeight, strip.getWidth(), frameHeight, false);
    return image;
}

double difference (const juce::Image& a, const juce::Image& b)
{
    // Pictures of different sizes get 255, the largest possible value.
    if (a.getBounds() != b.getBounds())
        return 255.0;

    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    double total = 0.0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto ca = pa.getPixelColour (x, y);
            const auto cb = pb.getPixelColour (x, y);
            total += std::abs (ca.getRed() - cb.getRed()) + std::abs (ca.getGreen() - cb.getGreen())
                     + std::abs (ca.getBlue() - cb.getBlue()) + std::abs (ca.getAlpha() - cb.getAlpha());
        }

    // The summed channel differences divided by four channels times the pixel count.
    return total / (4.0 * a.getWidth() * a.getHeight());
}

int closestFrame (const juce::Image& shown, const juce::Image& strip, int numFrames, juce::Point<int> drawnSize,
                  juce::Point<int> componentSize)
{
    auto best = -1;
    auto bestDifference = 1.0e9;

    for (int frame = 0; frame < numFrames; ++frame)
    {
        // Frames are assumed to be of equal height, so the strip's height is divided evenly.
        const auto candidate = renderFrame (strip, frame, strip.getHeight() / numFrames, drawnSize, componentSize,
                                              shown.getBounds());

        // A strict comparison keeps the earlier frame on ties. The result is -1 only when
        // numFrames is not positive.
        if (const auto d = difference (shown, candidate); d < bestDifference)
        {
            bestDifference = d;
            best = frame;
        }
    }

    return best;
}

double meanLuminance (const juce::Image& image, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    double total = 0.0;
    // The area is first clipped to the image, and an area left empty returns 0.
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            total += pixels.getPixelColour (x, y).getPerceivedBrightness() * 255.0;

    return area.isEmpty() ? 0.0 : total / (double) (area.getWidth() * area.getHeight());
}

//==============================================================================
void EditorFixture::SetUp()
{
    // Deleted before the processor is built, so nothing left by an earlier test is read.
    settingsFile().deleteFile();
    processor = std::make_unique<GuipluginAudioProcessor>();
}

void EditorFixture::TearDown()
{
    // The editor is destroyed before the processor it was built over.
    editor.reset();
    processor.reset();
    settingsFile().deleteFile();
}

GuipluginAudioProcessorEditor& EditorFixture::openEditor (float scale)
{
    // The old editor is destroyed before the new one is built, so two editors never exist over the
    // processor at once.
    editor.reset();
    editor = std::make_unique<GuipluginAudioProcessorEditor> (*processor);
    // The sizes are truncated: at a scale of 1.5 the width comes out as 1450.
    editor->setSize ((int) (EditorLayout::baseWidth * scale), (int) (EditorLayout::baseHeight * scale));
    return *editor;
}

void EditorFixture::pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace editortest
