#pragma once

#include <juce_core/juce_core.h>

// What the factory preset installation has done in one preset root: the newest factory set it
// finished, and every factory preset it wrote or found already there (paths below the root, "/"
// between folders). A preset listed here is never written again, so one the user deleted stays
// deleted; a newer set writes only the presets it adds.
//
// Kept in the root as the small text file ".factory-presets" (UTF-8, one entry per line, CR LF):
// its name does not end in the preset extension, so the preset scanner and the favourites list
// pass it by.
class FactoryPresetRecord
{
public:
    // Reads the record of `root`; a missing, unreadable or foreign file reads as an empty record.
    explicit FactoryPresetRecord (const juce::File& root);

    int getInstalledSet() const noexcept { return installedSet; }
    void setInstalledSet (int set) noexcept { installedSet = set; }

    bool contains (const juce::String& relativePath) const { return presets.contains (relativePath); }
    void add (const juce::String& relativePath);

    // Replaces the file; false when it could not be written.
    bool write() const;

    juce::File getFile() const { return file; }

    static constexpr const char* fileName = ".factory-presets";
    // The record is a few KB; a larger file is not ours and reads as empty.
    static constexpr juce::int64 maxFileBytes = 256 * 1024;

private:
    juce::File file;
    int installedSet = 0;
    juce::StringArray presets;
};
