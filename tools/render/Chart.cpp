/*
 * Draws the analysis into one image: a header, a legend strip on the right and two to four plots
 * stacked one above the other with equal heights. drawChart lays out the panels. Each panel builds
 * a Plot from two Axis values, draws the frame and grid with drawFrame, then the curves with
 * drawCurve, and sometimes a note box. Throughout, colour marks the machine type and dashing marks
 * the speed, both through typeColours and strokeCurve, so the legend and the curves agree. Decibel
 * axes come from the data's extent, rounded by decibelAxis; frequency and input-level axes are
 * fixed or taken from the measured points.
 */
#include "Chart.h"

#include "AnalysisReport.h"

#include "BinaryData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace
{
// Size of the base image, which holds the two fixed plots; each optional panel adds
// ratePanelHeight to the height.
constexpr int width = 1500, height = 1180;
// Worked: margins of 24 on each side and the 70-pixel header leave (1180-48-70-40-110-30)/2 = 441
// pixels per plot for two panels; with 551 more and a third panel, (1613-40-220-30)/3 = 441 again,
// because 551 is one plot plus the 110 between plots.
constexpr int ratePanelHeight = 551; // a third plot of the others' size, with its titles
constexpr float margin = 24.0f, legendWidth = 200.0f, axisSpace = 66.0f;
constexpr float curveThickness = 2.0f;
// On and off lengths in pixels for slow curves: 9 drawn, then 5 skipped.
constexpr float dashPattern[] = { 9.0f, 5.0f };

const juce::Colour background { 0xffffffff }, plotBackground { 0xfffbfbfd }, gridColour { 0xffe3e5ea },
    majorGridColour { 0xffc9ccd4 }, textColour { 0xff22252b }, mutedText { 0xff5d6270 };

// One colour per machine type, from Okabe and Ito's palette (told apart with most colour vision).
const juce::Colour typeColours[TapeSlots::numTypes] = { juce::Colour (0xff0072b2), juce::Colour (0xffd55e00),
                                                         juce::Colour (0xff009e73), juce::Colour (0xffcc79a7),
                                                         juce::Colour (0xffe69f00), juce::Colour (0xff000000) };

// The typeface is built only once, on the first call, from the font embedded as binary data; every
// later call just sets a new height on it.
juce::Font chartFont (float size)
{
    static const auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::VogieSemiBoldExpanded_ttf,
                                                                          static_cast<size_t> (BinaryData::VogieSemiBoldExpanded_ttfSize));
    return juce::Font (typeface).withHeight (size);
}

// Fast speeds are drawn solid, slow ones dashed.
void strokeCurve (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType& stroke, bool dashed)
{
    // createDashedStroke produces the outline of the dashes as a shape, so the result is filled
    // rather than stroked a second time.
    if (dashed)
    {
        juce::Path dashes;
        stroke.createDashedStroke (dashes, path, dashPattern, 2);
        g.fillPath (dashes);
    }
    else
    {
        g.strokePath (path, stroke);
    }
}

// A value axis with round limits and steps.
struct Axis
{
    // step is the spacing of grid lines. It goes unused on a logarithmic axis and where drawFrame
    // is given explicit ticks.
    double low = 0.0, high = 1.0, step = 1.0;
    bool logarithmic = false;

    // Gives the fraction of the axis at which a value lies; values outside the axis give fractions
    // outside 0..1. A log axis needs low above zero. Example for 20 Hz to 20 kHz: 1 kHz gives
    // log(50)/log(1000) ≈ 0.57.
    double proportion (double value) const
    {
        return logarithmic ? std::log (value / low) / std::log (high / low) : (value - low) / (high - low);
    }
};

// A range narrower than minimumSpan is widened about its middle. Then the smallest step from the
// list that gives at most 12 intervals is chosen, and the limits are rounded outward to that step.
// Example: -3.2..1.1 with a span of 6 becomes -4.05..1.95, step 1, axis -5..2. A range wider than
// 360 keeps step 30 and gets more than 12 lines.
Axis decibelAxis (double lowest, double highest, double minimumSpan)
{
    if (highest - lowest < minimumSpan)
    {
        const auto middle = 0.5 * (lowest + highest);
        lowest = middle - 0.5 * minimumSpan;
        highest = middle + 0.5 * minimumSpan;
    }

    Axis axis;

    for (const auto step : { 1.0, 2.0, 3.0, 5.0, 10.0, 20.0, 30.0 })
    {
        axis.step = step;

        if ((highest - lowest) / step <= 12.0)
            break;
    }

    axis.low = std::floor (lowest / axis.step) * axis.step;
    axis.high = std::ceil (highest / axis.step) * axis.step;
    return axis;
}

