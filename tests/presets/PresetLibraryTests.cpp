// The preset library on real folder trees, without a window or a message loop: the flat list and
// the category list, navigation, save and delete. Then the browser component over it: what the
// selector shows, the name poll, and the menu hooks.

#include "PresetTestSupport.h"

#include "ProcessorHarness.h"

#include "presets/PresetLibrary.h"

using namespace presettest;

namespace
{
// "name[preset@position,...]" for every category, joined by " | ".
juce::String describe (const std::vector<PresetCategory>& categories)
{
    juce::StringArray parts;

    for (const auto& category : categories)
    {
        juce::StringArray presets;

        // Name i pairs with the i-th flat-list position; presetNames is indexed by int,
        // presetIndices by size_t.
        for (size_t i = 0; i < category.presetIndices.size(); ++i)
            presets.add (category.presetNames[static_cast<int> (i)] + "@" + juce::String (category.presetIndices[i]));

        parts.add (category.name + "[" + presets.joinIntoString (",") + "]");
    }

    return parts.joinIntoString (" | ");
}

juce::String describe (const std::vector<juce::String>& strings)
{
    juce::StringArray joined;

    for (const auto& s : strings)
        joined.add (s);

    return joined.joinIntoString (", ");
}

// The library alone over the processor's store: plain files, no component.
class PresetLibraryFiles : public PresetFixture
{
protected:
    // The fixture's processor and chooser, but no browser component: nothing here needs a window.
    void SetUp() override
    {
        // The library is built over store(), so the processor must exist first.
        makeProcessor();
        presets = std::make_unique<PresetLibrary> (store());
    }

    void TearDown() override
    {
        // The library goes first, while the processor whose store it was built over still exists.
        presets.reset();
        PresetFixture::TearDown();
    }

    // Default (written at first run), Bass with b1 and b2, and user (lower case) with u1.
    void makeBassAndUser()
    {
        writePreset ("Bass/b1.tvx");
        writePreset ("Bass/b2.tvx");
        writePreset ("user/u1.tvx");
    }

    // Asks the library for its list on each call, so files written just before are seen without a
    // refresh.
    std::vector<PresetCategory> categories() { return presets->list().categories; }

    // Empties the root but for a fresh default preset.
    void resetRoot()
    {
        // Deleting the root removes the default preset too, so it is written again at once.
        root.deleteRecursively();
        writePreset ("Default.tvx");
    }

    std::unique_ptr<PresetLibrary> presets;
};

// The browser component over the library: the selector, the poll and the menu hooks.
class PresetBrowserComponent : public PresetFixture
{
protected:
    void makeBassAndUser()
    {
        writePreset ("Bass/b1.tvx");
        writePreset ("Bass/b2.tvx");
        writePreset ("user/u1.tvx");
        // The selector keeps what it last read, so new files must be read here before tests look
        // at it.
        library->refresh();
    }

