/*
 * Test helpers for the preset suites. They empty folders only after checking that the folders lie
 * inside the test HOME, write and read files under gtest assertions, snapshot a processor's state
 * and raw parameter values, and set up a PresetFixture. The fixture's SetUp makes the processor on
 * a freshly cleared preset root before building the library over that processor's store. TearDown
 * destroys the library before the processor, so the library never outlives the store it was given.
 * UndeletableFolder locks a folder by permissions first and falls back to the Linux immutable
 * flag, then undoes both in its destructor.
 */
#include "PresetTestSupport.h"

#include "ProcessorHarness.h"

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if JUCE_LINUX
 #include <linux/fs.h>
 #include <sys/ioctl.h>
#endif

namespace presettest
{
namespace
{
// Tests may only delete inside the temporary HOME that the test main made: anything else stops
// the run before a file is touched.
void requireInsideTestHome (const juce::File& folder)
{
    const auto home = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}));

    // Both conditions must hold: the HOME folder's own name must carry the test prefix, and the
    // folder must lie below HOME, so HOME itself is refused as well.
    if (home.getFileName().startsWith ("tavorin-test-home-") && folder.isAChildOf (home))
        return;

    // Aborting instead of failing the test ends the whole run, so no later test can go on to
    // delete anything.
    std::fprintf (stderr, "refusing to clear %s outside the test HOME\n", folder.getFullPathName().toRawUTF8());
    std::abort();
}
} // namespace

// The whole preset root is deleted and returned without being recreated, unlike
// clearedScratchFolder, which recreates its folder.
juce::File clearedPresetRoot()
{
    const auto root = GuipluginAudioProcessor::getPresetRootDirectory();
    requireInsideTestHome (root);
    root.deleteRecursively();
    return root;
}

juce::File clearedScratchFolder (const juce::String& name)
{
    const auto folder = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {})).getChildFile (name);
    requireInsideTestHome (folder);
    // Delete then recreate, so callers always get an existing, empty directory.
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}

void writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    // ASSERT_TRUE returns from this helper only, so the calling test keeps running after a failed
    // write unless it checks for fatal failures.
    ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr)) << file.getFullPathName();
}

void writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    file.getParentDirectory().createDirectory();

    // replaceWithData deletes the file for empty data.
    if (bytes.isEmpty())
    {
        // Delete then create leaves an existing zero-length file, even where a non-empty file was
        // there before.
        file.deleteFile();
        ASSERT_TRUE (file.create().wasOk()) << file.getFullPathName();
        return;
    }

    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize())) << file.getFullPathName();
}

juce::MemoryBlock readBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    // The load's result is ignored, so callers get whatever the block holds after a failed read.
    file.loadFileAsData (bytes);
    return bytes;
}

juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

std::vector<float> rawValues (GuipluginAudioProcessor& processor)
{
    std::vector<float> values;

    // Only RangedAudioParameters are read, in getParameters() order; any others are skipped, so
    // the vector can be shorter than the parameter list.
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values.push_back (test::rawParameter (processor, ranged->paramID));

    return values;
}

void makeDistinctive (GuipluginAudioProcessor& processor)
{
    // Each value is in the parameter's own units and is passed as-is to test::setParameter, in
    // this order.
    const std::pair<const char*, float> changed[] = {
        { "biasKnob", 0.37f },       { "compKnob", 6.5f },    { "crosstalkKnob", 0.42f }, { "lpfKnob", 3150.0f },
        { "hpfKnob", 95.5f },        { "inputGainKnob", 7.25f }, { "outputGainKnob", -3.5f }, { "speedPower", 0.0f },
        { "gainlockPower", 0.0f },   { "powerPower", 0.0f },  { "typeAbutton", 0.0f },    { "typeBbutton", 1.0f },
        { "typeCbutton", 1.0f },     { "typeDbutton", 1.0f }, { "typeEbutton", 1.0f },    { "typeFbutton", 1.0f },
        { "os", 2.0f },
    };

    for (const auto& [id, value] : changed)
        test::setParameter (processor, id, value);
}

std::vector<juce::String> relativePaths (const std::vector<juce::File>& files, const juce::File& root)
{
    std::vector<juce::String> paths;

    for (const auto& file : files)
        paths.push_back (file.getRelativePathFrom (root));

    return paths;
}

