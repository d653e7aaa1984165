#pragma once

#include "Analysis.h"
#include "RateComparison.h"

// The analysis figures as text: a table for people (one column per type and speed) and CSV for
// programs, one measured value per row: measurement,type,speed,x,x_unit,value_db.
juce::String formatTable (const AnalysisResult& result);
juce::String formatCsv (const AnalysisResult& result);

// The rates side by side: the 1 kHz level of every machine at each rate, and with more than one
// rate the largest change in shape from the first. As text, and as CSV rows (without a header) with
// the rate as x: level_1k,type,speed,rate,rate_Hz,dB and shape_change,type,speed,rate,rate_Hz,dB.
juce::String formatRateTables (const RateComparison& comparison, const std::vector<MachineCurves>& machines,
                               double probeLevelDbfs);
juce::String formatRateCsv (const RateComparison& comparison, const std::vector<MachineCurves>& machines);

// "A slow", "F fast".
juce::String machineName (const MachineCurves& machine);
