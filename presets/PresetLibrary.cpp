#include "presets/PresetLibrary.h"

#include "presets/FavoritesManager.h"
#include "presets/NativePath.h"
#include "presets/LibraryStore.h"
#include "presets/SaveProblems.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{
const juce::String userFolderName ("User");
const juce::String favoritesCategoryName ("Favorites");

bool isUserFolder (const juce::File& folder)
{
    return folder.getFileName().equalsIgnoreCase (userFolderName);
}

// The real location, links resolved, so that a folder reached twice is seen once.
std::filesystem::path realPathOf (const juce::File& file)
{
    std::error_code error;
    auto real = std::filesystem::canonical (toNativePath (file), error);
    return error ? toNativePath (file) : real;
}

// Entries of one folder in path order, each character compared in upper case (so "_" sorts after
// the letters); names that differ only in case keep a fixed order.
void sortByPath (juce::Array<juce::File>& files)
{
    std::vector<std::pair<juce::String, juce::File>> keyed;

    for (const auto& file : files)
        keyed.emplace_back (file.getFullPathName().toUpperCase(), file);

    std::sort (keyed.begin(), keyed.end(), [] (const auto& a, const auto& b)
    {
        if (const auto order = a.first.compare (b.first); order != 0)
            return order < 0;

        return a.second.getFullPathName().compare (b.second.getFullPathName()) < 0;
    });

    files.clearQuick();

    for (const auto& entry : keyed)
        files.add (entry.second);
}

// Hidden files count, links are followed; the extension is compared ignoring case.
bool isPresetFile (const juce::File& file, const juce::String& extension)
{
    return file.getFileName().endsWithIgnoreCase (extension) && file.existsAsFile();
}

juce::Array<juce::File> sortedPresetFiles (const juce::File& folder, const juce::String& extension)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false);
    files.removeIf ([&] (const juce::File& file) { return ! isPresetFile (file, extension); });
    sortByPath (files);
    return files;
}

// The sub-folders in path order, those named "User" first.
juce::Array<juce::File> sortedFoldersUserFirst (const juce::File& folder)
{
    auto folders = folder.findChildFiles (juce::File::findDirectories, false);
    sortByPath (folders);

    juce::Array<juce::File> ordered;

    for (const auto& sub : folders)
        if (isUserFolder (sub))
            ordered.add (sub);

    for (const auto& sub : folders)
        if (! isUserFolder (sub))
            ordered.add (sub);

    return ordered;
}

// Flat-list positions of preset files. A file reached through a linked copy of a folder that the
// flat list visited elsewhere has the position of the same file there.
class PositionLookup
{
public:
    explicit PositionLookup (const std::vector<juce::File>& flatList) : presets (flatList)
    {
        for (size_t i = 0; i < presets.size(); ++i)
            byPath.emplace (presets[i].getFullPathName(), static_cast<int> (i));
    }

    int find (const juce::File& file)
    {
        if (const auto found = byPath.find (file.getFullPathName()); found != byPath.end())
            return found->second;

        if (byRealPath.empty())
            for (size_t i = 0; i < presets.size(); ++i)
                byRealPath.emplace (realPathOf (presets[i]), static_cast<int> (i));

        const auto found = byRealPath.find (realPathOf (file));
        return found != byRealPath.end() ? found->second : -1;
    }

private:
    const std::vector<juce::File>& presets;
    std::map<juce::String, int> byPath;
    std::map<std::filesystem::path, int> byRealPath;
};

// A relative name that cannot climb out of the folder it is resolved in.
bool staysInside (const juce::String& relativePath)
{
    if (juce::File::isAbsolutePath (relativePath))
        return false;

    juce::StringArray segments;
    segments.addTokens (relativePath, "/\\", "");
    return ! segments.contains ("..");
}
} // namespace

PresetLibrary::PresetLibrary (LibraryStore& presetStore) : store (presetStore)
{
}

//==============================================================================
void PresetLibrary::collectAllPresets (const juce::File& folder, const juce::String& extension,
                                                     std::vector<juce::File>& result)
{
    // Depth-first on an explicit stack, so neither deep trees nor link cycles can exhaust the
    // call stack; a folder's "User" sub-folders are taken before its others.
    std::set<std::filesystem::path> visited;
    std::vector<juce::File> pending { folder };

    while (! pending.empty())
    {
        const auto current = pending.back();
        pending.pop_back();

        if (! visited.insert (realPathOf (current)).second)
            continue;

        for (const auto& file : sortedPresetFiles (current, extension))
            result.push_back (file);

        const auto subFolders = sortedFoldersUserFirst (current);

        for (auto i = subFolders.size(); --i >= 0;)
            pending.push_back (subFolders.getReference (i));
    }
}

