#include "dsp/Oversampler.h"

#include <algorithm>
#include <cmath>

namespace
{
// Per step, from the host rate up: number of allpass coefficients and transition width (in units of
// the step's higher rate). The first keeps 20 kHz flat at 48 kHz and folds nothing above 27 kHz
// back; the others only need to keep their images out of the band the step below them passes.
struct StepDesign
{
    int coefficients;
    double transition;
};
constexpr StepDesign stepDesigns[] = { { 10, 0.0625 }, { 6, 0.16 }, { 6, 0.16 } };

const PolyphaseHalfband::Design& designOfStep (int step)
{
    static const std::array<PolyphaseHalfband::Design, 3> designs {
        PolyphaseHalfband::design (stepDesigns[0].coefficients, stepDesigns[0].transition),
        PolyphaseHalfband::design (stepDesigns[1].coefficients, stepDesigns[1].transition),
        PolyphaseHalfband::design (stepDesigns[2].coefficients, stepDesigns[2].transition)
    };
    return designs[(size_t) step];
}
} // namespace

int Oversampler::stagesFor (int factor) noexcept
{
    switch (factor)
    {
        case 2: return 1;
        case 4: return 2;
        case 8: return 3;
        default: return 0;
    }
}

void Oversampler::setFactor (int newFactor) noexcept
{
    numStages = stagesFor (newFactor);
    factor = 1 << numStages;

    for (auto& channel : stages)
        for (auto step = 0; step < numStages; ++step)
            channel[(size_t) step].setDesign (designOfStep (step));

    reset();
}

void Oversampler::reset() noexcept
{
    for (auto& channel : stages)
        for (auto& stage : channel)
            stage.reset();
}

void Oversampler::up (const float* const* input, float* const* output, int numChannels, int numSamples) noexcept
{
    for (auto channel = 0; channel < std::min (numChannels, maxChannels); ++channel)
    {
        auto& chain = stages[(size_t) channel];
        const auto* in = input[channel];
        auto* out = output[channel];

        for (auto i = 0; i < numSamples; ++i)
        {
            // Each step doubles the group, in time order.
            float group[maxFactor], doubled[maxFactor];
            group[0] = in[i];
            auto produced = 1;

            for (auto step = 0; step < numStages; ++step)
            {
                for (auto k = 0; k < produced; ++k)
                    chain[(size_t) step].upsample (group[k], doubled[2 * k], doubled[2 * k + 1]);

                produced *= 2;
                std::copy (doubled, doubled + produced, group);
            }

            std::copy (group, group + factor, out);
            out += factor;
        }
    }
}

void Oversampler::down (const float* const* input, float* const* output, int numChannels, int numSamples) noexcept
{
    for (auto channel = 0; channel < std::min (numChannels, maxChannels); ++channel)
    {
        auto& chain = stages[(size_t) channel];
        const auto* in = input[channel];
        auto* out = output[channel];

        for (auto i = 0; i < numSamples; ++i)
        {
            float group[maxFactor];
            auto remaining = factor;

            for (auto k = 0; k < factor; ++k)
                group[k] = in[k];

            // From the highest rate down, each step halves the group.
            for (auto step = numStages - 1; step >= 0; --step)
            {
                remaining /= 2;

                for (auto k = 0; k < remaining; ++k)
                    group[k] = chain[(size_t) step].downsample (group[2 * k], group[2 * k + 1]);
            }

            out[i] = group[0];
            in += factor;
        }
    }
}

int Oversampler::latencyFor (int factor)
{
    auto delay = 0.0;

    // Each step's two filters delay by their design's delay at their higher rate.
    for (auto step = 0; step < stagesFor (factor); ++step)
        delay += 2.0 * designOfStep (step).delay / double (2 << step);

    return static_cast<int> (std::lround (delay));
}
