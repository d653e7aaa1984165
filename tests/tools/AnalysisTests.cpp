// tavorin-render --analyze as an instrument: a known setting reads as it must, and the machines'
// figures have the shape every tape machine here has.

#include "ToolTestSupport.h"

#include <algorithm>
#include <map>

using namespace tooltest;

namespace
{
constexpr int numMachines = 12, numFrequencies = 121, numLevels = 37;

using Curve = std::vector<std::pair<double, double>>;

// One measured curve per machine ("A slow"), from the CSV: x -> dB. The level at 1 kHz and the
// change of shape have the sample rate as x.
struct Figures
{
    std::map<juce::String, Curve> response, thd, level, shapeChange;
    int rows = 0;
};

struct Analysis
{
    tooltest::Run run;
    Figures figures;
    juce::Image chart;
};

Analysis analyse (const juce::String& name, const juce::StringArray& options)
{
    const std::map<juce::String, std::map<juce::String, Curve> Figures::*> measurements {
        { "response", &Figures::response }, { "thd", &Figures::thd }, { "level_1k", &Figures::level },
        { "shape_change", &Figures::shapeChange }
    };

    const auto folder = scratchFolder ("analysis-" + name);
    const auto chart = folder.getChildFile ("chart.png"), csv = folder.getChildFile ("figures.csv");
    juce::StringArray arguments { "--analyze", chart.getFullPathName(), "--csv", csv.getFullPathName() };
    arguments.addArray (options);

    Analysis analysis;
    analysis.run = runTool (arguments);
    analysis.chart = juce::ImageFileFormat::loadFrom (chart);

    auto lines = juce::StringArray::fromLines (csv.loadFileAsString().trim());
    EXPECT_EQ (lines[0], "measurement,type,speed,x,x_unit,value_db");
    lines.remove (0);

    for (const auto& line : lines)
    {
        const auto fields = juce::StringArray::fromTokens (line, ",", "");
        const auto measurement = measurements.find (fields[0]);
        EXPECT_NE (measurement, measurements.end()) << line;

        if (measurement != measurements.end())
            (analysis.figures.*(measurement->second))[fields[1] + " " + fields[2]].emplace_back (fields[3].getDoubleValue(),
                                                                                               fields[5].getDoubleValue());
        ++analysis.figures.rows;
    }

    return analysis;
}

double valueNear (const Curve& curve, double x)
{
    auto best = curve.front();

    for (const auto& point : curve)
        if (std::abs (point.first - x) < std::abs (best.first - x))
            best = point;

    return best.second;
}

// With `numRates` rates: the full figures at the first, the 1 kHz level at each, the change of shape
// at every further one.
void expectCompleteAnalysis (const Analysis& analysis, int numRates = 1)
{
    ASSERT_EQ (analysis.run.exitCode, 0) << analysis.run.output;
    EXPECT_EQ (analysis.figures.rows, numMachines * (numFrequencies + numLevels + numRates + (numRates - 1)));
    EXPECT_EQ (analysis.figures.response.size(), static_cast<size_t> (numMachines));
    EXPECT_EQ (analysis.figures.thd.size(), static_cast<size_t> (numMachines));
    EXPECT_TRUE (analysis.run.output.contains ("Small-signal magnitude response, dB"));
    EXPECT_TRUE (analysis.run.output.contains ("Total harmonic distortion of a 1000 Hz sine"));
    EXPECT_TRUE (analysis.run.output.contains ("Small-signal level at 1 kHz, dB"));
    EXPECT_EQ (analysis.run.output.contains ("Largest change in the response's shape"), numRates > 1);
    EXPECT_EQ (analysis.chart.getWidth(), 1500);
    EXPECT_EQ (analysis.chart.getHeight(), numRates > 1 ? 2282 : 1731) << "with the aliasing panel";
    EXPECT_FALSE (userPresetFolder().exists()) << "the analysis wrote into the user's preset folder";
    EXPECT_EQ (listing (toolTemporaryFolder()), juce::StringArray()) << "the analysis left temporary files behind";
}
} // namespace

