#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The oversampling box and its drop-down: the box's text in the embedded font over no background;
// the menu's items in black on light grey.
class PresetLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PresetLookAndFeel();

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;

private:
    void drawItemContent (juce::Graphics& g, juce::Rectangle<int> r, bool isTicked, bool hasSubMenu,
                          const juce::String& text, const juce::String& shortcutKeyText, const juce::Drawable* icon);

    // Made once from the embedded font: every menu item would otherwise make its own.
    juce::Typeface::Ptr panelTypeface;
    float cornerSize = 0.0f;
};