    // The selector's own copy of the categories, as of the last refresh.
    const std::vector<ModernPresetMenu::CategoryItem>& categories() { return library->getSelector().getCategories(); }
};

struct FolderExample
{
    const char* what;
    std::vector<const char*> presets; // written as presets, relative to the root
    std::vector<const char*> others;  // other files, relative to the root
    const char* flatList;
    const char* categories;
};

// In the last example User/Sub/s1 takes flat position 2 and Zed/User/zu position 5 though neither
// is in a category, which is why Alpha's a1 sits at 3; in the first, lower-case user still comes
// before Bass.
const FolderExample folderExamples[] = {
    { "User folder in lower case first",
      { "Bass/b1.tvx", "Bass/b2.tvx", "user/u1.tvx" }, {},
      "Default.tvx, user/u1.tvx, Bass/b1.tvx, Bass/b2.tvx",
      "Default[Default@0] | user[u1@1] | Bass[b1@2,b2@3]" },
    { "a folder name's extension is dropped",
      { "Vintage.old/v1.tvx" }, {},
      "Default.tvx, Vintage.old/v1.tvx",
      "Default[Default@0] | Vintage[v1@1]" },
    { "presets two levels deep are listed but in no category",
      { "Bass/b1.tvx", "Bass/Deep/d1.tvx" }, {},
      "Default.tvx, Bass/b1.tvx, Bass/Deep/d1.tvx",
      "Default[Default@0] | Bass[b1@1]" },
    { "case is ignored and _ sorts after the letters",
      { "beta.tvx", "Alpha.tvx", "a_b.tvx", "ab.tvx" }, {},
      "ab.tvx, Alpha.tvx, a_b.tvx, beta.tvx, Default.tvx",
      "ab[ab@0] | Alpha[Alpha@1] | a_b[a_b@2] | beta[beta@3] | Default[Default@4]" },
    { "hidden files and any case of the extension count; other files and empty folders do not",
      { "LOUD.TVX", ".hidden.tvx" }, { "notes.txt", "Empty/readme.txt" },
      ".hidden.tvx, Default.tvx, LOUD.TVX",
      ".hidden[.hidden@0] | Default[Default@1] | LOUD[LOUD@2]" },
    { "each folder's User subtree comes before its other folders",
      { "Alpha/a1.tvx", "User/u1.tvx", "User/Sub/s1.tvx", "Zed/z1.tvx", "Zed/User/zu.tvx" }, {},
      "Default.tvx, User/u1.tvx, User/Sub/s1.tvx, Alpha/a1.tvx, Zed/z1.tvx, Zed/User/zu.tvx",
      "Default[Default@0] | User[u1@1] | Alpha[a1@3] | Zed[z1@4]" },
};

} // namespace

TEST_F (PresetLibraryFiles, FlatListAndCategoriesOfTheExampleFolders)
{
    for (const auto& example : folderExamples)
    {
        resetRoot();

        for (auto* preset : example.presets)
            writePreset (preset);

        for (auto* other : example.others)
            writeText (root.getChildFile (other), "not a preset");


        EXPECT_EQ (describe (relativePaths (flatList(), root)), example.flatList) << example.what;
        EXPECT_EQ (describe (categories()), example.categories) << example.what;

        // Every category entry must name the very file at its flat-list position, so categories
        // and the list cannot drift apart.
        const auto flat = flatList();
        for (const auto& category : categories())
            for (size_t i = 0; i < category.presetIndices.size(); ++i)
                EXPECT_EQ (category.presetFiles[i], flat[static_cast<size_t> (category.presetIndices[i])]) << example.what;
    }
}

TEST_F (PresetBrowserComponent, TheSelectorShowsTheCurrentPresetItsMarkerAndInitForNoName)
{
    makeBassAndUser();
    auto& selector = library->getSelector();

    // With Default, u1, b1 and b2 listed, b1 sits at position 2.
    setCurrentName ("b1");
    library->refresh();
    EXPECT_EQ (selector.getDisplayName(), "b1");
    EXPECT_EQ (selector.getCurrentPresetIndex(), 2);

    // The second argument marks the preset modified, shown as * after the name.
    setCurrentName ("b1", true);
    library->refresh();
    EXPECT_EQ (selector.getDisplayName(), "b1*");
    EXPECT_EQ (selector.getCurrentPresetIndex(), 2) << "the marker is not part of the name";

    // An empty name shows as Init and selects no position.
    setCurrentName ("");
    library->refresh();
    EXPECT_EQ (selector.getDisplayName(), "Init");
    EXPECT_EQ (selector.getCurrentPresetIndex(), -1);
}

// Two files named Warm: User/Warm at position 1, Bass/Warm at 2.
TEST_F (PresetLibraryFiles, TwoPresetsOfOneNameMarkTheLastCategoryEntryButNavigateFromTheFirst)
{
    writePreset ("Bass/Warm.tvx");
    writePreset ("User/Warm.tvx");
    setCurrentName ("Warm");

    EXPECT_EQ (describe (categories()), "Default[Default@0] | User[Warm@1] | Bass[Warm@2]");
    // The list's current index is the last match, 2; the library's current position is the first
    // match, 1.
    EXPECT_EQ (presets->list().currentIndex, 2);
    EXPECT_EQ (presets->getCurrentPresetIndex(), 1);

    // Next from 1 loads Bass/Warm, whose name is again Warm, so the lookup finds position 1 once
    // more.
    presets->loadNextPreset();
    EXPECT_EQ (presets->getCurrentPresetIndex(), 1) << "next from the first Warm loads the second, also Warm";
    EXPECT_EQ (store().getCurrentPresetName(), "Warm");
}

