/*
 * Builds the info line's status text from the host's sample rate and the raw value of the
 * oversampling parameter.
 */
#include "editor/HoverHelp.h"

namespace HoverHelp
{
juce::String rateLabel (double sampleRate)
{
    const std::pair<double, const char*> rates[] = { { 44100.0, "44.1k" }, { 48000.0, "48k" },    { 88200.0, "88.2k" },
                                                     { 96000.0, "96k" },   { 176400.0, "176.4k" } };

    // The rates are in ascending order, so the first one at or above the given rate wins. For
    // example, 50000 gives "88.2k" and 0 gives "44.1k".
    for (const auto& [rate, label] : rates)
        if (sampleRate <= rate)
            return label;

    return "192k";
}

juce::String oversamplingLabel (float oversamplingChoice)
{
    // Rounded first, so a raw value slightly off a whole number still picks its label. A value of
    // 3 or more shows "8x".
    switch (juce::roundToInt (oversamplingChoice))
    {
        case 0: return "OFF";
        case 1: return "2x";
        case 2: return "4x";
        default: return "8x";
    }
}

juce::String statusLine (double sampleRate, float oversamplingChoice)
{
    return "SR: " + rateLabel (sampleRate) + " | Oversampling: " + oversamplingLabel (oversamplingChoice);
}
} // namespace HoverHelp
