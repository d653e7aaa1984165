/*
 * Loads a preset into the processor from a name or path, and lists the presets a user can pass. A
 * name is looked up first as a file relative to the working folder, then in the user's preset
 * folder with or without ".tvx", and then among the factory presets. A file is loaded only if it
 * exists, is no folder, fits the size limit and parses as this processor's preset type. The
 * listing shows the factory presets, then the user's files, leaving out any file whose bytes equal
 * what the plug-in writes for the matching factory preset.
 */
#include "PresetFile.h"

#include "ToolError.h"
#include "ToolProcessor.h"

#include "plugin/StateBlob.h"
#include "presets/BoundedFileReader.h"
#include "presets/FactoryPresets.h"
#include "presets/ModernPresetSelectorWrapper.h"
#include "presets/ProcessorPresetManager.h"

namespace
{
const juce::String presetExtension = ".tvx";
constexpr int nameColumnWidth = 44;

// The file the name stands for, or juce::File() when there is none (a factory preset may still be).
juce::File findPresetFile (const juce::String& nameOrPath)
{
    // An absolute path comes back from getChildFile unchanged; a relative one is taken from the
    // working folder.
    const auto asGiven = juce::File::getCurrentWorkingDirectory().getChildFile (nameOrPath);

    // An absolute path is returned even when missing, so loadFile reports that exact path as not
    // found instead of searching the preset folder.
    if (asGiven.exists() || juce::File::isAbsolutePath (nameOrPath))
        return asGiven;

    const auto root = GuipluginAudioProcessor::getPresetRootDirectory();

    // The name as typed is tried before the name with ".tvx". existsAsFile means a folder of that
    // name in the preset root is passed over.
    for (const auto& candidate : { root.getChildFile (nameOrPath), root.getChildFile (nameOrPath + presetExtension) })
        if (candidate.existsAsFile())
            return candidate;

    return {};
}

const FactoryPresets::Preset* findFactoryPreset (const juce::String& name)
{
    // The extension is removed case-insensitively, so "Category/Name.TVX" looks up
    // "Category/Name".
    return FactoryPresets::find (name.endsWithIgnoreCase (presetExtension) ? name.dropLastCharacters (presetExtension.length())
                                                                           : name);
}

// Exactly what the plug-in writes into the preset folder for the factory preset.
juce::MemoryBlock factoryPresetBytes (ProcessorPresetManager& store, const FactoryPresets::Preset& preset)
{
    return ProcessorPresetManager::presetFileBytes (store.factoryPresetState (preset));
}

// The same two forms the store takes, judged by the store's and the processor's own rules. Unlike
// the store, a tree of another type is refused: on the command line it is surely the wrong file.
bool isPreset (const juce::MemoryBlock& bytes)
{
    // The XML form is tried first. Once it parses, its type alone decides, and the binary form is
    // tried only when it does not parse.
    if (const auto tree = ProcessorPresetManager::parsePresetXml (bytes); tree.isValid())
        return tree.hasType (GuipluginAudioProcessor::stateType);

    return StateBlob::decode (bytes.getData(), bytes.getSize(), GuipluginAudioProcessor::stateType).isValid();
}

void loadFile (GuipluginAudioProcessor& processor, const juce::File& file)
{
    const auto path = file.getFullPathName();

    if (! file.exists())
        failWith ("preset not found: " + path);

    if (file.isDirectory())
        failWith ("preset is a folder, not a file: " + path);

    juce::MemoryBlock bytes;

    // The reported limit is the byte limit divided by 1 MiB in integer arithmetic.
    if (! BoundedFileReader::read (file, ProcessorPresetManager::maxPresetFileBytes, bytes))
        failWith ("cannot read preset " + path + " (no permission, or not a regular file of at most "
                  + juce::String (ProcessorPresetManager::maxPresetFileBytes / (1024 * 1024)) + " MiB)");

    if (! isPreset (bytes))
        failWith ("not a TavorinProV3 preset: " + path);

    // The preset manager receives the bytes only after every check above has passed.
    processor.getPresetManager().applyPresetData (bytes);
}

juce::String line (const juce::String& name, const juce::String& note)
{
    // A name padded to 42 characters after the two-space indent puts the note after column 44;
    // with no note the name stands alone.
    return "  " + (note.isEmpty() ? name : name.paddedRight (' ', nameColumnWidth - 2) + " " + note) + "\n";
}
} // namespace

void loadPresetFile (GuipluginAudioProcessor& processor, const juce::String& nameOrPath)
{
    // A file takes precedence over a factory preset of the same name.
    if (const auto file = findPresetFile (nameOrPath); file != juce::File())
    {
        loadFile (processor, file);
        return;
    }

    if (const auto* preset = findFactoryPreset (nameOrPath))
    {
        auto& store = processor.getPresetManager();
        store.applyPresetData (factoryPresetBytes (store, *preset));
        return;
    }

    failWith ("preset not found: " + nameOrPath + " (neither a file, nor a preset in "
              + GuipluginAudioProcessor::getPresetRootDirectory().getFullPathName()
              + ", nor a factory preset; see --list-presets)");
}

juce::String listPresets()
{
    // This processor exists only to supply a preset manager that can produce the factory presets'
    // bytes.
    ToolProcessor scratch;
    auto& store = scratch.get().getPresetManager();
    const auto root = GuipluginAudioProcessor::getPresetRootDirectory();

    juce::String text ("Factory presets (--preset \"Category/Name\"):\n");

    for (const auto& preset : FactoryPresets::all())
        text << line (FactoryPresets::fullName (preset), preset.description);

    text << "\nYour presets in " << root.getFullPathName() << ":\n";

    // When the preset folder does not exist, the text returns with only the factory list and this
    // note.
    if (! root.isDirectory())
        return text + "  none yet (the plug-in makes the folder when it first starts)\n";

    std::vector<juce::File> files;
    ModernPresetSelectorWrapper::collectAllPresets (root, presetExtension, files);
    auto listed = 0;

    for (const auto& file : files)
    {
        // The name is built as the path relative to the root, with forward slashes and no
        // extension, the same form as factory full names, for example "Category/Name".
        const auto name = file.getRelativePathFrom (root).replaceCharacter ('\\', '/').dropLastCharacters (presetExtension.length());
        juce::String note;

        // find must succeed and the full name must also match exactly before the file is compared
        // with the factory preset.
        if (const auto* preset = FactoryPresets::find (name); preset != nullptr && FactoryPresets::fullName (*preset) == name)
        {
            juce::MemoryBlock bytes;
            // The read's result is not checked. If the read fails, the bytes stay empty, differ
            // from the factory bytes, and the file is listed with the note.
            BoundedFileReader::read (file, ProcessorPresetManager::maxPresetFileBytes, bytes);

            // The comparison is byte for byte against what the plug-in writes for that factory
            // preset.
            if (bytes == factoryPresetBytes (store, *preset))
                continue; // the factory preset as it came: listed above

            note = "(changed from the factory preset; --preset uses this file)";
        }

        text << line (name, note);
        ++listed;
    }

    if (listed == 0)
        text << "  none besides the factory presets\n";

    return text;
}