TEST (Analysis, WithThePowerOffEveryMachineIsFlatAtZeroDecibelsAndClean)
{
    const auto analysis = analyse ("power-off", { "--set", "powerPower=off" });
    expectCompleteAnalysis (analysis);

    for (const auto& [machine, curve] : analysis.figures.response)
        for (const auto& [hz, db] : curve)
            EXPECT_NEAR (db, 0.0, 0.001) << machine << " at " << hz << " Hz";

    for (const auto& [machine, curve] : analysis.figures.level)
        EXPECT_NEAR (valueNear (curve, 48000.0), 0.0, 0.001) << machine;

    // What is left is the rounding of a float sine.
    for (const auto& [machine, curve] : analysis.figures.thd)
        for (const auto& [level, db] : curve)
            EXPECT_LT (db, -120.0) << machine << " at " << level << " dBFS";

    EXPECT_TRUE (analysis.run.output.contains ("with settings: powerPower=off"));
}

TEST (Analysis, ComparesTheRatesItIsGivenWithTheFirst)
{
    // The power off passes every rate through untouched: the comparison must read 0 dB throughout,
    // at each rate listed and in its order.
    const auto analysis = analyse ("rates", { "--set", "powerPower=off", "--rate", "96000,44100" });
    expectCompleteAnalysis (analysis, 2);
    EXPECT_TRUE (analysis.run.output.contains ("at 96000 Hz and their small-signal response at 44100 Hz"));
    EXPECT_TRUE (analysis.run.output.contains ("shape from 96000 Hz"));

    for (const auto& [machine, curve] : analysis.figures.level)
    {
        ASSERT_EQ (curve.size(), 2u) << machine;
        EXPECT_EQ (curve[0].first, 96000.0);
        EXPECT_EQ (curve[1].first, 44100.0);

        for (const auto& [rate, db] : curve)
            EXPECT_NEAR (db, 0.0, 0.001) << machine << " at " << rate << " Hz";
    }

    for (const auto& [machine, curve] : analysis.figures.shapeChange)
    {
        ASSERT_EQ (curve.size(), 1u) << machine;
        EXPECT_EQ (curve[0].first, 44100.0);
        EXPECT_NEAR (curve[0].second, 0.0, 0.002) << machine;
    }
}

TEST (Analysis, EveryMachineDistortsMoreWhenDrivenCutsTheLowestBassAndSoundsTheSameAt96kHz)
{
    const auto analysis = analyse ("defaults", { "--rate", "48000,96000" });
    expectCompleteAnalysis (analysis, 2);

    // Every machine at 96 kHz as at 48 kHz: its level at 1 kHz within 0.2 dB, its shape within 0.5 dB.
    for (const auto& [machine, curve] : analysis.figures.level)
        EXPECT_NEAR (valueNear (curve, 96000.0), valueNear (curve, 48000.0), 0.2) << machine;

    for (const auto& [machine, curve] : analysis.figures.shapeChange)
        EXPECT_LT (std::abs (valueNear (curve, 96000.0)), 0.5) << machine;

    for (const auto& [machine, curve] : analysis.figures.thd)
    {
        EXPECT_GT (valueNear (curve, 6.0) - valueNear (curve, -30.0), 20.0) << machine;

        for (size_t i = 1; i < curve.size(); ++i)
            EXPECT_GT (curve[i].second, curve[i - 1].second - 1.0) << machine << " at " << curve[i].first << " dBFS";
    }

    // The 10 Hz high-pass and the 25 Hz shelf of every chain.
    for (const auto& [machine, curve] : analysis.figures.response)
        EXPECT_LT (valueNear (curve, 20.0), valueNear (curve, 1000.0) - 6.0) << machine;

    // Both the type and the speed are switched: were either ignored, six curves or fewer would differ.
    std::vector<std::vector<std::pair<double, double>>> distinct;

    for (const auto& [machine, curve] : analysis.figures.response)
    {
        const auto sameAs = [&curve = curve] (const std::vector<std::pair<double, double>>& other)
        {
            for (size_t i = 0; i < curve.size(); ++i)
                if (std::abs (curve[i].second - other[i].second) > 0.5)
                    return false;

            return true;
        };

        if (std::none_of (distinct.begin(), distinct.end(), sameAs))
            distinct.push_back (curve);
    }

    EXPECT_GT (distinct.size(), 6u);
}
