#pragma once

#include "editor/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the two preset menu windows share in their drawing: the shadow, the heart shape and the
// scroll bar's look.
namespace MenuLook
{
inline const juce::Colour scrollBackground = Palette::panelBlack.withAlpha (0.5f);
inline const juce::Colour scrollThumb = juce::Colours::white.withAlpha (0.7f);
inline const juce::Colour scrollTrack = Palette::controlGrey.withAlpha (0.8f);
inline constexpr float shadowAlpha = 0.35f; // at the window's edge

inline constexpr int scrollBarWidth = 12;
inline constexpr int scrollBarInset = 5;    // from the top of the scrolled area, and the same below
inline constexpr int scrollStripWidth = 10; // taken from the list's width while the bar shows

// A heart whose lobes reach `halfWidth` to each side of x = cx; its notch lies `0.375 unit` below
// cy and its tip `1.125 unit` below it (y downwards).
inline juce::Path heart (float cx, float cy, float halfWidth, float unit)
{
    const auto left = cx - halfWidth, right = cx + halfWidth;
    const auto notch = cy + 0.375f * unit, tip = cy + 1.125f * unit;

    juce::Path path;
    path.startNewSubPath (cx, notch);
    path.cubicTo (cx, cy - 0.25f * unit, left, cy - 0.625f * unit, left, cy);
    path.cubicTo (left, cy + 0.625f * unit, cx, tip, cx, tip);
    path.cubicTo (cx, tip, right, cy + 0.625f * unit, right, cy);
    path.cubicTo (right, cy - 0.625f * unit, cx, cy - 0.25f * unit, cx, notch);
    path.closeSubPath();
    return path;
}

inline void styleScrollBar (juce::ScrollBar& bar)
{
    bar.setAutoHide (false);
    bar.setColour (juce::ScrollBar::backgroundColourId, scrollBackground);
    bar.setColour (juce::ScrollBar::thumbColourId, scrollThumb);
    bar.setColour (juce::ScrollBar::trackColourId, scrollTrack);
    bar.setMouseCursor (juce::MouseCursor::PointingHandCursor);
}
} // namespace MenuLook
