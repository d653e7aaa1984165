#pragma once

#include <juce_core/juce_core.h>

// Why a preset could not be saved, in words a user understands: one sentence each, said to the
// user beside the preset's name.
namespace SaveProblems
{
inline const juce::String outsideFolder ("The name leads outside the preset folder.");
inline const juce::String noFileName ("The name ends in \"/\", which leaves no name for the file.");

// Why the preset file `target` (inside `root`, the preset folder) could not be written; asked
// after the write failed.
juce::String explainFile (const juce::File& target, const juce::File& root);
// Why the folder `folder` (inside `root`) could not be made.
juce::String explainFolder (const juce::File& folder, const juce::File& root);

// Longest file name the file system takes in `folder`, in bytes.
int longestNameIn (const juce::File& folder);
} // namespace SaveProblems
