#pragma once

// Shared by the preset window tests: a processor on a preset tree the test makes inside the
// temporary HOME, its editor as a real window, and the preset menu's windows as the X server and
// the pointer meet them.

#include "GuiTestSupport.h"

#include "presets/ModernPresetSelectorWrapper.h"
#include "presets/ProcessorPresetManager.h"

#include <initializer_list>
#include <memory>
#include <utility>

namespace gui
{
class PresetWindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the editor as a real window at the design's own size.
    void openEditor();
    void closeEditor();

    // A preset file recording its own name, with some parameters set (in their own units).
    juce::File writePreset (const juce::String& relativePath,
                            std::initializer_list<std::pair<const char*, float>> values = {});
    // Loads a preset of the tree as the current one and lets the window show it.
    void makeCurrent (const juce::String& relativePath);
    // Removes every preset and folder but Default.tvx, and the favourites.
    void clearTree();

    ProcessorPresetManager& store() { return processor->getPresetManager(); }
    ModernPresetSelectorWrapper& library();
    ModernPresetSelector& selector() { return library().getSelector(); }
    ModernPresetMenu& menu();
    PresetSubMenu& subMenu() { return *menu().getSubMenu(); }
    bool menuIsOpen() { return selector().isMenuOpen(); }

    // A click on the preset name, then time for the deferred calls of the opening.
    void openMenu();
    // Screen points of the category menu's rows, of the sub-menu's rows and of their hearts.
    juce::Point<int> categoryRow (int row);
    juce::Point<int> presetRow (int row);
    juce::Point<int> heartOf (int row);

    // What the menu shows and where the keys go: "closed", or "open sel=2 exp=2 sub[b1 b2*] subsel=1
    // keys=menu" (* marks the current preset, + a favourite).
    juce::String menuState();

    float raw (const char* parameterId);

    juce::File root;
    std::unique_ptr<GuipluginAudioProcessor> processor;
    std::unique_ptr<GuipluginAudioProcessorEditor> editor;
};

// The component of type T among `parent`'s children, at any depth, or nullptr.
template <typename T>
T* findComponent (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<T*> (child))
            return found;

        if (auto* found = findComponent<T> (*child))
            return found;
    }

    return nullptr;
}

// The desktop windows of type T that this process shows.
template <typename T>
int countOnDesktop()
{
    auto count = 0;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = dynamic_cast<T*> (desktop.getComponent (i)); c != nullptr && c->isVisible())
            ++count;

    return count;
}

template <typename T>
T* findOnDesktop()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = dynamic_cast<T*> (desktop.getComponent (i)); c != nullptr && c->isVisible())
            return c;

    return nullptr;
}

// The X window of a component that is on the desktop.
unsigned long windowOf (juce::Component& component);

// Borderless pop-up windows the X server shows.
int countPopupWindows();

// A point clear of every window the tests open (the bare root window of the X server).
inline const juce::Point<int> farFromEverything { 1850, 1040 };
} // namespace gui
