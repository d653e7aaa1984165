#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A layer that darkens the window under it, laid over that window's whole area; a press on it
// runs onClick (which may delete the layer).
class DimmingLayer : public juce::Component
{
public:
    explicit DimmingLayer (float alpha = 0.0f) : dimAlpha (alpha) {}

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black.withAlpha (dimAlpha)); }

    void mouseDown (const juce::MouseEvent&) override
    {
        if (auto click = onClick)
            click();
    }

    std::function<void()> onClick;

private:
    float dimAlpha;
};
