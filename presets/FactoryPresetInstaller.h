#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <memory>
#include <vector>

// Whether a processor's preset store brings the factory presets into its preset root.
enum class FactoryPresetInstall
{
    onFirstStart, // the user's folder: at the first start of a version with a newer factory set
    never         // a throwaway or borrowed folder (tools, measurements)
};

// Writes the factory presets that a preset root lacks, in the preset store's file format, and
// keeps the root's FactoryPresetRecord. A file that exists under a factory preset's path is never
// touched, whatever it holds; a preset the record lists is never written again (the user may have
// deleted it); a write that fails is left for the next start, and the rest go on.
class FactoryPresetInstaller
{
public:
    struct Entry
    {
        juce::String relativePath; // below the root, "/" between folders, extension included
        juce::ValueTree state;     // what the store would save for it
    };

    struct Result
    {
        juce::StringArray written, kept, failed; // kept: something was already there
        bool recordWritten = false;
    };

    FactoryPresetInstaller (const juce::File& root, int factorySet, std::vector<Entry> entries);

    // True when the record in `root` shows `factorySet`, or a newer one, finished: nothing to do.
    static bool isUpToDate (const juce::File& root, int factorySet);

    Result install() const;

    // Runs install() on the message thread the next time it dispatches messages, so that building a
    // processor never waits for files and a process that never runs its message loop (a host's
    // scan, JUCE's LV2 description step) writes nothing. Setting the returned flag first drops it.
    static std::shared_ptr<std::atomic<bool>> installLater (std::shared_ptr<const FactoryPresetInstaller> installer);

private:
    juce::File root;
    int factorySet;
    std::vector<Entry> entries;
};
