#include "editor/FilmStripComponent.h"

FilmStripComponent::FilmStripComponent (std::atomic<float>& levelToShow, float drawingOpacity)
    : value (levelToShow), opacity (drawingOpacity)
{
}

void FilmStripComponent::setFilmstrip (juce::Image strip, size_t frames)
{
    jassert (frames > 0);
    filmstrip = std::move (strip);
    numFrames = frames;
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

    const auto frameHeight = filmstrip.getHeight() / (int) numFrames;
    const auto frame = frameForLevel (value.load(), numFrames);

    g.setOpacity (opacity);
    g.drawImage (filmstrip, 0, 0, getWidth(), getHeight(), 0, frame * frameHeight, filmstrip.getWidth(), frameHeight,
                 false);
}

void FilmStripComponent::timerCallback()
{
    repaint();
}
