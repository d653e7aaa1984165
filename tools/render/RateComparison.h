#pragma once

#include "Analysis.h"

#include <vector>

// One setting analysed at several sample rates, side by side: every machine's small-signal level at
// 1 kHz at each rate, and how far the shape of its response (relative to its own 1 kHz level)
// strays from the first rate's between 20 Hz and 16 kHz.
struct RateComparison
{
    std::vector<double> sampleRates;                // the first is the one the others are held against
    std::vector<std::vector<double>> levelDb;       // [rate][slot], dB
    std::vector<std::vector<double>> shapeChangeDb; // [rate][slot], the largest difference, signed, dB; 0 at the first rate
};

inline constexpr double shapeLowestHz = 20.0, shapeHighestHz = 16000.0;

// The results must come from one analysis grid (the same response frequencies, within a fraction of
// a hertz at each rate) and list the machines in slot order.
RateComparison compareRates (const std::vector<AnalysisResult>& results);
