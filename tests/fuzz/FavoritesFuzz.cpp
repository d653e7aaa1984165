// libFuzzer target: the favourites list ("Favorites.txt" in the preset root), as the preset menu
// reads it at start and after every change.
//
// What it checks on every input: no crash or sanitizer report; getFavorites lists only files that
// exist; a heart toggled on and off again rewrites the list so that it reads back with the same
// favourites (a damaged list never costs the user the favourites it still holds).

#include "FuzzHome.h"
#include "presets/FavoritesManager.h"

#include <cstdint>
#include <cstdlib>

namespace
{
// The preset root the list is read from, with a few presets whose entries the seeds name.
const juce::File& root()
{
    static const auto folder = [] {
        auto dir = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("fuzz-presets");
        for (const auto* preset : { "a.tvx", "Bass/b1.tvx", "User/u 1.tvx" })
            dir.getChildFile (preset).create();
        return dir;
    }();
    return folder;
}

void check (bool condition)
{
    if (! condition)
        std::abort();
}

juce::StringArray entriesOf (const FavoritesManager& favorites)
{
    juce::StringArray entries;
    for (const auto& file : favorites.getFavorites())
        entries.add (file.getRelativePathFrom (root()));
    return entries;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::useTemporaryHome();

    // A list as the product writes it: every heart set once, CR LF after each entry.
    FavoritesManager favorites (root());
    for (const auto* preset : { "a.tvx", "Bass/b1.tvx", "User/u 1.tvx" })
        favorites.addFavorite (root().getChildFile (preset));

    juce::MemoryBlock bytes;
    favorites.getFavoritesFile().loadFileAsData (bytes);
    fuzz::writeSeed ("favorites", bytes);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto listFile = root().getChildFile (FavoritesManager::fileName);
    check (listFile.replaceWithData (data, size));

    FavoritesManager favorites (root());
    const auto listed = entriesOf (favorites);

    for (const auto& file : favorites.getFavorites())
        check (file.existsAsFile());

    // On and off again (or off and on): the same favourites, now written cleanly.
    const auto toggled = root().getChildFile ("a.tvx");
    const auto wasFavorite = favorites.isFavorite (toggled);
    favorites.toggleFavorite (toggled);
    check (favorites.isFavorite (toggled) != wasFavorite);
    favorites.toggleFavorite (toggled);
    check (favorites.isFavorite (toggled) == wasFavorite);

    FavoritesManager reread (root());
    auto expected = listed;
    auto actual = entriesOf (reread);
    // Toggling off removes every duplicate of the entry and toggling on appends it once.
    expected.removeString ("a.tvx");
    actual.removeString ("a.tvx");
    check (actual == expected);
    check (reread.isFavorite (toggled) == wasFavorite);
    return 0;
}
