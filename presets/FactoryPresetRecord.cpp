/*
 * Reads and writes the root's record file. The constructor leaves the record empty unless
 * BoundedFileReader reads the file within maxFileBytes and its first line is the header. After the
 * header, a line of "set " and digits sets the installed set, with the last such line winning, and
 * any other non-blank line is a path, kept once.
 */
#include "presets/FactoryPresetRecord.h"

#include "presets/BoundedFileReader.h"

namespace
{
const juce::String headerLine ("TavorinProV3 factory presets: the newest set installed, then every preset written or kept");
const juce::String setPrefix ("set ");
} // namespace

FactoryPresetRecord::FactoryPresetRecord (const juce::File& root) : file (root.getChildFile (fileName))
{
    juce::MemoryBlock bytes;
    if (! BoundedFileReader::read (file, maxFileBytes, bytes))
        return;

    juce::StringArray lines;
    lines.addLines (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), static_cast<int> (bytes.getSize())));

    if (lines.isEmpty() || lines[0].trim() != headerLine)
        return;

    for (auto i = 1; i < lines.size(); ++i)
    {
        const auto line = lines[i].trim();

        if (line.startsWith (setPrefix) && line.substring (setPrefix.length()).containsOnly ("0123456789"))
            installedSet = line.substring (setPrefix.length()).getIntValue();
        else if (line.isNotEmpty())
            add (line);
    }
}

void FactoryPresetRecord::add (const juce::String& relativePath)
{
    presets.addIfNotAlreadyThere (relativePath);
}

bool FactoryPresetRecord::write() const
{
    juce::String text;
    text << headerLine << "\n" << setPrefix << installedSet << "\n";

    for (const auto& path : presets)
        text << path << "\n";

    // Writes the header, then the set, then the paths, with CR LF line ends; returns false when
    // the file cannot be replaced.
    return file.replaceWithText (text, false, false, "\r\n");
}
