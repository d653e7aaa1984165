#pragma once

#include "presets/PresetCategory.h"
#include "presets/PresetMenuWindow.h"
#include "presets/PresetSubMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class FavoritesManager;

// The category menu of the preset browser: a borderless desktop window below the preset name
// listing the categories with their number of presets; opening a category shows its presets in the
// sub-menu beside it. Works with the mouse, the wheel and the keys; drawn entirely in code.
class ModernPresetMenu : public PresetMenuWindow
{
public:
    using CategoryItem = PresetCategory;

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

    // Takes the categories for a new opening: sized for them, nothing hovered, selected, open or
    // scrolled.
    void prepareToShow (std::vector<CategoryItem> newCategories, int currentIndex);
    // New categories while open (a heart toggled): the height follows a changed count, and the open
    // row, kept by position, shows its presets again.
    void replaceCategories (std::vector<CategoryItem> newCategories, int currentIndex);
    // Closes the sub-menu and takes both windows off the desktop.
    void dismiss();
    // The favourites list that marks the sub-menu's hearts; not owned.
    void setFavoritesManager (FavoritesManager* favorites) noexcept { favoritesManager = favorites; }

    FavoritesManager* getFavoritesManager() const noexcept { return favoritesManager; }

    PresetSubMenu* getSubMenu() const noexcept { return subMenu.get(); }
    // The category whose sub-menu is open, -1 for none.
    int getExpandedIndex() const noexcept { return expandedIndex; }
    const std::vector<CategoryItem>& getCategories() const noexcept { return categories; }

    // The window's height for `count` categories.
    int heightFor (size_t count) const noexcept;
    // The category row under a height in window pixels, or -1.
    int rowAt (int y) const noexcept;

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void focusGained (FocusChangeType cause) override;

    // Closes the whole menu; the selector sets it to its hideMenu.
    std::function<void()> onClose;

    static constexpr int headerHeight = 36;
    static constexpr int rowHeight = 38;
    static constexpr int padding = 7;
    static constexpr int maxHeight = 350;
    static constexpr int subMenuGap = 5; // between this window and the sub-menu

protected:
    int rowCount() const noexcept override { return (int) categories.size(); }
    int firstRowOffset() const noexcept override { return 0; }
    bool keyForRows (const juce::KeyPress& key) override;
    void paintRow (juce::Graphics& g, int index, int top, int lw) override;

private:
    bool hasPresets (int index) const noexcept;
    std::vector<PresetSubMenu::MenuItem> rowsOf (const CategoryItem& category) const;
    void openCurrentCategoryLater (int index);
    void closeSubMenu();
    void closeEverything();
    void returnFromSubMenu();
    void paintHeader (juce::Graphics& g, int w, int h);
    void paintRowIcon (juce::Graphics& g, const CategoryItem& category, float c, bool active);

    std::unique_ptr<PresetSubMenu> subMenu;
    std::vector<CategoryItem> categories;
    int currentPresetIndex = -1; // flat-list position of the current preset, -1 for none
    int expandedIndex = -1;
    juce::Font font;
    std::function<void (int)> onPresetSelected;
    FavoritesManager* favoritesManager = nullptr; // not owned; marks the favourites among the rows
    bool ignoreNextMouseMove = false; // after returning from the sub-menu, keep the keyboard's row

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernPresetMenu)
};
