// Undo and redo, and A/B compare, as plain classes over a small stand-in state: scripts of user
// gestures and outside changes, and the states that undo, redo and the slots bring back.

#include "editor/ABComparison.h"
#include "editor/EditorHistory.h"
#include "editor/HoverHelp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A state is a short text; a snapshot holds its bytes.
struct FakeState
{
    std::string value = "start";
    int restores = 0;

    juce::MemoryBlock capture() const { return { value.data(), value.size() }; }
    void restore (const juce::MemoryBlock& block)
    {
        value = block.toString().toStdString();
        ++restores;
    }
};

// One line of a script: a gesture that sets the state, an outside change, an undo or a redo; then
// the state expected after it.
struct Step
{
    enum Kind { gesture, outside, pressWithoutChange, undo, redo } kind;
    std::string value;    // what a gesture or an outside change sets
    std::string expected; // the state after the step
    bool canUndo, canRedo;
};

struct Script
{
    const char* name;
    std::vector<Step> steps;
};

class HistoryScript : public ::testing::TestWithParam<Script>
{
protected:
    FakeState state;
    EditorHistory history { [this] { return state.capture(); }, [this] (const auto& s) { state.restore (s); } };
};

TEST_P (HistoryScript, EachGestureIsOneStep)
{
    for (const auto& step : GetParam().steps)
    {
        switch (step.kind)
        {
            case Step::gesture:
                history.beginGesture();
                state.value = step.value;
                history.endGesture();
                break;
            case Step::pressWithoutChange:
                history.beginGesture();
                history.endGesture();
                break;
            case Step::outside: state.value = step.value; break;
            case Step::undo: history.undo(); break;
            case Step::redo: history.redo(); break;
        }

        SCOPED_TRACE (step.expected);
        EXPECT_EQ (state.value, step.expected);
        EXPECT_EQ (history.canUndo(), step.canUndo);
        EXPECT_EQ (history.canRedo(), step.canRedo);
    }
}

using S = Step;

INSTANTIATE_TEST_SUITE_P (
    Scripts, HistoryScript,
    ::testing::Values (
        Script { "NothingToUndoAtFirst", { { S::undo, "", "start", false, false }, { S::redo, "", "start", false, false } } },
        Script { "OneGestureUndoneAndRedone",
                 { { S::gesture, "a", "a", true, false },
                   { S::undo, "", "start", false, true },
                   { S::redo, "", "a", true, false } } },
        Script { "TwoGesturesInARowAreTwoSteps",
                 { { S::gesture, "a", "a", true, false },
                   { S::gesture, "b", "b", true, false },
                   { S::undo, "", "a", true, true },
                   { S::undo, "", "start", false, true },
                   { S::redo, "", "a", true, true },
                   { S::redo, "", "b", true, false } } },
        Script { "APressThatChangesNothingIsNoStep",
                 { { S::pressWithoutChange, "", "start", false, false },
                   { S::gesture, "a", "a", true, false },
                   { S::pressWithoutChange, "", "a", true, false },
                   { S::undo, "", "start", false, true } } },
        Script { "ANewGestureClearsRedo",
                 { { S::gesture, "a", "a", true, false },
                   { S::undo, "", "start", false, true },
                   { S::gesture, "c", "c", true, false },
                   { S::redo, "", "c", true, false },
                   { S::undo, "", "start", false, true } } },
        Script { "OutsideChangesRecordNothing",
                 { { S::outside, "host", "host", false, false },
                   { S::gesture, "a", "a", true, false },
                   { S::outside, "preset", "preset", true, false },
                   // Undo brings back the state from just before the gesture, not the preset's.
                   { S::undo, "", "host", false, true },
                   { S::redo, "", "preset", true, false } } }),
    [] (const auto& script) { return std::string (script.param.name); });

class History : public ::testing::Test
{
protected:
    void gesture (const std::string& value)
    {
        history.beginGesture();
        state.value = value;
        history.endGesture();
    }

    FakeState state;
    EditorHistory history { [this] { return state.capture(); }, [this] (const auto& s) { state.restore (s); } };
};
} // namespace

