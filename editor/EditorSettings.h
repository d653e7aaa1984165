#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

// The editor's own settings file: the window's scale and whether the info line shows hover help.
// Functions on the editor's juce::ApplicationProperties, so the rules hold without a window.
namespace EditorSettings
{
inline constexpr const char* sizeRatioKey = "sizeRatio";
inline constexpr const char* tooltipsEnabledKey = "tooltipsEnabled";

// "TavorinProV3.settings". On Linux it lives per user beside the preset folder: JUCE's file
// "common to all users" would be under /var, shared between users and between test runs.
juce::PropertiesFile::Options storageOptions();

// The size a window opens at for a stored scale: a scale that is not a finite positive number
// counts as the default, and the size never leaves the window's limits (a damaged file must not
// open a window tens of thousands of pixels wide, or none).
juce::Rectangle<int> openingBounds (double storedScale);

// The stored scale, or the default when the file or the key is missing.
double readScale (juce::ApplicationProperties& properties);
void writeScale (juce::ApplicationProperties& properties, float scale);

bool readTooltipsEnabled (juce::ApplicationProperties& properties);
// Stores the choice and saves at once: the next editor may open before a deferred save runs.
void writeTooltipsEnabled (juce::ApplicationProperties& properties, bool enabled);
} // namespace EditorSettings
