#pragma once

#include "presets/PresetCategory.h"

#include <juce_core/juce_core.h>

#include <vector>

class LibraryStore;

// The preset library: reads the preset folder tree into the flat preset list and the category
// list, and loads by position, steps to the previous or next preset, saves and deletes, all through
// the preset store. Plain files and the store only: no window and no message loop.
//
// Presets are named by their position in the flat preset list: every preset file under the root,
// depth-first, each folder's own presets first, then its "User" folder, then its other folders,
// each level sorted by path ignoring case. Each real folder is visited once, whatever links lead
// to it. Categories are the presets of the root (one each) and of the first-level folders, the
// "User" folder first, after a "Favorites" category when any favourite is in the list.
class PresetLibrary
{
public:
    explicit PresetLibrary (LibraryStore& store);

    // The category list, and the position of the entry marked current (-1 for none).
    struct Listing
    {
        std::vector<PresetCategory> categories;
        int currentIndex = -1;
    };

    // Appends the flat preset list of `folder` to `result`.
    static void collectAllPresets (const juce::File& folder, const juce::String& extension,
                                   std::vector<juce::File>& result);
    // First preset file under `root` named `name` (without extension), in the file system's order.
    static juce::File findPresetFile (const juce::File& root, const juce::String& name, const juce::String& extension);

    // Builds the category list of `root` and sets `currentIndex` to the position of the last entry
    // named `currentName` (trailing "*" ignored), leaving it as it was when none is.
    void scanPresetDirectory (const juce::File& root, const juce::String& extension,
                              std::vector<PresetCategory>& categories, int& currentIndex,
                              const juce::String& currentName) const;
    // The categories of the store's folder, the current preset marked.
    Listing list() const;
    // The flat preset list of the store's folder.
    std::vector<juce::File> flatList() const;

    // The current name, with "*" appended while it is marked modified.
    juce::String getDisplayName() const;
    // The first flat-list position whose name is the current preset's, or -1.
    int getCurrentPresetIndex() const;
    // The current preset's file, or an empty juce::File when there is none.
    juce::File getCurrentPresetFile() const;

    // Loads the preset at that flat-list position; nothing when it is outside the list.
    void loadPresetByIndex (int position);
    // Step through the flat list with wrap-around; from an unknown preset to the last or the first.
    // False when the list is empty and nothing was loaded.
    bool loadPreviousPreset();
    bool loadNextPreset();

    // Saves the current state as `name` in the folder `category` ("" for the root) and makes it the
    // current preset. "/" in either addresses deeper folders; a name that would leave the preset
    // root writes nothing and changes nothing. A failure says why, in words for the user.
    juce::Result savePreset (const juce::String& name, const juce::String& category);
    // Deletes the current preset's file and clears the current name; false when there was no file
    // or it could not be deleted (it then stays the current preset).
    bool deleteCurrentPreset();

    LibraryStore& getStore() const noexcept { return store; }

private:
    bool loadStep (int step);

    LibraryStore& store;
};
