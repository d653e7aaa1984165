// tavorin-render and the factory presets: --list-presets, and --preset "Category/Name" from the
// embedded table before the plug-in has ever run, where the user's own file of that name wins.

#include "ToolTestSupport.h"

#include "ProcessorHarness.h"
#include "presets/FactoryPresets.h"
#include "presets/ProcessorPresetManager.h"

#include <optional>

using namespace tooltest;

namespace
{
// The rate the test material is generated and written at, and the rate the reference processor is
// prepared at, so the reference runs at the same rate the tool reads from the WAV.
constexpr double sampleRate = 44100.0;
// The reference processor is prepared for and fed in blocks of this many samples.
constexpr int blockSize = 512;

// The preset's values on the in-process processor, then the input through it.
juce::AudioBuffer<float> processWith (const std::vector<std::pair<juce::String, float>>& values, juce::AudioBuffer<float> audio)
{
    // A fresh processor for each call, so no parameter or state carries over from an earlier
    // reference.
    auto processor = makeProcessor();
    // The bus layout has to match the input's channel count before preparing; EXPECT rather than
    // ASSERT, so a mismatch is reported and the processing still runs.
    EXPECT_TRUE (test::setChannels (*processor, audio.getNumChannels()));

    // The values are applied in order, so a later entry for the same ID overrides an earlier one;
    // the second test relies on this to let its compKnob=9 win.
    for (const auto& [id, value] : values)
        test::setParameter (*processor, id, value);

    // Prepared only after the parameters are set, so processing starts from the preset's values.
    processor->prepareToPlay (sampleRate, blockSize);
    test::processInBlocks (*processor, audio, blockSize);
    // `audio` was taken by value, so the caller's input stays unprocessed and this is the
    // processed copy.
    return audio;
}

// Deleting the user preset folder before and after each test makes every test start as if the
// plug-in had never run.
class FactoryPresetsInTheTool : public ::testing::Test
{
protected:
    void SetUp() override { userPresetFolder().deleteRecursively(); }
    void TearDown() override { userPresetFolder().deleteRecursively(); }

    // Writes `preset` into the user's folder as the plug-in would install it, or with `compKnob`
    // turned to another value as a user would have saved it.
    juce::File writeUserCopy (const FactoryPresets::Preset& preset, std::optional<float> comp = std::nullopt)
    {
        // A separate processor, so the saved file holds only the factory values plus the optional
        // override.
        auto processor = makeProcessor();

        for (const auto& [id, value] : FactoryPresets::parameterValues (preset))
            test::setParameter (*processor, id, value);

        // Set after the factory values so the override is what gets saved.
        if (comp.has_value())
            test::setParameter (*processor, "compKnob", *comp);

        // The same relative path the tool looks up by the preset's name, so the tool finds this
        // file in place of the factory entry.
        const auto file = userPresetFolder().getChildFile (FactoryPresets::relativePath (preset, ".tvx"));
        // The category folder has to exist before savePreset writes into it.
        file.getParentDirectory().createDirectory();
        processor->getPresetManager().savePreset (file);
        return file;
    }
};
} // namespace

