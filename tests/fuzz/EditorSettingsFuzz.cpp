// libFuzzer target: the editor's settings file ("TavorinProV3.settings"), as an editor reads it
// when it opens.
//
// What it checks on every input: no crash or sanitizer report; the window opens within its size
// limits whatever scale the file holds; a scale and a hover-help switch written over a damaged
// file read back as written.

#include "FuzzHome.h"
#include "editor/EditorLayout.h"
#include "editor/EditorSettings.h"

#include <cstdint>
#include <cstdlib>

namespace
{
void check (bool condition)
{
    if (! condition)
        std::abort();
}

bool withinWindowLimits (juce::Rectangle<int> bounds)
{
    using namespace EditorLayout;
    return bounds.getWidth() >= minimumWidth && bounds.getWidth() <= maximumWidth
           && bounds.getHeight() >= minimumHeight && bounds.getHeight() <= maximumHeight;
}

juce::File settingsFile() { return EditorSettings::storageOptions().getDefaultFile(); }
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::useTemporaryHome();

    // A settings file as the editor leaves it.
    auto tooltips = true;

    {
        juce::ApplicationProperties properties;
        properties.setStorageParameters (EditorSettings::storageOptions());
        EditorSettings::writeScale (properties, 1.25f);
        EditorSettings::writeTooltipsEnabled (properties, false);
    }

    juce::MemoryBlock bytes;
    settingsFile().loadFileAsData (bytes);
    fuzz::writeSeed ("settings", bytes);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    check (settingsFile().replaceWithData (data, size));

    auto tooltips = true;

    {
        juce::ApplicationProperties properties;
        properties.setStorageParameters (EditorSettings::storageOptions());

        check (withinWindowLimits (EditorSettings::openingBounds (EditorSettings::readScale (properties))));
        tooltips = EditorSettings::readTooltipsEnabled (properties);

        EditorSettings::writeScale (properties, 1.5f);
        EditorSettings::writeTooltipsEnabled (properties, ! tooltips);
    }

    juce::ApplicationProperties reread;
    reread.setStorageParameters (EditorSettings::storageOptions());
    check (EditorSettings::readScale (reread) == 1.5);
    check (EditorSettings::readTooltipsEnabled (reread) != tooltips);
    return 0;
}
