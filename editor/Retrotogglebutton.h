#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A toggle drawn from a two-frame picture: the top half unlit, the bottom half lit. Used for the
// tape-type buttons and the speed, gain-lock and power switches. Its name is not drawn.
class Retrotogglebutton : public juce::ToggleButton
{
public:
    explicit Retrotogglebutton (const juce::String& buttonName);

    void setStripImage (juce::Image twoFramePicture);

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Image stripImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Retrotogglebutton)
};
