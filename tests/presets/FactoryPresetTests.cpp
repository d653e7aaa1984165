// The factory presets on real files in the temporary HOME: what a first start writes and in which
// format, what later starts leave alone (edited and deleted presets), what a newer set adds, what
// a failed write leaves, and how the library lists them. Their sound is measured in
// FactoryPresetSoundTests.cpp.

#include "PresetTestSupport.h"

#include "ProcessorHarness.h"
#include "presets/FactoryPresetRecord.h"
#include "presets/FactoryPresets.h"

#include <map>
#include <set>

using namespace presettest;

namespace
{
// Every path the tests build or compare carries this extension: installed files are looked for
// with it, reference saves are named with it, and the library listing is expected to show names
// such as "Default.tvx".
const juce::String extension (".tvx");
// The default wait in runMessagesUntil, giving a first start up to five seconds to finish writing
// the factory set.
constexpr int installWaitMs = 5000;

juce::File fileOf (const juce::File& root, const FactoryPresets::Preset& preset)
{
    // Where the installer is expected to put the preset: the table's relative path for this
    // extension, joined to the given root.
    return root.getChildFile (FactoryPresets::relativePath (preset, extension));
}

// Lets the message loop run, as a host's does, until `done` holds or the wait is over.
bool runMessagesUntil (const std::function<bool()>& done, int timeoutMs = installWaitMs)
{
    // The deadline is fixed once. Each pass of the loop below dispatches messages for up to 10 ms,
    // so the wait can overrun by about one slice.
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    while (! done() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    // The condition is checked once more after the loop, so a condition met during the last slice
    // counts even when the deadline has passed.
    return done();
}

void runMessagesFor (int ms)
{
    // A condition that never holds turns the wait into a fixed run of the loop. It gives a start
    // that should write nothing the time to show that it does not.
    runMessagesUntil ([] { return false; }, ms);
}

bool recordFinished (const juce::File& root)
{
    // The comparison is ">=", so a record of a later set also counts as finished. After a failed
    // install the record reports 0, which stays below the current set.
    return FactoryPresetRecord (root).getInstalledSet() >= FactoryPresets::currentSet;
}

// The preset as the store's own save writes it once a user has turned every control to the
// table's values: the reference each installed file must equal byte for byte.
juce::MemoryBlock savedByTheStore (const FactoryPresets::Preset& preset, const juce::File& scratch)
{
    // This processor is given the scratch folder rather than the preset root, so making the
    // reference cannot touch the files under test.
    GuipluginAudioProcessor processor (scratch, FactoryPresetInstall::never);

    // Each table value goes through test::setParameter, the way a user would turn the control,
    // before the store saves.
    for (const auto& [id, value] : FactoryPresets::parameterValues (preset))
        test::setParameter (processor, id, value);

    // The file is named by the bare preset name, which the table test requires to be a valid file
    // name.
    const auto file = scratch.getChildFile (juce::String (preset.name) + extension);
    processor.getPresetManager().savePreset (file);
    return readBytes (file);
}

// Every file below the root with its bytes and modification time.
std::map<juce::String, std::pair<juce::MemoryBlock, juce::Time>> snapshot (const juce::File& root)
{
    // The map is keyed by path relative to the root. Comparing two snapshots therefore catches
    // files that were added, removed, rewritten or merely touched.
    std::map<juce::String, std::pair<juce::MemoryBlock, juce::Time>> files;

    // The scan is recursive, takes files only, and does not follow symlinks, so every category
    // folder is covered.
    for (const auto& file : root.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
        files[file.getRelativePathFrom (root)] = { readBytes (file), file.getLastModificationTime() };

    return files;
}

// Builds installer entries pairing each preset's relative path with the store's factory state.
// Counts of 4 and 8 give nested sets, where the second extends the first by four presets.
std::vector<FactoryPresetInstaller::Entry> entriesFor (ProcessorPresetManager& store, size_t count)
{
    std::vector<FactoryPresetInstaller::Entry> entries;
    const auto& presets = FactoryPresets::all();

    // The count is clamped to the table's size, so asking for more than the table holds just gives
    // all of it.
    for (size_t i = 0; i < count && i < presets.size(); ++i)
        entries.push_back ({ FactoryPresets::relativePath (presets[i], extension), store.factoryPresetState (presets[i]) });

    return entries;
}

class FactoryPresetFiles : public ::testing::Test
{
protected:
    // Every test gets a freshly cleared preset root, so no record or preset file carries over from
    // another test.
    void SetUp() override { root = clearedPresetRoot(); }

    // A plug-in start: the processor the host builds, then its message loop until the factory set
    // is recorded (or, when `expectInstall` is false, for a while).
    std::unique_ptr<GuipluginAudioProcessor> start (bool expectInstall = true)
    {
        // The processor is default-constructed, as a host would build it. The waiting below is
        // what lets its deferred work run.
        auto processor = std::make_unique<GuipluginAudioProcessor>();

        // The install must finish within installWaitMs. A start with expectInstall false only runs
        // the loop for 300 ms.
        if (expectInstall)
            EXPECT_TRUE (runMessagesUntil ([this] { return recordFinished (root); })) << "the factory set never arrived";
        else
            runMessagesFor (300);

        return processor;
    }

    juce::File root;
};
} // namespace

TEST (FactoryPresetTable, CoversTheMachineTheControlsAndTheCategoriesWithPlainUniqueNames)
{
    const auto& presets = FactoryPresets::all();
    std::set<juce::String> categories, names;
    std::set<int> slots;
    std::set<bool> locks;
    // The ranges start inverted, so the first widen sets both ends. A first bias of 0.3 gives
    // {0.3, 0.3}, and a first input of 6 dB gives {6, 6}.
    auto biasRange = std::make_pair (1.0f, 0.0f), compRange = biasRange, crosstalkRange = biasRange;
    auto inputRange = std::make_pair (24.0f, -24.0f), outputRange = inputRange;
    auto lowPassUsed = 0, highPassUsed = 0;

    const auto widen = [] (std::pair<float, float>& range, float value)
    {
        range = { std::min (range.first, value), std::max (range.second, value) };
    };

    for (const auto& preset : presets)
    {
        const juce::String name (preset.name);
        categories.insert (preset.category);
        // std::set::insert reports false in .second for a name it already holds, which flags a
        // duplicate.
        EXPECT_TRUE (names.insert (name).second) << "two presets named " << name;
        // Digits and any character that is special in a path are rejected.
        EXPECT_FALSE (name.containsAnyOf ("0123456789./\\:*?\"<>|")) << name << ": plain words, and a valid file name";
        EXPECT_EQ (name.trim(), name);
        // Every preset must date from set 1.
        EXPECT_EQ (preset.sinceSet, 1) << name;

        // Collecting the distinct slots shows whether each type appears at each speed once the
        // count is compared with numSlots.
        slots.insert (TapeSlots::slotOf (preset.type, preset.speed));
        locks.insert (preset.gainLock);
        widen (biasRange, preset.bias);
        widen (compRange, preset.comp);
        widen (crosstalkRange, preset.crosstalk);
        widen (inputRange, preset.inputDb);
        widen (outputRange, preset.outputDb);
        // A cutoff strictly inside 20 Hz–20 kHz counts as a filter in use.
        lowPassUsed += preset.lowPassHz < 20000.0f ? 1 : 0;
        highPassUsed += preset.highPassHz > 20.0f ? 1 : 0;
    }

    EXPECT_GE (presets.size(), 30u);
    EXPECT_GE (categories.size(), 6u);
    EXPECT_EQ (slots.size(), static_cast<size_t> (TapeSlots::numSlots)) << "every type at both speeds";
    EXPECT_EQ (locks.size(), 2u) << "the gain lock on and off";
    EXPECT_TRUE (biasRange.first == 0.0f && biasRange.second >= 0.4f);
    EXPECT_TRUE (compRange.first == 0.0f && compRange.second >= 8.0f);
    // Crosstalk must reach both ends exactly, 0 and 1.
    EXPECT_TRUE (crosstalkRange.first == 0.0f && crosstalkRange.second == 1.0f);
    EXPECT_TRUE (inputRange.first < 0.0f && inputRange.second >= 12.0f);
    EXPECT_TRUE (outputRange.first < 0.0f && outputRange.second > 6.0f);
    EXPECT_GE (lowPassUsed, 5);
    EXPECT_GE (highPassUsed, 5);

    for (const auto& preset : presets)
    {
        // Both lookups must return the address of this very table entry, not an equal copy.
        EXPECT_EQ (FactoryPresets::find (FactoryPresets::fullName (preset)), &preset);
        EXPECT_EQ (FactoryPresets::find (preset.name), &preset) << "names are unique, so the bare name finds it";
    }

    // An unknown full name gives nullptr.
    EXPECT_EQ (FactoryPresets::find ("Mastering/No Such Preset"), nullptr);
}

TEST_F (FactoryPresetFiles, AFirstStartWritesEveryPresetAsTheStoreSavesItAndEachLoadsAsTabled)
{
    // The scratch folder holds the reference saves and the resaved copies, kept apart from the
    // root under test.
    const auto scratch = clearedScratchFolder ("factory-reference");
    auto processor = std::make_unique<GuipluginAudioProcessor>();

    // Building the processor writes nothing but Default: the set comes when the message loop runs.
    EXPECT_FALSE (root.getChildFile (FactoryPresetRecord::fileName).exists());
    for (const auto& preset : FactoryPresets::all())
        EXPECT_FALSE (fileOf (root, preset).exists()) << preset.name;

    // ASSERT rather than EXPECT: without the record, none of the checks below would mean anything.
    ASSERT_TRUE (runMessagesUntil ([this] { return recordFinished (root); }));

    const FactoryPresetRecord record (root);
    auto& store = processor->getPresetManager();

    for (const auto& preset : FactoryPresets::all())
    {
        const auto file = fileOf (root, preset);
        SCOPED_TRACE (file.getRelativePathFrom (root));
        ASSERT_TRUE (file.existsAsFile());
        EXPECT_EQ (readBytes (file), savedByTheStore (preset, scratch)) << "byte-exact in the store's format";
        EXPECT_TRUE (record.contains (FactoryPresets::relativePath (preset, extension)));

        // Loading the installed file must set the preset's name and leave it unmodified.
        store.loadPreset (file);
        EXPECT_EQ (store.getCurrentPresetName(), juce::String (preset.name));
        EXPECT_FALSE (store.isPresetModified());

        for (const auto& [id, value] : FactoryPresets::parameterValues (preset))
        {
            const auto* parameter = processor->getState().getParameter (id);
            const auto& range = parameter->getNormalisableRange();
            const auto raw = test::rawParameter (*processor, id);
            // The raw value must lie inside the parameter's range and be close to the table value.
            // The tolerance is relative: 0.0012 for 12 dB, and 1e-4 for any value up to 1.
            EXPECT_TRUE (raw >= range.start && raw <= range.end) << id << " " << raw;
            EXPECT_NEAR (raw, value, 1.0e-4f * std::max (1.0f, std::abs (value))) << id;
        }

        // Saved again unchanged, a factory preset gives the very same file.
        const auto copy = scratch.getChildFile ("copy").getChildFile (file.getFileName());
        // The copy's folder has to exist before the store saves into it.
        copy.getParentDirectory().createDirectory();
        store.savePreset (copy);
        EXPECT_EQ (readBytes (copy), readBytes (file));
    }

    // Default keeps its own rule: written by the store, in the root.
    EXPECT_TRUE (root.getChildFile ("Default.tvx").existsAsFile());
}

TEST_F (FactoryPresetFiles, LaterStartsLeaveEditedDeletedAndAllOtherFilesAlone)
{
    const auto& presets = FactoryPresets::all();
    // The first three presets play three roles: one edited after install, one deleted, and one
    // where a user's file was there first.
    const auto edited = fileOf (root, presets[0]);
    const auto deleted = fileOf (root, presets[1]);
    const auto beforeFirstStart = fileOf (root, presets[2]);

    // A user's own file under a factory preset's name, there before the first start.
    writeText (beforeFirstStart, "my own settings, whatever they are");
    // The first start installs the set, yet must keep the user's file already at that path.
    start();
    EXPECT_EQ (beforeFirstStart.loadFileAsString(), "my own settings, whatever they are");

    writeText (edited, "edited by the user");
    ASSERT_TRUE (deleted.deleteFile());
    // The pause makes a rewrite with identical bytes still visible as a changed modification time.
    juce::Thread::sleep (20); // a rewrite would show in the modification times too
    const auto before = snapshot (root);

    // Both later starts run with expectInstall false, since no install should happen.
    for (auto startNumber = 0; startNumber < 2; ++startNumber)
        start (false);

    EXPECT_EQ (snapshot (root), before) << "a later start writes nothing";
    EXPECT_FALSE (deleted.exists()) << "a deleted factory preset stays deleted";
}

TEST_F (FactoryPresetFiles, ANewerFactorySetWritesOnlyWhatItAdds)
{
    // This processor serves only as a source of factory states; the installers below do the
    // writing.
    GuipluginAudioProcessor processor (root, FactoryPresetInstall::never);
    auto& store = processor.getPresetManager();
    const auto firstSet = entriesFor (store, 4);
    const auto secondSet = entriesFor (store, 8);

    // Installing set 1 writes the first four presets and the record.
    const auto first = FactoryPresetInstaller (root, 1, firstSet).install();
    EXPECT_EQ (first.written.size(), 4);
    ASSERT_TRUE (first.recordWritten);

    // Deleted by the user; and a file of their own where the next set puts a preset.
    ASSERT_TRUE (root.getChildFile (firstSet[0].relativePath).deleteFile());
    // The user's file sits exactly where set 2 puts its seventh preset.
    writeText (root.getChildFile (secondSet[6].relativePath), "mine");

    // Set number 1 again, even with eight entries, writes nothing: only a higher set number leads
    // to new writes.
    EXPECT_TRUE (FactoryPresetInstaller (root, 1, secondSet).install().written.isEmpty()) << "the same set again";

    // Set 2 writes its new entries 4, 5 and 7. It keeps entry 6 as the user's file, and does not
    // bring back entry 0, which belongs to set 1.
    const auto second = FactoryPresetInstaller (root, 2, secondSet).install();
    EXPECT_EQ (second.written, juce::StringArray (secondSet[4].relativePath, secondSet[5].relativePath, secondSet[7].relativePath));
    EXPECT_EQ (second.kept, juce::StringArray (secondSet[6].relativePath));
    EXPECT_FALSE (root.getChildFile (firstSet[0].relativePath).exists());
    EXPECT_EQ (readBytes (root.getChildFile (secondSet[6].relativePath)), juce::MemoryBlock ("mine", 4));
    EXPECT_EQ (FactoryPresetRecord (root).getInstalledSet(), 2);

    // The root is up to date for set 2 but not for set 3.
    EXPECT_TRUE (FactoryPresetInstaller::isUpToDate (root, 2));
    EXPECT_FALSE (FactoryPresetInstaller::isUpToDate (root, 3));
}

TEST_F (FactoryPresetFiles, AFailedWriteLeavesWhatIsThereAndIsTriedAgainNextTime)
{
    GuipluginAudioProcessor processor (root, FactoryPresetInstall::never);
    auto& store = processor.getPresetManager();
    const auto entries = entriesFor (store, FactoryPresets::all().size());

    // A plain file where the Drums folder belongs: nothing can be written into it.
    const auto blocker = root.getChildFile ("Drums");
    // A plain file named Drums stands where that category's folder must be created.
    writeText (blocker, "not a folder");

    const auto blocked = FactoryPresetInstaller (root, FactoryPresets::currentSet, entries).install();
    juce::StringArray drums;
    for (const auto& entry : entries)
        if (entry.relativePath.startsWith ("Drums/"))
            drums.add (entry.relativePath);

    // The failed list is exactly the Drums entries, in entry order. Everything else is written, as
    // the next check counts.
    EXPECT_EQ (blocked.failed, drums);
    EXPECT_EQ (blocked.written.size(), static_cast<int> (entries.size()) - drums.size());
    EXPECT_TRUE (blocker.existsAsFile());
    // A partial install leaves the record at 0, so the set counts as unfinished and is tried
    // again.
    EXPECT_EQ (FactoryPresetRecord (root).getInstalledSet(), 0) << "the set is not finished yet";

    ASSERT_TRUE (blocker.deleteFile());
    // Once the blocker is gone, the retry writes only the Drums presets and then records the set
    // as finished.
    const auto retried = FactoryPresetInstaller (root, FactoryPresets::currentSet, entries).install();
    EXPECT_EQ (retried.written, drums) << "only what failed before";
    EXPECT_TRUE (recordFinished (root));
}

TEST_F (FactoryPresetFiles, AReadOnlyPresetFolderStillLetsThePluginStartAndProcess)
{
    // The root must exist before UndeletableFolder can lock it.
    ASSERT_TRUE (root.createDirectory().wasOk());
    UndeletableFolder lock (root);

    // Where the lock does not take effect, the test is skipped.
    if (! lock.isLocked())
        GTEST_SKIP() << "this file system lets the test write anywhere";

    const auto before = snapshot (root);
    // With the folder locked, the start must write nothing and leave no record.
    auto processor = start (false);

    EXPECT_EQ (snapshot (root), before);
    EXPECT_FALSE (recordFinished (root));

    // Audio must still flow: a 440 Hz sine at 0.25 runs in 256-sample blocks, and the output must
    // be finite with a peak above 0.01.
    processor->prepareToPlay (44100.0, 256);
    auto buffer = test::makeSine (2, 2048, 44100.0, 440.0f, 0.25f);
    test::processInBlocks (*processor, buffer, 256);
    EXPECT_TRUE (test::allFinite (buffer));
    EXPECT_GT (buffer.getMagnitude (0, 2048), 0.01f);
}

TEST_F (FactoryPresetFiles, AProcessorGoneBeforeItsMessageLoopRanWritesNothing)
{
    // A host's plug-in scan, or JUCE's LV2 description step: built and destroyed without a loop.
    std::make_unique<GuipluginAudioProcessor>().reset();
    // The loop runs after the processor is destroyed, so anything it had queued would get its
    // chance to write.
    runMessagesFor (200);

    EXPECT_FALSE (root.getChildFile (FactoryPresetRecord::fileName).exists());
    EXPECT_FALSE (root.getChildFile ("Mastering").exists());
}

TEST_F (FactoryPresetFiles, TheLibraryListsTheFactoryFoldersInOrderAndPassesTheRecordBy)
{
    const auto processor = start();
    auto& store = processor->getPresetManager();
    // The record file is made a favourite on purpose, yet the listing must still leave it out.
    store.getFavoritesManager().addFavorite (root.getChildFile (FactoryPresetRecord::fileName));

    // Expected order: Default in the root, then the category folders by name ignoring case, each
    // folder's presets by name ignoring case.
    std::map<juce::String, std::vector<juce::String>> byCategory;
    for (const auto& preset : FactoryPresets::all())
        byCategory[juce::String (preset.category).toUpperCase()].push_back (preset.name);

    std::vector<juce::String> expectedFlat { "Default.tvx" };
    juce::StringArray expectedCategories { "Default" };

    for (auto& [upperCategory, names] : byCategory)
    {
        // Names within a category are sorted ignoring case, by comparing their upper-case forms.
        std::sort (names.begin(), names.end(), [] (const auto& a, const auto& b) { return a.toUpperCase() < b.toUpperCase(); });
        // The category's own spelling comes from the table entry of its first preset.
        const auto* category = FactoryPresets::find (names.front())->category;
        expectedCategories.add (category);

        for (const auto& name : names)
            expectedFlat.push_back (juce::String (category) + "/" + name + extension);
    }

    ModernPresetSelectorWrapper library (&store, [] {});
    std::vector<juce::File> flat;
    // The flat list recurses through the root; its order is the reference for all the indices
    // below.
    ModernPresetSelectorWrapper::collectAllPresets (root, extension, flat);
    EXPECT_EQ (relativePaths (flat, root), expectedFlat);

    std::vector<ModernPresetMenu::CategoryItem> categories;
    auto current = -1;
    // Scanning fills the categories and sets `current` to the index of "Gentle Glue" in the flat
    // order.
    library.scanPresetDirectory (root, extension, categories, current, "Gentle Glue");

    juce::StringArray categoryNames;
    for (const auto& category : categories)
    {
        categoryNames.add (category.name);

        // Each preset's index must point at its own file in the flat list.
        for (size_t i = 0; i < category.presetFiles.size(); ++i)
            EXPECT_EQ (relativePaths ({ category.presetFiles[i] }, root).front(),
                       expectedFlat[static_cast<size_t> (category.presetIndices[i])]);
    }

    EXPECT_EQ (categoryNames, expectedCategories) << "no Favorites category: the record is no preset";
    EXPECT_EQ (flat[static_cast<size_t> (current)].getFileNameWithoutExtension(), "Gentle Glue");
    // A lookup by the name ".factory-presets" must come back as an empty File, meaning no preset
    // of that name is found.
    EXPECT_EQ (ModernPresetSelectorWrapper::findPresetFile (root, ".factory-presets", extension), juce::File());
}
