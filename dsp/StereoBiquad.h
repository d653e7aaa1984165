#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// A second-order juce::dsp::IIR::Filter on one or two float channels, with both channels in one pass:
// the two recursions overlap instead of one waiting for the other. The coefficients are shared, as in
// a ProcessorDuplicator. `Number` is the precision of the coefficients and the state.
template <typename Number>
class BasicStereoBiquad
{
public:
    using Coefficients = juce::dsp::IIR::Coefficients<Number>;

    // Filled by the owner (a second-order design), as ProcessorDuplicator's state.
    typename Coefficients::Ptr state { new Coefficients() };

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    void reset() noexcept;

    // One or two channels in place. Afterwards states are flushed to zero: in float each one up to
    // 1e-8, as JUCE's filters do; in double both together, once both are below 1e-20.
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

private:
    struct ChannelState
    {
        Number lv1 = 0, lv2 = 0;
    };

    static void flushToZero (ChannelState& s) noexcept;

    std::array<ChannelState, 2> channels;
    int numChannels = 2;
};

// Sample for sample what a ProcessorDuplicator of juce::dsp::IIR::Filter<float> gives.
using StereoBiquad = BasicStereoBiquad<float>;

// The same recursion in double precision, for corners far below the band at high rates: float
// coefficients hold a 10 Hz high-pass at 192 kHz (1 + a1 + a2 about 1e-7, one float step) only to
// about 1.5 dB at 20 Hz. Its states are flushed to zero only far below any audio (see process).
using PreciseStereoBiquad = BasicStereoBiquad<double>;
