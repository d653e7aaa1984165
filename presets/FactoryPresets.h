#pragma once

#include "dsp/TapeType.h"

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// The factory presets: the library a new user starts from. They live here as one table and are
// written into the user's preset folder, one folder per category, at the first start of a version
// that brings them (FactoryPresetInstaller); tavorin-render reads them from here.
namespace FactoryPresets
{
// What a preset is for, which says what its measurements must show.
enum class Use
{
    busOrMaster, // level within 1.5 dB of the input's, THD at most -30 dB at -18 dBFS
    track,       // one instrument or voice: coloured with intent, level kept close
    character    // lo-fi and effects: coloured as far as the name says, never broken
};

// One preset, every parameter in its own units. The power is on and oversampling "off" in all of
// them; the type letter lights one type button and leaves the other five off.
struct Preset
{
    const char* category;
    const char* name;
    const char* description; // what it does, in a few plain words
    Use use;
    int sinceSet;            // the factory set that first brought it
    TapeType type;
    TapeSpeed speed;
    float inputDb;
    float outputDb;
    bool gainLock;
    float lowPassHz;
    float highPassHz;
    float bias;
    float comp;
    float crosstalk;
};

// The factory set the table belongs to: raise it whenever presets are added, so that the next
// start writes the new ones (and only those).
inline constexpr int currentSet = 1;

const std::vector<Preset>& all();

// "Category/Name.tvx" style path of a preset below the preset root, with the given extension.
juce::String relativePath (const Preset& preset, const juce::String& extension);

// "Category/Name".
juce::String fullName (const Preset& preset);

// The preset named "Category/Name" (or just "Name", when one preset has it); nullptr if none.
const Preset* find (const juce::String& name);

// The value of every one of the 17 parameters, by ID, in the parameters' own units (a bool 0 or 1,
// the oversampling choice its index), in the host's parameter order.
std::vector<std::pair<juce::String, float>> parameterValues (const Preset& preset);
} // namespace FactoryPresets