TEST_F (PresetLibraryFiles, PreviousAndNextWrapAroundAndStartFromTheEndsForAnUnknownName)
{
    makeBassAndUser(); // Default, u1, b1, b2

    struct Step
    {
        const char* current;
        const char* previous;
        const char* next;
    };

    // Each row gives the current name, then what previous and next load. Both wrap: previous from
    // Default is b2, next from b2 is Default. An unknown or empty name starts from the ends:
    // previous loads the last preset, next the first.
    const Step steps[] = {
        { "Default", "b2", "u1" },
        { "u1", "Default", "b1" },
        { "b2", "b1", "Default" },
        { "Not There", "b2", "Default" },
        { "", "b2", "Default" },
    };

    for (const auto& step : steps)
    {
        setCurrentName (step.current);
        presets->loadPreviousPreset();
        EXPECT_EQ (store().getCurrentPresetName(), step.previous) << "previous from " << step.current;

        // Set again before next, since previous has just changed the name.
        setCurrentName (step.current);
        presets->loadNextPreset();
        EXPECT_EQ (store().getCurrentPresetName(), step.next) << "next from " << step.current;
    }
}

TEST_F (PresetLibraryFiles, NavigationOverAnEmptyFolderAndPositionsOutsideTheListDoNothing)
{
    makeBassAndUser();
    makeDistinctive (*processor);
    const auto before = stateOf (*processor);

    // -1, one past the last of four presets, and far beyond: none may load anything.
    for (auto position : { -1, 4, 1000 })
        presets->loadPresetByIndex (position);

    EXPECT_EQ (stateOf (*processor), before);

    presets->loadPresetByIndex (2);
    EXPECT_EQ (store().getCurrentPresetName(), "b1");

    // An emptied root leaves no preset to reach, so navigation must leave the state exactly as it
    // was.
    root.deleteRecursively();
    root.createDirectory();
    const auto emptied = stateOf (*processor);
    presets->loadPreviousPreset();
    presets->loadNextPreset();
    EXPECT_EQ (stateOf (*processor), emptied);
    EXPECT_EQ (chooserCalls, 0);
}

TEST_F (PresetLibraryFiles, FindsTheCurrentFileByItsExactName)
{
    // Two folders deep, below any category.
    const auto deep = writePreset ("Keys/Old/Rhodes.tvx");

    setCurrentName ("Rhodes");
    EXPECT_EQ (presets->getCurrentPresetFile(), deep) << "any depth";

    setCurrentName ("rhodes");
    EXPECT_EQ (presets->getCurrentPresetFile(), juce::File()) << "the name is compared exactly";

    setCurrentName ("");
    EXPECT_EQ (presets->getCurrentPresetFile(), juce::File());
}