// 2000 gives "2k", 44100 gives "44.1k", 500 gives "500".
juce::String frequencyLabel (double hz)
{
    return hz >= 1000.0 ? juce::String (hz / 1000.0) + "k" : juce::String (hz);
}

// One plot: the grid, the axes' numbers and titles, and the curves clipped to it.
class Plot
{
public:
    // Keeps a reference to the Graphics, so a Plot must be used only while that context lives.
    Plot (juce::Graphics& graphics, juce::Rectangle<float> bounds, Axis horizontal, Axis vertical)
        : g (graphics), area (bounds), x (horizontal), y (vertical)
    {
    }

    // Screen y grows downward, so y is measured up from the bottom edge while x runs right from
    // the left edge.
    juce::Point<float> at (double xValue, double yValue) const
    {
        return { area.getX() + area.getWidth() * static_cast<float> (x.proportion (xValue)),
                 area.getBottom() - area.getHeight() * static_cast<float> (y.proportion (yValue)) };
    }

    // Vertical grid lines at `xTicks` when given, otherwise at the axis' own steps.
    void drawFrame (const juce::String& title, const juce::String& xTitle, const juce::String& yTitle,
                    const std::vector<double>& xTicks = {})
    {
        g.setColour (plotBackground);
        g.fillRect (area);
        drawHorizontalGrid();

        // Explicit ticks take precedence; otherwise a log axis gets the 1-2-5 frequency grid and a
        // linear one gets lines at each step.
        if (! xTicks.empty())
            drawTickGrid (xTicks);
        else
            x.logarithmic ? drawFrequencyGrid() : drawLinearVerticalGrid();

        g.setColour (majorGridColour);
        g.drawRect (area, 1.0f);

        g.setColour (textColour);
        g.setFont (chartFont (20.0f));
        g.drawText (title, area.withY (area.getY() - 34.0f).withHeight (28.0f), juce::Justification::centredLeft);

        g.setColour (mutedText);
        g.setFont (chartFont (16.0f));
        g.drawText (xTitle, area.withY (area.getBottom() + 28.0f).withHeight (22.0f), juce::Justification::centred);

        // The rotation is undone when rotated leaves scope at the end, so the y title has to
        // remain the last thing drawn here.
        juce::Graphics::ScopedSaveState rotated (g);
        // The rotated box is centred 8 pixels right of the outer edge of the axis space, clear of
        // the tick numbers.
        const auto centre = juce::Point<float> (area.getX() - axisSpace + 8.0f, area.getCentreY());
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, centre.x, centre.y));
        g.drawText (yTitle, juce::Rectangle<float> (area.getHeight(), 22.0f).withCentre (centre), juce::Justification::centred);
    }

    // With `markerSize` above 0 every point gets a dot as well (for curves of a few points).
    void drawCurve (const std::vector<double>& xs, const std::vector<double>& ys, juce::Colour colour, bool dashed,
                    float markerSize = 0.0f)
    {
        juce::Path path, markers;

        for (size_t i = 0; i < xs.size(); ++i)
        {
            // Clamping to one step beyond the axis keeps points with huge or infinite decibel
            // values finite. They land just outside the plot, where the clip hides them, while the
            // line still heads toward them.
            const auto point = at (xs[i], juce::jlimit (y.low - y.step, y.high + y.step, ys[i]));
            // The first point starts the path; each later point joins it with a straight segment.
            i == 0 ? path.startNewSubPath (point) : path.lineTo (point);

            if (markerSize > 0.0f)
                markers.addEllipse (juce::Rectangle<float> (markerSize, markerSize).withCentre (point));
        }

        const juce::PathStrokeType stroke (curveThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        // The clip applies to this curve only and is restored on return, so frame text outside the
        // area can still be drawn afterward.
        juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (area.toNearestInt());
        g.setColour (colour);
        strokeCurve (g, path, stroke, dashed);
        g.fillPath (markers);
    }

    // Lines of text in a box at the plot's bottom right.
    void drawNote (const juce::StringArray& lines, const juce::String& prefix)
    {
        if (lines.isEmpty())
            return;

        const auto font = chartFont (15.0f);
        constexpr float lineHeight = 22.0f, padding = 10.0f;
        // The box is tall enough for the lines plus padding (three lines give 3·22+20 = 86
        // pixels). It takes the right 55% of the plot, inside a 14-pixel inset, at the bottom.
        auto box = area.reduced (14.0f).removeFromBottom (lines.size() * lineHeight + 2.0f * padding)
                       .removeFromRight (area.getWidth() * 0.55f);
        g.setColour (juce::Colours::white.withAlpha (0.92f));
        g.fillRoundedRectangle (box, 4.0f);
        g.setColour (gridColour);
        g.drawRoundedRectangle (box, 4.0f, 1.0f);
        g.setColour (mutedText);
        g.setFont (font);
        box.reduce (padding, padding);

        for (const auto& line : lines)
            g.drawText (prefix + line, box.removeFromTop (lineHeight), juce::Justification::centredLeft);
    }

private:
    // Draws one line and one number per step from low to high. The 1e-9 slack keeps the top line
    // despite rounding in the repeated additions, and the 0 dB line is darker as a reference.
    void drawHorizontalGrid()
    {
        g.setFont (chartFont (15.0f));

        for (auto value = y.low; value <= y.high + 1.0e-9; value += y.step)
        {
            const auto level = at (x.low, value).y;
            g.setColour (std::abs (value) < 1.0e-9 ? majorGridColour : gridColour);
            g.drawHorizontalLine (juce::roundToInt (level), area.getX(), area.getRight());
            g.setColour (mutedText);
            g.drawText (juce::String (value), juce::Rectangle<float> (area.getX() - 52.0f, level - 9.0f, 46.0f, 18.0f),
                        juce::Justification::centredRight);
        }
    }

    void drawFrequencyGrid()
    {
        g.setFont (chartFont (15.0f));

        // Puts a line at every multiple of each decade from 10 Hz that falls on the axis. Only 1,
        // 2 and 5 times a decade are labelled and darker, e.g. 20, 50, 100, 200 and 500 Hz.
        for (auto decade = 10.0; decade < x.high; decade *= 10.0)
        {
            for (auto multiple = 1; multiple < 10; ++multiple)
            {
                const auto hz = decade * multiple;

                if (hz < x.low || hz > x.high)
                    continue;

                const auto labelled = multiple == 1 || multiple == 2 || multiple == 5;
                drawVerticalLine (hz, labelled, labelled ? frequencyLabel (hz) : juce::String());
            }
        }

        // The top end is always labelled, even when it is not a 1-2-5 multiple.
        drawVerticalLine (x.high, true, frequencyLabel (x.high));
    }

    void drawTickGrid (const std::vector<double>& ticks)
    {
        g.setFont (chartFont (15.0f));

        for (const auto tick : ticks)
            drawVerticalLine (tick, true, frequencyLabel (tick));
    }

    void drawLinearVerticalGrid()
    {
        g.setFont (chartFont (15.0f));

        // Example: the aliasing axis from 0 to 24000 at 48 kHz gets lines every 2000, with the 0
        // line darker.
        for (auto value = x.low; value <= x.high + 1.0e-9; value += x.step)
            drawVerticalLine (value, std::abs (value) < 1.0e-9, juce::String (value));
    }

    void drawVerticalLine (double value, bool major, const juce::String& label)
    {
        // Only the x coordinate is used; y.low just supplies a value on the axis.
        const auto position = at (value, y.low).x;
        g.setColour (major ? majorGridColour : gridColour);
        g.drawVerticalLine (juce::roundToInt (position), area.getY(), area.getBottom());

        if (label.isNotEmpty())
        {
            g.setColour (mutedText);
            g.drawText (label, juce::Rectangle<float> (position - 30.0f, area.getBottom() + 5.0f, 60.0f, 18.0f),
                        juce::Justification::centred);
        }
    }

    juce::Graphics& g;
    juce::Rectangle<float> area;
    Axis x, y;
};

