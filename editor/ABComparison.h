#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Two settings to compare, A and B. The live settings belong to the active slot; switching keeps
// them there and brings back the other slot's. B starts as a copy of A: the first switch to it
// changes nothing that is heard.
class ABComparison
{
public:
    using Snapshot = juce::MemoryBlock;
    enum class Slot { A, B };

    // Slot A holds the state at construction and is active.
    ABComparison (std::function<Snapshot()> capture, std::function<void (const Snapshot&)> restore);

    // Nothing happens when `slot` is already active.
    void switchTo (Slot slot);

    Slot getActive() const noexcept { return active; }

private:
    std::function<Snapshot()> capture;
    std::function<void (const Snapshot&)> restore;
    Snapshot stateA, stateB;
    bool hasStateA = false, hasStateB = false;
    Slot active = Slot::A;
};
