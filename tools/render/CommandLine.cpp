/*
 * Turns the program's arguments into a CommandLine. parseCommandLine walks them with
 * ArgumentReader and converts each option's value with the checked converters here.
 * checkModeOptions then rejects options that do not belong to the chosen mode, and that mode's own
 * checks fill the render, analysis or measure part. Every rejection goes through usageError with a
 * message naming the option and its text. parseNumber is shared by all numeric options and accepts
 * only text that is a finite number from end to end. helpText holds the usage text that these
 * options must agree with.
 */
#include "CommandLine.h"

#include "ToolError.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace
{
// Upper limit for --block, in samples.
constexpr int maxBlockSize = 65536;
// Upper limit for --tail, in seconds.
constexpr double maxTailSeconds = 3600.0;
constexpr double minAnalysisRate = 44100.0; // the analysis reaches 20 kHz
constexpr double maxAnalysisRate = 192000.0;

// Walks the arguments; "--name value" and "--name=value" both give the value.
class ArgumentReader
{
public:
    // Keeps a reference to the argument list, which must outlive the reader; index is the next
    // unread argument.
    explicit ArgumentReader (const juce::StringArray& args) : arguments (args) {}

    bool atEnd() const { return index >= arguments.size(); }

    // The next argument, split into option name and inline value when it has the form --name=value.
    juce::String next()
    {
        // Any inline value left over from the previous option is dropped here.
        auto argument = arguments[index++];
        inlineValue.reset();

        // Only double-dash arguments split, at the first '='. "--set=lpfKnob=800" gives option
        // "--set" with value "lpfKnob=800", while "-h=x" stays whole and is rejected as unknown.
        if (argument.startsWith ("--") && argument.contains ("="))
        {
            inlineValue = argument.fromFirstOccurrenceOf ("=", false, false);
            argument = argument.upToFirstOccurrenceOf ("=", false, false);
        }

        return argument;
    }

    juce::String valueFor (const juce::String& option)
    {
        // An inline value is returned once and then cleared. Otherwise the next argument is
        // consumed whatever it looks like, so "--tail -1" gets "-1" and fails the range check
        // instead of being read as an option.
        if (inlineValue.has_value())
            return *std::exchange (inlineValue, std::nullopt);

        if (atEnd())
            usageError (option + " needs a value (see --help)");

        return arguments[index++];
    }

    // Used for flag options, so "--measure=yes" is an error rather than silently ignored.
    void expectNoValue (const juce::String& option) const
    {
        if (inlineValue.has_value())
            usageError (option + " takes no value");
    }

private:
    const juce::StringArray& arguments;
    int index = 0;
    std::optional<juce::String> inlineValue;
};

// Both ends of the range are allowed. Exponent forms pass too: "1e3" is 1000.
double numberIn (const juce::String& option, const juce::String& text, double low, double high)
{
    const auto value = parseNumber (text);

    if (! value.has_value() || *value < low || *value > high)
        usageError (option + " " + text + " is not a number from " + juce::String (low) + " to " + juce::String (high));

    return *value;
}

// "44100,96000": one or more rates, each listed once.
std::vector<double> ratesFrom (const juce::String& text)
{
    std::vector<double> rates;

    // Each item is trimmed, so spaces around the commas are accepted.
    for (const auto& item : juce::StringArray::fromTokens (text, ",", ""))
    {
        const auto rate = numberIn ("--rate", item.trim(), minAnalysisRate, maxAnalysisRate);

        // Duplicates are compared as numbers, so "48000" and "48000.0" count as the same rate.
        if (std::find (rates.begin(), rates.end(), rate) != rates.end())
            usageError ("--rate lists " + item.trim() + " twice");

        rates.push_back (rate);
    }

    return rates;
}

int blockSizeFrom (const juce::String& text)
{
    // The range 1..65536 is checked first, then wholeness: "512.5" fails, while "5e2" gives 500.
    const auto value = numberIn ("--block", text, 1, maxBlockSize);

    if (value != std::floor (value))
        usageError ("--block " + text + " is not a whole number of samples");

    return static_cast<int> (value);
}

SampleFormat formatFrom (const juce::String& text)
{
    if (text == "16")
        return SampleFormat::int16;
    if (text == "24")
        return SampleFormat::int24;
    if (text == "32f")
        return SampleFormat::float32;

    usageError ("--bits " + text + " is not one of 16, 24, 32f");
}

TapeType typeFrom (const juce::String& text)
{
    // Case does not matter; "b" maps to index 1. This relies on TapeType being ordered A to F from
    // 0.
    const auto letter = text.toUpperCase();

    if (letter.length() != 1 || letter[0] < 'A' || letter[0] > 'F')
        usageError ("--type " + text + " is not one of A, B, C, D, E, F");

    return static_cast<TapeType> (letter[0] - 'A');
}

TapeSpeed speedFrom (const juce::String& text)
{
    if (text.equalsIgnoreCase ("slow"))
        return TapeSpeed::Slow;
    if (text.equalsIgnoreCase ("fast"))
        return TapeSpeed::Fast;

    usageError ("--speed " + text + " is not slow or fast");
}

// Relative paths resolve against the working directory; absolute paths stay as given.
juce::File fileFrom (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// Render and help have no option of their own and return an empty string, which never equals a
// given option.
juce::String modeOption (CommandLine::Mode mode)
{
    switch (mode)
    {
        case CommandLine::Mode::analyze: return "--analyze";
        case CommandLine::Mode::measure: return "--measure";
        case CommandLine::Mode::listPresets: return "--list-presets";
        case CommandLine::Mode::render:
        case CommandLine::Mode::help: break;
    }

    return {};
}

// Options that belong to some modes only.
void checkModeOptions (const CommandLine& line, const juce::StringArray& given)
{
    using Mode = CommandLine::Mode;
    static const juce::StringArray renderOnly { "--block", "--bits", "--tail" };
    static const juce::StringArray machineChoice { "--type", "--speed" };
    static const juce::StringArray settings { "--preset", "--set", "--type", "--speed" };

    // Every option given is checked, repeats included, against the mode decided after all
    // arguments were read.
    for (const auto& option : given)
    {
        if (option == modeOption (line.mode))
            continue;

        const auto fits = [&]
        {
            switch (line.mode)
            {
                // Render rejects only the analysis options; all settings and render options fit.
                case Mode::render: return option != "--rate" && option != "--csv";
                // Analysis accepts settings but not render options or a type or speed, since it
                // measures every type at both speeds.
                case Mode::analyze: return ! renderOnly.contains (option) && ! machineChoice.contains (option);
                // Measure accepts only the settings and --rate.
                case Mode::measure: return settings.contains (option) || option == "--rate";
                // Listing presets accepts no option besides its own.
                case Mode::listPresets: return false;
                case Mode::help: break;
            }

            // Help never reaches this point, because parseCommandLine returns before checking.
            return true;
        }();

        if (! fits)
            usageError (line.mode == Mode::render ? option + " applies to --analyze or --measure only"
                                                  : option + " does not apply to " + modeOption (line.mode));
    }
}
} // namespace

// The whole trimmed text must be consumed by strtod and the result must be finite. So "12abc",
// "inf", "nan" and an empty text give nothing, while "1e3" and "-0.5" are numbers.
std::optional<double> parseNumber (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty())
        return std::nullopt;

    // strtod needs a null-terminated narrow string, and the end pointer is compared against its
    // length.
    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    const auto value = std::strtod (utf8.c_str(), &end);

    if (end != utf8.c_str() + utf8.size() || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

juce::String describe (SampleFormat format)
{
    switch (format)
    {
        case SampleFormat::int16: return "16-bit";
        case SampleFormat::int24: return "24-bit";
        case SampleFormat::float32: return "32-bit float";
    }

    return {};
}

// The mode starts as render, and the last mode option given wins. Values are converted as they are
// read, so the first bad one stops parsing.
CommandLine parseCommandLine (const juce::StringArray& arguments)
{
    CommandLine line;
    line.mode = CommandLine::Mode::render;
    SettingsRequest settings;
    juce::StringArray positional, given;
    ArgumentReader reader (arguments);
    std::optional<std::vector<double>> rates;

    while (! reader.atEnd())
    {
        const auto option = reader.next();

        // Anything not starting with '-' is positional, and so is a lone "-", which is later taken
        // as a file name.
        if (! option.startsWith ("-") || option == "-")
        {
            positional.add (option);
            continue;
        }

        given.add (option);

        // Help returns at once, so options after it go unchecked. Options before it were already
        // converted and could have failed first.
        if (option == "--help" || option == "-h")
        {
            reader.expectNoValue (option);
            line.mode = CommandLine::Mode::help;
            return line;
        }

        if (option == "--analyze")
        {
            line.mode = CommandLine::Mode::analyze;
            // The chart path is the value of --analyze itself, not a positional argument.
            line.analysis.chart = fileFrom (reader.valueFor (option));
        }
        else if (option == "--measure")
        {
            reader.expectNoValue (option);
            line.mode = CommandLine::Mode::measure;
        }
        else if (option == "--list-presets")
        {
            reader.expectNoValue (option);
            line.mode = CommandLine::Mode::listPresets;
        }
        else if (option == "--preset")
            settings.preset = reader.valueFor (option);
        else if (option == "--set")
            settings.assignments.push_back (reader.valueFor (option));
        else if (option == "--type")
            settings.type = typeFrom (reader.valueFor (option));
        else if (option == "--speed")
            settings.speed = speedFrom (reader.valueFor (option));
        else if (option == "--block")
            line.render.blockSize = blockSizeFrom (reader.valueFor (option));
        else if (option == "--bits")
            line.render.format = formatFrom (reader.valueFor (option));
        else if (option == "--tail")
            line.render.tailSeconds = numberIn (option, reader.valueFor (option), 0.0, maxTailSeconds);
        else if (option == "--rate")
            rates = ratesFrom (reader.valueFor (option));
        else if (option == "--csv")
            line.analysis.csv = fileFrom (reader.valueFor (option));
        else
            usageError ("unknown option " + option + " (see --help)");
    }

    // Modes are checked only after the loop, because a mode option may come after the options it
    // governs.
    checkModeOptions (line, given);

    if (line.mode != CommandLine::Mode::render && ! positional.isEmpty())
        usageError (line.mode == CommandLine::Mode::analyze ? juce::String ("--analyze takes no input or output files, only CHART.png (see --help)")
                                                            : modeOption (line.mode) + " takes no files (see --help)");

    if (line.mode == CommandLine::Mode::analyze)
    {
        // Without --rate, the default rates already in analysis are kept.
        line.analysis.sampleRates = rates.value_or (line.analysis.sampleRates);
        line.analysis.settings = settings;
        return line;
    }

    if (line.mode == CommandLine::Mode::measure)
    {
        // A list of several rates is accepted by ratesFrom but rejected here, since a measurement
        // runs at one rate.
        if (rates.has_value() && rates->size() != 1)
            usageError ("--measure takes one rate");

        line.measure.sampleRate = rates.has_value() ? rates->front() : line.measure.sampleRate;
        line.measure.settings = settings;
        return line;
    }

    if (line.mode == CommandLine::Mode::listPresets)
        return line;

    // An empty command line gets the shorter message asking for IN and OUT.
    if (positional.size() != 2)
        usageError (positional.isEmpty() && given.isEmpty() ? juce::String ("expected IN and OUT (see --help)")
                                                            : "expected exactly two files, IN and OUT (see --help)");

    line.render.input = fileFrom (positional[0]);
    line.render.output = fileFrom (positional[1]);
    line.render.settings = settings;
    return line;
}

juce::String helpText()
{
    // GNU's layout of the usage lines, which help2man turns into the manual page's synopsis.
    return R"(Usage: tavorin-render IN OUT [options]
  or:  tavorin-render --analyze CHART.png [--rate R[,R...]] [--csv FILE] [--preset FILE] [--set ID=VALUE]...
  or:  tavorin-render --measure [--rate R] [--preset FILE] [--type A..F] [--speed slow|fast] [--set ID=VALUE]...
  or:  tavorin-render --list-presets

Runs an audio file through the TavorinProV3 tape machine, as the plug-in would process it.
IN is a WAV, AIFF or FLAC file, mono or stereo, at any sample rate; it is processed at its own rate.
OUT is written as WAV with IN's channels and rate, through a temporary file beside it, so a run that
fails or is interrupted leaves an existing OUT untouched.

Options:
  --preset PRESET    start from a preset: a .tvx file, or a preset's name (without .tvx, or a
                     path such as User/Warm) in your preset folder, or a factory preset as
                     "Category/Name" (your own file of that name comes first); presets are only read
  --type A..F        select one tape machine type (the other type buttons go off)
  --speed slow|fast  tape speed
  --set ID=VALUE     set a parameter in its own units (repeatable; applied after the above):
                       biasKnob 0..0.5, compKnob 0..10, crosstalkKnob 0..1,
                       lpfKnob and hpfKnob 20..20000 Hz, inputGainKnob and outputGainKnob -24..24 dB,
                       speedPower, gainlockPower, powerPower, typeAbutton..typeFbutton on|off,
                       os off|2x|4x|8x
  --block N          process in blocks of N samples (default 512)
  --bits 16|24|32f   output sample format (default 24)
  --tail SECONDS     append this much silence to IN, to hear the machine ring out (default 0)
  --help             this text

Analysis:
  --analyze CHART.png  measure all six types at both speeds: the small-signal magnitude response
                       from 20 Hz to 20 kHz, and the harmonic distortion of a 1 kHz sine for
                       input levels from -30 to +6 dBFS; draws the curves into CHART.png and
                       prints the figures as a table (with the settings of --preset and --set,
                       which must leave the type buttons and speed to the analysis)
  --rate R[,R...]      sample rate of the measurement, 44100 to 192000 (default 48000); with
                       several (44100,48000,96000,192000) everything above is measured at the
                       first, the small-signal response at all of them, and a table (and a
                       third panel in the chart) compares every machine's level at 1 kHz and
                       the shape of its response at each rate with the first
  --csv FILE           write the figures as CSV to FILE as well

Measurement of one setting:
  --measure            the settings of --preset, --type, --speed and --set as a whole: the level
                       change for stereo pink noise (20 Hz to 20 kHz) at -18 dBFS RMS, overall and
                       by octave band; the THD of a 1 kHz sine at -18 dBFS; the output's peak for
                       inputs peaking at -6 dBFS (the pink noise, the demo song, sines at 60 Hz,
                       1 kHz and 8 kHz); DC and finiteness. At 44100 Hz unless --rate says otherwise.

Presets:
  --list-presets       the factory presets (by "Category/Name", with what each does) and the
                       presets in your preset folder

Exit status: 0 done, 1 a file could not be read, written or used, 2 a bad command line,
130 interrupted.
)";
}
