/*
 * Connects the preset bar's buttons, browser and dialogs through callbacks set in the constructor.
 * Each callback calls into the browser, the store or the dialogs, and most then refresh the heart.
 * Preset steps and menu choices run between the begin and end gesture functions, so each load
 * becomes one undo step. The callbacks capture `this`, so this object has to outlive every part
 * that can still fire them.
 */
#include "editor/PresetBarWiring.h"

#include "editor/HeartFavButton.h"
#include "editor/PresetDialogs.h"
#include "presets/ModernPresetSelectorWrapper.h"
#include "presets/ProcessorPresetManager.h"

namespace
{
// Passed to the browser's savePreset as the category of each preset saved from the dialog.
const juce::String saveCategory ("User"); // where the user's own presets go
} // namespace

PresetBarWiring::PresetBarWiring (Parts partsToWire, std::function<void()> begin, std::function<void()> end)
    : parts (partsToWire), beginGesture (std::move (begin)), endGesture (std::move (end))
{
    // Run once only: a second call would wrap the already wrapped handler and nest the gesture
    // brackets.
    recordMenuChoicesAsUndoSteps();

    parts.heart.onClick = [this] { toggleCurrentFavorite(); };
    parts.browser.onPresetChanged = [this] { updateHeart(); };
    parts.previous.onClick = [this] { stepPreset (false); };
    parts.next.onClick = [this] { stepPreset (true); };
    parts.save.onClick = [this] { showSaveDialog(); };
    parts.remove.onClick = [this] { showDeleteDialog(); };
}

// A preset chosen in the menu (click or key) is one gesture, like "<" and ">".
void PresetBarWiring::recordMenuChoicesAsUndoSteps()
{
    auto& selector = parts.browser.getSelector();

    // The selector's existing handler is moved into the new one and called between begin and end,
    // so whatever a choice did before still happens, now inside one gesture; with no handler the
    // gesture still opens and closes.
    selector.onPresetSelected = [this, load = std::move (selector.onPresetSelected)] (int position)
    {
        beginGesture();

        if (load != nullptr)
            load (position);

        endGesture();
    };
}

void PresetBarWiring::updateHeart()
{
    const auto file = parts.browser.getCurrentPresetFile();
    // A current file that no longer exists on disk shows an empty heart, even if the favourites
    // manager still lists it.
    parts.heart.setFavoriteState (file.existsAsFile() && parts.store.getFavoritesManager().isFavorite (file));
}

void PresetBarWiring::toggleCurrentFavorite()
{
    if (const auto file = parts.browser.getCurrentPresetFile(); file.existsAsFile())
    {
        parts.store.getFavoritesManager().toggleFavorite (file);
        // The browser is refreshed only when a favourite actually changed; the heart is updated
        // below in either case.
        parts.browser.refresh();
    }

    updateHeart();
}

// "<" and ">": one gesture, so one undo step back to the settings before the load.
void PresetBarWiring::stepPreset (bool forward)
{
    beginGesture();

    if (forward)
        parts.browser.loadNextPreset();
    else
        parts.browser.loadPreviousPreset();

    // The heart is updated inside the gesture, after the load has picked the new current file.
    updateHeart();
    endGesture();
}

void PresetBarWiring::showSaveDialog()
{
    parts.dialogs.askToSave (parts.store.getCurrentPresetName(), [this] (const juce::String& name)
    {
        // On failure the same name and the result's error message go to the failure dialog; a
        // successful save shows nothing.
        if (const auto saved = parts.browser.savePreset (name, saveCategory); saved.failed())
            parts.dialogs.tellSaveFailed (name, saved.getErrorMessage());
    });
}

void PresetBarWiring::showDeleteDialog()
{
    const auto name = parts.store.getCurrentPresetName();

    // With no current preset name there is nothing to delete, so no dialog opens.
    if (name.isEmpty())
        return;

    // The heart follows when the library reports the cleared name.
    parts.dialogs.askToDelete (name, [this] { parts.browser.deleteCurrentPreset(); });
}
