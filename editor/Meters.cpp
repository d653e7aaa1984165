/*
 * Holds the meter displays. MeterComponent stacks two film-strip VU needles, one per channel, each
 * polling its channel's rms level itself, and it reports their opaque bounds so the parent can
 * skip painting beneath them. TopBarMeter polls the processor's output levels on its own timer and
 * maps them onto a 48 dB scale. It lets the bars fall gradually, holds the peaks, and repaints
 * only when one of the four shown values differs from what it last painted.
 */
#include "editor/Meters.h"

#include "editor/EmbeddedResources.h"
#include "editor/Palette.h"

#include <cmath>

namespace
{
constexpr float meterOpacity = 1.0f;
constexpr int vuWidth = 176, vuHeight = 95, vuGap = 10;

constexpr float silenceFloor = 1.0e-5f;  // levels at or below this read as silence
constexpr float barRangeDb = 48.0f;
constexpr float barHeight = 5.0f;
constexpr float trackHeight = 7.0f;
constexpr float channelSpacing = 9.0f;   // from the top of the left bar to the top of the right one
constexpr float markerWidth = 2.0f;
constexpr float markerMinimum = 2.0f;    // a marker this close to the left end is not drawn
const juce::Colour trackColour = Palette::meterTrack;
const juce::Colour barColour = juce::Colours::white.withAlpha (0.85f);
} // namespace

MeterComponent::MeterComponent (GuipluginAudioProcessor::Level& left, GuipluginAudioProcessor::Level& right)
    : levelLeft (left), levelRight (right), vuLeft (left.rms, meterOpacity), vuRight (right.rms, meterOpacity)
{
    vuLeft.setFilmstrip (EmbeddedResources::image ("VU1_x76_png"), numFrames);
    vuRight.setFilmstrip (EmbeddedResources::image ("VU2_x76_png"), numFrames);
    addAndMakeVisible (vuLeft);
    addAndMakeVisible (vuRight);
}

void MeterComponent::resized()
{
    vuLeft.setBounds (0, 0, vuWidth, vuHeight);
    // The right needle sits 10 units below the left one's bottom edge, at y = 105.
    vuRight.setBounds (0, vuHeight + vuGap, vuWidth, vuHeight);
}

juce::RectangleList<int> MeterComponent::getOpaqueArea() const
{
    juce::RectangleList<int> area;

    // Only strips that declared themselves opaque count. A strip with alpha, reduced opacity or no
    // picture leaves its area to whatever is painted behind it.
    for (const auto* strip : { &vuLeft, &vuRight })
        if (strip->isOpaque())
            area.add (strip->getBounds());

    return area;
}

//==============================================================================
TopBarMeter::TopBarMeter (GuipluginAudioProcessor& owner) : processor (owner)
{
    startTimerHz (refreshRateHz);
}

float TopBarMeter::normalise (float linear) noexcept
{
    // The negated test also sends NaN to silence, because every comparison with NaN is false.
    if (! (linear > silenceFloor))
        return 0.0f;

    // Maps -48 dB to 0 and 0 dB to 1. A level of 0.1 is -20 dB, which gives (-20 + 48) / 48 ≈
    // 0.583. Levels louder than 0 dB are clamped to 1.
    const auto n = (20.0f * std::log10 (linear) + barRangeDb) / barRangeDb;
    return juce::jlimit (0.0f, 1.0f, n);
}

// The bar jumps straight up to a louder level. Otherwise it shrinks by the factor barFall on each
// tick, so a falling signal drains gradually instead of dropping at once.
void TopBarMeter::followBar (float& display, float level) noexcept
{
    // Less-or-equal: with a strict test a steady level would flicker between two lengths.
    if (display <= level)
        display = level;
    else
        display *= barFall;
}

// A new, higher peak restarts the hold. The marker then stays for peakHoldTicks ticks before it
// shrinks by peakFall on each tick. A peak equal to the held one does not restart the hold.
void TopBarMeter::followPeak (float& held, int& holdCount, float peak) noexcept
{
    if (peak > held)
    {
        held = peak;
        holdCount = peakHoldTicks;
    }
    else if (holdCount > 0)
    {
        --holdCount;
    }
    else
    {
        held *= peakFall;
    }
}

void TopBarMeter::timerCallback()
{
    const auto rmsLeft = normalise (processor.outputLevelLeft.rms.load());
    const auto rmsRight = normalise (processor.outputLevelRight.rms.load());
    const auto peakLeft = normalise (processor.outputLevelLeft.peak.load());
    const auto peakRight = normalise (processor.outputLevelRight.peak.load());

    followBar (displayLeft, rmsLeft);
    followBar (displayRight, rmsRight);
    followPeak (peakHoldLeft, holdCountLeft, peakLeft);
    followPeak (peakHoldRight, holdCountRight, peakRight);

    // paint records the values it drew, so a repaint is asked for only when a bar or marker would
    // move from what is on screen.
    if (drawn != std::array<float, 4> { displayLeft, displayRight, peakHoldLeft, peakHoldRight })
        repaint();
}

void TopBarMeter::paint (juce::Graphics& g)
{
    drawn = { displayLeft, displayRight, peakHoldLeft, peakHoldRight };
    const auto bounds = getLocalBounds().toFloat();
    const auto innerWidth = juce::jmax (0.0f, bounds.getWidth() - 2.0f);
    const auto innerHeight = juce::jmax (0.0f, bounds.getHeight() - 2.0f);
    const auto x0 = bounds.getX() + 1.0f;
    // Centres the pair vertically: the left track ends at the middle of the inner height, and the
    // right bar starts 9 units below the left bar. In a 30-high meter the inner height is 28, so
    // y1 = 1 + 14 - 7 = 8 and y2 = 17.
    const auto y1 = bounds.getY() + 1.0f + innerHeight * 0.5f - trackHeight;
    const auto y2 = y1 + channelSpacing;

    g.setColour (trackColour);
    // Each track starts one unit up and left of its bar and spans the full width, so the 5-high
    // bar lies inside the 7-high track.
    g.fillRoundedRectangle (x0 - 1.0f, y1 - 1.0f, innerWidth + 2.0f, trackHeight, 2.0f);
    g.fillRoundedRectangle (x0 - 1.0f, y2 - 1.0f, innerWidth + 2.0f, trackHeight, 2.0f);

    paintChannel (g, x0, y1, innerWidth, displayLeft, peakHoldLeft);
    paintChannel (g, x0, y2, innerWidth, displayRight, peakHoldRight);
}

void TopBarMeter::paintChannel (juce::Graphics& g, float x0, float y, float width, float bar, float peak) const
{
    g.setColour (barColour);
    g.fillRoundedRectangle (x0, y, juce::jlimit (0.0f, 1.0f, bar) * width, barHeight, 1.5f);

    // In a 70-wide meter the inner width is 68, so a held peak below about 0.03 falls within 2
    // units of the left end and is not drawn.
    const auto marker = juce::jlimit (0.0f, 1.0f, peak) * width;

    if (marker > markerMinimum)
    {
        g.setColour (juce::Colours::white);
        // The 2-wide marker runs from 1.5 units before the peak position to 0.5 units after it.
        g.fillRect (x0 + marker - 1.5f, y, markerWidth, barHeight);
    }
}