TEST_F (PresetLibraryFiles, SavingIntoUserCreatesTheFolderAndReplacesAPresetOfTheSameName)
{
    // The User folder does not exist yet; saving must create it.
    ASSERT_FALSE (root.getChildFile ("User").exists());
    setCurrentName ("Before", true);

    presets->savePreset ("Mine", "User");

    const auto mine = root.getChildFile ("User/Mine.tvx");
    EXPECT_TRUE (mine.existsAsFile());
    EXPECT_EQ (store().getCurrentPresetName(), "Mine");
    EXPECT_FALSE (store().isPresetModified());
    EXPECT_EQ (presets->getDisplayName(), "Mine");
    EXPECT_EQ (describe (categories()), "Default[Default@0] | User[Mine@1]");

    // A second save of the same name after a change must replace the file, checked by loading it
    // into a separate processor.
    test::setParameter (*processor, "compKnob", 5.0f);
    presets->savePreset ("Mine", "User");

    GuipluginAudioProcessor fresh;
    fresh.getPresetManager().loadPreset (mine);
    EXPECT_FLOAT_EQ (test::rawParameter (fresh, "compKnob"), 5.0f);
    // Still one file in User: the old one was replaced, not joined by a second.
    EXPECT_EQ (root.getChildFile ("User").getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (PresetLibraryFiles, SlashesInANameAddressFoldersInsideTheRoot)
{
    // A slash in the name adds a folder below the category; an empty category saves in the root.
    presets->savePreset ("Drums/Kick", "User");
    presets->savePreset ("Top", "");

    EXPECT_TRUE (root.getChildFile ("User/Drums/Kick.tvx").existsAsFile());
    EXPECT_TRUE (root.getChildFile ("Top.tvx").existsAsFile());
    // User/Drums/Kick is in the flat list though it is two levels deep.
    EXPECT_EQ (describe (relativePaths (flatList(), root)), "Default.tvx, Top.tvx, User/Drums/Kick.tvx");
}

TEST_F (PresetLibraryFiles, ANameThatWouldLeaveThePresetRootWritesNothingAndChangesNothing)
{
    // Absolute attempts are built under HOME, so anything that escaped would land where the checks
    // below look.
    const auto home = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
    const auto outside = home.getChildFile ("outside").getFullPathName();
    setCurrentName ("Before", true);
    const auto before = stateOf (*processor);

    // Parent references in the name or the category, absolute paths in either, a leading ~, an
    // empty name and a trailing slash: each must be refused.
    const std::pair<juce::String, juce::String> attempts[] = {
        { "../Escaped", "User" },
        { "a/../../Escaped", "User" },
        { "Escaped", "../.." },
        { "Escaped", "User/../.." },
        { outside + "/Escaped", "" },
        { "Escaped", outside },
        { "~/Escaped", "" },
        { "", "User" },
        { "Folder/", "User" },
    };

    for (const auto& [name, category] : attempts)
    {
        presets->savePreset (name, category);
        EXPECT_EQ (stateOf (*processor), before) << name << " in " << category;
    }

    // Nothing named Escaped anywhere under HOME, and not even the User folder in the root was
    // created.
    EXPECT_TRUE (home.findChildFiles (juce::File::findFilesAndDirectories, true, "Escaped*").isEmpty());
    EXPECT_FALSE (root.getChildFile ("User").exists());
    EXPECT_FALSE (home.getChildFile ("outside").exists());
}

TEST_F (PresetLibraryFiles, AFailedSaveSaysWhyInPlainWordsAndChangesNothing)
{
    setCurrentName ("Before", true);
    const auto before = stateOf (*processor);
    // A plain file where a folder named Blocked would go, and a folder where User/Taken.tvx would
    // be written.
    writeText (root.getChildFile ("Blocked"), "a file where a folder would go");
    writeText (root.getChildFile ("User/Taken.tvx/inside.txt"), "keeps the folder in place");

    const struct
    {
        juce::String name, category, reason;
    } cases[] = {
        { "../Escaped", "User", "The name leads outside the preset folder." },
        { "Escaped", "../..", "The name leads outside the preset folder." },
        { "Folder/", "User", "The name ends in \"/\", which leaves no name for the file." },
        { juce::String::repeatedString ("x", 252), "User", "The name is too long for the file system." },
        { "Inside", "Blocked", "A file named \"Blocked\" is in the way of the folder." },
        { "Deeper", "Blocked/Sub", "A file named \"Blocked\" is in the way of the folder." },
        { "Taken", "User", "A folder of the same name is in the way." },
    };

    for (const auto& [name, category, reason] : cases)
    {
        const auto result = presets->savePreset (name, category);
        EXPECT_TRUE (result.failed()) << name;
        EXPECT_EQ (result.getErrorMessage(), reason) << name.substring (0, 20) << " in " << category;
        EXPECT_EQ (stateOf (*processor), before) << name.substring (0, 20);
    }

    // The longest name the file system takes still saves: the temporary file does not lengthen it.
    EXPECT_TRUE (presets->savePreset (juce::String::repeatedString ("y", 251), "User").wasOk());
    // 251 characters plus .tvx make 255, the longest name the test expects the file system to
    // take; 252 gave the too-long error above.
    EXPECT_EQ (store().getCurrentPresetName(), juce::String::repeatedString ("y", 251));

    const auto locked = writePreset ("Locked/Kept.tvx");
    UndeletableFolder guard (locked.getParentDirectory());

    // When the guard cannot lock the folder, the rest of the test is skipped.
    if (! guard.isLocked())
        GTEST_SKIP() << "this file system lets the test write anywhere";

    setCurrentName ("Before", true);
    // A save into the locked folder must fail, keep the current name and leave no file behind.
    const auto result = presets->savePreset ("New", "Locked");
    EXPECT_EQ (result.getErrorMessage(), "The folder \"Locked\" is read-only.");
    EXPECT_EQ (store().getCurrentPresetName(), "Before");
    EXPECT_FALSE (root.getChildFile ("Locked/New.tvx").exists());
    EXPECT_EQ (root.getChildFile ("Locked").getNumberOfChildFiles (juce::File::findFiles, "*"), 2) << "no temporary left";
}

TEST_F (PresetLibraryFiles, DeleteRemovesTheFileClearsTheNameAndKeepsTheFavouritesEntry)
{
    makeBassAndUser();
    const auto u1 = root.getChildFile ("user/u1.tvx");
    // Favourited before the delete, to show the entry outlives the file.
    store().getFavoritesManager().addFavorite (u1);
    setCurrentName ("u1", true);

    presets->deleteCurrentPreset();

    EXPECT_FALSE (u1.exists());
    EXPECT_EQ (store().getCurrentPresetName(), "");
    EXPECT_FALSE (store().isPresetModified());
    EXPECT_EQ (presets->getDisplayName(), "");
    EXPECT_EQ (presets->getCurrentPresetFile(), juce::File());
    EXPECT_TRUE (store().getFavoritesManager().isFavorite (u1));
    EXPECT_TRUE (root.getChildFile ("Favorites.txt").loadFileAsString().contains ("user/u1.tvx"));
    // user drops out of the categories, its only preset gone.
    EXPECT_EQ (describe (categories()), "Default[Default@0] | Bass[b1@1,b2@2]");
}

TEST_F (PresetLibraryFiles, DeleteWithoutACurrentFileDoesNothing)
{
    makeBassAndUser();
    const auto before = flatList();

    // Neither name matches a file, so the delete finds nothing and must leave the name, the mark
    // and every file in place.
    for (auto* name : { "Ghost", "" })
    {
        setCurrentName (name, true);
        presets->deleteCurrentPreset();

        EXPECT_EQ (store().getCurrentPresetName(), name);
        EXPECT_TRUE (store().isPresetModified());
        EXPECT_EQ (flatList(), before);
    }
}

TEST_F (PresetLibraryFiles, AFileThatCannotBeDeletedStaysTheCurrentPreset)
{
    const auto locked = writePreset ("Locked/Kept.tvx");
    setCurrentName ("Kept", true);
    // Locked only after the preset has been written and made current.
    UndeletableFolder guard (locked.getParentDirectory());

    if (! guard.isLocked())
        GTEST_SKIP() << "this file system lets the test delete anything";

    // The delete fails, so the file stays the current, still modified, preset.
    presets->deleteCurrentPreset();

    EXPECT_TRUE (locked.existsAsFile());
    EXPECT_EQ (store().getCurrentPresetName(), "Kept");
    EXPECT_TRUE (store().isPresetModified());
}

TEST_F (PresetLibraryFiles, AFavouriteRootPresetIsListedInFavoritesAndAsItsOwnCategory)
{
    makeBassAndUser();
    auto& favorites = store().getFavoritesManager();
    // Four favourites: two existing presets under the root, one that does not exist, and one
    // outside the root written below.
    favorites.addFavorite (root.getChildFile ("Bass/b2.tvx"));
    favorites.addFavorite (root.getChildFile ("Default.tvx"));
    favorites.addFavorite (root.getChildFile ("Gone.tvx"));
    favorites.addFavorite (root.getParentDirectory().getChildFile ("Outside.tvx"));
    writePreset ("../Outside.tvx");


    // Favorites comes first and holds only the two existing presets under the root, in the order
    // they were added, each at its flat-list position.
    EXPECT_EQ (describe (categories()),
               "Favorites[b2@3,Default@0] | Default[Default@0] | user[u1@1] | Bass[b1@2,b2@3]");
}

TEST_F (PresetLibraryFiles, LinkedFoldersAreFollowedAndEachRealFolderIsVisitedOnce)
{
    makeBassAndUser();
    const auto outside = clearedScratchFolder ("shared-presets");
    writeText (outside.getChildFile ("s1.tvx"), juce::String());
    ASSERT_TRUE (outside.createSymbolicLink (root.getChildFile ("Shared"), true));
    // Loop points back at the root and Self at its own parent, so a walk following them blindly
    // would never end.
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("Bass/Loop"), true));            // a cycle
    ASSERT_TRUE (root.getChildFile ("Bass").createSymbolicLink (root.getChildFile ("Bass/Self"), true));
    ASSERT_TRUE (root.getChildFile ("user").createSymbolicLink (root.getChildFile ("Alias"), true)); // a second way in


    // Each real file is listed once: u1 not again through Alias, nothing through Loop or Self, s1
    // through Shared.
    EXPECT_EQ (describe (relativePaths (flatList(), root)),
               "Default.tvx, user/u1.tvx, Bass/b1.tvx, Bass/b2.tvx, Shared/s1.tvx");
    // Alias still gets a category, pointing at the same flat position as user's u1.
    EXPECT_EQ (describe (categories()),
               "Default[Default@0] | user[u1@1] | Alias[u1@1] | Bass[b1@2,b2@3] | Shared[s1@4]");
    // A missing name gives an empty File; s1 is found only through the Shared link.
    EXPECT_EQ (PresetLibrary::findPresetFile (root, "Nowhere", ".tvx"), juce::File());
    EXPECT_EQ (PresetLibrary::findPresetFile (root, "s1", ".tvx").getFileName(), "s1.tvx");
}

