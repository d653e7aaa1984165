// Allocations inside the built VST3 and LV2 while a host drives them: the wrapper code a DAW calls
// on its audio thread, not only our processor. This executable exports its allocation functions,
// so the loaded bundles call them (tests/CMakeLists.txt); the first test proves it.

#include "AllocationCounter.h"
#include "BundleHost.h"
#include "ProcessorHarness.h"

#include "plugin/ParameterIds.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <link.h>

namespace
{
constexpr double sampleRate = 48000.0;

// The bundle paths are compile definitions set by the build.
juce::File bundleFile (test::BundleFormat format)
{
    return juce::File (format == test::BundleFormat::VST3 ? TAVORIN_VST3_BUNDLE : TAVORIN_LV2_BUNDLE);
}

// The executable code of the loaded shared object whose path contains `pathPart`.
CodeRange loadedCode (const std::string& pathPart)
{
    // The callback is a plain function pointer and cannot capture, so the search term and the
    // result travel through this struct as its void* argument.
    struct Search
    {
        const std::string& pathPart;
        CodeRange found;
    } search { pathPart, {} };

    dl_iterate_phdr ([] (dl_phdr_info* info, size_t, void* data)
    {
        auto& s = *static_cast<Search*> (data);

        // Objects without a name, or whose path lacks pathPart, are skipped; returning 0 lets
        // dl_iterate_phdr go on to the next object.
        if (info->dlpi_name == nullptr || std::string (info->dlpi_name).find (s.pathPart) == std::string::npos)
            return 0;

        for (int i = 0; i < info->dlpi_phnum; ++i)
        {
            const auto& segment = info->dlpi_phdr[i];

            // Takes only the first loadable executable segment, offset by the object's load
            // address: base 0x7f0000000000 with p_vaddr 0x1000 and p_memsz 0x2000 gives
            // [0x7f0000001000, 0x7f0000003000). Returning 1 stops the walk.
            if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0)
            {
                s.found.begin = info->dlpi_addr + segment.p_vaddr;
                s.found.end = s.found.begin + segment.p_memsz;
                return 1;
            }
        }

        return 0;
    }, &search);

    // Stays empty when no loaded object matched, which SetUp rejects.
    return search.found;
}

std::string bundleFolderName (test::BundleFormat format)
{
    // The trailing slash ties the match to the bundle's own folder inside the loaded library's
    // path.
    return format == test::BundleFormat::VST3 ? "TavorinProV3.vst3/" : "TavorinProV3.lv2/";
}

// What a host does between two blocks: automation of every kind, as the plug-in's own parameters.
class HostActions
{
public:
    // Resolves each parameter once by the name the host shows; one not found is stored as null and
    // its name recorded in missing.
    explicit HostActions (juce::AudioPluginInstance& pluginIn) : plugin (pluginIn)
    {
        for (const auto* id : { ParameterIds::biasKnob, ParameterIds::compKnob, ParameterIds::crosstalkKnob,
                                ParameterIds::lpfKnob, ParameterIds::hpfKnob, ParameterIds::inputGainKnob,
                                ParameterIds::outputGainKnob })
            knobs.push_back (find (id));

        for (const auto* id : ParameterIds::typeButtons)
            typeButtons.push_back (find (id));

        power = find (ParameterIds::powerPower);
        speed = find (ParameterIds::speedPower);
        gainLock = find (ParameterIds::gainlockPower);
        oversampling = find (ParameterIds::os);
    }

    bool foundEveryParameter() const { return missing.isEmpty(); }
    juce::String missingNames() const { return missing.joinIntoString (", "); }

    // Three random knobs move on every block; every third block lights exactly one of the six type
    // buttons, every fifth toggles power, every seventh toggles speed and gain lock together,
    // every eleventh sets oversampling to a random value. Index 0 does all of these, index 15 the
    // type buttons and power.
    void beforeBlock (int index)
    {
        for (int i = 0; i < 3; ++i)
            set (knobs[(size_t) random.nextInt ((int) knobs.size())], random.nextFloat());

        if (index % 3 == 0)
        {
            const auto lit = random.nextInt (6);
            for (int t = 0; t < 6; ++t)
                set (typeButtons[(size_t) t], t == lit ? 1.0f : 0.0f);
        }

        // Toggles by reading the hosted parameter's present value, so each call flips it.
        if (index % 5 == 0)
            set (power, power->getValue() > 0.5f ? 0.0f : 1.0f);

        if (index % 7 == 0)
        {
            set (speed, speed->getValue() > 0.5f ? 0.0f : 1.0f);
            set (gainLock, gainLock->getValue() > 0.5f ? 0.0f : 1.0f);
        }

        if (index % 11 == 0)
            set (oversampling, random.nextFloat());
    }

private:
    juce::AudioProcessorParameter* find (const char* id)
    {
        // The name comes from a processor in this process, because the hosted instance is searched
        // by name, not by id.
        const auto name = names.getState().getParameter (id)->getName (100);
        auto* parameter = test::findByName (plugin, name);

        // Null pointers stay in the vectors and set dereferences them, so foundEveryParameter must
        // be checked before beforeBlock.
        if (parameter == nullptr)
            missing.add (name);

        return parameter;
    }

