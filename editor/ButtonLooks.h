#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The top bar's rounded dark buttons: save "+" and delete; the base of the other text-button looks.
class LargeButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    static const juce::Colour baseColour;
};

// "<" and ">".
class PresetNavButtonLookAndFeel : public LargeButtonLookAndFeel
{
public:
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
};

// "A" and "B". The active slot's button is on: its letter takes the text-on colour and a bar of
// that colour lies under it.
class ABButtonLookAndFeel : public LargeButtonLookAndFeel
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
};

// "BYPASS": an outline only, the same in every state.
class BypassButtonLookAndFeel : public LargeButtonLookAndFeel
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
};

// The round "i" that switches the info line on and off; brighter while on and under the pointer.
class InfoButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