TEST_F (PresetBrowserComponent, SteppingSavingAndDeletingShowTheNewNameAtOnce)
{
    makeBassAndUser(); // Default, u1, b1, b2
    auto& selector = library->getSelector();

    setCurrentName ("Default");
    // Previous from Default wraps to b2, and next returns to Default; the selector shows each at
    // once.
    library->loadPreviousPreset();
    EXPECT_EQ (selector.getDisplayName(), "b2");
    library->loadNextPreset();
    EXPECT_EQ (selector.getDisplayName(), "Default");

    // The new category Keys comes last, with Mine at flat position 4.
    library->savePreset ("Mine", "Keys");
    EXPECT_EQ (selector.getDisplayName(), "Mine");
    EXPECT_EQ (describe (categories()), "Default[Default@0] | user[u1@1] | Bass[b1@2,b2@3] | Keys[Mine@4]");

    // Deleting Mine leaves no current preset: Init and no position.
    library->deleteCurrentPreset();
    EXPECT_EQ (selector.getDisplayName(), "Init");
    EXPECT_EQ (selector.getCurrentPresetIndex(), -1);
}

TEST_F (PresetBrowserComponent, ThePollRunsOnPresetChangedWhenTheShownNameChanges)
{
    auto calls = 0;
    library->onPresetChanged = [&] { ++calls; };

    library->timerCallback();
    EXPECT_EQ (calls, 1) << "the first tick sees the name for the first time";
    library->timerCallback();
    EXPECT_EQ (calls, 1);

    writePreset ("Bass/b1.tvx");
    setCurrentName ("b1");
    // A new name both fires the callback and refreshes the categories, so b1 appears in them.
    library->timerCallback();
    EXPECT_EQ (calls, 2);
    EXPECT_EQ (library->getSelector().getDisplayName(), "b1");
    EXPECT_EQ (describe (categories()), "Default[Default@0] | Bass[b1@1]") << "a tick with a new name refreshes";

    setCurrentName ("b1", true);
    library->timerCallback();
    EXPECT_EQ (calls, 3) << "the marker counts as a change";
    EXPECT_EQ (library->getSelector().getDisplayName(), "b1*");
}

