#pragma once

#include "presets/DimmingLayer.h"
#include "presets/ModernPresetMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// Darkens the window behind the open preset menu; a press on it closes the menu.
class DimmedOverlay2 : public DimmingLayer
{
public:
    using DimmingLayer::DimmingLayer;
};

// The bar in the editor's top bar that shows the current preset's name and opens the category menu
// below itself over a dimmed window. The preset library fills in the categories, the current
// position and the name. While the menu is open a 50 ms watch closes it at a mouse press outside
// the menu windows and the bar, and when the bar is no longer on screen.
class ModernPresetSelector : public juce::Component, public juce::Timer
{
public:
    ModernPresetSelector();
    ~ModernPresetSelector() override;

    void mouseDown (const juce::MouseEvent& e) override;
    // Opens the menu, or opens it afresh.
    void showMenu();
    // Closes the menu and removes the dimming; harmless when already closed.
    void hideMenu();
    bool isMenuOpen() const noexcept { return menu != nullptr && menu->isVisible(); }

    // What the bar and the next opening of the menu show: the categories, the current preset's
    // position (-1 for none) and its name.
    void setPresets (std::vector<ModernPresetMenu::CategoryItem> newCategories, int currentIndex,
                     const juce::String& name);
    const juce::String& getDisplayName() const noexcept { return displayName; }
    const std::vector<ModernPresetMenu::CategoryItem>& getCategories() const noexcept { return categories; }
    int getCurrentPresetIndex() const noexcept { return currentPresetIndex; }
    // nullptr until the menu first opens.
    ModernPresetMenu* getMenu() const noexcept { return menu.get(); }
    // The menu, created as at its first opening (onMenuCreated runs then) when there is none yet.
    ModernPresetMenu& getOrCreateMenu();
    // The component that the menu's dimming covers; not owned.
    void setOverlayParent (juce::Component* parent) noexcept { overlayParent = parent; }

    void paint (juce::Graphics& g) override;
    // The outside-click watch.
    void timerCallback() override;

    // Receives the flat-list position of a chosen preset; set by the preset library.
    std::function<void (int)> onPresetSelected;
    // Runs once, right after the menu is first created; set by the preset library.
    std::function<void()> onMenuCreated;

    static constexpr int watchIntervalMs = 50;
    static constexpr int menuGap = 5; // between the bar's bottom and the menu
    static constexpr float dimming = 0.6f;

private:
    void dimOverlayParent();
    void createMenu();
    void focusMenuLater();
    bool isAnyMouseButtonDown() const;
    bool isDragFromInside() const;

    // Created at the first opening and kept for the selector's lifetime.
    std::unique_ptr<ModernPresetMenu> menu;
    juce::String displayName { "Init" };
    juce::Path arrowPath;
    juce::Font font;
    std::unique_ptr<DimmedOverlay2> overlay; // exists while the menu is open
    std::vector<ModernPresetMenu::CategoryItem> categories;
    int currentPresetIndex = -1; // -1 for none
    juce::Component* overlayParent = nullptr; // not owned; dimmed while the menu is open
    bool buttonWasDown = false; // a mouse button was down at the previous watch tick

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernPresetSelector)
};
