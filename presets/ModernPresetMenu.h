#pragma once

#include "presets/PresetSubMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class FavoritesManager;

// The category menu of the preset browser: a borderless desktop window below the preset name
// listing the categories with their number of presets; opening a category shows its presets in the
// sub-menu beside it. Works with the mouse, the wheel and the keys; drawn entirely in code.
class ModernPresetMenu : public juce::Component, public juce::ScrollBar::Listener
{
public:
    // One category: its name and its presets' display names, flat-list positions and files, in
    // display order (the three lists run in parallel).
    struct CategoryItem
    {
        juce::String name;
        juce::StringArray presetNames;
        std::vector<int> presetIndices;
        std::vector<juce::File> presetFiles;
    };

    ModernPresetMenu();
    ~ModernPresetMenu() override;

    // The callback receives a chosen preset's position; a choice in the sub-menu also closes it.
    void setOnPresetSelected (std::function<void (int)> callback);
    // Selects the category holding the current preset and opens it.
    void autoExpandCurrentCategory();
    // Fills the sub-menu with category `index`'s presets and makes it the open category; an index
    // outside the categories is ignored.
    void showSubMenu (int index);
    // Puts the sub-menu on the desktop beside row `index`.
    void positionSubMenu (int index);
    // The Down key.
    void navigateDown();
    // Shows the scroll bar when the rows do not fit, and sets its range.
    void updateScrollBar();

    // The window's height for `count` categories.
    int heightFor (size_t count) const noexcept;
    // The category row under a height in window pixels, or -1.
    int rowAt (int y) const noexcept;
    // Width of the rows: the window less the scroll bar's strip while it shows.
    int listWidth() const noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;

    // Closes the whole menu; the selector sets it to its hideMenu.
    std::function<void()> onClose;
    std::unique_ptr<PresetSubMenu> subMenu;
    std::vector<CategoryItem> categories;
    int currentPresetIndex = -1; // flat-list position of the current preset, -1 for none
    int hoveredIndex = -1;
    int selectedIndex = -1;      // keyboard selection; wins over the hover highlight
    int expandedIndex = -1;      // category whose sub-menu is open, -1 for none
    juce::Font font;
    std::function<void (int)> onPresetSelected;
    FavoritesManager* favoritesManager = nullptr; // not owned; marks the favourites among the rows
    const int headerHeight = 36;
    const int rowHeight = 38;
    const int padding = 7;
    const int maxHeight = 350;
    bool ignoreNextMouseMove = false; // after returning from the sub-menu, keep the keyboard's row
    juce::ScrollBar scrollBar { true };
    int scrollOffset = 0; // in pixels

    static constexpr int width = 270;
    static constexpr int subMenuGap = 5; // between this window and the sub-menu
    static constexpr float wheelPixelsPerUnit = 50.0f;

private:
    int highlightedIndex() const noexcept { return selectedIndex >= 0 ? selectedIndex : hoveredIndex; }
    bool isValidRow (int index) const noexcept { return index >= 0 && index < (int) categories.size(); }
    bool hasPresets (int index) const noexcept;
    int rowTop (int index) const noexcept { return headerHeight + rowHeight * index - scrollOffset; }
    int visibleRowsHeight() const noexcept { return getHeight() - headerHeight; }
    void scrollRowIntoView (int index);
    void closeSubMenu();
    void closeEverything();
    void returnFromSubMenu();
    void paintHeader (juce::Graphics& g, int w, int h);
    void paintRow (juce::Graphics& g, int index, int lw);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernPresetMenu)
};
