#pragma once

#include <juce_core/juce_core.h>

// The info line's texts: a description of the control under the pointer, and otherwise the
// session's sample rate and oversampling choice.
namespace HoverHelp
{
inline constexpr const char* bias = "BIAS: Controls tape saturation intensity";
inline constexpr const char* comp = "COMP: Tape compression amount (0 to 10)";
inline constexpr const char* crosstalk = "CROSSTALK: Stereo crosstalk amount";
inline constexpr const char* highPass = "HPF: High-pass filter (20-20000 Hz)";
inline constexpr const char* lowPass = "LPF: Low-pass filter (20-20000 Hz)";
inline constexpr const char* input = "INPUT: Input gain (-24 to +24 dB)";
inline constexpr const char* output = "OUTPUT: Output gain (-24 to +24 dB)";
inline constexpr const char* speed = "SPEED: Toggle tape speed";
inline constexpr const char* gainLock = "GAIN LOCK: Lock input/output gain relationship";
inline constexpr const char* power = "POWER: Toggle plugin processing on/off";
inline constexpr const char* types[] = { "TYPE A: Tape machine type A", "TYPE B: Tape machine type B",
                                         "TYPE C: Tape machine type C", "TYPE D: Tape machine type D",
                                         "TYPE E: Tape machine type E", "TYPE F: Tape machine type F" };
inline constexpr const char* oversampling = "OVX: Oversampling multiplier (1x / 2x / 4x / 8x)";
inline constexpr const char* undo = "UNDO: Revert last parameter change";
inline constexpr const char* redo = "REDO: Restore last undone change";
inline constexpr const char* favorite = "FAVORITE: Toggle favorite for current preset";
inline constexpr const char* previous = "PREV: Load previous preset";
inline constexpr const char* next = "NEXT: Load next preset";
inline constexpr const char* save = "SAVE: Save current settings as preset";
inline constexpr const char* remove = "DELETE: Delete current preset";
inline constexpr const char* slotA = "A/B COMPARE: Switch to state A";
inline constexpr const char* slotB = "A/B COMPARE: Switch to state B";
inline constexpr const char* logo = "Click for About and Plugin Info";
inline constexpr const char* bypass = "BYPASS: Toggle plugin bypass on/off";

// "44.1k" up to 44.1 kHz (and before the host has given a rate), then the next standard rate
// at or above it, "192k" for anything higher.
juce::String rateLabel (double sampleRate);
// "OFF", "2x", "4x", "8x" for the "os" choice's raw value.
juce::String oversamplingLabel (float oversamplingChoice);
// For example "SR: 48k | Oversampling: 2x".
juce::String statusLine (double sampleRate, float oversamplingChoice);
} // namespace HoverHelp
