/*
 * Goes through each child of the state, and for each one with a value property finds the ranged
 * parameter with the same id by a linear search over the processor's parameters. Only a value that
 * differs after limiting is written back. Entries that match no parameter are left as they are.
 */
#include "plugin/NonFiniteParameters.h"

#include <cmath>

void limitStoredParameterValues (juce::ValueTree& state, const juce::AudioProcessor& processor)
{
    static const juce::Identifier idProperty ("id"), valueProperty ("value");

    for (auto entry : state)
    {
        if (! entry.hasProperty (valueProperty))
            continue;

        const auto id = entry[idProperty].toString();

        for (auto* parameter : processor.getParameters())
        {
            const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter);

            if (ranged == nullptr || ranged->paramID != id)
                continue;

            // The stored property is read through its conversion to float.
            const auto stored = static_cast<float> (entry[valueProperty]);
            const auto& range = ranged->getNormalisableRange();
            // The default value is normalised to 0..1, so it is converted back into the
            // parameter's range.
            const auto limited = std::isnan (stored) ? ranged->convertFrom0to1 (ranged->getDefaultValue())
                                                     : juce::jlimit (range.start, range.end, stored);

            // NaN compares unequal to every value, so a NaN entry is rewritten each time; a value
            // already in range is not touched.
            if (! (limited == stored))
                entry.setProperty (valueProperty, limited, nullptr);

            // The search stops at the first parameter with a matching id.
            break;
        }
    }
}
