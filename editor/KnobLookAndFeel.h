#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The seven knobs are drawn from 129-frame film strips. Their looks differ only in the strip, the
// frame size, the size the picture is drawn at and how a value maps to a frame, so they share one
// look driven by a table.
struct FilmStripKnobSpec
{
    const char* resourceName;
    int frameWidth, frameHeight;   // in the strip
    int drawnWidth, drawnHeight;   // in base units, from the knob's top-left corner
    double centreValue;            // the value shown at the middle frame; 0 maps linearly
};

namespace FilmStripKnobs
{
inline constexpr int numFrames = 129;
inline constexpr double linear = 0.0;

inline constexpr FilmStripKnobSpec bias { "Bias_x129_png", 156, 155, 78, 77, linear };
inline constexpr FilmStripKnobSpec comp { "Comp_x129_png", 156, 155, 78, 77, linear };
// Drawn 50 wide into a 45-wide knob: the picture's right edge is cut off by design.
inline constexpr FilmStripKnobSpec crosstalk { "Crosswalk_x129_png", 101, 114, 50, 57, linear };
inline constexpr FilmStripKnobSpec lowPass { "LowPass_x129_png", 156, 155, 78, 77, 5000.0 };
inline constexpr FilmStripKnobSpec highPass { "HighPass_x129_png", 156, 155, 78, 77, 1000.0 };
inline constexpr FilmStripKnobSpec input { "Input_129_png", 167, 166, 83, 83, linear };
inline constexpr FilmStripKnobSpec output { "Output_129_png", 167, 166, 83, 83, linear };

// The frame (0 to 128) that shows `value` of the range; every value above the minimum shows at
// least frame 1. With a centre value the position is skewed so that the centre lands mid-strip.
int frameForValue (const FilmStripKnobSpec& spec, double value, double minimum, double maximum);
} // namespace FilmStripKnobs

class FilmStripKnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit FilmStripKnobLookAndFeel (const FilmStripKnobSpec& spec);

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    void drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;

    const FilmStripKnobSpec& getSpec() const noexcept { return spec; }

private:
    const FilmStripKnobSpec& spec;
    juce::Image strip;
};

// The knobs' looks by name.
struct CustomLookAndFeel : FilmStripKnobLookAndFeel { CustomLookAndFeel() : FilmStripKnobLookAndFeel (FilmStripKnobs::bias) {} };
struct CustomLookAndFeel2 : FilmStripKnobLookAndFeel { CustomLookAndFeel2() : FilmStripKnobLookAndFeel (FilmStripKnobs::comp) {} };
struct CustomLookAndFeel2b : FilmStripKnobLookAndFeel { CustomLookAndFeel2b() : FilmStripKnobLookAndFeel (FilmStripKnobs::crosstalk) {} };
struct CustomLookAndFeel2c : FilmStripKnobLookAndFeel { CustomLookAndFeel2c() : FilmStripKnobLookAndFeel (FilmStripKnobs::lowPass) {} };
struct CustomLookAndFeel2d : FilmStripKnobLookAndFeel { CustomLookAndFeel2d() : FilmStripKnobLookAndFeel (FilmStripKnobs::highPass) {} };
struct CustomLookAndFeel3a : FilmStripKnobLookAndFeel { CustomLookAndFeel3a() : FilmStripKnobLookAndFeel (FilmStripKnobs::input) {} };
struct CustomLookAndFeel3b : FilmStripKnobLookAndFeel { CustomLookAndFeel3b() : FilmStripKnobLookAndFeel (FilmStripKnobs::output) {} };
