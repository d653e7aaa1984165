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

    // The other's coefficients as they are (a float design widened keeps its response exactly).
    template <typename Other>
    void useCoefficientsOf (const BasicStereoBiquad<Other>& other)
    {
        const auto* c = other.state->getRawCoefficients();
        *state = Coefficients (static_cast<Number> (c[0]), static_cast<Number> (c[1]), static_cast<Number> (c[2]),
                               Number (1), static_cast<Number> (c[3]), static_cast<Number> (c[4]));
    }

    // Takes over the other's running state, so a change of precision carries the signal on.
    template <typename Other>
    void copyStateFrom (const BasicStereoBiquad<Other>& other) noexcept
    {
        for (size_t c = 0; c < channels.size(); ++c)
            channels[c] = { static_cast<Number> (other.channels[c].lv1), static_cast<Number> (other.channels[c].lv2) };
    }

    // One or two channels in place. Afterwards states are flushed to zero: in float each one up to
    // 1e-8, as JUCE's filters do; in double both together, once both are below 1e-20.
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

private:
    template <typename>
    friend class BasicStereoBiquad;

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
