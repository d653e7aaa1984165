#pragma once

#include "presets/FactoryPresetInstaller.h"
#include "presets/FactoryPresets.h"
#include "presets/FavoritesManager.h"
#include "presets/LibraryStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

// Turns the processor's whole state tree into a preset file and back, keeps the current preset's
// name and modified flag on that tree, and writes the default preset at first run; in the user's
// folder it also brings in the factory presets (FactoryPresetInstaller). It knows nothing about
// categories or menus: the preset library decides which file to save or load.
//
// Preset files are the state tree as XML text (UTF-8, CR LF line endings); a file holding the
// processor's binary state blob is accepted on load as well.
//
// It opens no window: when a preset file has vanished before its load, it asks the file chooser
// that the view side installs (setFileChooser), and without one it loads nothing.
class ProcessorPresetManager : public LibraryStore
{
public:
    // Asks the user for a file to open without waiting for the answer: (title, initial folder,
    // wildcard, answer). The answer gets the file, or an empty juce::File when cancelled; it may come
    // later, or never (the answer does nothing once the store is gone).
    using ChosenFileFunction = std::function<void (const juce::File&)>;
    using FileChooserFunction = std::function<void (const juce::String& title, const juce::File& initialFolder,
                                                    const juce::String& wildcard, ChosenFileFunction answer)>;

    ProcessorPresetManager (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& valueTreeState,
                            const juce::File& presetDirectory, const juce::String& presetExtension,
                            FactoryPresetInstall factoryPresets = FactoryPresetInstall::never);
    ~ProcessorPresetManager() override;

    // Writes the current state to `file` and makes it the current preset. A failed write leaves the
    // current name and flag as they were and says why, in words for the user.
    juce::Result savePreset (juce::File file) override;
    // Replaces the current state by the content of `file`; an unusable file changes nothing. When
    // the file has vanished, the file chooser (if any) offers another one, and the load happens
    // when (and if) the user picks one: nothing waits for the answer.
    void loadPreset (juce::File file) override;
    // Writes the default preset when it is missing; an existing one is never rewritten.
    void checkAndGenDefault();

    juce::Result savePresetInternal (juce::File file);
    void loadPresetInternal (juce::File file);

    // The load's work once the file is read: preset XML text replaces the state tree, other bytes
    // go to the processor as a binary state blob (which it takes only when complete and valid).
    void applyPresetData (const juce::MemoryBlock& bytes);

    // Writes `state` to `file` as a preset, replacing it: the XML text, UTF-8 without a byte-order
    // mark, every line ending in CR LF. False when nothing could be written; an existing file is then
    // left as it was.
    static bool writePresetFile (const juce::ValueTree& state, const juce::File& file);
    // The bytes writePresetFile puts into the file (empty when the tree gives no XML).
    static juce::MemoryBlock presetFileBytes (const juce::ValueTree& state);

    // A factory preset as the state this store would save for it: every parameter at the preset's
    // value as the parameter itself holds it, the preset's name as the current name, not modified.
    juce::ValueTree factoryPresetState (const FactoryPresets::Preset& preset);

    // The tree that preset XML text holds, or an invalid tree when the bytes are not such text
    // (too large, not XML, or beyond the parser's limits below). Its type is not checked.
    static juce::ValueTree parsePresetXml (const juce::MemoryBlock& bytes);

    // The chooser that offers another file when a preset has vanished before its load: the
    // editor's native dialog, or a test's own answer. An empty function removes it.
    void setFileChooser (FileChooserFunction chooser);
    bool hasFileChooser() const noexcept { return chooseFile != nullptr; }

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return valueTreeState; }
    FavoritesManager& getFavoritesManager() noexcept override { return *favoritesManager; }
    const juce::File& getPresetDirectory() const noexcept override { return presetDirectory; }
    const juce::String& getPresetExtension() const noexcept override { return presetExtension; }
    const juce::Identifier& getCurrentPresetId() const noexcept { return currentPresetId; }
    const juce::Identifier& getPresetModifiedId() const noexcept { return presetModifiedId; }

    // "Current_Selected_Preset" ("" when the state has none) and "Preset_Has_Been_Modified".
    juce::String getCurrentPresetName() const override;
    bool isPresetModified() const override;
    // Sets the name to "" and clears the flag, outside the undo history.
    void clearCurrentPreset() override;

    static constexpr const char* defaultPresetName = "Default";
    // Real presets are a few KB; a file larger than this is not read into memory.
    static constexpr juce::int64 maxPresetFileBytes = 16 * 1024 * 1024;
    // Limits on the text handed to JUCE's XML parser, far above a real preset (about 1.3 KB and
    // twenty tags). The parser's time grows with the square of the entities in an attribute and of
    // the attributes of an element (a 13 MB file took 100 s), and it recurses once per nesting level.
    static constexpr juce::int64 maxPresetXmlBytes = 64 * 1024;
    static constexpr int maxPresetXmlTags = 1024;

private:
    // Schedules the factory presets that the preset folder lacks, unless its record says they came.
    void scheduleFactoryPresets();

    // Gives every parameter whose entry a loaded preset lacked its entry back, at its present value.
    void reconnectMissingParameters();

    void readAndApply (const juce::File& file);

    juce::AudioProcessor& processor;
    juce::AudioProcessorValueTreeState& valueTreeState;
    const juce::Identifier presetModifiedId;
    const juce::Identifier currentPresetId;
    const juce::File presetDirectory;
    const juce::String presetExtension;
    std::unique_ptr<FavoritesManager> favoritesManager;
    FileChooserFunction chooseFile;
    std::shared_ptr<std::atomic<bool>> factoryInstallCancelled; // set when the store goes first

    JUCE_DECLARE_WEAK_REFERENCEABLE (ProcessorPresetManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessorPresetManager)
};
