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

    for (auto step = 0; step < numStages; ++step)
        stages[(size_t) step].setDesign (designOfStep (step));

    reset();
}

void Oversampler::reset() noexcept
{
    for (auto& stage : stages)
        stage.reset();
}

// Each step works in place on the group of `factor` samples that one host sample becomes: the
// samples of a step stand `stride` apart, and each one's pair goes to its own place and the one
// half a stride on, which no later sample of the step reads. Mono runs the right lanes on silence.
void Oversampler::up (const float* const* input, float* const* output, int numChannels, int numSamples) noexcept
{
    if (numChannels <= 0)
        return;

    float silence[maxFactor];

    for (auto i = 0; i < numSamples; ++i)
    {
        auto* left = output[0] + i * factor;
        auto* right = numChannels > 1 ? output[1] + i * factor : silence;
        left[0] = input[0][i];
        right[0] = numChannels > 1 ? input[1][i] : 0.0f;

        for (auto step = 0; step < numStages; ++step)
        {
            const auto stride = factor >> step, half = stride / 2;

            for (auto k = 0; k < factor; k += stride)
                stages[(size_t) step].upsample (left[k], right[k], left[k], left[k + half], right[k], right[k + half]);
        }
    }
}

void Oversampler::down (const float* const* input, float* const* output, int numChannels, int numSamples) noexcept
{
    if (numChannels <= 0)
        return;

    for (auto i = 0; i < numSamples; ++i)
    {
        float left[maxFactor], right[maxFactor] = {};
        std::copy_n (input[0] + i * factor, factor, left);
        if (numChannels > 1)
            std::copy_n (input[1] + i * factor, factor, right);

        // From the highest rate down, each step halves the group in place.
        for (auto step = numStages - 1; step >= 0; --step)
        {
            const auto stride = factor >> step, half = stride / 2;

            for (auto k = 0; k < factor; k += stride)
                stages[(size_t) step].downsample (left[k], left[k + half], right[k], right[k + half], left[k], right[k]);
        }

        output[0][i] = left[0];
        if (numChannels > 1)
            output[1][i] = right[0];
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
