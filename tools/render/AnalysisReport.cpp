/*
 * Turns analysis results into fixed-width text tables and CSV lines. Each table has a heading
 * column ten characters wide, then one eight-character column per machine, labelled by type letter
 * and speed. formatTable and formatCsv read each machine's per-frequency response and per-level
 * distortion vectors through member pointers. formatRateTables and formatRateCsv read values laid
 * out as [rate row][slot]. When a result holds no distortion levels, the distortion table has only
 * its title and header, and the CSV has no thd rows.
 */
#include "AnalysisReport.h"

namespace
{
constexpr int columnWidth = 8;

// Letters follow the enum's integer value counted from 'A', so a type whose value is 2 prints as
// C.
juce::String typeLetter (TapeType type) { return juce::String::charToString (static_cast<juce::juce_wchar> ('A' + static_cast<int> (type))); }

juce::String speedName (TapeSpeed speed) { return speed == TapeSpeed::Fast ? "fast" : "slow"; }

juce::String column (const juce::String& text) { return text.paddedLeft (' ', columnWidth); }

// Zero decimals prints a rounded integer, so 12.6 gives "13"; any positive count gives that many
// fixed decimals.
juce::String number (double value, int decimals)
{
    return decimals > 0 ? juce::String (value, decimals) : juce::String (juce::roundToInt (value));
}

juce::String rateText (double sampleRate) { return juce::String (juce::roundToInt (sampleRate)); }

juce::String machineHeader (const std::vector<MachineCurves>& machines, const juce::String& xHeading)
{
    // Ten wide to line up with the row labels, which every table pads to the same width.
    auto text = xHeading.paddedLeft (' ', 10);

    for (const auto& machine : machines)
        text << column (machineName (machine));

    return text + "\n";
}

// A table with a row per sample rate: a header naming the machines, then [rate][slot] values.
juce::String rateSection (const juce::String& title, const std::vector<MachineCurves>& machines,
                          const std::vector<double>& rates, const std::vector<std::vector<double>>& values, size_t firstRow)
{
    auto text = title + "\n" + machineHeader (machines, "rate Hz");

    for (auto row = firstRow; row < rates.size(); ++row)
    {
        text << rateText (rates[row]).paddedLeft (' ', 10);

        // The columns follow the entries of values[row] rather than the machines, so each row
        // needs one value per slot, in the header's order.
        for (const auto value : values[row])
            text << column (number (value, 2));

        text << "\n";
    }

    return text;
}

// One table: a header naming the twelve machines, then a row per x value.
juce::String section (const AnalysisResult& result, const juce::String& title, const juce::String& xHeading,
                      const std::vector<double>& xs, int xDecimals,
                      const std::vector<double> MachineCurves::*values)
{
    auto text = title + "\n" + machineHeader (result.machines, xHeading);

    for (size_t i = 0; i < xs.size(); ++i)
    {
        text << number (xs[i], xDecimals).paddedLeft (' ', 10);

        // Each machine's selected vector is indexed by x position, so it must be at least as long
        // as xs.
        for (const auto& machine : result.machines)
            text << column (number ((machine.*values)[i], 2));

        text << "\n";
    }

    return text;
}
} // namespace

juce::String machineName (const MachineCurves& machine)
{
    return typeLetter (machine.type) + " " + speedName (machine.speed);
}

juce::String formatTable (const AnalysisResult& result)
{
    const auto rate = juce::String (juce::roundToInt (result.sampleRate)) + " Hz";

    return section (result,
                    "Small-signal magnitude response, dB (sine at " + number (result.probeLevelDbfs, 0) + " dBFS, "
                        + rate + ")",
                    "Hz", result.frequenciesHz, 1, &MachineCurves::responseDb)
         + "\n"
         + section (result,
                    "Total harmonic distortion of a " + number (result.thdFrequencyHz, 0)
                        + " Hz sine, dB relative to the fundamental (" + rate + ")",
                    "in dBFS", result.levelsDbfs, 0, &MachineCurves::thdDb);
}

juce::String formatCsv (const AnalysisResult& result)
{
    juce::String csv ("measurement,type,speed,x,x_unit,value_db\n");

    // Writes one line per machine and x value, machine by machine, with x at three decimals and
    // the value at four.
    const auto rows = [&] (const char* measurement, const std::vector<double>& xs, const char* unit,
                           const std::vector<double> MachineCurves::*values)
    {
        for (const auto& machine : result.machines)
            for (size_t i = 0; i < xs.size(); ++i)
                csv << measurement << "," << typeLetter (machine.type) << "," << speedName (machine.speed) << ","
                    << number (xs[i], 3) << "," << unit << "," << number ((machine.*values)[i], 4) << "\n";
    };

    rows ("response", result.frequenciesHz, "Hz", &MachineCurves::responseDb);
    rows ("thd", result.levelsDbfs, "dBFS", &MachineCurves::thdDb);
    return csv;
}

juce::String formatRateTables (const RateComparison& comparison, const std::vector<MachineCurves>& machines,
                               double probeLevelDbfs)
{
    auto text = rateSection ("Small-signal level at 1 kHz, dB (sine at " + number (probeLevelDbfs, 0) + " dBFS)", machines,
                             comparison.sampleRates, comparison.levelDb, 0);

    // The shape change is measured from the first rate, so it needs a second rate, and its rows
    // begin at row 1, leaving out the reference row.
    if (comparison.sampleRates.size() > 1)
        text << "\n"
             << rateSection ("Largest change in the response's shape from " + rateText (comparison.sampleRates.front())
                                 + " Hz, dB (each relative to its own 1 kHz level, " + number (shapeLowestHz, 0) + " Hz to "
                                 + number (shapeHighestHz / 1000.0, 0) + " kHz)",
                             machines, comparison.sampleRates, comparison.shapeChangeDb, 1);

    return text;
}

juce::String formatRateCsv (const RateComparison& comparison, const std::vector<MachineCurves>& machines)
{
    // Unlike formatCsv, no header line is written; rows go slot by slot, each listing its rates in
    // order.
    juce::String csv;

    const auto rows = [&] (const char* measurement, const std::vector<std::vector<double>>& values, size_t firstRow)
    {
        for (size_t slot = 0; slot < machines.size(); ++slot)
            for (auto row = firstRow; row < comparison.sampleRates.size(); ++row)
                csv << measurement << "," << typeLetter (machines[slot].type) << "," << speedName (machines[slot].speed) << ","
                    << rateText (comparison.sampleRates[row]) << ",rate_Hz," << number (values[row][slot], 4) << "\n";
    };

    rows ("level_1k", comparison.levelDb, 0);
    // Row 0 is skipped as in the shape table, since it is the reference rate.
    rows ("shape_change", comparison.shapeChangeDb, 1);
    return csv;
}
