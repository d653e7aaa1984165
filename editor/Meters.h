#pragma once

#include "editor/FilmStripComponent.h"
#include "plugin/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The pair of needle VU meters: the upper one shows the left channel's RMS, the lower one the
// right's, linear in amplitude (the printed scale is artwork).
class MeterComponent : public juce::Component
{
public:
    MeterComponent (GuipluginAudioProcessor::Level& left, GuipluginAudioProcessor::Level& right);

    void resized() override;

    // The area the two meter pictures cover completely (their frames are opaque): what lies
    // behind it never shows, so the window need not paint it again 30 times a second.
    juce::RectangleList<int> getOpaqueArea() const;

    static constexpr int numFrames = 76;

private:
    GuipluginAudioProcessor::Level& levelLeft;
    GuipluginAudioProcessor::Level& levelRight;
    FilmStripComponent vuLeft, vuRight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterComponent)
};

// The top bar's two level bars (RMS, -48 to 0 dB) with peak-hold markers, ticking at 30 Hz and
// repainting when a bar or a marker has moved.
class TopBarMeter : public juce::Component, public juce::Timer
{
public:
    explicit TopBarMeter (GuipluginAudioProcessor& processor);

    // A linear level on the bar's scale: 0 at -48 dB and below (and at 1e-5 and below), 1 at 0 dB.
    static float normalise (float linear) noexcept;

    void timerCallback() override;
    void paint (juce::Graphics& g) override;

    float getDisplayLeft() const noexcept { return displayLeft; }
    float getDisplayRight() const noexcept { return displayRight; }
    float getPeakHoldLeft() const noexcept { return peakHoldLeft; }
    float getPeakHoldRight() const noexcept { return peakHoldRight; }

    static constexpr int refreshRateHz = 30;
    static constexpr int peakHoldTicks = 20;  // about 0.67 s
    static constexpr float barFall = 0.88f;   // per tick: half height in about 0.17 s
    static constexpr float peakFall = 0.97f;  // per tick, once the hold has run out

private:
    // Instant rise; a fall of barFall per tick. A steady level holds the bar still.
    static void followBar (float& display, float level) noexcept;
    static void followPeak (float& held, int& holdCount, float peak) noexcept;
    void paintChannel (juce::Graphics& g, float x0, float y, float width, float bar, float peak) const;

    GuipluginAudioProcessor& processor;
    std::array<float, 4> drawn {}; // the bars and markers the last paint showed
    float displayLeft = 0.0f, displayRight = 0.0f;
    float peakHoldLeft = 0.0f, peakHoldRight = 0.0f;
    int holdCountLeft = 0, holdCountRight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopBarMeter)
};
