// The top bar's level meter: its scale, its ballistics over a scripted sequence of levels, and the
// bars and markers it draws.

#include "EditorTestSupport.h"

#include "editor/Meters.h"

#include <cmath>

namespace
{
float linearFor (float normalised)
{
    return std::pow (10.0f, (normalised * 48.0f - 48.0f) / 20.0f);
}

class TopBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        meter.stopTimer(); // the test runs the ticks
        meter.setSize (70, 30);
    }

    void setLevels (float rms, float peak)
    {
        processor.outputLevelLeft.rms = rms;
        processor.outputLevelLeft.peak = peak;
        processor.outputLevelRight.rms = rms * 0.5f;
        processor.outputLevelRight.peak = peak * 0.5f;
    }

    // Columns of the bar's row that are lit (white and nearly opaque).
    int litWidth (int row)
    {
        const auto image = meter.createComponentSnapshot (meter.getLocalBounds());
        auto width = 0;

        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, row).getPerceivedBrightness() > 0.6f)
                ++width;

        return width;
    }

    GuipluginAudioProcessor processor;
    TopBarMeter meter { processor };
};
} // namespace

TEST (TopBarMeterScale, SpansMinusFortyEightToZeroDecibels)
{
    const std::pair<float, float> cases[] = { { 0.0f, 0.0f },      { 1.0e-5f, 0.0f },       { 0.001f, 0.0f },
                                              { 0.1f, 7.0f / 12.0f }, { 1.0f, 1.0f },      { 4.0f, 1.0f },
                                              { -0.5f, 0.0f },     { std::nanf (""), 0.0f } };

    for (const auto& [linear, expected] : cases)
        EXPECT_NEAR (TopBarMeter::normalise (linear), expected, 1.0e-6f) << linear;
}

TEST_F (TopBar, BarsRiseAtOnceHoldAtASteadyLevelAndFallByTwelvePercentPerTick)
{
    setLevels (0.1f, 0.1f);
    meter.timerCallback();
    EXPECT_NEAR (meter.getDisplayLeft(), 7.0f / 12.0f, 1.0e-6f);

    // A steady level holds the bar still: no flicker between two lengths.
    for (int tick = 0; tick < 5; ++tick)
    {
        meter.timerCallback();
        EXPECT_NEAR (meter.getDisplayLeft(), 7.0f / 12.0f, 1.0e-6f);
    }

    setLevels (0.0f, 0.0f);
    auto expected = 7.0f / 12.0f;

    for (int tick = 0; tick < 10; ++tick)
    {
        meter.timerCallback();
        expected *= 0.88f;
        EXPECT_NEAR (meter.getDisplayLeft(), expected, 1.0e-6f) << tick;
    }

    // The right channel runs on its own values.
    setLevels (1.0f, 1.0f);
    meter.timerCallback();
    EXPECT_NEAR (meter.getDisplayLeft(), 1.0f, 1.0e-6f);
    EXPECT_NEAR (meter.getDisplayRight(), TopBarMeter::normalise (0.5f), 1.0e-6f);
}

TEST_F (TopBar, APeakIsHeldTwentyTicksThenFallsByThreePercentPerTick)
{
    setLevels (0.01f, linearFor (0.8f));
    meter.timerCallback();
    EXPECT_NEAR (meter.getPeakHoldLeft(), 0.8f, 1.0e-5f);

    setLevels (0.01f, linearFor (0.3f));

    for (int tick = 0; tick < 20; ++tick)
    {
        meter.timerCallback();
        EXPECT_NEAR (meter.getPeakHoldLeft(), 0.8f, 1.0e-5f) << tick;
    }

    auto expected = 0.8f;

    for (int tick = 0; tick < 5; ++tick)
    {
        meter.timerCallback();
        expected *= 0.97f;
        EXPECT_NEAR (meter.getPeakHoldLeft(), expected, 1.0e-5f) << tick;
    }

    // A newer, higher peak takes over at once.
    setLevels (0.01f, linearFor (0.9f));
    meter.timerCallback();
    EXPECT_NEAR (meter.getPeakHoldLeft(), 0.9f, 1.0e-5f);
}

TEST_F (TopBar, DrawsBarsOverTracksAndAMarkerOnlyPastTwoPixels)
{
    // Silence: empty bars, no markers.
    setLevels (0.0f, 0.0f);
    meter.timerCallback();
    EXPECT_EQ (litWidth (10), 0);
    EXPECT_EQ (litWidth (19), 0);

    // -20 dB steady: a bar of 7/12 of the 68-pixel track; a full-scale peak marker at the right end.
    setLevels (0.1f, 1.0f);
    meter.timerCallback();
    EXPECT_NEAR (litWidth (10), 68.0f * 7.0f / 12.0f + 2.0f, 2.0f); // bar plus the marker's two pixels
    const auto image = meter.createComponentSnapshot (meter.getLocalBounds());
    EXPECT_GT (image.getPixelAt (68, 10).getPerceivedBrightness(), 0.9f);  // the marker
    EXPECT_EQ (image.getPixelAt (35, 7).getAlpha(), 255);                  // the track above the bar
    EXPECT_LT (image.getPixelAt (35, 7).getPerceivedBrightness(), 0.1f);
    EXPECT_EQ (image.getPixelAt (35, 2).getAlpha(), 0);                    // nothing above the tracks
}
