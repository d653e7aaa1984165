#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// One category of the preset library: its name and its presets' display names, flat-list
// positions and files, in display order (the three lists run in parallel).
struct PresetCategory
{
    juce::String name;
    juce::StringArray presetNames;
    std::vector<int> presetIndices;
    std::vector<juce::File> presetFiles;
};
