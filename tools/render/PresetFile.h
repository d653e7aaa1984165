#pragma once

#include "plugin/PluginProcessor.h"

// Loads a preset into the processor through its preset store, after checking that the file is one:
// the store's own load ignores unusable files without a word and offers a file chooser for a
// missing one. `nameOrPath` is a file (relative to the working folder); else a preset's name or
// relative path in the user's preset folder, with or without ".tvx"; else a factory preset,
// "Category/Name" (or its bare name, when only one category has it), from the embedded table, so
// it is found even before the plug-in has ever run. The user's own file of that name comes first.
// Files are only read. Throws a ToolError when nothing of that name exists, or when the file is
// unreadable or neither preset XML nor a saved state.
void loadPresetFile (GuipluginAudioProcessor& processor, const juce::String& nameOrPath);

// The factory presets with what each does, then the presets in the user's preset folder (leaving
// out installed factory presets that are still exactly as they came), as text for the terminal.
juce::String listPresets();
