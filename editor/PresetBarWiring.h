#pragma once

#include <functional>

class HeartFavButton;
class ModernPresetSelectorWrapper;
class PresetDialogs;
class ProcessorPresetManager;

namespace juce
{
class TextButton;
}

// Wires the editor's preset bar: the heart follows and toggles the current preset's favourite
// state, "<" and ">" step through the presets, "+" and the minus sign open the save and delete
// dialogs, and a preset chosen in the menu, like a step, is one undo step. The editor owns every
// part; this only connects them.
class PresetBarWiring
{
public:
    struct Parts
    {
        ModernPresetSelectorWrapper& browser;
        HeartFavButton& heart;
        juce::TextButton& previous;
        juce::TextButton& next;
        juce::TextButton& save;
        juce::TextButton& remove;
        PresetDialogs& dialogs;
        ProcessorPresetManager& store;
    };

    // `beginGesture` and `endGesture` bracket a change that becomes one undo step.
    PresetBarWiring (Parts parts, std::function<void()> beginGesture, std::function<void()> endGesture);

    // Fills the heart when the current preset is a favourite.
    void updateHeart();

private:
    void recordMenuChoicesAsUndoSteps();
    void toggleCurrentFavorite();
    void stepPreset (bool forward);
    void showSaveDialog();
    void showDeleteDialog();

    Parts parts;
    std::function<void()> beginGesture, endGesture;
};
