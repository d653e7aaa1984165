#pragma once

// Shared by the window tests: editors shown as real top-level windows under X, positions of the
// design's controls on screen, and reading what a window shows.

#include "XSession.h"

#include "editor/EditorLayout.h"
#include "editor/PluginEditor.h"
#include "plugin/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <memory>

namespace gui
{
// Where the test windows open: away from the screen's corner, fully on screen.
inline const juce::Point<int> windowOrigin { 100, 100 };

// Makes the component a top-level window at `topLeft` and waits until X shows it.
void showOnDesktop (juce::Component& window, juce::Point<int> topLeft = windowOrigin);

// The screen position of a point of the design (base units) in a window of that width.
juce::Point<int> onScreen (const juce::Component& window, juce::Point<float> basePoint);
juce::Point<int> centreOf (const juce::Component& window, EditorLayout::Place place);
juce::Rectangle<int> areaOf (const juce::Component& window, EditorLayout::Place place);

// The editor settings file in the test HOME; removed so that a window opens at its default size.
void removeEditorSettings();

double meanLuminance (const juce::Image& image);

// The editor of a processor in this process, opened as a real window at the design's own size,
// with no settings file before or after.
class EditorWindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void click (EditorLayout::Place place);
    // Drags a knob up (positive) or down by that many window pixels.
    void dragUp (EditorLayout::Place place, int pixels);
    juce::Colour pixelAt (juce::Point<float> basePoint);
    juce::Image shown (EditorLayout::Place place);
    float raw (const char* parameterId);

    GuipluginAudioProcessor processor;
    std::unique_ptr<GuipluginAudioProcessorEditor> editor;
};

// A point on the panel's background, clear of every control.
inline const juce::Point<float> emptyPanel { 480.0f, 110.0f };
// Mean absolute difference per channel (0 to 255) of two pictures of one size.
double difference (const juce::Image& a, const juce::Image& b);
} // namespace gui
