/*
 * Keeps undo and redo stacks of whole-state snapshots taken through the capture and restore
 * callbacks. beginGesture records the state before a change. endGesture pushes that snapshot only
 * when the state differs, clears redo and trims to maxSteps. undo and redo swap the current state
 * for the other stack's top while restoring is set.
 */
#include "editor/EditorHistory.h"

EditorHistory::EditorHistory (std::function<Snapshot()> captureState, std::function<void (const Snapshot&)> restoreState)
    : capture (std::move (captureState)), restore (std::move (restoreState))
{
}

void EditorHistory::beginGesture()
{
    // Gestures are ignored while a restore drives the controls.
    if (restoring)
        return;

    before = capture();
    gestureOpen = true;
}

void EditorHistory::endGesture()
{
    if (restoring || ! gestureOpen)
        return;

    gestureOpen = false;

    if (capture() == before)
        return; // a press that changed nothing is not a step

    undoStack.push_back (std::move (before));
    redoStack.clear();

    // Drops the oldest snapshots: with maxSteps at 100 and 101 held, the first one goes.
    if (undoStack.size() > maxSteps)
        undoStack.erase (undoStack.begin(), undoStack.end() - (std::ptrdiff_t) maxSteps);

    changed();
}

void EditorHistory::undo()
{
    move (undoStack, redoStack);
}

void EditorHistory::redo()
{
    move (redoStack, undoStack);
}

void EditorHistory::move (std::vector<Snapshot>& from, std::vector<Snapshot>& to)
{
    if (from.empty() || restoring)
        return;

    gestureOpen = false;
    // The current state goes onto the opposite stack first, so the move can be reversed.
    to.push_back (capture());
    const auto target = std::move (from.back());
    from.pop_back();

    // The controls follow the restored state through their callbacks: none of that is a gesture.
    const juce::ScopedValueSetter<bool> whileRestoring (restoring, true);
    restore (target);
    changed();
}

void EditorHistory::changed()
{
    if (onChange != nullptr)
        onChange();
}
