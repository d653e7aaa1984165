#pragma once

#include "editor/IconButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The preset bar's heart: filled red while the current preset is a favourite, an outline otherwise.
class HeartFavButton : public HoverClickable
{
public:
    HeartFavButton();

    void setFavoriteState (bool isFavorite);
    bool getFavoriteState() const noexcept { return favoriteState; }

    void paint (juce::Graphics& g) override;

    static const juce::Colour favoriteColour;

private:
    bool favoriteState = false;
    juce::Path heartPath; // in the unit square, y downwards

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeartFavButton)
};