// Rows of 26 pixels are cut from the top. Each row has a 44-pixel sample line and its text 56
// pixels in.
void drawLegend (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (textColour);
    g.setFont (chartFont (18.0f));
    g.drawText ("Machine type", area.removeFromTop (26.0f), juce::Justification::centredLeft);

    const auto sample = [&] (juce::Rectangle<float> row, juce::Colour colour, bool dashed)
    {
        juce::Path line;
        line.startNewSubPath (row.getX(), row.getCentreY());
        line.lineTo (row.getX() + 44.0f, row.getCentreY());
        const juce::PathStrokeType stroke (curveThickness);
        g.setColour (colour);
        strokeCurve (g, line, stroke, dashed);
    };

    g.setFont (chartFont (17.0f));

    for (auto type = 0; type < TapeSlots::numTypes; ++type)
    {
        auto row = area.removeFromTop (26.0f);
        sample (row, typeColours[type], false);
        g.setColour (textColour);
        // The letters count up from 'A' by index, matching the order of typeColours.
        g.drawText ("Type " + juce::String::charToString (static_cast<juce::juce_wchar> ('A' + type)),
                    row.withTrimmedLeft (56.0f), juce::Justification::centredLeft);
    }

    // A gap between the type list and the speed list.
    area.removeFromTop (18.0f);
    g.setFont (chartFont (18.0f));
    g.drawText ("Tape speed", area.removeFromTop (26.0f), juce::Justification::centredLeft);
    g.setFont (chartFont (17.0f));

    for (const auto dashed : { false, true })
    {
        auto row = area.removeFromTop (26.0f);
        // Speed samples are drawn in the muted colour, because speed is shown only by dashing.
        sample (row, mutedText, dashed);
        g.setColour (textColour);
        g.drawText (dashed ? "slow" : "fast", row.withTrimmedLeft (56.0f), juce::Justification::centredLeft);
    }
}

