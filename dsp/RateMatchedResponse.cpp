#include "dsp/RateMatchedResponse.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace
{
constexpr double passbandEdgeHz = 20000.0;        // matched in full up to here
constexpr double highestPassbandFraction = 0.40;  // of the new rate, where that is below 20 kHz
constexpr double stopbandWeight = 1.0e-3;         // above the passband: quiet, at no cost to the passband
constexpr int extraReferenceSamples = 8;          // the new response may ring on a little after the original ends
constexpr double pi = juce::MathConstants<double>::pi;

using Vector = std::vector<double>;

double sinc (double x) noexcept { return x == 0.0 ? 1.0 : std::sin (pi * x) / (pi * x); }

// Solves T x = b for every b in `columns` (each replaced by its x), T the symmetric positive-definite
// Toeplitz matrix whose first row is `row` (Levinson's recursion, Golub and Van Loan 4.7.3).
void solveToeplitz (const Vector& row, std::vector<Vector>& columns)
{
    const auto n = row.size();
    Vector r (n), y (n), next (n);

    for (size_t i = 0; i < n; ++i)
        r[i] = row[i] / row[0];

    std::vector<Vector> solutions (columns.size(), Vector (n, 0.0));

    for (size_t c = 0; c < columns.size(); ++c)
        solutions[c][0] = columns[c][0] / row[0];

    auto alpha = n > 1 ? -r[1] : 0.0, beta = 1.0;

    if (n > 1)
        y[0] = -r[1];

    for (size_t k = 1; k < n; ++k)
    {
        beta *= 1.0 - alpha * alpha;

        for (size_t c = 0; c < columns.size(); ++c)
        {
            auto& x = solutions[c];
            auto sum = 0.0;

            for (size_t i = 0; i < k; ++i)
                sum += r[i + 1] * x[k - 1 - i];

            const auto mu = (columns[c][k] / row[0] - sum) / beta;

            for (size_t i = 0; i < k; ++i)
                x[i] += mu * y[k - 1 - i];

            x[k] = mu;
        }

        if (k + 1 < n)
        {
            auto sum = 0.0;

            for (size_t i = 0; i < k; ++i)
                sum += r[i + 1] * y[k - 1 - i];

            alpha = (-r[k + 1] - sum) / beta;

            for (size_t i = 0; i < k; ++i)
                next[i] = y[i] + alpha * y[k - 1 - i];

            std::copy (next.begin(), next.begin() + static_cast<std::ptrdiff_t> (k), y.begin());
            y[k] = alpha;
        }
    }

    columns = std::move (solutions);
}

template <typename Sample>
std::complex<double> gainAt (const Sample* response, size_t length, double frequency, double rate)
{
    std::complex<double> sum;

    for (size_t n = 0; n < length; ++n)
        sum += static_cast<double> (response[n]) * std::polar (1.0, -2.0 * pi * frequency * static_cast<double> (n) / rate);

    return sum;
}
} // namespace

namespace RateMatchedResponse
{
juce::AudioBuffer<float> design (const juce::AudioBuffer<float>& reference, double referenceRate, double targetRate)
{
    const auto numChannels = reference.getNumChannels();
    const auto referenceLength = static_cast<size_t> (reference.getNumSamples());

    if (numChannels == 0 || referenceLength == 0)
        return juce::AudioBuffer<float> (numChannels, 0);

    const auto edge = std::min (passbandEdgeHz, highestPassbandFraction * targetRate);
    const auto bandwidth = 2.0 * edge / targetRate; // of the passband, as a fraction of the new rate
    const auto length = static_cast<size_t> (
        std::ceil (static_cast<double> (referenceLength + extraReferenceSamples) * targetRate / referenceRate));

    // Minimising the weighted error over the whole band, (1/fs) x integral of W(f) |H(f) - D(f)|^2,
    // with W = 1 and D = the original's response up to the edge, W = stopbandWeight and D = 0 above:
    //   sum over m' of T[m - m'] h[m'] = b[m], for every m from 0 to length - 1, where
    //   T[d] = stopbandWeight x (d == 0) + (1 - stopbandWeight) x bandwidth x sinc (bandwidth d),
    //   b[m] = bandwidth x sum over n of reference[n] x sinc (2 edge (m / fs - n / referenceRate)).
    Vector row (length);

    for (size_t d = 0; d < length; ++d)
        row[d] = (d == 0 ? stopbandWeight : 0.0) + (1.0 - stopbandWeight) * bandwidth * sinc (bandwidth * static_cast<double> (d));

    // Channels alike (a mono file, or the first channel for both) are drawn once.
    const auto* const* channels = reference.getArrayOfReadPointers();
    const auto alike = numChannels == 2 && std::equal (channels[0], channels[0] + referenceLength, channels[1]);
    std::vector<Vector> columns (alike ? 1 : static_cast<size_t> (numChannels), Vector (length, 0.0));

    // sin (a - b) = sin a cos b - cos a sin b: the kernel's sines from one table per grid.
    const auto angle = [&] (double seconds) { return 2.0 * pi * edge * seconds; };
    Vector sinM (length), cosM (length), sinN (referenceLength), cosN (referenceLength);

    for (size_t m = 0; m < length; ++m)
    {
        sinM[m] = std::sin (angle (static_cast<double> (m) / targetRate));
        cosM[m] = std::cos (angle (static_cast<double> (m) / targetRate));
    }

    for (size_t n = 0; n < referenceLength; ++n)
    {
        sinN[n] = std::sin (angle (static_cast<double> (n) / referenceRate));
        cosN[n] = std::cos (angle (static_cast<double> (n) / referenceRate));
    }

    for (size_t m = 0; m < length; ++m)
    {
        for (size_t n = 0; n < referenceLength; ++n)
        {
            const auto x = angle (static_cast<double> (m) / targetRate - static_cast<double> (n) / referenceRate);
            const auto kernel = bandwidth * (x == 0.0 ? 1.0 : (sinM[m] * cosN[n] - cosM[m] * sinN[n]) / x);

            for (size_t channel = 0; channel < columns.size(); ++channel)
                columns[channel][m] += kernel * static_cast<double> (channels[channel][n]);
        }
    }

    solveToeplitz (row, columns);

    if (alike)
        columns.push_back (columns.front());

    juce::AudioBuffer<float> drawn (numChannels, static_cast<int> (length));

    for (auto channel = 0; channel < numChannels; ++channel)
    {
        const auto& h = columns[static_cast<size_t> (channel)];
        const auto wanted = std::abs (gainAt (reference.getReadPointer (channel), referenceLength, levelFrequencyHz, referenceRate));
        const auto got = std::abs (gainAt (h.data(), length, levelFrequencyHz, targetRate));
        const auto pin = got > 0.0 && wanted > 0.0 ? wanted / got : 1.0;

        for (size_t m = 0; m < length; ++m)
            drawn.setSample (channel, static_cast<int> (m), static_cast<float> (pin * h[m]));
    }

    return drawn;
}
} // namespace RateMatchedResponse
