#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// Undo and redo over whole-state snapshots. One user gesture (a knob drag, a click on a switch, a
// choice in a box, a preset step) is one step: the gesture's start remembers the state, its end
// records that state if the gesture changed anything. Changes that arrive any other way (the host,
// a preset load, A/B, undo and redo themselves) record nothing.
class EditorHistory
{
public:
    using Snapshot = juce::MemoryBlock;

    // `capture` returns the whole current state; `restore` brings it back.
    EditorHistory (std::function<Snapshot()> capture, std::function<void (const Snapshot&)> restore);

    void beginGesture();
    void endGesture();

    // Restore the state from before the most recent recorded gesture, or re-apply it.
    void undo();
    void redo();

    bool canUndo() const noexcept { return ! undoStack.empty(); }
    bool canRedo() const noexcept { return ! redoStack.empty(); }
    bool isRestoring() const noexcept { return restoring; }

    // Runs whenever canUndo() or canRedo() may have changed.
    std::function<void()> onChange;

    // Undo and redo steps together.
    static constexpr size_t maxSteps = 15;

private:
    void move (std::vector<Snapshot>& from, std::vector<Snapshot>& to);
    void changed();

    std::function<Snapshot()> capture;
    std::function<void (const Snapshot&)> restore;
    std::vector<Snapshot> undoStack, redoStack; // oldest first
    Snapshot before;                            // the state when the open gesture began
    bool gestureOpen = false;
    bool restoring = false;
};
