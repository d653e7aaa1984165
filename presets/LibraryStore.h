#pragma once

#include <juce_core/juce_core.h>

class FavoritesManager;

// What the preset library needs of the preset store: where the presets lie, which one is current,
// and loading and saving one file. The processor's store provides it.
class LibraryStore
{
public:
    virtual ~LibraryStore() = default;

    virtual const juce::File& getPresetDirectory() const noexcept = 0;
    virtual const juce::String& getPresetExtension() const noexcept = 0;
    virtual FavoritesManager& getFavoritesManager() noexcept = 0;

    // "" when there is no current preset.
    virtual juce::String getCurrentPresetName() const = 0;
    virtual bool isPresetModified() const = 0;
    // No current preset any more: the name empty, the flag cleared.
    virtual void clearCurrentPreset() = 0;

    virtual void loadPreset (juce::File file) = 0;
    // Makes the file the current preset; a failure says why, in words for the user.
    virtual juce::Result savePreset (juce::File file) = 0;
};