void PresetLibrary::scanPresetDirectory (const juce::File& root, const juce::String& extension,
                                                       std::vector<PresetCategory>& categories, int& currentIndex,
                                         const juce::String& currentName) const
{
    std::vector<juce::File> flatList;
    collectAllPresets (root, extension, flatList);
    PositionLookup positions (flatList);

    const auto wantedName = currentName.trimCharactersAtEnd ("*");

    const auto addPreset = [&] (PresetCategory& category, const juce::File& file)
    {
        const auto position = positions.find (file);

        if (position < 0)
            return;

        const auto name = file.getFileNameWithoutExtension();
        category.presetNames.add (name);
        category.presetIndices.push_back (position);
        category.presetFiles.push_back (file);

        if (name == wantedName)
            currentIndex = position;
    };

    PresetCategory favorites { favoritesCategoryName, {}, {}, {} };

    for (const auto& file : store.getFavoritesManager().getFavorites())
        addPreset (favorites, file);

    if (! favorites.presetNames.isEmpty())
        categories.push_back (std::move (favorites));

    for (const auto& file : sortedPresetFiles (root, extension))
    {
        PresetCategory single { file.getFileNameWithoutExtension(), {}, {}, {} };
        addPreset (single, file);

        if (! single.presetNames.isEmpty())
            categories.push_back (std::move (single));
    }

    for (const auto& folder : sortedFoldersUserFirst (root))
    {
        PresetCategory category { folder.getFileNameWithoutExtension(), {}, {}, {} };

        for (const auto& file : sortedPresetFiles (folder, extension))
            addPreset (category, file);

        if (! category.presetNames.isEmpty())
            categories.push_back (std::move (category));
    }
}

juce::File PresetLibrary::findPresetFile (const juce::File& root, const juce::String& name,
                                                        const juce::String& extension)
{
    // Each folder's entries in the file system's order, descending into a folder where it is met,
    // every real folder once.
    struct Level
    {
        juce::Array<juce::File> entries;
        int next = 0;
    };

    std::set<std::filesystem::path> visited { realPathOf (root) };
    std::vector<Level> levels;
    levels.push_back ({ root.findChildFiles (juce::File::findFilesAndDirectories, false), 0 });

    while (! levels.empty())
    {
        auto& level = levels.back();

        if (level.next >= level.entries.size())
        {
            levels.pop_back();
            continue;
        }

        const auto entry = level.entries.getReference (level.next++);

        if (entry.isDirectory())
        {
            if (visited.insert (realPathOf (entry)).second)
                levels.push_back ({ entry.findChildFiles (juce::File::findFilesAndDirectories, false), 0 });
        }
        else if (isPresetFile (entry, extension) && entry.getFileNameWithoutExtension() == name)
        {
            return entry;
        }
    }

    return {};
}

//==============================================================================
PresetLibrary::Listing PresetLibrary::list() const
{
    Listing listing;
    scanPresetDirectory (store.getPresetDirectory(), store.getPresetExtension(), listing.categories,
                         listing.currentIndex, getDisplayName());
    return listing;
}

std::vector<juce::File> PresetLibrary::flatList() const
{
    std::vector<juce::File> files;
    collectAllPresets (store.getPresetDirectory(), store.getPresetExtension(), files);
    return files;
}

juce::String PresetLibrary::getDisplayName() const
{
    return store.getCurrentPresetName() + (store.isPresetModified() ? "*" : "");
}

int PresetLibrary::getCurrentPresetIndex() const
{
    const auto files = flatList();
    const auto name = store.getCurrentPresetName();

    for (size_t i = 0; i < files.size(); ++i)
        if (files[i].getFileNameWithoutExtension() == name)
            return static_cast<int> (i);

    return -1;
}

juce::File PresetLibrary::getCurrentPresetFile() const
{
    const auto name = store.getCurrentPresetName();

    if (name.isEmpty())
        return {};

    return findPresetFile (store.getPresetDirectory(), name, store.getPresetExtension());
}

//==============================================================================
void PresetLibrary::loadPresetByIndex (int position)
{
    const auto files = flatList();

    if (position >= 0 && position < static_cast<int> (files.size()))
        store.loadPreset (files[static_cast<size_t> (position)]);
}

bool PresetLibrary::loadPreviousPreset()
{
    return loadStep (-1);
}

bool PresetLibrary::loadNextPreset()
{
    return loadStep (1);
}

// Previous from the first (or an unknown) preset is the last; next from the last (or an unknown) one
// is the first.
bool PresetLibrary::loadStep (int step)
{
    const auto files = flatList();

    if (files.empty())
        return false;

    const auto current = getCurrentPresetIndex();
    const auto count = static_cast<int> (files.size());
    const auto target = step < 0 ? (current > 0 ? current - 1 : count - 1) : (current + 1) % count;

    store.loadPreset (files[static_cast<size_t> (target)]);
    return true;
}

//==============================================================================
juce::Result PresetLibrary::savePreset (const juce::String& name, const juce::String& category)
{
    const auto& root = store.getPresetDirectory();

    if (name.fromLastOccurrenceOf ("/", false, false).isEmpty())
        return juce::Result::fail (SaveProblems::noFileName);

    // Names come from the user: a preset is only ever written inside the preset root.
    if (! staysInside (name) || ! staysInside (category))
        return juce::Result::fail (SaveProblems::outsideFolder);

    const auto folder = category.isEmpty() ? root : root.getChildFile (category);
    const auto target = folder.getChildFile (name + store.getPresetExtension());

    if (! target.isAChildOf (root))
        return juce::Result::fail (SaveProblems::outsideFolder);

    // The category folder, and the deeper folders a name with "/" addresses.
    if (const auto parent = target.getParentDirectory(); ! parent.isDirectory() && parent.createDirectory().failed())
        return juce::Result::fail (SaveProblems::explainFolder (parent, root));

    return store.savePreset (target);
}

bool PresetLibrary::deleteCurrentPreset()
{
    const auto file = getCurrentPresetFile();

    // A file that could not be deleted is still the current preset.
    if (! file.existsAsFile() || ! file.deleteFile())
        return false;

    store.clearCurrentPreset();
    return true;
}