TEST_F (PresetBrowserComponent, ThePollRunsOnTheMessageThreadTwiceASecond)
{
    // 500 ms, two ticks a second.
    EXPECT_EQ (library->getTimerInterval(), 500);

    auto calls = 0;
    library->onPresetChanged = [&] { ++calls; };
    const auto start = juce::Time::getMillisecondCounter();

    // Runs the message loop in 20 ms slices for up to 3 s until the first tick; a slice is far
    // shorter than the 500 ms between ticks, so exactly one call is expected.
    while (calls == 0 && juce::Time::getMillisecondCounter() - start < 3000)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_EQ (calls, 1);
}

TEST_F (PresetBrowserComponent, AMenuSelectionLoadsThePresetRunsTheCallbackAndRefreshes)
{
    makeBassAndUser();
    auto loaded = 0;
    // A wrapper with its own load callback replaces the fixture's, so loads can be counted.
    library = std::make_unique<ModernPresetSelectorWrapper> (&store(), [&] { ++loaded; });

    library->getSelector().onPresetSelected (2);

    EXPECT_EQ (store().getCurrentPresetName(), "b1");
    EXPECT_EQ (loaded, 1);
    EXPECT_EQ (library->getSelector().getDisplayName(), "b1");
    EXPECT_EQ (library->getSelector().getCurrentPresetIndex(), 2);
}

