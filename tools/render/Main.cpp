// tavorin-render: runs audio files through the product's own processor, and measures it.
// See `tavorin-render --help`.

#include "Analysis.h"
#include "AnalysisReport.h"
#include "AudioFiles.h"
#include "Chart.h"
#include "CommandLine.h"
#include "InterruptCleanup.h"
#include "Measurement.h"
#include "PresetFile.h"
#include "ProcessorSettings.h"
#include "ProgressBar.h"
#include "RateComparison.h"
#include "Renderer.h"
#include "ToolError.h"
#include "ToolProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdio>

namespace
{
// Writes the text as UTF-8 with no newline of its own; every caller ends its text with "\n".
void print (const juce::String& text) { std::fputs (text.toRawUTF8(), stdout); }

// One decimal place. A non-finite level, such as minus infinity, prints as "-inf dBFS".
juce::String dbText (double db) { return std::isfinite (db) ? juce::String (db, 1) + " dBFS" : juce::String ("-inf dBFS"); }

// Two decimals below ten seconds and one above: 3.456 gives "3.46 s" and 125 gives "125.0 s".
juce::String secondsText (double seconds) { return juce::String (seconds, seconds < 10.0 ? 2 : 1) + " s"; }

// "360x real time"; "0.4x real time" when slower.
juce::String speedText (double audioSeconds, double elapsedSeconds)
{
    // A render too quick for the counter measures zero elapsed time, and this avoids dividing by
    // it.
    if (elapsedSeconds <= 0.0)
        return "faster than the clock can tell";

    const auto factor = audioSeconds / elapsedSeconds;
    // 60 s of audio in 0.25 s gives 240, printed as "240x"; 1 s in 2.5 s gives 0.4, printed with
    // one decimal as "0.4x".
    return (factor < 10.0 ? juce::String (factor, 1) : juce::String (juce::roundToInt (factor))) + "x real time";
}

// The hi-res millisecond counter in seconds; only differences of it are used.
double nowSeconds() { return juce::Time::getMillisecondCounterHiRes() / 1000.0; }

// Applies the settings, opens the input to learn its rate and channel count, and prepares the
// processor and output to match. It then renders the input plus the tail and commits the output
// before printing the summary.
int runRender (const RenderRequest& request)
{
    ToolProcessor processor;
    applySettings (processor.get(), request.settings);

    const auto reader = openInput (request.input);
    const auto sampleRate = reader->sampleRate;
    const auto numChannels = static_cast<int> (reader->numChannels);
    // The tail in frames at the input's rate, rounded to the nearest frame: 2.5 s at 44100 Hz
    // gives 110250.
    const auto tailFrames = static_cast<juce::int64> (std::llround (request.tailSeconds * sampleRate));
    // The total includes the tail, so the progress bar and the printed length cover the whole
    // output.
    const auto totalSeconds = static_cast<double> (reader->lengthInSamples + tailFrames) / sampleRate;

    processor.prepare (numChannels, sampleRate, request.blockSize);
    OutputWav output (request.output, sampleRate, numChannels, request.format);

    const auto start = nowSeconds();
    ProgressBar progress (totalSeconds);
    // renderFile reports progress through this lambda, which forwards each value to the bar.
    const auto result = renderFile (*reader, processor.get(), output, request.blockSize, tailFrames,
                                    [&] (double done) { progress.update (done); });
    progress.finish();
    output.commit();
    // Elapsed time is read after commit, so it includes finishing the file.
    const auto elapsed = nowSeconds() - start;

    print ("Settings: " + describeSettings (processor.get()) + "\n");
    // The tail note appears only when the tail rounds to at least one frame.
    print ("Rendered " + request.input.getFileName() + " -> " + request.output.getFullPathName() + ": "
           + (numChannels == 1 ? "mono" : "stereo") + ", " + juce::String (juce::roundToInt (sampleRate)) + " Hz, "
           + describe (request.format) + ", " + secondsText (totalSeconds)
           + (tailFrames > 0 ? " (tail " + secondsText (request.tailSeconds) + ")" : juce::String())
           + "; in peak " + dbText (result.input.peakDb()) + ", RMS " + dbText (result.input.rmsDb())
           + "; out peak " + dbText (result.output.peakDb()) + ", RMS " + dbText (result.output.rmsDb())
           + "; took " + secondsText (elapsed) + ", "
           + speedText (totalSeconds, elapsed) + "\n");

    // Only the integer formats can clip; 32-bit float keeps values beyond full scale, so that
    // format gets no warning.
    if (result.clippedSamples > 0 && request.format != SampleFormat::float32)
        std::fprintf (stderr, "tavorin-render: warning: %lld samples beyond full scale were clipped in the %s output "
                              "(lower outputGainKnob, or write --bits 32f)\n",
                      static_cast<long long> (result.clippedSamples), describe (request.format).toRawUTF8());

    return ExitCode::success;
}

// Rejects machine-selection --set values, checks the settings on a throwaway processor and opens
// the pending files. It analyses each rate, the first in full and the rest for small-signal
// response only, then prints the tables and writes the chart and the optional CSV.
int runAnalysis (const AnalysisRequest& request)
{
    const auto machineIds = machineSelectionIds();

    // Any --set naming a machine-selection id is refused before anything else runs.
    for (const auto& assignment : request.settings.assignments)
        if (machineIds.contains (assignedId (assignment)))
            usageError ("--set " + assignedId (assignment) + " cannot be used with --analyze: it measures every type at both speeds");

    // The settings are checked, and the files' folders, before the measurement takes its time.
    juce::String settings;
    {
        ToolProcessor check;
        applySettings (check.get(), request.settings);
        // The settings description is kept for the chart and the final summary; the processor ends
        // with this block.
        settings = describeSettings (check.get(), machineIds);
    }

    PendingFile chart (request.chart, "chart");
    std::unique_ptr<PendingFile> csv;

    // An empty juce::File means no CSV was asked for.
    if (request.csv != juce::File())
        csv = std::make_unique<PendingFile> (request.csv, "CSV file");

    const auto start = nowSeconds();
    // Every processor the analysis makes gets the same preset and assignments through this
    // callback.
    const auto configure = [&] (GuipluginAudioProcessor& p) { applySettings (p, request.settings); };
    std::vector<AnalysisResult> results;

    for (const auto rate : request.sampleRates)
        results.push_back (analyse (rate, configure, results.empty() ? AnalysisScope::everything : AnalysisScope::smallSignal));

    const auto& result = results.front();
    const auto comparison = compareRates (results);
    // Aliasing is analysed at the first rate only.
    const auto aliasing = analyseAliasing (result.sampleRate);
    const auto elapsed = nowSeconds() - start;

    print (formatTable (result) + "\n" + formatRateTables (comparison, result.machines, result.probeLevelDbfs) + "\n"
           + formatAliasingTable (aliasing) + "\n");
    chart.write (encodePng (drawChart (result, settings, comparison, aliasing)));

    if (csv != nullptr)
    {
        const auto text = formatCsv (result) + formatRateCsv (comparison, result.machines);
        // The CSV is written as the string's UTF-8 bytes, without a terminating zero.
        csv->write (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }

    juce::StringArray otherRates;

    // Starting at 1 leaves out the first rate, which the summary already names as the main one.
    for (size_t i = 1; i < request.sampleRates.size(); ++i)
        otherRates.add (juce::String (juce::roundToInt (request.sampleRates[i])) + " Hz");

    print ("Measured " + juce::String (result.machines.size()) + " machines (" + juce::String (result.frequenciesHz.size())
           + " frequencies, " + juce::String (result.levelsDbfs.size()) + " levels) at "
           + juce::String (juce::roundToInt (result.sampleRate)) + " Hz"
           + (otherRates.isEmpty() ? juce::String() : " and their small-signal response at " + otherRates.joinIntoString (", "))
           + " with settings: " + settings + "; took " + secondsText (elapsed)
           + "\nChart: " + request.chart.getFullPathName()
           + (csv != nullptr ? "\nCSV: " + request.csv.getFullPathName() : juce::String()) + "\n");

    return ExitCode::success;
}
int runMeasure (const MeasureRequest& request)
{
    // The settings are checked first: a bad preset or value fails before any measuring.
    juce::String settings;
    {
        ToolProcessor check;
        applySettings (check.get(), request.settings);
        settings = describeSettings (check.get());
    }

    const auto result = measure (request.sampleRate, [&] (GuipluginAudioProcessor& p) { applySettings (p, request.settings); });
    print (formatMeasurement (result, settings));
    return ExitCode::success;
}
} // namespace

// Installs interrupt cleanup and JUCE initialisation for the whole run, parses the arguments and
// dispatches to one mode. Any ToolError becomes a message on stderr and that error's own exit
// code.
int main (int argc, char* argv[])
{
    InterruptCleanup::install();
    juce::ScopedJuceInitialiser_GUI juce;

    try
    {
        // argv[0], the program's name, is skipped.
        const auto line = parseCommandLine (juce::StringArray (argv + 1, argc - 1));

        switch (line.mode)
        {
            case CommandLine::Mode::help: print (helpText()); return ExitCode::success;
            case CommandLine::Mode::render: return runRender (line.render);
            case CommandLine::Mode::analyze: return runAnalysis (line.analysis);
            case CommandLine::Mode::measure: return runMeasure (line.measure);
            case CommandLine::Mode::listPresets: print (listPresets()); return ExitCode::success;
        }
    }
    catch (const ToolError& error)
    {
        // Flushing stdout first keeps anything already printed ahead of the error message when
        // both streams share a terminal.
        std::fflush (stdout);
        std::fprintf (stderr, "tavorin-render: %s\n", error.message.toRawUTF8());
        return error.exitCode;
    }

    // This is reached only if `mode` holds a value that none of the cases above handles.
    return ExitCode::failure;
}