TEST_F (History, SixteenGesturesKeepTheLatestFifteen)
{
    for (int i = 1; i <= 16; ++i)
        gesture (std::to_string (i));

    for (int i = 15; i >= 1; --i)
    {
        history.undo();
        EXPECT_EQ (state.value, std::to_string (i));
    }

    EXPECT_FALSE (history.canUndo()); // "start" is gone: the oldest step was dropped
    history.undo();
    EXPECT_EQ (state.value, "1");
}

TEST_F (History, BothStacksTogetherHoldAtMostFifteen)
{
    for (int i = 1; i <= 15; ++i)
        gesture (std::to_string (i));

    for (int i = 0; i < 7; ++i)
        history.undo();

    gesture ("x"); // clears the seven redo steps: eight undo steps remain, plus this one
    auto undoSteps = 0;

    while (history.canUndo())
    {
        history.undo();
        ++undoSteps;
    }

    EXPECT_EQ (undoSteps, 9);
}

TEST (HistoryWhileRestoring, ControlsFollowingARestoreRecordNothing)
{
    FakeState state;
    EditorHistory* history = nullptr;
    EditorHistory restoring ([&] { return state.capture(); },
                             [&] (const auto& snapshot)
                             {
                                 state.restore (snapshot);
                                 // A switch following the restored state runs its gesture callbacks.
                                 EXPECT_TRUE (history->isRestoring());
                                 history->beginGesture();
                                 state.value += " (moved by a control)";
                                 history->endGesture();
                             });
    history = &restoring;

    for (const auto* value : { "a", "b" })
    {
        restoring.beginGesture();
        state.value = value;
        restoring.endGesture();
    }

    restoring.undo();
    EXPECT_TRUE (restoring.canRedo()); // the control's callback did not clear it
    restoring.redo();
    restoring.undo();
    restoring.undo();
    EXPECT_FALSE (restoring.canUndo()); // two gestures, two steps: nothing else was recorded
    EXPECT_TRUE (restoring.canRedo());
}

TEST (ABCompare, BStartsAsACopyAndEachSlotKeepsItsOwnSettings)
{
    FakeState state;
    ABComparison slots ([&] { return state.capture(); }, [&] (const auto& s) { state.restore (s); });
    EXPECT_EQ (slots.getActive(), ABComparison::Slot::A);

    slots.switchTo (ABComparison::Slot::A); // already active: nothing
    EXPECT_EQ (state.restores, 0);

    slots.switchTo (ABComparison::Slot::B); // B is empty: the settings stay as they are
    EXPECT_EQ (state.value, "start");
    EXPECT_EQ (state.restores, 0);

    state.value = "changed in B";
    slots.switchTo (ABComparison::Slot::A);
    EXPECT_EQ (state.value, "start");

    slots.switchTo (ABComparison::Slot::B);
    EXPECT_EQ (state.value, "changed in B");
    EXPECT_EQ (slots.getActive(), ABComparison::Slot::B);
}

TEST (StatusLine, NamesTheRateAndTheOversamplingChoice)
{
    const std::tuple<double, float, const char*> cases[] = {
        { 0.0, 0.0f, "SR: 44.1k | Oversampling: OFF" },      { 32000.0, 1.0f, "SR: 44.1k | Oversampling: 2x" },
        { 44100.0, 2.0f, "SR: 44.1k | Oversampling: 4x" },   { 48000.0, 3.0f, "SR: 48k | Oversampling: 8x" },
        { 50000.0, 0.0f, "SR: 88.2k | Oversampling: OFF" },  { 96000.0, 0.4f, "SR: 96k | Oversampling: OFF" },
        { 176400.0, 1.6f, "SR: 176.4k | Oversampling: 4x" }, { 192000.0, 2.0f, "SR: 192k | Oversampling: 4x" },
        { 384000.0, 3.0f, "SR: 192k | Oversampling: 8x" },
    };

    for (const auto& [rate, choice, text] : cases)
        EXPECT_EQ (HoverHelp::statusLine (rate, choice), text) << rate << " " << choice;
}
