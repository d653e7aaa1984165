/*
 * Connects the preset library to the selector bar and its menus. The constructor wires the
 * selector's callbacks, fills it once and starts a poll. The save, delete and step operations
 * refresh the selector afterwards: each refresh re-lists the library and hands categories, current
 * position and name to the selector. The poll compares the library's display name with the last
 * one it saw and refreshes on a change. Heart clicks toggle a favourite and, while a category is
 * open, push a fresh listing into the open menu and the selector.
 */
#include "presets/ModernPresetSelectorWrapper.h"

#include "presets/FavoritesManager.h"
#include "presets/ProcessorPresetManager.h"

namespace
{
// Shown when the library's display name is empty: no current name and not marked modified.
const juce::String emptyNameText ("Init");
} // namespace

ModernPresetSelectorWrapper::ModernPresetSelectorWrapper (ProcessorPresetManager* manager,
                                                          std::function<void()> presetLoaded)
    : presetManager (manager), onPresetLoaded (std::move (presetLoaded)), library (*manager),
      fileDialog (*manager)
{
    jassert (presetManager != nullptr);

    // Set before any menu exists; onMenuCreated first runs at the selector's first opening of the
    // menu.
    addAndMakeVisible (selector);
    selector.onPresetSelected = [this] (int position) { handleMenuSelection (position); };
    selector.onMenuCreated = [this] { handleMenuCreated(); };

    // lastDisplayedName starts empty, so with a current preset "Pad" the first poll tick sees
    // "Pad" differ from "", refreshes again and runs onPresetChanged.
    refresh();
    startTimer (pollIntervalMs);
}

ModernPresetSelectorWrapper::~ModernPresetSelectorWrapper()
{
    stopTimer();
}

void ModernPresetSelectorWrapper::resized()
{
    selector.setBounds (getLocalBounds());
}

juce::String ModernPresetSelectorWrapper::getDisplayName() const
{
    return library.getDisplayName();
}

void ModernPresetSelectorWrapper::refresh()
{
    const auto displayName = getDisplayName();
    // The display name may end in "*"; the scan ignores that when it looks for the current
    // position.
    showListing (library.list(), displayName);
}

void ModernPresetSelectorWrapper::showListing (PresetLibrary::Listing listing, const juce::String& displayName)
{
    selector.setPresets (std::move (listing.categories), listing.currentIndex,
                         displayName.isEmpty() ? emptyNameText : displayName);
}

//==============================================================================
void ModernPresetSelectorWrapper::collectAllPresets (const juce::File& folder, const juce::String& extension,
                                                     std::vector<juce::File>& result)
{
    PresetLibrary::collectAllPresets (folder, extension, result);
}

void ModernPresetSelectorWrapper::scanPresetDirectory (const juce::File& root, const juce::String& extension,
                                                       std::vector<ModernPresetMenu::CategoryItem>& categories,
                                                       int& currentIndex, const juce::String& currentName) const
{
    library.scanPresetDirectory (root, extension, categories, currentIndex, currentName);
}

juce::File ModernPresetSelectorWrapper::findPresetFile (const juce::File& root, const juce::String& name,
                                                        const juce::String& extension)
{
    return PresetLibrary::findPresetFile (root, name, extension);
}

//==============================================================================
void ModernPresetSelectorWrapper::loadPresetByIndex (int position)
{
    // Refreshes nothing itself; handleMenuSelection refreshes after it, and the poll notices the
    // new name.
    library.loadPresetByIndex (position);
}

int ModernPresetSelectorWrapper::getCurrentPresetIndex() const
{
    return library.getCurrentPresetIndex();
}

void ModernPresetSelectorWrapper::loadPreviousPreset()
{
    if (library.loadPreviousPreset())
        refresh();
}

void ModernPresetSelectorWrapper::loadNextPreset()
{
    if (library.loadNextPreset())
        refresh();
}

juce::File ModernPresetSelectorWrapper::getCurrentPresetFile() const
{
    return library.getCurrentPresetFile();
}

juce::Result ModernPresetSelectorWrapper::savePreset (const juce::String& name, const juce::String& category)
{
    // Refreshes whatever the result; the result goes back unchanged for the caller to show.
    const auto saved = library.savePreset (name, category);
    refresh();
    return saved;
}

void ModernPresetSelectorWrapper::deleteCurrentPreset()
{
    if (library.deleteCurrentPreset())
        refresh();
}

//==============================================================================
void ModernPresetSelectorWrapper::timerCallback()
{
    const auto displayName = getDisplayName();

    if (displayName == lastDisplayedName)
        return;

    lastDisplayedName = displayName;
    // Refreshes before onPresetChanged runs, so its handler already finds the new listing in the
    // selector.
    refresh();

    if (onPresetChanged != nullptr)
        onPresetChanged();
}

void ModernPresetSelectorWrapper::handleMenuSelection (int position)
{
    // lastDisplayedName is not updated here, so the next poll tick still sees the new name and
    // runs onPresetChanged as well.
    loadPresetByIndex (position);

    if (onPresetLoaded != nullptr)
        onPresetLoaded();

    refresh();
}

void ModernPresetSelectorWrapper::handleMenuCreated()
{
    auto* menu = selector.getMenu();

    if (menu == nullptr)
        return;

    // createMenu sets the menu before calling onMenuCreated, so it is present here.
    menu->setFavoritesManager (&presetManager->getFavoritesManager());

    if (menu->getSubMenu() != nullptr)
        setupHeartClickHandler (&presetManager->getFavoritesManager());
}

void ModernPresetSelectorWrapper::setupHeartClickHandler (FavoritesManager* favoritesManager)
{
    auto* menu = selector.getMenu();

    if (menu == nullptr || menu->getSubMenu() == nullptr)
        return;

    // The handler lives on the sub-menu, inside the menu that the member selector owns, so it
    // cannot run after this component is gone.
    menu->getSubMenu()->onHeartClicked = [this, favoritesManager] (const juce::File& file)
    {
        handleHeartClicked (favoritesManager, file);
    };
}

void ModernPresetSelectorWrapper::handleHeartClicked (FavoritesManager* favoritesManager, const juce::File& file)
{
    if (favoritesManager != nullptr)
        favoritesManager->toggleFavorite (file);

    auto* menu = selector.getMenu();

    // The favourite is toggled even with no category open; the listing is rebuilt only when one
    // is.
    if (menu == nullptr || menu->getExpandedIndex() < 0)
        return;

    auto listing = library.list();
    // replaceCategories takes the vector by value, so it gets a copy before the categories are
    // moved into the selector below; the selector keeps the name it already shows.
    menu->replaceCategories (listing.categories, listing.currentIndex);
    selector.setPresets (std::move (listing.categories), listing.currentIndex, selector.getDisplayName());
}
