/*
 * Lends the preset store a file chooser. Unless the store already has one, the constructor
 * installs a callback that opens an asynchronous system dialog and passes the chosen file to the
 * store's answer; the destructor removes the callback only when this object installed it.
 */
#include "presets/PresetFileDialog.h"

#include "presets/ProcessorPresetManager.h"

PresetFileDialog::PresetFileDialog (ProcessorPresetManager& presetStore) : store (presetStore)
{
    if (store.hasFileChooser())
        return;

    store.setFileChooser ([this] (const juce::String& title, const juce::File& folder, const juce::String& wildcard,
                                  ProcessorPresetManager::ChosenFileFunction answer)
    {
        open (title, folder, wildcard, std::move (answer));
    });
    installed = true;
}

PresetFileDialog::~PresetFileDialog()
{
    if (installed)
        store.setFileChooser ({});
}

void PresetFileDialog::open (const juce::String& title, const juce::File& initialFolder, const juce::String& wildcard,
                             std::function<void (const juce::File&)> answer)
{
    // A dialog still open from an earlier load is closed, unanswered, by its replacement.
    chooser = std::make_unique<juce::FileChooser> (title, initialFolder, wildcard);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [answer = std::move (answer)] (const juce::FileChooser& closed)
                          {
                              // A cancelled dialog yields an empty juce::File, which still reaches
                              // the answer.
                              answer (closed.getResult());
                          });
}