TEST_F (FactoryPresetsInTheTool, ListsTheFactoryPresetsAndTheUsersOwn)
{
    auto run = runTool ({ "--list-presets" });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    // Two leading spaces and a trailing space match a whole listed entry, so a name that is only
    // the prefix of another cannot satisfy the check.
    for (const auto& preset : FactoryPresets::all())
        EXPECT_TRUE (run.output.contains ("  " + FactoryPresets::fullName (preset) + " ")) << FactoryPresets::fullName (preset);

    EXPECT_TRUE (run.output.contains ("none yet"));
    // Listing has to read the presets without creating the folder that SetUp removed.
    EXPECT_FALSE (userPresetFolder().exists()) << "listing wrote into the user's preset folder";

    const auto& presets = FactoryPresets::all();
    // An installed copy identical to the factory preset must not appear among the user's presets.
    writeUserCopy (presets[0]);        // installed and untouched
    writeUserCopy (presets[1], 7.0f);  // changed by the user
    const auto mine = userPresetFolder().getChildFile ("User/Mine.tvx");
    mine.getParentDirectory().createDirectory();
    // A default-state preset with no factory counterpart, filed under its own category.
    makeProcessor()->getPresetManager().savePreset (mine);

    run = runTool ({ "--list-presets" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    // Only the text after the "Your presets" heading is checked; if the heading is missing this is
    // empty and the checks below fail.
    const auto yours = run.output.fromFirstOccurrenceOf ("Your presets", false, false);

    EXPECT_FALSE (yours.contains (FactoryPresets::fullName (presets[0]))) << yours;
    EXPECT_TRUE (yours.contains (FactoryPresets::fullName (presets[1]) + " ")) << yours;
    EXPECT_TRUE (yours.contains ("changed from the factory preset")) << yours;
    // A user-only preset is listed by its relative path without ".tvx", at the end of its line.
    EXPECT_TRUE (yours.contains ("  User/Mine\n")) << yours;
}

TEST_F (FactoryPresetsInTheTool, FindsAFactoryPresetBeforeTheFirstStartAndTheUsersFileWins)
{
    const auto folder = scratchFolder ("render-factory");
    const auto inputFile = folder.getChildFile ("in.wav"), outputFile = folder.getChildFile ("out.wav");
    // Two channels, 22050 samples at 44.1 kHz: half a second.
    const auto input = testMaterial (2, 22050, sampleRate);
    writeWav (inputFile, input, sampleRate);

    // Any factory preset would serve; this needs the table to hold at least seven.
    const auto& preset = FactoryPresets::all()[6];
    const auto name = FactoryPresets::fullName (preset);
    // 32-bit float output keeps the processed samples without quantising them, which the
    // bit-identical comparison needs.
    const juce::StringArray arguments { inputFile.getFullPathName(), outputFile.getFullPathName(), "--bits", "32f", "--preset", name };

    auto run = runTool (arguments);
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (test::bitIdentical (readWav (outputFile), processWith (FactoryPresets::parameterValues (preset), input)));
    // Rendering with a factory preset must not install anything into the user's folder.
    EXPECT_FALSE (userPresetFolder().exists());

    // The bare name finds it too.
    run = runTool ({ inputFile.getFullPathName(), outputFile.getFullPathName(), "--bits", "32f", "--preset", preset.name });
    // Only the exit code is checked for the bare name.
    ASSERT_EQ (run.exitCode, 0) << run.output;

    // Saved under the factory preset's own relative path, so the same "Category/Name" argument now
    // has to resolve to this file.
    writeUserCopy (preset, 9.0f);
    run = runTool (arguments);
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("compKnob=9")) << run.output;

    // The factory values followed by compKnob=9, which processWith applies last, reproduce what
    // the user's file holds.
    auto values = FactoryPresets::parameterValues (preset);
    values.emplace_back ("compKnob", 9.0f);
    EXPECT_TRUE (test::bitIdentical (readWav (outputFile), processWith (values, input)));
}

TEST_F (FactoryPresetsInTheTool, MeasuresAPreset)
{
    const auto run = runTool ({ "--measure", "--preset", "Mastering/Gentle Glue" });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    for (const auto* line : { "Measured at 44100 Hz", "level change", "Change by octave band", "THD of a 1 kHz sine at -18 dBFS",
                              "Peak out for inputs peaking at -6 dBFS", "finite throughout", "Summary: level" })
        EXPECT_TRUE (run.output.contains (line)) << line << "\n" << run.output;

    // An unknown preset name is a run-time failure (1), not a usage error (2).
    const auto unknown = runTool ({ "--measure", "--preset", "Mastering/Nothing Like It" });
    EXPECT_EQ (unknown.exitCode, 1);
    EXPECT_TRUE (unknown.output.startsWith ("tavorin-render: preset not found: ")) << unknown.output;
    // --tail with --measure is rejected as usage (2).
    EXPECT_EQ (runTool ({ "--measure", "--tail", "1" }).exitCode, 2);
    // --list-presets takes no file arguments; giving one is a usage error.
    EXPECT_EQ (runTool ({ "--list-presets", "in.wav" }).exitCode, 2);
}