// Returns the lowest and highest values of the chosen curve set (responseDb or thdDb) across all
// machines. With no values at all it returns infinity and minus infinity.
std::pair<double, double> extent (const AnalysisResult& result, const std::vector<double> MachineCurves::*values)
{
    auto lowest = std::numeric_limits<double>::infinity(), highest = -lowest;

    for (const auto& machine : result.machines)
        for (const auto value : machine.*values)
        {
            lowest = std::min (lowest, value);
            highest = std::max (highest, value);
        }

    return { lowest, highest };
}

// Curves that lie on one another hide all but one colour: name them. "D slow, E slow and B fast".
juce::StringArray coincidingCurves (const AnalysisResult& result, const std::vector<double> MachineCurves::*values)
{
    // Curves that stay within this many dB of each other at every point count as one.
    constexpr double toleranceDb = 0.5;
    const auto& machines = result.machines;
    std::vector<bool> grouped (machines.size(), false);
    juce::StringArray groups;

    // Grouping is greedy: each machine compares only with later machines not yet taken. A group
    // therefore gathers curves close to its first member, not chains of near neighbours.
    for (size_t first = 0; first < machines.size(); ++first)
    {
        juce::StringArray names { machineName (machines[first]) };

        for (auto other = first + 1; other < machines.size(); ++other)
        {
            if (grouped[other])
                continue;

            auto largest = 0.0;

            // Reads the other curve by the first curve's indices, so all curves must have the same
            // length.
            for (size_t i = 0; i < (machines[first].*values).size(); ++i)
                largest = std::max (largest, std::abs ((machines[first].*values)[i] - (machines[other].*values)[i]));

            if (largest <= toleranceDb)
            {
                grouped[other] = true;
                names.add (machineName (machines[other]));
            }
        }

        // A machine already taken into an earlier group starts no group of its own, and a machine
        // with no match is not named.
        if (! grouped[first] && names.size() > 1)
            groups.add (names.joinIntoString (", "));

        grouped[first] = true;
    }

    return groups;
}

