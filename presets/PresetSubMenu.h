#pragma once

#include "presets/PresetMenuWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The list of one category's presets, a borderless desktop window beside the category menu: one
// row per preset with an icon, the name, a heart for the favourite state and a badge on the
// current preset. A click on a row or Return chooses the preset; a click on a heart toggles it.
// Drawn entirely in code.
class PresetSubMenu : public PresetMenuWindow, public juce::Timer
{
public:
    // One row: a preset of the open category.
    struct MenuItem
    {
        juce::String name;
        int presetIndex = -1; // position in the flat preset list
        bool isCurrent = false;
        juce::File file;      // empty when the category had no file for the entry
        bool favorite = false;
    };

    PresetSubMenu();
    ~PresetSubMenu() override;

    // Replaces the rows and resets scrolling, hover and selection; the current row is then
    // scrolled into view and selected, and a pointer resting on the window is tracked for a while.
    void setItems (const std::vector<MenuItem>& newItems);
    const std::vector<MenuItem>& getItems() const noexcept { return items; }

    // The row under a height in window pixels (the band above the first row counts as the first
    // row), or -1.
    int rowAt (int y) const noexcept;
    // The heart of row `index`, in window pixels.
    juce::Rectangle<float> heartArea (int index) const noexcept;

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void focusGained (FocusChangeType cause) override;
    void timerCallback() override;

    // Receives the chosen preset's flat-list position; set by the category menu.
    std::function<void (int)> onPresetSelected;
    // Returns to the category menu (the Left key); set by the category menu.
    std::function<void()> onBack;
    // Closes the whole menu (Escape); set by the category menu.
    std::function<void()> onClose;
    // Receives the file whose heart was clicked; set by the preset library.
    std::function<void (const juce::File&)> onHeartClicked;

    static constexpr int itemHeight = 32;
    static constexpr int padding = 7; // empty band above the first row and below the last
    static constexpr int maxHeight = 300;
    static constexpr int hoverTrackingMs = 20;
    static constexpr int lastHoverTick = 15; // the tick that finds this many stops the tracking

protected:
    int rowCount() const noexcept override { return (int) items.size(); }
    int firstRowOffset() const noexcept override { return padding; }
    bool keyForRows (const juce::KeyPress& key) override;
    void paintRow (juce::Graphics& g, int index, int top, int lw) override;

private:
    void trackPointerAfterFilling();
    int firstCurrentRow() const noexcept;
    void chooseLater (int index);
    void paintShade (juce::Graphics& g, int lw) const;
    void paintHeart (juce::Graphics& g, const MenuItem& item, int index, int top, int lw) const;
    void paintBadge (juce::Graphics& g, juce::Rectangle<int> row, int top) const;

    std::vector<MenuItem> items;
    int hoverTicks = 0;    // ticks of the hover tracking since the last setItems
    int hoveredHeartIndex = -1;
    juce::Font font;
    int contentHeight = 0; // rows plus both padding bands

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSubMenu)
};