//==============================================================================
UndeletableFolder::UndeletableFolder (const juce::File& folderToLock) : folder (folderToLock)
{
    // The probe checks whether the lock really holds: the folder counts as locked only if the
    // probe can no longer be deleted.
    const auto probe = folder.getChildFile ("probe.txt");
    probe.create();

    chmod (path(), 0555);
    // If the probe could still be deleted under 0555, permissions are not being enforced for this
    // process, so the immutable flag is tried next.
    locked = probe.existsAsFile() && ! probe.deleteFile();

    if (! locked)
    {
        // Write access comes back first so the probe can be recreated; once the folder is
        // immutable, the probe stays until the destructor clears the flag.
        chmod (path(), 0755);
        probe.create();
        immutable = setImmutable (true);
        locked = immutable && ! probe.deleteFile();
    }
}

UndeletableFolder::~UndeletableFolder()
{
    // The flag is cleared before chmod, because an immutable directory also refuses mode changes.
    if (immutable)
        setImmutable (false);

    chmod (path(), 0755);
}

bool UndeletableFolder::setImmutable (bool on)
{
   #if JUCE_LINUX
    // The directory is opened read-only only to get a descriptor for the flag ioctls; failing to
    // open it returns false.
    const auto fd = open (path(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;

    int flags = 0;
    // The flags are read and then modified so that only FS_IMMUTABLE_FL changes; if the read
    // fails, the set is skipped but the descriptor is still closed.
    auto ok = ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
    close (fd);
    return ok;
   #else
    juce::ignoreUnused (on);
    return false;
   #endif
}

void PresetFixture::SetUp()
{
    makeProcessor();
    // The library is given the store's address, so it must be made after makeProcessor and reset
    // before the processor; its callback does nothing.
    library = std::make_unique<ModernPresetSelectorWrapper> (&store(), [] {});
}

void PresetFixture::makeProcessor()
{
    root = clearedPresetRoot();
    // The user's preset folder, without the factory presets: these tests make their own trees.
    processor = std::make_unique<GuipluginAudioProcessor> (root, FactoryPresetInstall::never);
    // Every vanished-file prompt is counted and answered with an empty answer, so no dialog opens
    // during a test.
    store().setFileChooser ([this] (const juce::String&, const juce::File&, const juce::String&,
                                    ProcessorPresetManager::ChosenFileFunction answer)
    {
        ++chooserCalls;
        answer ({});
    });
}

void PresetFixture::TearDown()
{
    library.reset();
    processor.reset();
}

juce::File PresetFixture::writePreset (const juce::String& relativePath)
{
    const auto file = root.getChildFile (relativePath);
    // The stored name defaults to the file name without its extension, so a path ending in "Warm"
    // plus an extension records "Warm".
    return writePreset (relativePath, file.getFileNameWithoutExtension());
}

juce::File PresetFixture::writePreset (const juce::String& relativePath, const juce::String& storedName)
{
    // The preset starts from a copy of the processor's current state, so the file holds the
    // present parameter values under the given name, marked unmodified.
    auto tree = processor->getState().copyState();
    tree.setProperty (store().getCurrentPresetId(), storedName, nullptr);
    tree.setProperty (store().getPresetModifiedId(), false, nullptr);

    const auto file = root.getChildFile (relativePath);
    file.getParentDirectory().createDirectory();
    // The text is written without a Unicode header and with CRLF line endings; EXPECT rather than
    // ASSERT means the file is returned even if the write fails.
    EXPECT_TRUE (file.replaceWithText (tree.createXml()->toString(), false, false, "\r\n"));
    return file;
}

void PresetFixture::setCurrentName (const juce::String& name, bool modified)
{
    // The state tree is written directly, bypassing the store, so a test can fake any current name
    // and modified flag.
    state().setProperty (store().getCurrentPresetId(), name, nullptr);
    state().setProperty (store().getPresetModifiedId(), modified, nullptr);
}

std::vector<juce::File> PresetFixture::flatList()
{
    std::vector<juce::File> files;
    // Presets are collected recursively under root with the store's extension, in whatever order
    // collectAllPresets yields.
    ModernPresetSelectorWrapper::collectAllPresets (root, store().getPresetExtension(), files);
    return files;
}

std::vector<juce::String> PresetFixture::flatNames()
{
    std::vector<juce::String> names;

    for (const auto& file : flatList())
        names.push_back (file.getFileNameWithoutExtension());

    return names;
}
} // namespace presettest
