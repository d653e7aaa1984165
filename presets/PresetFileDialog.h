#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ProcessorPresetManager;

// The system's file dialog that offers another preset when the one to load has vanished, for the
// preset store, which opens no window itself. Installed on the store for this object's lifetime,
// unless the store already has a chooser (a test's answer); an open dialog closes with this object.
class PresetFileDialog
{
public:
    explicit PresetFileDialog (ProcessorPresetManager& store);
    ~PresetFileDialog();

private:
    // Without a modal loop: the answer comes when the user closes the dialog.
    void open (const juce::String& title, const juce::File& initialFolder, const juce::String& wildcard,
               std::function<void (const juce::File&)> answer);

    ProcessorPresetManager& store;
    bool installed = false;
    std::unique_ptr<juce::FileChooser> chooser; // the open dialog
};
