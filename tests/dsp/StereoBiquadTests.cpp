/*
 * Checks two stereo biquads against JUCE's IIR filters. StereoBiquad must give the same float
 * samples, bit for bit, as a ProcessorDuplicator of float filters over random block lengths, with
 * loud, tiny and silent signals. PreciseStereoBiquad must give JUCE's double-precision samples
 * rounded to float. It must also hold the 10 Hz high-pass's gain up to 192 kHz, and give a click
 * response at 20 Hz that does not depend on the click's height. Each filter gets its coefficients
 * through state, then prepare, then blocks through process.
 */
#include "dsp/StereoBiquad.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstring>

TEST (StereoBiquad, GivesAProcessorDuplicatorOfJuceFiltersSamplesBitForBit)
{
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    using Duplicator = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, Coefficients>;

    for (const auto rate : { 44100.0, 96000.0 })
    {
        for (const auto numChannels : { 2, 1 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (numChannels) + " channels");
            // Both filters are prepared for two channels even in the mono pass, so blocks with
            // fewer channels than prepared must also match.
            const juce::dsp::ProcessSpec spec { rate, 1024, 2 };
            const Coefficients::Ptr designs[] = { Coefficients::makeLowShelf (rate, 25.0f, 0.70710677f, 0.063095726f),
                                                  Coefficients::makeHighPass (rate, 10.0f),
                                                  Coefficients::makePeakFilter (rate, 3000.0f, 2.0f, 4.0f) };

            for (const auto& design : designs)
            {
                // A fresh pair for each design, so no filter state carries over from the previous
                // design.
                Duplicator theirs;
                StereoBiquad ours;
                *theirs.state = *design;
                *ours.state = *design;
                theirs.prepare (spec);
                ours.prepare (spec);

                // Blocks of every length, signals down to where the state is flushed to zero.
                juce::Random random (5);
                // Rounds repeat in cycles of 20: rounds 0 to 14 are full scale, 15 to 17 are at
                // 1e-7, and 18 and 19 are silence. This lets the state decay into the flushing
                // range and then to zero.
                for (auto round = 0; round < 60; ++round)
                {
                    // nextInt (1024) gives 0 to 1023, so lengths run from 1 to 1024, never past
                    // the prepared maximum block.
                    juce::AudioBuffer<float> a (numChannels, 1 + random.nextInt (1024));
                    const auto amplitude = round % 20 < 15 ? 1.0f : 1e-7f;
                    for (auto channel = 0; channel < numChannels; ++channel)
                        for (auto i = 0; i < a.getNumSamples(); ++i)
                            a.setSample (channel, i, round % 20 >= 18 ? 0.0f : amplitude * (2.0f * random.nextFloat() - 1.0f));

                    // An exact copy, so both filters see identical input.
                    auto b = a;
                    juce::dsp::AudioBlock<float> blockA (a), blockB (b);
                    theirs.process (juce::dsp::ProcessContextReplacing<float> (blockA));
                    ours.process (juce::dsp::ProcessContextReplacing<float> (blockB));

                    // memcmp compares bit patterns, so any difference in rounding fails. ASSERT
                    // stops at the first bad round, since both states differ from then on.
                    for (auto channel = 0; channel < numChannels; ++channel)
                        ASSERT_EQ (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel),
                                                sizeof (float) * (size_t) a.getNumSamples()), 0) << "round " << round;
                }
            }
        }
    }
}

TEST (PreciseStereoBiquad, GivesJuceDoubleFiltersSamplesRoundedToFloat)
{
    // The same recursion as juce::dsp::IIR::Filter<double>, on signals whose states stay above the
    // level where JUCE's filter flushes them to zero (1e-8).
    using Coefficients = juce::dsp::IIR::Coefficients<double>;
    using Duplicator = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<double>, Coefficients>;
    constexpr double rate = 192000.0;
    const juce::dsp::ProcessSpec spec { rate, 1024, 2 };

    for (const auto& design : { Coefficients::makeLowShelf (rate, 25.0, 0.70710677, 0.063095726), Coefficients::makeHighPass (rate, 10.0) })
    {
        Duplicator theirs;
        PreciseStereoBiquad ours;
        *theirs.state = *design;
        *ours.state = *design;
        theirs.prepare (spec);
        ours.prepare (spec);

        juce::Random random (9);
        for (auto round = 0; round < 20; ++round)
        {
            juce::AudioBuffer<float> a (2, 1 + random.nextInt (1024));
            juce::AudioBuffer<double> wide (2, a.getNumSamples());
            for (auto channel = 0; channel < 2; ++channel)
                for (auto i = 0; i < a.getNumSamples(); ++i)
                {
                    a.setSample (channel, i, 2.0f * random.nextFloat() - 1.0f);
                    // Every float converts to double exactly, so the double filter sees the same
                    // input.
                    wide.setSample (channel, i, a.getSample (channel, i));
                }

            juce::dsp::AudioBlock<float> block (a);
            juce::dsp::AudioBlock<double> wideBlock (wide);
            ours.process (juce::dsp::ProcessContextReplacing<float> (block));
            theirs.process (juce::dsp::ProcessContextReplacing<double> (wideBlock));

            for (auto channel = 0; channel < 2; ++channel)
                for (auto i = 0; i < a.getNumSamples(); ++i)
                    ASSERT_EQ (a.getSample (channel, i), (float) wide.getSample (channel, i)) << "round " << round;
        }
    }
}

