#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The tooltip window's look: a dark translucent box placed below and left of the pointer.
class CustomLookAndFeelTT : public juce::LookAndFeel_V2
{
public:
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPosition,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;
};

// The save and delete dialogs: dark panel, light text, dark buttons and text field, no icon.
class DarkAlertLookAndFeel : public juce::LookAndFeel_V4
{
public:
    DarkAlertLookAndFeel();

    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& textLayout) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
};