// Every machine's 1 kHz level against the sample rate, the rates in ascending order.
void drawRatePanel (juce::Graphics& g, juce::Rectangle<float> area, const AnalysisResult& result,
                    const RateComparison& comparison)
{
    // Sorting an order of indices, rather than the rates themselves, keeps each rate paired with
    // its row of levelDb.
    std::vector<size_t> order (comparison.sampleRates.size());
    std::iota (order.begin(), order.end(), size_t { 0 });
    std::sort (order.begin(), order.end(), [&] (size_t a, size_t b) { return comparison.sampleRates[a] < comparison.sampleRates[b]; });

    std::vector<double> rates;
    auto lowest = std::numeric_limits<double>::infinity(), highest = -lowest;

    for (const auto row : order)
    {
        rates.push_back (comparison.sampleRates[row]);

        for (const auto level : comparison.levelDb[row])
        {
            lowest = std::min (lowest, level);
            highest = std::max (highest, level);
        }
    }

    // Builds a log axis from the lowest to the highest rate, which needs at least one rate;
    // drawChart calls this only with two or more. The y axis spans at least 6 dB. Passing the
    // rates as ticks puts a labelled line at each measured rate.
    Plot plot (g, area, Axis { rates.front(), rates.back(), 1.0, true }, decibelAxis (lowest, highest, 6.0));
    plot.drawFrame ("Small-signal level at 1 kHz against the sample rate (sine at "
                        + juce::String (juce::roundToInt (result.probeLevelDbfs)) + " dBFS)",
                    "Sample rate (Hz)", "Gain (dB)", rates);

    for (const auto speed : { TapeSpeed::Slow, TapeSpeed::Fast })
    {
        for (size_t slot = 0; slot < result.machines.size(); ++slot)
        {
            const auto& machine = result.machines[slot];

            if (machine.speed != speed)
                continue;

            std::vector<double> levels;

            // Columns of levelDb are indexed by a machine's position in result.machines, so the
            // comparison must keep that order.
            for (const auto row : order)
                levels.push_back (comparison.levelDb[row][slot]);

            // Dots of 7 pixels are added because a rate curve has only a few points.
            plot.drawCurve (rates, levels, typeColours[static_cast<int> (machine.type)], speed == TapeSpeed::Slow, 7.0f);
        }
    }
}

// The driven tone's spectrum up to half the rate at each oversampling choice, relative to the tone;
// everything that is not the tone or a harmonic of it was folded back.
void drawAliasingPanel (juce::Graphics& g, juce::Rectangle<float> area, const AliasingResult& aliasing)
{
    // The y axis is fixed from -160 dB up to the tone; decibelAxis picks step 20 for that span.
    constexpr double floorDb = -160.0, frequencyStepHz = 2000.0;
    const char* names[] = { "off", "2x", "4x", "8x" };
    Plot plot (g, area, Axis { 0.0, aliasing.sampleRate / 2.0, frequencyStepHz, false }, decibelAxis (floorDb, 0.0, 20.0));
    plot.drawFrame ("Aliasing: a " + juce::String (aliasing.toneHz / 1000.0, 2) + " kHz sine at "
                        + juce::String (juce::roundToInt (aliasing.toneLevelDbfs)) + " dBFS into type A at Fast, INPUT +12 dB, at each oversampling choice",
                    "Frequency (Hz)", "Level (dB relative to the tone)");

    juce::StringArray notes;

    for (const auto& choice : aliasing.choices)
    {
        // Choices reuse the type palette by index, and the note text names those colours for
        // choices 0 to 3.
        const auto colour = typeColours[choice.choice % TapeSlots::numTypes];
        plot.drawCurve (aliasing.frequenciesHz, choice.levelsDb, colour, false);
        notes.add (juce::String (names[choice.choice % 4]) + " (" + (choice.choice == 0 ? "blue" : choice.choice == 1 ? "orange" : choice.choice == 2 ? "green" : "pink")
                   + "): strongest alias " + juce::String (choice.reading.strongestAliasDb, 1) + " dB at "
                   + juce::String (choice.reading.strongestAliasHz / 1000.0, 1) + " kHz");
    }

    // No prefix is needed, since each line names its own choice.
    plot.drawNote (notes, {});
}

void drawCurves (Plot& plot, const AnalysisResult& result, const std::vector<double>& xs,
                 const std::vector<double> MachineCurves::*values)
{
    // Slow first, so the solid fast curves lie on top.
    for (const auto speed : { TapeSpeed::Slow, TapeSpeed::Fast })
        for (const auto& machine : result.machines)
            if (machine.speed == speed)
                plot.drawCurve (xs, machine.*values, typeColours[static_cast<int> (machine.type)], speed == TapeSpeed::Slow);
}
} // namespace

