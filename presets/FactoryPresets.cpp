/*
 * Keeps the factory presets as one table with static storage, in the Preset field order, and turns
 * a row into what the rest of the program needs: the "Category/Name" string that identifies it,
 * its file path below a preset root, a lookup from a name back to a row, and the value each
 * parameter takes. The table lives for the whole run, so references and pointers into it stay
 * valid.
 */
#include "presets/FactoryPresets.h"

#include "plugin/ParameterIds.h"

namespace FactoryPresets
{
namespace
{
// Aliases that keep each table row short: the letters stand for the six TapeType values the table
// uses, and slow and fast for the two TapeSpeed values.
constexpr auto A = TapeType::TypeA, B = TapeType::TypeB, C = TapeType::TypeC, D = TapeType::TypeD,
               E = TapeType::TypeE, F = TapeType::TypeF;
constexpr auto slow = TapeSpeed::Slow, fast = TapeSpeed::Fast;
constexpr bool locked = true, unlocked = false; // the gain lock: OUTPUT follows INPUT, or not
// parameterValues hands these straight to the LPF and HPF knobs, so a preset without a filter sets
// the low-pass knob to 20 kHz and the high-pass knob to 20 Hz.
constexpr float noLowPass = 20000.0f, noHighPass = 20.0f; // the filter is left out of the chain there
constexpr auto bus = Use::busOrMaster, track = Use::track, character = Use::character;

// These are the same for every preset: parameterValues appends power and oversampling without
// reading the row. Oversampling takes its choice index, and 0, its first choice, is the one the
// header calls off.
constexpr float powerOn = 1.0f;
constexpr float oversamplingOff = 0.0f;

// Measured and trimmed at 44.1 kHz with `tavorin-render --measure --preset "Category/Name"`
// (figures in the README). Input drives the machine; with the lock on, OUTPUT is the trim after it.
//
// category, name, what it does, use, set,
//   type, speed, input dB, output dB, gain lock, LPF Hz, HPF Hz, bias, comp, crosstalk
const std::vector<Preset> table = {
    { "Mastering", "Gentle Glue", "a light squeeze and a little tape warmth that pull a mix together", bus, 1,
      C, fast, 3.0f, -1.0f, locked, noLowPass, noHighPass, 0.0f, 1.5f, 0.0f },
    { "Mastering", "Warm Finish", "slow tape: a softer top and a rounder low end, at the same loudness", bus, 1,
      B, slow, 2.0f, 1.5f, locked, noLowPass, noHighPass, 0.0f, 0.0f, 0.0f },
    { "Mastering", "Clear and Open", "the flattest machine run clean: tape glue that keeps every bit of air", bus, 1,
      E, fast, 1.0f, 1.5f, locked, noLowPass, noHighPass, 0.02f, 0.0f, 0.0f },
    { "Mastering", "Round Low End", "a gentle lift around 100 Hz from the head bump, very clean", bus, 1,
      A, fast, 2.0f, 0.4f, locked, noLowPass, noHighPass, 0.0f, 0.0f, 0.0f },
    { "Mastering", "Loud and Smooth", "firmer compression with the harsh top end rolled off", bus, 1,
      C, fast, 2.0f, -1.3f, locked, 18000.0f, noHighPass, 0.0f, 3.0f, 0.0f },

    { "Mix Bus", "Tape Glue Bus", "the classic: mix bus into tape with a gentle squeeze", bus, 1,
      B, fast, 4.0f, -0.1f, locked, noLowPass, noHighPass, 0.0f, 2.0f, 0.0f },
    { "Mix Bus", "Punchy Bus", "driven harder and compressed for punch, still full range", bus, 1,
      E, slow, 5.0f, 2.5f, locked, noLowPass, noHighPass, 0.0f, 3.0f, 0.0f },
    { "Mix Bus", "Old Studio Bus", "a darker machine with a touch of channel bleed and a softer top", bus, 1,
      D, fast, 3.0f, 2.2f, locked, 16000.0f, noHighPass, 0.0f, 0.0f, 0.15f },
    { "Mix Bus", "Warm Rich Bus", "thick mids and a mellow top, a little extra saturation", bus, 1,
      F, fast, 4.0f, 0.9f, locked, noLowPass, noHighPass, 0.03f, 0.0f, 0.0f },
    { "Mix Bus", "Dark Vintage Bus", "slow, dark and very clean: age without grit", bus, 1,
      A, slow, 6.0f, 3.8f, locked, noLowPass, noHighPass, 0.0f, 0.0f, 0.0f },

    { "Drums", "Drum Bus Push", "drums pushed into the tape for weight and snap, level kept by hand", bus, 1,
      B, fast, 8.0f, -3.5f, unlocked, noLowPass, noHighPass, 0.0f, 3.0f, 0.0f },
    { "Drums", "Thick Drums", "fat, saturated drums with a rolled-off top", track, 1,
      F, slow, 4.0f, -0.7f, locked, noLowPass, 30.0f, 0.0f, 2.0f, 0.0f },
    { "Drums", "Crushed Drums", "heavy compression and drive for room mics and parallel smash", track, 1,
      C, slow, 6.0f, 6.5f, locked, noLowPass, noHighPass, 0.0f, 8.0f, 0.0f },
    { "Drums", "Snappy Drums", "a tight low end and quick compression that bring the hits forward", track, 1,
      E, fast, 2.0f, 0.5f, locked, noLowPass, 50.0f, 0.0f, 4.0f, 0.0f },
    { "Drums", "Soft Overheads", "kick removed from the overheads and the cymbals softened", track, 1,
      D, fast, 0.0f, 1.5f, locked, noLowPass, 180.0f, 0.0f, 0.0f, 0.0f },

    { "Bass", "Round Bass", "a warm, round low end from the head bump", track, 1,
      A, fast, 4.0f, 0.4f, locked, noLowPass, noHighPass, 0.0f, 0.0f, 0.0f },
    { "Bass", "Growling Bass", "driven hard with the fizz filtered off: grit that stays in the low mids", track, 1,
      C, slow, 6.0f, 5.3f, locked, 6000.0f, noHighPass, 0.1f, 0.0f, 0.0f },
    { "Bass", "Tight Bass", "even notes and a firm bottom, sub rumble removed", track, 1,
      B, fast, 0.0f, 0.5f, locked, noLowPass, 35.0f, 0.0f, 5.0f, 0.0f },
    { "Bass", "Deep Dub Bass", "everything above the low mids rolled away for a deep, soft bass", track, 1,
      F, slow, 3.0f, 1.2f, locked, 1500.0f, noHighPass, 0.0f, 0.0f, 0.0f },

    { "Vocals", "Smooth Vocal", "steady compression and a clean low cut for a smooth lead voice", track, 1,
      E, fast, 0.0f, -1.8f, locked, noLowPass, 90.0f, 0.0f, 4.0f, 0.0f },
    { "Vocals", "Warm Vocal", "slow tape warmth on the voice, low rumble removed", track, 1,
      B, slow, 3.0f, 0.6f, locked, noLowPass, 80.0f, 0.0f, 0.0f, 0.0f },
    { "Vocals", "Airy Vocal", "an open, airy top end and a light squeeze, thin lows cut", track, 1,
      E, slow, 1.0f, -1.1f, locked, noLowPass, 120.0f, 0.0f, 2.0f, 0.0f },
    { "Vocals", "Upfront Vocal", "strong compression that keeps the voice in front of the mix", track, 1,
      C, fast, 0.0f, 0.5f, locked, noLowPass, 120.0f, 0.0f, 6.0f, 0.0f },
    { "Vocals", "Soft Backing Vocals", "darker, narrower and lower in the lows, to sit behind the lead", track, 1,
      D, slow, -3.0f, -2.0f, locked, 9000.0f, 150.0f, 0.0f, 3.0f, 0.2f },

    { "Guitars and Keys", "Warm Electric Piano", "thick, warm mids and a mellow top for keys", track, 1,
      F, fast, 3.0f, 0.4f, locked, noLowPass, noHighPass, 0.0f, 0.0f, 0.0f },
    { "Guitars and Keys", "Crunchy Guitar", "driven slow tape on a guitar: crunch without the mud", track, 1,
      C, slow, 8.0f, 4.8f, locked, noLowPass, 80.0f, 0.05f, 0.0f, 0.0f },
    { "Guitars and Keys", "Smooth Acoustic", "even strums and a clean low cut for acoustic guitar", track, 1,
      B, fast, 0.0f, -2.1f, locked, noLowPass, 70.0f, 0.0f, 2.0f, 0.0f },
    { "Guitars and Keys", "Bright Clean Keys", "played softly into the flattest machine: clean and bright", track, 1,
      E, fast, -2.0f, 1.1f, locked, noLowPass, noHighPass, 0.0f, 0.0f, 0.0f },
    { "Guitars and Keys", "Mellow Organ", "a soft, dark top and warm drive for organ and pads", track, 1,
      D, slow, 4.0f, 4.3f, locked, 8000.0f, noHighPass, 0.0f, 0.0f, 0.0f },

    { "Lo-Fi and Character", "Worn Cassette", "a tired tape: dull top, thin bottom, narrow and a bit gritty", character, 1,
      D, slow, 0.0f, 1.3f, locked, 7000.0f, 60.0f, 0.2f, 0.0f, 0.3f },
    { "Lo-Fi and Character", "Old Radio", "a small mono speaker: only the middle is left, squashed", character, 1,
      F, slow, 0.0f, 3.5f, locked, 3500.0f, 500.0f, 0.15f, 7.0f, 1.0f },
    { "Lo-Fi and Character", "Dark Dusty Tape", "slow, dark and saturated, like an old reel found in a drawer", character, 1,
      A, slow, 6.0f, 5.6f, locked, 4500.0f, noHighPass, 0.15f, 0.0f, 0.0f },
    { "Lo-Fi and Character", "Telephone Line", "narrow band, mono and gritty, like a voice down the phone", character, 1,
      E, fast, 0.0f, 8.5f, unlocked, 3000.0f, 800.0f, 0.3f, 8.0f, 1.0f },
    { "Lo-Fi and Character", "Saturated to the Edge", "as much saturation as the machine has: thick and fuzzy", character, 1,
      C, slow, 12.0f, 10.1f, locked, noLowPass, noHighPass, 0.5f, 0.0f, 0.0f },
    { "Lo-Fi and Character", "Mono Tape Memory", "both channels folded to mono on a warm, lightly driven tape", character, 1,
      B, slow, 6.0f, 5.0f, locked, noLowPass, noHighPass, 0.08f, 0.0f, 1.0f },
    { "Lo-Fi and Character", "Squashed Flat", "the compressor all the way: loud, flat and pumping", character, 1,
      C, fast, 0.0f, 1.0f, unlocked, noLowPass, noHighPass, 0.0f, 10.0f, 0.0f },
};
} // namespace

// Returns the table itself, not a copy; a reference or a Preset pointer taken from it stays valid
// for the program's run.
const std::vector<Preset>& all() { return table; }

// Joins category and name with "/", e.g. "Mastering/Gentle Glue"; find matches this exact form
// first, and relativePath adds the extension to it.
juce::String fullName (const Preset& preset) { return juce::String (preset.category) + "/" + preset.name; }

// The "/" makes the category a folder below the root; with ".tvx" the first row gives
// "Mastering/Gentle Glue.tvx". The extension is appended as given, so it must carry its own dot.
juce::String relativePath (const Preset& preset, const juce::String& extension) { return fullName (preset) + extension; }

// Works in two passes: an exact "Category/Name" match wins at once; failing that, a bare name
// counts only when exactly one row carries it. String equality here is case-sensitive, so
// "mastering/gentle glue" finds nothing.
const Preset* find (const juce::String& name)
{
    for (const auto& preset : table)
        if (fullName (preset) == name)
            return &preset;

    // The second pass compares against the name field alone, e.g. "Round Bass" finds the Bass row;
    // a string with "/" that failed the first pass matches nothing here, since no table name holds
    // "/".
    const Preset* found = nullptr;

    for (const auto& preset : table)
    {
        if (name != preset.name)
            continue;

        if (found != nullptr)
            return nullptr; // two categories hold that name: only "Category/Name" tells them apart

        // Keep the first hit and scan on: only the whole table can show that no second row shares
        // the name.
        found = &preset;
    }

    return found;
}

// Pairs each parameter ID with this row's value, in the order the list is built: the seven knobs,
// then the speed, gain lock and power switches, then one entry per type slot, then oversampling.
std::vector<std::pair<juce::String, float>> parameterValues (const Preset& preset)
{
    using namespace ParameterIds;
    // Switch parameters take 1 for on and 0 for off.
    const auto onOff = [] (bool on) { return on ? 1.0f : 0.0f; };

    // Knobs take the row's values unchanged, in their own units; speed is on only for
    // TapeSpeed::Fast, so Slow gives 0, and power is on in every preset.
    std::vector<std::pair<juce::String, float>> values {
        { biasKnob, preset.bias },
        { compKnob, preset.comp },
        { crosstalkKnob, preset.crosstalk },
        { lpfKnob, preset.lowPassHz },
        { hpfKnob, preset.highPassHz },
        { inputGainKnob, preset.inputDb },
        { outputGainKnob, preset.outputDb },
        { speedPower, onOff (preset.speed == TapeSpeed::Fast) },
        { gainlockPower, onOff (preset.gainLock) },
        { powerPower, powerOn },
    };

    // The row's type is compared by its integer value with each slot index, so the typeButtons
    // entry at that index gets 1 and every other gets 0; e.g. a type whose value is 2 lights the
    // third button.
    for (auto type = 0; type < TapeSlots::numTypes; ++type)
        values.emplace_back (typeButtons[type], onOff (type == static_cast<int> (preset.type)));

    // Oversampling goes last, after the type buttons, and ignores the row.
    values.emplace_back (os, oversamplingOff);
    return values;
}
} // namespace FactoryPresets
