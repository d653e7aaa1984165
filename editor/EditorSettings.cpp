/*
 * Builds the settings file's location and reads and writes the window scale and the hover-help
 * switch. Each accessor asks getCommonSettings (true) for the file and falls back to a default
 * when none comes back, so callers need no open window or file. openingBounds turns whatever scale
 * was read into a window size within the layout's limits.
 */
#include "editor/EditorSettings.h"

#include "editor/EditorLayout.h"

#include <cmath>

namespace EditorSettings
{
juce::PropertiesFile::Options storageOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "TavorinProV3";
    options.filenameSuffix = "settings";
    options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
    // An absolute folder name wins over JUCE's /var (shared) and ~ (per user) prefixes alike.
    options.folderName = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                             .getChildFile ("Application Support")
                             .getFullPathName();
#endif
    return options;
}

juce::Rectangle<int> openingBounds (double storedScale)
{
    using namespace EditorLayout;

    // A NaN, an infinity, zero or a negative stored scale all fall back to the default 0.75.
    auto scale = std::isfinite (storedScale) && storedScale > 0.0 ? storedScale : defaultScale;
    // Bounded first so that the products below stay far from the int range.
    scale = juce::jlimit ((double) minimumWidth / baseWidth, (double) (maximumWidth + 1) / baseWidth, scale);

    // At the default 0.75 this gives 725 by 376. The scale bound above allows one base unit past
    // the maximum width, so the clamp still trims the width to 1450.
    const auto width = juce::jlimit (minimumWidth, maximumWidth, (int) (baseWidth * scale));
    const auto height = juce::jlimit (minimumHeight, maximumHeight, (int) (baseHeight * scale));
    return { width, height };
}

double readScale (juce::ApplicationProperties& properties)
{
    if (auto* settings = properties.getCommonSettings (true))
        return settings->getDoubleValue (sizeRatioKey, EditorLayout::defaultScale);

    return EditorLayout::defaultScale;
}

// Only sets the value. Unlike writeTooltipsEnabled, it does not save here.
void writeScale (juce::ApplicationProperties& properties, float scale)
{
    if (auto* settings = properties.getCommonSettings (true))
        settings->setValue (sizeRatioKey, (double) scale);
}

bool readTooltipsEnabled (juce::ApplicationProperties& properties)
{
    if (auto* settings = properties.getCommonSettings (true))
        return settings->getBoolValue (tooltipsEnabledKey, true);

    return true;
}

void writeTooltipsEnabled (juce::ApplicationProperties& properties, bool enabled)
{
    if (auto* settings = properties.getCommonSettings (true))
    {
        settings->setValue (tooltipsEnabledKey, enabled);
        // Saves now, so a second editor opened right away reads the new choice.
        settings->saveIfNeeded();
    }
}
} // namespace EditorSettings
