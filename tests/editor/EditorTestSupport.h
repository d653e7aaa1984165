#pragma once

// Shared by the editor tests: an editor over its own processor at a chosen scale, its children by
// what a user sees of them, and picture comparisons that name the film-strip frame on show.

#include "editor/KnobLookAndFeel.h"
#include "editor/PluginEditor.h"
#include "editor/Retrotogglebutton.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace editortest
{
// The editor settings file inside the temporary test HOME.
juce::File settingsFile();

// The first child (at any depth) of type T that passes the test; fails the test when none does.
template <typename T>
T* findChild (juce::Component& parent, const std::function<bool (T&)>& matches)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* typed = dynamic_cast<T*> (child); typed != nullptr && matches (*typed))
            return typed;

        if (auto* found = findChild<T> (*child, matches))
            return found;
    }

    return nullptr;
}

juce::Slider& knob (juce::Component& editor, const juce::String& parameterId);
Retrotogglebutton& toggle (juce::Component& editor, const juce::String& buttonName);
juce::TextButton& textButton (juce::Component& editor, const juce::String& text);

// Frame `frame` of a vertical strip drawn at `drawnSize` from the top-left corner of a component of
// `componentSize` base units, in a picture of `imageSize` pixels: what a snapshot of a component
// that draws that frame holds (JUCE scales a snapshot by the rounded picture size).
juce::Image renderFrame (const juce::Image& strip, int frame, int frameHeight, juce::Point<int> drawnSize,
                         juce::Point<int> componentSize, juce::Rectangle<int> imageSize);

// Mean absolute difference per channel, 0 to 255; the images must have the same size.
double difference (const juce::Image& a, const juce::Image& b);

// The frame of the strip whose rendering is closest to `shown` (equal pictures give 0).
int closestFrame (const juce::Image& shown, const juce::Image& strip, int numFrames, juce::Point<int> drawnSize,
                  juce::Point<int> componentSize);

// Mean luminance (0 to 255) of an area of an image.
double meanLuminance (const juce::Image& image, juce::Rectangle<int> area);

// A processor, and an editor over it opened at a window width, with no settings file left over.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens (or reopens) the editor and sizes the window to `scale` times the base size.
    GuipluginAudioProcessorEditor& openEditor (float scale = 1.0f);
    void closeEditor() { editor.reset(); }

    // Runs the message loop for a while: timers, asynchronous clicks and attachment updates.
    static void pumpMessages (int milliseconds = 50);

    std::unique_ptr<GuipluginAudioProcessor> processor;
    std::unique_ptr<GuipluginAudioProcessorEditor> editor;
};
} // namespace editortest