TEST_F (PresetBrowserComponent, HeartClicksToggleFavouritesAndReshowTheOpenRowByPosition)
{
    makeBassAndUser(); // Default, user, Bass
    auto& selector = library->getSelector();

    // What the selector does when it first opens its menu.
    auto& menu = selector.getOrCreateMenu();
    ASSERT_EQ (menu.getFavoritesManager(), &store().getFavoritesManager());
    ASSERT_TRUE (menu.getSubMenu()->onHeartClicked != nullptr);
    // The menu takes the selector's categories and current position, as it does when it opens.
    menu.replaceCategories (selector.getCategories(), selector.getCurrentPresetIndex());

    const auto rowsOfSubMenu = [&]
    {
        juce::StringArray rows;
        for (const auto& item : menu.getSubMenu()->getItems())
            rows.add (item.name + (item.favorite ? " (fav)" : "") + (item.isCurrent ? " (current)" : ""));
        return rows.joinIntoString (", ");
    };

    // Row 2 is Bass before any favourite exists.
    menu.showSubMenu (2);
    EXPECT_EQ (rowsOfSubMenu(), "b1, b2");

    // "Favorites" appears in front: the open row 2 is now "user".
    menu.getSubMenu()->onHeartClicked (root.getChildFile ("Bass/b1.tvx"));
    EXPECT_TRUE (store().getFavoritesManager().isFavorite (root.getChildFile ("Bass/b1.tvx")));
    EXPECT_EQ (describe (menu.getCategories()), "Favorites[b1@2] | Default[Default@0] | user[u1@1] | Bass[b1@2,b2@3]");
    EXPECT_EQ (describe (selector.getCategories()), describe (menu.getCategories()));
    // The open row keeps its position, not its category, so the submenu now shows user's presets.
    EXPECT_EQ (menu.getExpandedIndex(), 2);
    EXPECT_EQ (rowsOfSubMenu(), "u1");

    menu.showSubMenu (3);
    // Bass has moved to row 3 and marks b1 as a favourite.
    EXPECT_EQ (rowsOfSubMenu(), "b1 (fav), b2");

    // Removing the last favourite takes "Favorites" away: row 0 becomes "Default".
    menu.showSubMenu (0);
    menu.getSubMenu()->onHeartClicked (root.getChildFile ("Bass/b1.tvx"));
    EXPECT_EQ (describe (menu.getCategories()), "Default[Default@0] | user[u1@1] | Bass[b1@2,b2@3]");
    // The open row 0 now shows Default, marked current.
    EXPECT_EQ (rowsOfSubMenu(), "Default (current)");

    // With no category open, a heart only toggles.
    menu.dismiss();
    // With the menu dismissed, the heart still toggles the favourite but the menu's categories are
    // not rebuilt.
    menu.getSubMenu()->onHeartClicked (root.getChildFile ("user/u1.tvx"));
    EXPECT_TRUE (store().getFavoritesManager().isFavorite (root.getChildFile ("user/u1.tvx")));
    EXPECT_EQ (describe (menu.getCategories()), "Default[Default@0] | user[u1@1] | Bass[b1@2,b2@3]");
    library->refresh();
    EXPECT_EQ (selector.getCategories().front().name, "Favorites") << "shown the next time the menu opens";
}
