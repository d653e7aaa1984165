#include "editor/FilmStripComponent.h"

#include "editor/ScaledPictures.h"

FilmStripComponent::FilmStripComponent (std::atomic<float>& levelToShow, float drawingOpacity)
    : value (levelToShow), opacity (drawingOpacity)
{
}

void FilmStripComponent::setFilmstrip (juce::Image strip, size_t frames)
{
    jassert (frames > 0);
    filmstrip = std::move (strip);
    numFrames = frames;
    screenFrames.clear();
    // An opaque strip at full opacity hides what lies behind it.
    setOpaque (filmstrip.isValid() && ! filmstrip.hasAlphaChannel() && opacity >= 1.0f);
    startTimerHz (refreshRateHz);
}

int FilmStripComponent::frameForLevel (float level, size_t frames) noexcept
{
    const auto index = (int) (juce::jmax (0.0f, level) * (float) frames);
    return juce::jmin (index, (int) frames - 1);
}

void FilmStripComponent::paint (juce::Graphics& g)
{
    if (! filmstrip.isValid() || numFrames == 0)
        return;

    const auto frame = frameForLevel (value.load(), numFrames);
    const auto pixels = ScaledPictures::pixelScale (g);
    shownFrame = frame;

    g.setOpacity (opacity);
    // Shifted by less than a pixel onto the screen's grid, so the frame is copied, not resampled.
    ScaledPictures::drawRendered (g, frameAtScreenSize (frame, pixels), -subPixelOffset() / pixels, pixels);
}

const juce::Image& FilmStripComponent::frameAtScreenSize (int frame, float pixelScale)
{
    const juce::Point<int> size { juce::roundToInt ((float) getWidth() * pixelScale),
                                  juce::roundToInt ((float) getHeight() * pixelScale) };

    if (size != screenFrameSize)
    {
        screenFrames.clear();
        screenFrameSize = size;
    }

    auto& picture = screenFrames[frame];

    if (! picture.isValid())
    {
        const auto frameHeight = filmstrip.getHeight() / (int) numFrames;
        picture = ScaledPictures::render (filmstrip, { 0, frame * frameHeight, filmstrip.getWidth(), frameHeight }, size);
    }

    return picture;
}

juce::Point<float> FilmStripComponent::subPixelOffset() const
{
    const auto* top = getTopLevelComponent();
    const auto corner = top->getLocalPoint (this, juce::Point<float>()) * top->getDesktopScaleFactor();
    // Aimed a little past the pixel's edge: JUCE copies only when the position's fraction is
    // below an eighth, and rounding could leave it just short of a whole pixel.
    constexpr float pastTheEdge = 1.0f / 32.0f;
    return corner - corner.roundToInt().toFloat() - juce::Point<float> (pastTheEdge, pastTheEdge);
}

void FilmStripComponent::timerCallback()
{
    if (numFrames > 0 && frameForLevel (value.load(), numFrames) != shownFrame)
        repaint();
}
