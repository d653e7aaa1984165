#pragma once

#include <juce_graphics/juce_graphics.h>

// The window's one fixed design, in base units. Every child keeps its base rectangle and is shown
// through the window's uniform scale, so nothing recomputes its geometry when the window resizes.
namespace EditorLayout
{
inline constexpr int baseWidth = 967;
inline constexpr int baseHeight = 502;
inline constexpr double aspectRatio = (double) baseWidth / (double) baseHeight;

// The top bar (preset bar, A/B, undo, meters, oversampling box) lies above the panel picture.
inline constexpr int topBarHeight = 62;

// Window size limits: a quarter and one and a half times the base size, truncated.
inline constexpr int minimumWidth = 241;
inline constexpr int minimumHeight = 125;
inline constexpr int maximumWidth = 1450;
inline constexpr int maximumHeight = 753;

inline constexpr double defaultScale = 0.75;

struct Place
{
    int x, y, width, height;

    juce::Rectangle<int> toRectangle() const noexcept { return { x, y, width, height }; }
};

// Top bar.
inline constexpr Place logoButton { 17, 16, 30, 30 };
inline constexpr Place topBarMeter { 57, 16, 70, 30 };
inline constexpr Place undoButton { 161, 16, 30, 30 };
inline constexpr Place redoButton { 197, 16, 30, 30 };
inline constexpr Place heartButton { 261, 16, 30, 30 };
inline constexpr Place presetBrowser { 299, 16, 180, 30 };
inline constexpr Place prevPresetButton { 485, 16, 27, 30 };
inline constexpr Place nextPresetButton { 518, 16, 27, 30 };
inline constexpr Place savePresetButton { 579, 16, 27, 30 };
inline constexpr Place deletePresetButton { 612, 16, 27, 30 };
inline constexpr Place buttonA { 673, 16, 27, 30 };
inline constexpr Place buttonB { 706, 16, 27, 30 };
inline constexpr Place oversamplingCaption { 765, 16, 34, 30 }; // "OVX", painted by the window
inline constexpr Place oversamplingBox { 801, 16, 64, 30 };

// Machine panel.
inline constexpr Place biasKnob { 740, 189, 78, 77 };
inline constexpr Place compKnob { 740, 307, 78, 77 };
inline constexpr Place crosstalkKnob { 862, 253, 45, 60 };
inline constexpr Place lpfKnob { 147, 307, 78, 77 };
inline constexpr Place hpfKnob { 147, 189, 78, 77 };
inline constexpr Place inputGainKnob { 272, 234, 83, 83 };
inline constexpr Place outputGainKnob { 614, 234, 83, 83 };
inline constexpr Place typeButtons[] = { { 237, 397, 82, 39 }, { 320, 397, 82, 39 }, { 402, 397, 82, 39 },
                                         { 485, 397, 82, 39 }, { 567, 397, 82, 39 }, { 650, 397, 82, 39 } };
inline constexpr Place speedButton { 859, 403, 51, 26 };
inline constexpr Place gainLockButton { 294, 337, 36, 19 };
inline constexpr Place powerButton { -3, 364, 103, 103 }; // starts left of the edge: its picture is clipped there
inline constexpr Place vuMeter { 395, 179, 176, 200 };

// Bottom row.
inline constexpr Place infoButton { 10, 467, 26, 26 };
inline constexpr Place infoLabel { 42, 467, 900, 26 }; // placed in window pixels, not by transform
inline constexpr Place bypassButton { 847, 467, 100, 26 };

// The window's scale: its width over the base width, in single precision as the settings store it.
inline float scaleForWidth (int width) noexcept { return (float) width / (float) baseWidth; }

// A base-unit rectangle in window pixels at scale s, each value truncated.
inline juce::Rectangle<int> toWindowPixels (Place place, float s) noexcept
{
    return { (int) ((float) place.x * s), (int) ((float) place.y * s),
             (int) ((float) place.width * s), (int) ((float) place.height * s) };
}
} // namespace EditorLayout
