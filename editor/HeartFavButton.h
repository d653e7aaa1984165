#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The preset bar's heart: filled red while the current preset is a favourite, an outline otherwise.
class HeartFavButton : public juce::Component, public juce::SettableTooltipClient
{
public:
    HeartFavButton();

    void setFavoriteState (bool isFavorite);
    bool getFavoriteState() const noexcept { return favoriteState; }

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent& e) override;

    std::function<void()> onClick;

    static const juce::Colour favoriteColour;

private:
    bool favoriteState = false;
    bool isHovered = false;
    juce::Path heartPath; // in the unit square, y downwards

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeartFavButton)
};