// The height grows by ratePanelHeight for each optional panel. Panels are placed from the top down
// with plotArea, and each plot is indented by axisSpace for the y numbers.
juce::Image drawChart (const AnalysisResult& result, const juce::String& settings, const RateComparison& comparison,
                       const AliasingResult& aliasing)
{
    const auto comparesRates = comparison.sampleRates.size() > 1;
    const auto showsAliasing = ! aliasing.choices.empty();
    // Example: with both optional panels the image is 1180 + 551 + 551 = 2282 pixels high.
    const auto imageHeight = height + (comparesRates ? ratePanelHeight : 0) + (showsAliasing ? ratePanelHeight : 0);
    juce::Image image (juce::Image::RGB, width, imageHeight, true);
    juce::Graphics g (image);
    g.fillAll (background);

    // Everything is drawn inside a 24-pixel margin on each side.
    auto bounds = juce::Rectangle<float> (0.0f, 0.0f, width, imageHeight).reduced (margin);
    auto header = bounds.removeFromTop (70.0f);
    g.setColour (textColour);
    g.setFont (chartFont (28.0f));
    g.drawText ("TavorinProV3: the six tape machines at both speeds", header.removeFromTop (38.0f),
                juce::Justification::centredLeft);
    g.setColour (mutedText);
    g.setFont (chartFont (16.0f));
    g.drawText ("Measured with steady-state sines at " + juce::String (juce::roundToInt (result.sampleRate)) + " Hz; settings: " + settings,
                header, juce::Justification::centredLeft);

    // The legend takes the right-hand strip; the plots share the rest of the width.
    drawLegend (g, bounds.removeFromRight (legendWidth).withTrimmedLeft (28.0f).withTrimmedTop (40.0f));

    // Above the first plot its title, between plots the axis and the next title, below the last its axis.
    constexpr float firstTitleSpace = 40.0f, betweenPlots = 110.0f, lastAxisSpace = 30.0f;
    const auto numPanels = 2.0f + (comparesRates ? 1.0f : 0.0f) + (showsAliasing ? 1.0f : 0.0f);
    // Every panel's share comes from one formula, so all plots are the same height whatever the
    // number of panels.
    const auto plotHeight = (bounds.getHeight() - firstTitleSpace - (numPanels - 1.0f) * betweenPlots - lastAxisSpace) / numPanels;
    const auto plotArea = [&] (float top)
    { return juce::Rectangle<float> (bounds.getX() + axisSpace, top, bounds.getWidth() - axisSpace, plotHeight); };

    const auto responseArea = plotArea (bounds.getY() + firstTitleSpace);
    const auto distortionArea = plotArea (responseArea.getBottom() + betweenPlots);

    const auto [lowGain, highGain] = extent (result, &MachineCurves::responseDb);
    // The frequency axis is fixed at 20 Hz to 20 kHz, whatever points were measured; the gain axis
    // spans at least 6 dB.
    Plot response (g, responseArea, Axis { 20.0, 20000.0, 1.0, true }, decibelAxis (lowGain, highGain, 6.0));
    response.drawFrame ("Small-signal magnitude response (sine at " + juce::String (juce::roundToInt (result.probeLevelDbfs)) + " dBFS)",
                        "Frequency (Hz)", "Gain (dB)");
    drawCurves (response, result, result.frequenciesHz, &MachineCurves::responseDb);

    const auto [lowThd, highThd] = extent (result, &MachineCurves::thdDb);
    // The input axis runs from the first to the last measured level with lines every 3 dB; -30..6
    // gives 13 lines with 0 dBFS darker. The lowest THD is raised to thdFloorDb so the axis does
    // not stretch below that floor, and the axis spans at least 20 dB.
    Plot distortion (g, distortionArea, Axis { result.levelsDbfs.front(), result.levelsDbfs.back(), 3.0, false },
                     decibelAxis (std::max (lowThd, thdFloorDb), highThd, 20.0));
    distortion.drawFrame ("Total harmonic distortion of a " + juce::String (juce::roundToInt (result.thdFrequencyHz)) + " Hz sine",
                          "Input level (dBFS, peak of the sine)", "THD (dB relative to the fundamental)");
    drawCurves (distortion, result, result.levelsDbfs, &MachineCurves::thdDb);
    // Names any curves hidden under one another in a box on the distortion plot.
    distortion.drawNote (coincidingCurves (result, &MachineCurves::thdDb), "Within 0.5 dB of each other: ");

    // lastArea follows the lowest plot drawn so far. The aliasing panel goes below the rate panel
    // when both exist, and right below the distortion plot otherwise.
    auto lastArea = distortionArea;

    if (comparesRates)
    {
        lastArea = plotArea (lastArea.getBottom() + betweenPlots);
        drawRatePanel (g, lastArea, result, comparison);
    }

    if (showsAliasing)
        drawAliasingPanel (g, plotArea (lastArea.getBottom() + betweenPlots), aliasing);

    return image;
}

// Writes the image as PNG into memory and returns the bytes.
juce::MemoryBlock encodePng (const juce::Image& image)
{
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return stream.getMemoryBlock();
}