TEST (PreciseStereoBiquad, HoldsATenHertzCornerAtEveryRate)
{
    // A 20 Hz sine through the 10 Hz high-pass, read over whole periods once settled: the design's
    // own gain (-0.26 dB) within 0.01 dB up to 192 kHz, where single-precision coefficients are
    // more than a decibel off.
    for (const auto rate : { 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        PreciseStereoBiquad filter;
        *filter.state = *juce::dsp::IIR::Coefficients<double>::makeHighPass (rate, 10.0);
        filter.prepare ({ rate, 4096, 1 });

        const auto settle = (int) rate, periods = (int) (rate / 2.0); // one second, then ten periods
        juce::AudioBuffer<float> signal (1, settle + periods);
        for (auto i = 0; i < signal.getNumSamples(); ++i)
            signal.setSample (0, i, (float) std::sin (2.0 * juce::MathConstants<double>::pi * 20.0 * i / rate));

        for (auto start = 0; start < signal.getNumSamples(); start += 4096)
        {
            juce::dsp::AudioBlock<float> block (signal);
            // The signal goes through in chunks of 4096, the last one shorter. At 48 kHz that is
            // 72000 samples: 17 full chunks and 2368 left over.
            auto part = block.getSubBlock ((size_t) start, (size_t) juce::jmin (4096, signal.getNumSamples() - start));
            filter.process (juce::dsp::ProcessContextReplacing<float> (part));
        }

        std::complex<double> sum;
        for (auto n = 0; n < periods; ++n)
            sum += (double) signal.getSample (0, settle + n) * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * 20.0 * (settle + n) / rate);

        // A sine of amplitude A gives |sum| = A·N/2, so 2|sum|/N recovers the amplitude.
        const auto measuredDb = 20.0 * std::log10 (2.0 * std::abs (sum) / periods);
        // The Butterworth high-pass magnitude at f = 20 Hz with a 10 Hz corner: (10/20)^4 = 0.0625
        // and 1/sqrt(1.0625) = 0.970, which is about -0.26 dB.
        const auto idealDb = 20.0 * std::log10 (1.0 / std::sqrt (1.0 + std::pow (10.0 / 20.0, 4.0)));
        EXPECT_NEAR (measuredDb, idealDb, 0.01);
    }
}

TEST (PreciseStereoBiquad, FlushesNothingThatShowsInAClicksResponse)
{
    // A click through the 25 Hz shelf at 384 kHz, at many heights and in short blocks: its response
    // read at 20 Hz is the design's, whatever the height. Flushing each state on its own at 1e-8,
    // as JUCE does, unbalances the pair: 0.08 dB off here, 2.3 dB in a tape chain's click response.
    constexpr double rate = 384000.0;
    constexpr int blockSize = 512;
    const auto design = juce::dsp::IIR::Coefficients<double>::makeLowShelf (rate, 25.0, 0.70710677, 0.063095726);
    // The reference comes from the double-precision design itself, evaluated at 20 Hz.
    const auto expectedDb = 20.0 * std::log10 (design->getMagnitudeForFrequency (20.0, rate));

    // Heights go 0.01, 0.013, 0.0169 and so on, 18 values in all, up to about 0.86.
    for (auto height = 0.01f; height < 1.0f; height *= 1.3f)
    {
        SCOPED_TRACE (height);
        PreciseStereoBiquad shelf;
        *shelf.state = *design;
        shelf.prepare ({ rate, blockSize, 1 });

        // Half a second at 384 kHz is 192000 samples, exactly 375 blocks of 512.
        juce::AudioBuffer<float> signal (1, (int) (0.5 * rate));
        signal.clear();
        signal.setSample (0, 0, height);

        for (auto start = 0; start < signal.getNumSamples(); start += blockSize)
        {
            juce::dsp::AudioBlock<float> block (signal);
            auto part = block.getSubBlock ((size_t) start, (size_t) juce::jmin (blockSize, signal.getNumSamples() - start));
            shelf.process (juce::dsp::ProcessContextReplacing<float> (part));
        }

        std::complex<double> sum;
        for (auto n = 0; n < signal.getNumSamples(); ++n)
            sum += (double) signal.getSample (0, n) * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * 20.0 * n / rate);

        // Over the whole response, the sum is the click response's gain at 20 Hz times the height.
        // Dividing by the height must leave the design's gain at every height.
        EXPECT_NEAR (20.0 * std::log10 (std::abs (sum) / height), expectedDb, 0.01);
    }
}
