#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstddef>
#include <map>

// Shows the frame of a film strip that matches a level written by the audio thread: the frames
// split 0 to 1 into equal steps, 1 and above show the last one. Looks 30 times a second and
// repaints when the frame to show has changed; each frame is resampled once to its size on screen
// and then only copied.
class FilmStripComponent : public juce::Component, public juce::Timer
{
public:
    // `value` is owned elsewhere and outlives the component.
    FilmStripComponent (std::atomic<float>& value, float opacity);

    // `numFrames` must be at least 1.
    void setFilmstrip (juce::Image strip, size_t numFrames);

    // The frame shown for a level (0 to numFrames - 1).
    static int frameForLevel (float level, size_t numFrames) noexcept;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    static constexpr int refreshRateHz = 30;

private:
    const juce::Image& frameAtScreenSize (int frame, float pixelScale);
    // Where the component's corner falls on the screen, less that position rounded to whole pixels.
    juce::Point<float> subPixelOffset() const;

    std::atomic<float>& value;
    juce::Image filmstrip;
    size_t numFrames = 0;
    float opacity;
    int shownFrame = -1;
    std::map<int, juce::Image> screenFrames; // by frame, at screenFrameSize
    juce::Point<int> screenFrameSize;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmStripComponent)
};
