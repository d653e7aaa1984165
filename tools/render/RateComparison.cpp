/*
 * Builds a side-by-side comparison of one setting analysed at several sample rates: for each rate
 * it records every machine's 1 kHz level and the largest signed shift in response shape against
 * the first rate, with machines paired by slot index.
 */
#include "RateComparison.h"

#include <algorithm>
#include <cmath>

namespace
{
// The largest difference between two responses, each relative to its own 1 kHz level, over the
// frequencies of `base` between 20 Hz and 16 kHz.
double largestShapeChange (const MachineCurves& base, const MachineCurves& other, const std::vector<double>& frequenciesHz)
{
    auto largest = 0.0;

    for (size_t i = 0; i < frequenciesHz.size() && i < other.responseDb.size(); ++i)
    {
        // The lower bound allows half a hertz because the grids may differ by a fraction of a
        // hertz, so the 20 Hz point is kept.
        if (frequenciesHz[i] < shapeLowestHz - 0.5 || frequenciesHz[i] > shapeHighestHz)
            continue;

        // Subtracting each curve's own level removes gain differences, so only the shape counts;
        // for example, base 3 dB at level 1 and other 5 dB at level 2 give +1 dB.
        const auto change = (other.responseDb[i] - other.levelDb) - (base.responseDb[i] - base.levelDb);
        // Keeps the sign of the change with the largest magnitude: +1.5 then −2.0 gives −2.0.
        largest = std::abs (change) > std::abs (largest) ? change : largest;
    }

    return largest;
}
} // namespace

RateComparison compareRates (const std::vector<AnalysisResult>& results)
{
    RateComparison comparison;

    if (results.empty())
        return comparison;

    const auto& base = results.front();

    for (const auto& result : results)
    {
        comparison.sampleRates.push_back (result.sampleRate);
        auto& levels = comparison.levelDb.emplace_back();
        auto& changes = comparison.shapeChangeDb.emplace_back();

        for (size_t slot = 0; slot < result.machines.size(); ++slot)
        {
            levels.push_back (result.machines[slot].levelDb);
            // The first result is the reference, so its changes are zero by definition.
            changes.push_back (&result == &base ? 0.0
                                                : largestShapeChange (base.machines[slot], result.machines[slot], base.frequenciesHz));
        }
    }

    return comparison;
}
