/*
 * Designs the allpass coefficients of a polyphase halfband filter and loads them into its
 * sections. design() rounds the requested count to an even number, derives the elliptic nome and
 * selectivity from the transition width, and computes each coefficient from truncated
 * theta-function series. It then measures the design's low-frequency delay from its own response.
 * setDesign splits the coefficients into even and odd pairs, one pair per section, and reset
 * clears only the sections' history.
 */
#include "dsp/PolyphaseHalfband.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr int seriesTerms = 12; // of the theta-function series; q is far below 0.5, so it converges fast

// The elliptic filter's nome for a halfband whose transition band is `transition` wide.
double nomeFor (double transition, double& selectivity)
{
    const auto k = std::pow (std::tan ((1.0 - 2.0 * transition) * pi / 4.0), 2.0);
    const auto rootComplement = std::pow (1.0 - k * k, 0.25);
    const auto e = 0.5 * (1.0 - rootComplement) / (1.0 + rootComplement);
    const auto e4 = std::pow (e, 4.0);
    selectivity = k;
    return e * (1.0 + e4 * (2.0 + e4 * (15.0 + 150.0 * e4)));
}

double allpassCoefficient (int index, int order, double q, double k)
{
    auto numerator = 0.0, denominator = 0.0;

    for (auto m = 0; m < seriesTerms; ++m)
    {
        const auto sign = (m % 2 == 0) ? 1.0 : -1.0;
        // Both series stop after seriesTerms terms; the denominator skips m = 0 because its
        // constant 1 is added separately below.
        numerator += sign * std::pow (q, m * (m + 1)) * std::sin ((2 * m + 1) * index * pi / order);

        if (m > 0)
            denominator += sign * std::pow (q, m * m) * std::cos (2.0 * m * index * pi / order);
    }

    const auto w = 2.0 * std::pow (q, 0.25) * numerator / (1.0 + 2.0 * denominator);
    const auto w2 = w * w;
    const auto b = std::sqrt ((1.0 - k * w2) * (1.0 - w2 / k)) / (1.0 + w2);
    // The first-order allpass coefficient (1 - b) / (1 + b) follows from b.
    return (1.0 - b) / (1.0 + b);
}

// The filter's response at `frequency` (cycles per sample of the higher rate).
std::complex<double> responseAt (const PolyphaseHalfband::Design& design, double frequency)
{
    const auto z1 = std::polar (1.0, -2.0 * pi * frequency);
    const auto z2 = z1 * z1;
    std::complex<double> even (1.0), odd (1.0);

    for (auto i = 0; i < design.count; ++i)
    {
        const double a = design.coefficients[(size_t) i];
        ((i % 2 == 0) ? even : odd) *= (a + z2) / (1.0 + a * z2);
    }

    // The odd branch is delayed by one sample of the higher rate before the branches are averaged.
    return 0.5 * (even + z1 * odd);
}

double lowFrequencyDelay (const PolyphaseHalfband::Design& design)
{
    constexpr double frequency = 1.0e-4, step = 1.0e-7;
    const auto phase = [&] (double f) { return std::arg (responseAt (design, f)); };
    // A forward difference of the phase near DC gives the group delay, in samples of the higher
    // rate.
    return -(phase (frequency + step) - phase (frequency)) / (2.0 * pi * step);
}
} // namespace

PolyphaseHalfband::Design PolyphaseHalfband::design (int count, double transition)
{
    Design result;
    // For example, 7 becomes 6 and 1 becomes 2, so setDesign always finds coefficients in pairs.
    result.count = std::clamp (count / 2 * 2, 2, maxCoefficients);

    auto k = 0.0;
    const auto q = nomeFor (transition, k);
    const auto order = 2 * result.count + 1;

    for (auto i = 0; i < result.count; ++i)
        result.coefficients[(size_t) i] = static_cast<float> (allpassCoefficient (i + 1, order, q, k));

    result.delay = lowFrequencyDelay (result);
    return result;
}

// Coefficient 2j drives section j of the even branches, 2j + 1 that of the odd ones.
void PolyphaseHalfband::setDesign (const Design& newDesign) noexcept
{
    numSections = newDesign.count / 2;

    for (auto j = 0; j < numSections; ++j)
    {
        const auto even = newDesign.coefficients[(size_t) (2 * j)], odd = newDesign.coefficients[(size_t) (2 * j + 1)];
        sections[(size_t) j] = { { even, odd, even, odd }, {}, {} };
    }
}

void PolyphaseHalfband::reset() noexcept
{
    for (auto& section : sections)
        section.previousIn = section.previousOut = {};
}
