/*
 * Holds two snapshots, A and B, taken and applied through the owner's capture and restore
 * callbacks. A starts as the state at construction. Switching always saves the slot being left
 * before restoring the other.
 */
#include "editor/ABComparison.h"

ABComparison::ABComparison (std::function<Snapshot()> captureState, std::function<void (const Snapshot&)> restoreState)
    : capture (std::move (captureState)), restore (std::move (restoreState))
{
    stateA = capture();
    hasStateA = true;
}

void ABComparison::switchTo (Slot slot)
{
    if (slot == active)
        return;

    auto& leaving = active == Slot::A ? stateA : stateB;
    auto& hasLeaving = active == Slot::A ? hasStateA : hasStateB;
    const auto& arriving = slot == Slot::A ? stateA : stateB;
    const auto hasArriving = slot == Slot::A ? hasStateA : hasStateB;

    // The capture happens first, so edits made in the leaving slot survive. On the first switch to
    // B nothing is restored, and B starts from the current settings.
    leaving = capture();
    hasLeaving = true;

    if (hasArriving)
        restore (arriving);

    active = slot;
}
