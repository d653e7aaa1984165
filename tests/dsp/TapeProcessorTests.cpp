/*
 * Tests the tape machine's signal path: the static bias saturation, the block-wise arc tangent
 * shaper against std::atan, and TapeProcessor's chain switching. The switching is checked bit for
 * bit against ModelMachine, which rebuilds the machine from standalone TapeTypeProcessor chains.
 * Each test feeds the machine and the model the same deterministic noise, one block at a time
 * through views made by part(), and compares the results with memcmp through same(). Further tests
 * cover silence and DC decay in every slot, latency, when a chain's response becomes usable,
 * allocation-free processing at many block sizes, and, on Linux, the number of loader threads.
 */
#include "AllocationCounter.h"

#include "dsp/ArcTangent.h"
#include "dsp/TapeProcessor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

namespace
{
// Kept away from 44.1 kHz because the model's high-pass only matches the machine at the other
// rates, which the static_assert in prepare enforces.
constexpr double sampleRate = 48000.0;
// Every view made by part() is this long, so buffers cut with it must hold a whole number of
// blocks.
constexpr int blockSize = 256;

using Slot = std::pair<TapeType, TapeSpeed>;

// Each sample is uniform in [-amplitude, amplitude), since nextFloat lies in [0, 1). Channels are
// filled in order from one generator, so the same seed and size always give the same buffer.
juce::AudioBuffer<float> noise (int numChannels, int numSamples, float amplitude, unsigned seed = 1)
{
    juce::Random random (static_cast<juce::int64> (seed));
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (auto channel = 0; channel < numChannels; ++channel)
        for (auto i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

// A view onto `buffer`'s own channel data starting at sample block * blockSize (block 2 covers
// samples 512 to 767), so processing the view writes straight into the long buffer. The block must
// lie wholly inside it.
juce::AudioBuffer<float> part (juce::AudioBuffer<float>& buffer, int block)
{
    return { buffer.getArrayOfWritePointers(), buffer.getNumChannels(), block * blockSize, blockSize };
}

// Equality by bits over a's channels and length, so 0.0f and -0.0f count as different and any
// rounding difference fails.
bool same (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (auto channel = 0; channel < a.getNumChannels(); ++channel)
        if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

// The tape machine rebuilt from standalone chains: the selected chain alone, or in a
// switching block both chains on the same input (the old one's turned back to its own polarity
// when the switch crosses between types A-C and D-F) mixed by ramps that add +-1/n in single
// precision, then the 10 Hz high-pass, which away from 44.1 kHz is JUCE's filter in double precision.
class ModelMachine
{
public:
    // Only the chains already in the map are prepared here. A chain that chain() creates
    // afterwards stays unprepared.
    void prepare()
    {
        static_assert (sampleRate != 44100.0, "the model's high-pass is the one for the other rates");

        for (auto& [slot, chain] : chains)
            chain->prepare (sampleRate, blockSize);

        *dcFilter.state = *juce::dsp::IIR::Coefficients<double>::makeHighPass (sampleRate, 10.0);
        // Two channels at blockSize samples, the most that process can handle, since `wide` is
        // sized to match.
        dcFilter.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
        wide.setSize (2, blockSize);
    }

    // Runs one block like the machine. With the slot unchanged only its chain runs. On a change
    // both chains process the block and are crossfaded, and the result then passes through the
    // high-pass.
    void process (juce::AudioBuffer<float>& buffer, Slot slot)
    {
        if (slot == last)
        {
            chain (slot).process (buffer);
        }
        else
        {
            juce::AudioBuffer<float> old; // a copy of a buffer that refers to other data would refer to it too
            old.makeCopyOf (buffer);

            // When exactly one of the two types is inverted, the outgoing chain's input is negated
            // before that chain runs.
            if (TapeSlots::isInverted (slot.first) != TapeSlots::isInverted (last.first))
                for (auto channel = 0; channel < old.getNumChannels(); ++channel)
                    for (auto i = 0; i < old.getNumSamples(); ++i)
                        old.setSample (channel, i, -old.getSample (channel, i));

            // Both chains process this block, so the outgoing chain's state also advances through
            // the crossfade.
            chain (slot).process (buffer);
            chain (last).process (old);

            const auto n = buffer.getNumSamples();
            for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
            {
                // The ramps restart for each channel and are accumulated in float rather than
                // computed as i / n, so the rounding matches the machine's. With n = 256, sample 0
                // is the old chain alone and sample 255 takes about 255/256 of the new one.
                auto up = 0.0f, down = 1.0f;
                for (auto i = 0; i < n; ++i)
                {
                    buffer.setSample (channel, i, buffer.getSample (channel, i) * up + old.getSample (channel, i) * down);
                    up += 1.0f / (float) n;
                    down += -1.0f / (float) n;
                }
            }
            // Only a crossfading block moves `last`, so the next block with the same slot runs one
            // chain.
            last = slot;
        }

        // In double precision, rounded to float on the way out.
        for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (auto i = 0; i < buffer.getNumSamples(); ++i)
                wide.setSample (channel, i, buffer.getSample (channel, i));

        // The view takes the buffer's channel and sample counts, so a block shorter than `wide`
        // leaves the rest of it unused.
        juce::dsp::AudioBlock<double> block (wide.getArrayOfWritePointers(), (size_t) buffer.getNumChannels(),
                                             (size_t) buffer.getNumSamples());
        dcFilter.process (juce::dsp::ProcessContextReplacing<double> (block));

        for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (auto i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, (float) wide.getSample (channel, i));
    }

    // Chains used later must exist before prepare.
    TapeTypeProcessor& chain (Slot slot)
    {
        // The map keeps one chain per slot, so a slot chosen again gets back the chain that holds
        // its earlier state.
        auto& c = chains[slot];
        if (c == nullptr)
            c = std::make_unique<TapeTypeProcessor> (slot.first, slot.second);
        return *c;
    }

    // Starts on the slot the machine runs before any setType call, as RunsSlotZeroUntilATypeIsSet
    // checks.
    Slot last { TapeType::TypeA, TapeSpeed::Slow };

private:
    std::map<Slot, std::unique_ptr<TapeTypeProcessor>> chains;
    // The duplicator gives each channel its own filter state, and all of them share the
    // coefficients set in prepare.
    juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<double>, juce::dsp::IIR::Coefficients<double>> dcFilter;
    juce::AudioBuffer<double> wide;
};

// Within one sign, float ordering follows the ordering of the bit patterns read as integers, so
// their difference counts the representable floats between a and b; 1.0f and the next float up are
// 1 apart. Values of opposite sign give 0 when equal (+0 and -0) and otherwise 1e9, which fails
// any bound.
float ulpsBetween (float a, float b)
{
    std::int32_t ia, ib;
    std::memcpy (&ia, &a, 4);
    std::memcpy (&ib, &b, 4);
    if ((ia < 0) != (ib < 0))
        return a == b ? 0.0f : 1e9f;
    return static_cast<float> (std::abs (static_cast<std::int64_t> (ia) - ib));
}
} // namespace

//==============================================================================
TEST (BiasSaturation, AtZeroPassesTypesAToCAndNegatesTypesDToF)
{
    // An amplitude of 2 puts samples beyond ±1, so the checks also cover large input.
    const auto input = noise (2, 300, 2.0f);

    auto untouched = input;
    // At zero bias a non-inverting type must leave the samples bit-identical.
    TapeProcessor::applyBiasSaturation (untouched, 2, 0.0f, false);
    EXPECT_TRUE (same (untouched, input));

    auto inverted = input;
    // An inverting type at zero bias must give exact negations, with no other change.
    TapeProcessor::applyBiasSaturation (inverted, 2, 0.0f, true);
    for (auto channel = 0; channel < 2; ++channel)
        for (auto i = 0; i < 300; ++i)
            ASSERT_EQ (inverted.getSample (channel, i), -input.getSample (channel, i));
}

TEST (BiasSaturation, FollowsTheArcTangentLawAndItsLimit)
{
    // At 0.5 the drive is 6: 1.0 becomes atan (6) / 6, and nothing exceeds pi / 12.
    juce::AudioBuffer<float> buffer (2, 5);
    // Both unit values, both signs of a huge value that pushes the curve to its limit, and a tiny
    // value where the curve is nearly linear.
    const float inputs[] = { 1.0f, -1.0f, 1e6f, -1e6f, 1e-4f };
    for (auto i = 0; i < 5; ++i)
        buffer.setSample (0, i, inputs[i]), buffer.setSample (1, i, inputs[i]);

    auto inverted = buffer;
    TapeProcessor::applyBiasSaturation (buffer, 2, 0.5f, false);
    TapeProcessor::applyBiasSaturation (inverted, 2, 0.5f, true);

    // atan approaches pi/2, so atan(6x)/6 stays below (pi/2)/6 = pi/12, about 0.2618.
    const auto limit = juce::MathConstants<double>::pi / 12.0;
    EXPECT_NEAR (buffer.getSample (0, 0), std::atan (6.0) / 6.0, 1e-6);
    EXPECT_NEAR (inverted.getSample (1, 0), -std::atan (6.0) / 6.0, 1e-6);
    EXPECT_NEAR (buffer.getSample (0, 1), -std::atan (6.0) / 6.0, 1e-6);
    // For small x, atan(6x)/6 is about x - 12x³: at 1e-4 the gap is about 1.2e-11, inside the
    // 1e-10 tolerance.
    EXPECT_NEAR (buffer.getSample (0, 4), 1e-4, 1e-10); // unity for small signals

    for (auto channel = 0; channel < 2; ++channel)
        for (auto i = 0; i < 5; ++i)
        {
            ASSERT_LE (std::abs (buffer.getSample (channel, i)), limit);
            ASSERT_EQ (inverted.getSample (channel, i), -buffer.getSample (channel, i));
        }

    // Between the ends: atan (d x) / d with d = 1 + 10 x bias.
    auto mid = noise (1, 64, 3.0f);
    const auto original = mid;
    TapeProcessor::applyBiasSaturation (mid, 1, 0.23f, false);
    // Built from the float 0.23f, as the processor receives it, so d is close to but not exactly
    // 3.3.
    const auto d = 1.0 + 10.0 * 0.23f;
    for (auto i = 0; i < 64; ++i)
        ASSERT_NEAR (mid.getSample (0, i), std::atan (d * original.getSample (0, i)) / d, 1e-6) << i;
}

TEST (BiasSaturation, TouchesOnlyTheChannelsItIsGiven)
{
    const auto input = noise (2, 100, 1.0f);
    auto buffer = input;
    // With a channel count of 1, only channel 0 may change, and channel 1 must keep its exact
    // bits.
    TapeProcessor::applyBiasSaturation (buffer, 1, 0.4f, true);
    EXPECT_NE (buffer.getSample (0, 10), input.getSample (0, 10));
    EXPECT_EQ (std::memcmp (buffer.getReadPointer (1), input.getReadPointer (1), 100 * sizeof (float)), 0);

    auto none = input;
    // A channel count of zero must leave the buffer untouched.
    TapeProcessor::applyBiasSaturation (none, 0, 0.4f, true);
    EXPECT_TRUE (same (none, input));
}

TEST (ArcTangent, StaysWithinThreeUlpsOfTheScalarFunctionWhateverTheBlocks)
{
    // A sweep over many magnitudes, shaped once as a whole and once in pieces of 1 to 7 samples.
    std::vector<float> whole;
    // About 60,000 values from e^-30 to e^30, with the sign set by the parity of the truncated e *
    // 1000.
    for (auto e = -30.0f; e < 30.0f; e += 0.001f)
        whole.push_back ((static_cast<int> (e * 1000.0f) % 2 == 0 ? 1.0f : -1.0f) * std::exp (e));

    const auto input = whole;
    auto pieces = whole;
    // With these three arguments at 1, the output is compared straight against std::atan below.
    ArcTangent::shape (whole.data(), (int) whole.size(), 1.0f, 1.0f, 1.0f);

    // Piece lengths cycle 1, 2, …, 7, 1 (7 % 7 + 1 = 1), so pieces start at samples 0, 1, 3, 6,
    // 10, 15, 21, 28, 29 and so on. The last piece is cut to what remains.
    for (size_t start = 0, length = 1; start < pieces.size(); start += length, length = length % 7 + 1)
        ArcTangent::shape (pieces.data() + start, (int) std::min (length, pieces.size() - start), 1.0f, 1.0f, 1.0f);

    auto worst = 0.0f;
    for (size_t i = 0; i < input.size(); ++i)
    {
        // Bit equality here means a sample's result does not depend on where it falls inside a
        // call.
        ASSERT_EQ (pieces[i], whole[i]) << i;
        // std::atan on a float picks the float overload, so the reference is the scalar
        // single-precision result.
        worst = std::max (worst, ulpsBetween (whole[i], std::atan (input[i])));
    }
    EXPECT_LE (worst, 3.0f);
}

//==============================================================================
TEST (TapeProcessor, RunsSlotZeroUntilATypeIsSet)
{
    const auto input = noise (2, 4 * blockSize, 0.3f);

    TapeProcessor machine;
    machine.prepare (sampleRate, blockSize);
    ModelMachine model;
    // Created before prepare so that the model's one chain gets prepared.
    model.chain ({ TapeType::TypeA, TapeSpeed::Slow });
    model.prepare();

    auto output = input, expected = input;
    for (auto block = 0; block < 4; ++block)
    {
        auto a = part (output, block), b = part (expected, block);
        machine.process (a);
        model.process (b, { TapeType::TypeA, TapeSpeed::Slow });
    }

    EXPECT_TRUE (same (output, expected));
    // The chain selected by default must report zero latency.
    EXPECT_EQ (machine.currentTypeProcessor().getLatency(), 0);
}

TEST (TapeProcessor, SwitchesExactlyAsDocumented)
{
    // Each schedule lists, per block, the setType calls made before it (and whether prepare comes
    // first); the machine must match the model of the switching block, bit for bit.
    struct Step
    {
        // The setType calls made before this block, in order, which may include invalid pairs.
        std::vector<Slot> calls;
        bool prepareFirst = false;
    };

    const Slot aSlow { TapeType::TypeA, TapeSpeed::Slow }, aFast { TapeType::TypeA, TapeSpeed::Fast };
    const Slot cFast { TapeType::TypeC, TapeSpeed::Fast }, dSlow { TapeType::TypeD, TapeSpeed::Slow };
    const Slot fFast { TapeType::TypeF, TapeSpeed::Fast };

    struct Schedule
    {
        const char* name;
        std::vector<Step> steps;
        Slot expectedAtEnd; // the slot the model ends on
    };

    const Schedule schedules[] = {
        { "the same pair again causes no crossfade", { { { aSlow } }, { { aSlow } }, { { aSlow } } }, aSlow },
        { "a change crossfades over one block, then the new chain runs alone",
          { { {} }, { { cFast } }, { { cFast } }, { {} }, { {} } }, cFast },
        { "two calls before one block crossfade from the last chain run to the second call's",
          { { {} }, { { dSlow, fFast } }, { {} }, { {} } }, fFast },
        { "a chain selected again resumes its own state",
          { { { aFast } }, { {} }, { { dSlow } }, { {} }, { { aFast } }, { {} }, { { dSlow } }, { {} } }, dSlow },
        { "an invalid pair changes nothing",
          { { { cFast } }, { { { static_cast<TapeType> (6), TapeSpeed::Fast } } }, { { { TapeType::TypeB, static_cast<TapeSpeed> (2) } } }, { {} } },
          cFast },
    };

    for (const auto& schedule : schedules)
    {
        SCOPED_TRACE (schedule.name);
        const auto numBlocks = (int) schedule.steps.size();
        // The seed is the block count, so schedules of different lengths get different noise.
        const auto input = noise (2, numBlocks * blockSize, 0.4f, (unsigned) numBlocks);

        TapeProcessor machine;
        machine.prepare (sampleRate, blockSize);
        ModelMachine model;
        // The model gets a chain for every valid slot the schedule will select, and for its
        // starting slot, before prepare. Invalid pairs get none because the model never selects
        // them.
        for (const auto& step : schedule.steps)
            for (const auto& call : step.calls)
                if (TapeSlots::isValid (call.first, call.second))
                    model.chain (call);
        model.chain (model.last);
        model.prepare();

        auto output = input, expected = input;
        // Follows the last valid call. After two calls before one block, the model crossfades from
        // the chain that last ran straight to the second call's chain.
        auto selected = model.last;
        for (auto block = 0; block < numBlocks; ++block)
        {
            for (const auto& call : schedule.steps[(size_t) block].calls)
            {
                // The machine receives every call, invalid ones included, and must ignore the
                // invalid ones just as the model does.
                machine.setType (call.first, call.second);
                if (TapeSlots::isValid (call.first, call.second))
                    selected = call;
            }

            auto a = part (output, block), b = part (expected, block);
            machine.process (a);
            model.process (b, selected);
        }

        EXPECT_TRUE (same (output, expected));
        // Confirms the schedule walked the path its name describes, and did not pass trivially on
        // one chain.
        EXPECT_TRUE (model.last == schedule.expectedAtEnd);
    }
}

TEST (TapeProcessor, PreparationTakesAPendingChangeWithoutACrossfade)
{
    const auto input = noise (2, 2 * blockSize, 0.4f);

    TapeProcessor machine;
    machine.prepare (sampleRate, blockSize);
    // A setType between two prepares must take effect at once, so the model starts on E Fast and
    // never crossfades.
    machine.setType (TapeType::TypeE, TapeSpeed::Fast);
    machine.prepare (sampleRate, blockSize);

    ModelMachine model;
    model.chain ({ TapeType::TypeE, TapeSpeed::Fast });
    model.last = { TapeType::TypeE, TapeSpeed::Fast };
    model.prepare();

    auto output = input, expected = input;
    for (auto block = 0; block < 2; ++block)
    {
        auto a = part (output, block), b = part (expected, block);
        machine.process (a);
        model.process (b, { TapeType::TypeE, TapeSpeed::Fast });
    }

    EXPECT_TRUE (same (output, expected));
}

TEST (TapeProcessor, SilenceStaysSilentAndDcDecaysInEverySlot)
{
    // typeOf and speedOf turn a slot index into its pair, so every slot is tried.
    for (auto slot = 0; slot < TapeSlots::numSlots; ++slot)
    {
        SCOPED_TRACE (slot);
        TapeProcessor machine;
        // Selected before prepare, so the first block already runs this slot with no crossfade.
        machine.setType (TapeSlots::typeOf (slot), TapeSlots::speedOf (slot));
        machine.prepare (sampleRate, blockSize);

        juce::AudioBuffer<float> silence (2, blockSize);
        for (auto block = 0; block < 8; ++block)
        {
            // Cleared for each block because process writes its output into the same buffer.
            silence.clear();
            machine.process (silence);
            for (auto channel = 0; channel < 2; ++channel)
                ASSERT_EQ (silence.getMagnitude (channel, 0, blockSize), 0.0f) << block;
        }

        // Two seconds of a DC offset: the 10 Hz high-pass takes it out.
        const auto numBlocks = static_cast<int> (2.0 * sampleRate) / blockSize;
        auto first = 0.0f, last = 0.0f;
        for (auto block = 0; block < numBlocks; ++block)
        {
            juce::AudioBuffer<float> dc (2, blockSize);
            for (auto channel = 0; channel < 2; ++channel)
                juce::FloatVectorOperations::fill (dc.getWritePointer (channel), 0.5f, blockSize);
            machine.process (dc);

            const auto level = juce::jmax (dc.getMagnitude (0, 0, blockSize), dc.getMagnitude (1, 0, blockSize));
            if (block < 4)
                first = juce::jmax (first, level);
            if (block >= numBlocks - 16)
                last = juce::jmax (last, level);
        }

        EXPECT_GT (first, 1e-3f);
        EXPECT_LT (last, 1e-4f * first);
    }
}

TEST (TapeTypeProcessor, ReportsNoLatencyAndHasItsResponseOncePrepared)
{
    for (auto slot = 0; slot < TapeSlots::numSlots; ++slot)
    {
        SCOPED_TRACE (slot);
        // Every slot reports zero latency, and has no response until it is prepared.
        TapeTypeProcessor chain (TapeSlots::typeOf (slot), TapeSlots::speedOf (slot));
        EXPECT_EQ (chain.getLatency(), 0);
        EXPECT_FALSE (chain.hasResponse());

        chain.prepare (96000.0, 64);
        EXPECT_EQ (chain.getLatency(), 0);
        EXPECT_TRUE (chain.hasResponse());
    }

    // A pair outside the table loads nothing.
    TapeTypeProcessor none (static_cast<TapeType> (7), TapeSpeed::Slow);
    none.prepare (48000.0, 64);
    EXPECT_FALSE (none.hasResponse());
}

TEST (TapeTypeProcessor, RunsItsResponseAsSoonAsPrepareReturns)
{
    // JUCE loads a response on a background thread; its prepare finishes a load still queued. A chain
    // prepared at once must therefore answer exactly like one whose loader had all the time it needed.
    std::vector<std::unique_ptr<TapeTypeProcessor>> waited;
    for (auto slot = 0; slot < TapeSlots::numSlots; ++slot)
        waited.push_back (std::make_unique<TapeTypeProcessor> (TapeSlots::typeOf (slot), TapeSlots::speedOf (slot)));
    std::this_thread::sleep_for (std::chrono::milliseconds (300));

    // Prepares at 44.1 kHz and returns the chain's answer to a 512-sample impulse of 0.01 on both
    // channels.
    const auto answer = [] (TapeTypeProcessor& chain) {
        chain.prepare (44100.0, 512);
        juce::AudioBuffer<float> impulse (2, 512);
        impulse.clear();
        impulse.setSample (0, 0, 0.01f);
        impulse.setSample (1, 0, 0.01f);
        chain.process (impulse);
        return impulse;
    };

    for (auto slot = 0; slot < TapeSlots::numSlots; ++slot)
    {
        SCOPED_TRACE (slot);
        TapeTypeProcessor immediate (TapeSlots::typeOf (slot), TapeSlots::speedOf (slot));
        // A chain prepared right after construction must match the one that waited, bit for bit.
        EXPECT_TRUE (same (answer (immediate), answer (*waited[(size_t) slot])));
    }
}

TEST (TapeProcessor, NeverAllocatesWhateverTheBlockSizeItWasPreparedFor)
{
    // The convolutions' FFT sizes follow the prepared block size; FFTW's execution buffers must come
    // from the scratch areas at every one of them, in blocks of the full size and shorter.
    for (const auto prepared : { 1, 17, 64, 128, 129, 1000, 4096, 8192 })
    {
        SCOPED_TRACE (prepared);
        TapeProcessor machine;
        machine.prepare (96000.0, prepared);

        std::size_t allocations = 0;
        // Stepping seven slots each round, so consecutive rounds switch chains and every block
        // involves a crossfade.
        for (auto round = 0; round < 2 * TapeSlots::numSlots; ++round)
        {
            const auto slot = (round * 7) % TapeSlots::numSlots;
            // Every third round (0, 3, 6, …) runs a shorter block of prepared / 3 samples, at
            // least 1: 17 gives 5. The noise is made before the counter starts, so its allocation
            // is not counted.
            auto buffer = noise (2, round % 3 == 0 ? juce::jmax (1, prepared / 3) : prepared, 0.5f, (unsigned) round);

            // The count covers only the setType and process calls.
            ScopedAllocationCounter counter;
            machine.setType (TapeSlots::typeOf (slot), TapeSlots::speedOf (slot));
            machine.process (buffer);
            allocations += counter.count();
        }

        EXPECT_EQ (allocations, 0u);
    }
}

#if JUCE_LINUX
TEST (TapeProcessor, LoadsAllTwelveResponsesOnOneBackgroundThread)
{
    const auto threadsOfThisProcess = [] {
        // On Linux, /proc/self/task holds one directory per thread of the process.
        return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
    };

    const auto before = threadsOfThisProcess();
    {
        TapeProcessor machine;
        machine.prepare (48000.0, 512);
        // Preparing starts exactly one thread for the loads, and destroying the machine ends it,
        // as the next check asserts.
        EXPECT_EQ (threadsOfThisProcess() - before, 1);
    }
    EXPECT_EQ (threadsOfThisProcess(), before);
}
#endif