    // Wrapped in a gesture, as a host sends automation.
    static void set (juce::AudioProcessorParameter* parameter, float value)
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (value);
        parameter->endChangeGesture();
    }

    juce::AudioPluginInstance& plugin;
    // Built only to read parameter names; it never processes audio.
    GuipluginAudioProcessor names; // the parameters' names, as the host shows them
    // A fixed seed gives every run the same sequence of changes.
    juce::Random random { 14 };
    juce::StringArray missing;
    std::vector<juce::AudioProcessorParameter*> knobs, typeButtons;
    juce::AudioProcessorParameter* power = nullptr;
    juce::AudioProcessorParameter* speed = nullptr;
    juce::AudioProcessorParameter* gainLock = nullptr;
    juce::AudioProcessorParameter* oversampling = nullptr;
};

class HostedAllocations : public ::testing::TestWithParam<test::BundleFormat>
{
protected:
    void SetUp() override
    {
        // Loaded and prepared at 512 samples; the processing test later prepares again at other
        // sizes.
        plugin = test::loadBundle (GetParam(), bundleFile (GetParam()), sampleRate, 512);
        ASSERT_NE (plugin, nullptr) << "the bundle did not load";
        // The address range that the caller counter attributes allocations to.
        bundleCode = loadedCode (bundleFolderName (GetParam()));
        ASSERT_FALSE (bundleCode.isEmpty()) << "the bundle's code is not among the loaded objects";
    }

    void TearDown() override
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    CodeRange bundleCode;
};

std::string formatName (const ::testing::TestParamInfo<test::BundleFormat>& info)
{
    return test::formatName (info.param);
}
} // namespace

TEST_P (HostedAllocations, TheBundlesOwnAllocationsReachTheCounter)
{
    if (! TAVORIN_KNOWS_ALLOCATION_CALLERS)
        GTEST_SKIP() << "the sanitizer's allocator serves the whole process and its hook counts every "
                        "allocation, the bundles' too, but cannot tell who called it; the build without "
                        "sanitizers proves this export";

    // Saving the state makes the plug-in's own code build its state tree (operator new) and fill a
    // memory block (malloc): both must arrive here, seen as called from inside the bundle.
    juce::MemoryBlock state;
    ScopedAllocationCounter all;
    ScopedCallerAllocationCounter fromBundle (bundleCode);
    // Both counters are live only during this call.
    plugin->getStateInformation (state);

    EXPECT_GT (state.getSize(), 0u);
    EXPECT_GT (fromBundle.viaOperatorNew(), 0u);
    EXPECT_GT (fromBundle.viaMallocFamily(), 0u);
    // The global counter sees every allocation in the scope, so it is at least the sum of those
    // attributed to the bundle.
    EXPECT_GE (all.count(), fromBundle.viaOperatorNew() + fromBundle.viaMallocFamily());
}

TEST_P (HostedAllocations, ProcessingAllocatesNothingWhateverTheHostChanges)
{
    HostActions host (*plugin);
    ASSERT_TRUE (host.foundEveryParameter()) << host.missingNames();

    juce::MidiBuffer midi;
    auto blockIndex = 0;

    // Each size releases and prepares again, outside the counted blocks.
    for (const auto preparedSize : { 512, 64, 4096 })
    {
        SCOPED_TRACE ("prepared for " + std::to_string (preparedSize));
        plugin->releaseResources();
        plugin->prepareToPlay (sampleRate, preparedSize);

        // Covers the prepared size, a single sample, an odd count, one short of full, half, an
        // empty block and the full size again: for 64 that is 64, 1, 17, 63, 32, 0, 3, 64.
        const int blockSizes[] = { preparedSize, 1, 17, preparedSize - 1, preparedSize / 2, 0, 3, preparedSize };
        auto input = test::makeSine (2, preparedSize, sampleRate, 440.0f, 0.5f);
        juce::AudioBuffer<float> buffer (2, preparedSize);

        const auto runBlock = [&] (int numSamples)
        {
            // Processing is in place, so each block starts again from the same sine.
            for (int channel = 0; channel < 2; ++channel)
                buffer.copyFrom (channel, 0, input, channel, 0, preparedSize);

            // Views the first numSamples of buffer's two channels through their pointers.
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, numSamples);
            plugin->processBlock (block, midi);
            return test::allFinite (block);
        };

        // The first blocks after preparing may set up per-thread storage, as any host's first
        // callbacks on a new audio thread do.
        for (int i = 0; i < 4; ++i)
            runBlock (preparedSize);

        // Summed over 40 rounds of 8 sizes, 320 blocks per prepared size.
        std::size_t allocations = 0, byTheBundle = 0;
        auto blocks = 0;

        for (int round = 0; round < 40; ++round)
        {
            for (const auto numSamples : blockSizes)
            {
                // Host changes happen before the counters exist, so only processing is counted;
                // blockIndex carries on across prepared sizes, so the pattern of changes keeps
                // shifting.
                host.beforeBlock (blockIndex++);

                ScopedAllocationCounter counter;
                ScopedCallerAllocationCounter fromBundle (bundleCode);
                const auto finite = runBlock (numSamples);
                allocations += counter.count();
                byTheBundle += fromBundle.viaOperatorNew() + fromBundle.viaMallocFamily();
                ++blocks;

                // Stops the test at the first block with a non-finite sample.
                ASSERT_TRUE (finite) << numSamples << " samples";
            }
        }

        EXPECT_EQ (allocations, 0u) << allocations << " allocations in " << blocks << " blocks, "
                                    << byTheBundle << " of them called from the bundle's own code";
    }
}

// Runs each test once per format, with the format's name as the test name's suffix.
INSTANTIATE_TEST_SUITE_P (Bundles, HostedAllocations, ::testing::Values (test::BundleFormat::VST3, test::BundleFormat::LV2),
                          formatName);
