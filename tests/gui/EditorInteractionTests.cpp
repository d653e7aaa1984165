// The editor in this process as a real X window under the real pointer: what a press reaches while
// the overlay shows, and the looks' hover states read back from the screen.

#include "GuiTestSupport.h"
#include "ProcessorHarness.h"

#include "editor/PluginEditor.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

using namespace gui;

using EditorWindow = EditorWindowTest;

TEST_F (EditorWindow, APressOnAKnobWhileBypassedMovesTheKnobAndLeavesThePowerOff)
{
    test::setParameter (processor, "powerPower", 0.0f);
    settle (100);
    ASSERT_TRUE (editor->isShowingBypassOverlay());

    dragUp (EditorLayout::biasKnob, 40);

    EXPECT_GT (raw ("biasKnob"), 0.0f);
    EXPECT_EQ (raw ("powerPower"), 0.0f);
    EXPECT_TRUE (editor->isShowingBypassOverlay());

    // The background takes the press that ends it.
    XSession::get().click (onScreen (*editor, emptyPanel));
    settle (100);
    EXPECT_EQ (raw ("powerPower"), 1.0f);
    EXPECT_FALSE (editor->isShowingBypassOverlay());
}

TEST_F (EditorWindow, TopBarButtonsBrightenUnderThePointer)
{
    // A point on the save button's face, clear of its "+" and its rim.
    const juce::Point<float> face { 582.0f, 31.0f };
    const auto base = juce::Colour (0xff2a2a2a);

    XSession::get().moveTo (onScreen (*editor, emptyPanel));
    settle();
    EXPECT_EQ (pixelAt (face), base);

    XSession::get().moveTo (onScreen (*editor, face));
    settle();
    EXPECT_EQ (pixelAt (face), base.brighter (0.15f));
}

TEST_F (EditorWindow, TheInfoButtonBrightensUnderThePointer)
{
    // The ring's leftmost point, at the button's vertical centre.
    const juce::Point<float> ring { 12.0f, 480.0f };
    XSession::get().moveTo (onScreen (*editor, emptyPanel));
    settle();
    const auto resting = pixelAt (ring).getPerceivedBrightness();

    XSession::get().moveTo (onScreen (*editor, { 23.0f, 480.0f }));
    settle();
    const auto hovered = pixelAt (ring).getPerceivedBrightness();

    // On: 0.8 of white over the dark row, 1.0 under the pointer.
    EXPECT_GT (hovered, resting + 0.1f);
}
