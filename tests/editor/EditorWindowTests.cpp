// The window itself: its size from the settings file, its limits, the layout at a scale, and the
// "BYPASSED" overlay whatever turns the power off.

#include "EditorTestSupport.h"
#include "ProcessorHarness.h"

#include "editor/EditorLayout.h"

using namespace editortest;

namespace
{
// The value is written into the XML exactly as given, so damaged text reaches the editor's parser
// unchanged.
void writeSettings (const juce::String& sizeRatioText)
{
    settingsFile().getParentDirectory().createDirectory();
    ASSERT_TRUE (settingsFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                                 "  <VALUE name=\"sizeRatio\" val=\"" + sizeRatioText + "\"/>\n"
                                                 "</PROPERTIES>\n"));
}

double storedScale()
{
    // Returns -1 when the file holds no sizeRatio.
    juce::PropertiesFile file (settingsFile(), {});
    return file.getDoubleValue ("sizeRatio", -1.0);
}

// A press on the editor's own area, as the mouse would deliver it.
void pressOn (juce::Component& component, juce::Point<float> position)
{
    // The event is built with the left button down at `position` in the component's own
    // coordinates and is handed straight to mouseDown, with no hit testing and no message loop.
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent press (source, position, juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &component, &component, now, position, now, 1, false);
    component.mouseDown (press);
}
} // namespace

TEST_F (EditorFixture, OpensAtThreeQuartersAndRemembersThat)
{
    {
        GuipluginAudioProcessorEditor window (*processor);
        // The default is three quarters of the base size, truncated: 967 × 0.75 = 725.25 and 502 ×
        // 0.75 = 376.5.
        EXPECT_EQ (window.getWidth(), 725);
        EXPECT_EQ (window.getHeight(), 376);
    }

    // The test expects the stored ratio to be 725/967 worked out in float, and compares it
    // exactly.
    EXPECT_EQ (storedScale(), (double) (725.0f / 967.0f));

    GuipluginAudioProcessorEditor again (*processor);
    EXPECT_EQ (again.getWidth(), 725);
    EXPECT_EQ (again.getHeight(), 376);
}

TEST_F (EditorFixture, ReopensAtTheLastWidthInTheDesignsProportions)
{
    // Each case gives the width set and the size on reopening. The stored ratio does not always
    // give back the same width: 1000 reopens at 999 × 519.
    const std::array<int, 3> cases[] = { { 1450, 1450, 752 }, { 1000, 999, 519 }, { 1200, 1200, 622 } };

    for (const auto& [width, reopenedWidth, reopenedHeight] : cases)
    {
        SCOPED_TRACE (width);
        {
            GuipluginAudioProcessorEditor window (*processor);
            // The window is resized, and the size is stored when it is destroyed at the end of
            // this scope.
            window.setSize (width, (int) (width / EditorLayout::aspectRatio));
        }

        GuipluginAudioProcessorEditor reopened (*processor);
        EXPECT_EQ (reopened.getWidth(), reopenedWidth);
        EXPECT_EQ (reopened.getHeight(), reopenedHeight);
    }
}

TEST_F (EditorFixture, TheConstrainerRefusesSizesOutsideTheLimitsOrOffTheAspect)
{
    auto& window = openEditor();
    auto* constrainer = window.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_NEAR (constrainer->getFixedAspectRatio(), 967.0 / 502.0, 1e-12);

    // Just below the smallest size, just above the largest, and two sizes off the aspect ratio.
    const juce::Rectangle<int> requests[] = { { 0, 0, 240, 124 }, { 0, 0, 1451, 754 }, { 0, 0, 900, 300 }, { 0, 0, 500, 500 } };
    const auto display = juce::Rectangle<int> (0, 0, 4000, 4000);

    for (auto request : requests)
    {
        SCOPED_TRACE (request.toString());
        auto bounds = request;
        // The flags describe a drag of the bottom-right corner, with the top and left edges held
        // fixed.
        constrainer->checkBounds (bounds, window.getBounds(), display, false, false, true, true);

        // Width and height are packed into one number, so the check fails unless the constrainer
        // changed the request.
        EXPECT_NE (bounds.getWidth() * 1000 + bounds.getHeight(), request.getWidth() * 1000 + request.getHeight());
        EXPECT_GE (bounds.getWidth(), 241);
        EXPECT_LE (bounds.getWidth(), 1450);
        EXPECT_GE (bounds.getHeight(), 125);
        EXPECT_LE (bounds.getHeight(), 753);
        // A tolerance of 0.02 allows for whole-pixel rounding of a size that keeps the aspect.
        EXPECT_NEAR ((double) bounds.getWidth() / bounds.getHeight(), 967.0 / 502.0, 0.02);
    }
}

TEST_F (EditorFixture, ADamagedStoredScaleStillOpensAWindowWithinTheLimits)
{
    // Out of range, negative, zero, not a number, infinite, and empty.
    const char* damaged[] = { "1e300", "40", "-2", "0", "abc", "nan", "inf", "-inf", "" };

    for (const auto* text : damaged)
    {
        SCOPED_TRACE (text);
        writeSettings (text);
        GuipluginAudioProcessorEditor window (*processor);

        EXPECT_GE (window.getWidth(), 241);
        EXPECT_LE (window.getWidth(), 1450);
        EXPECT_GE (window.getHeight(), 125);
        EXPECT_LE (window.getHeight(), 753);
    }

    // Not a finite positive number: the default; too large: the largest window.
    writeSettings ("nan");
    EXPECT_EQ (GuipluginAudioProcessorEditor (*processor).getWidth(), 725);
    writeSettings ("40");
    EXPECT_EQ (GuipluginAudioProcessorEditor (*processor).getBounds(), juce::Rectangle<int> (0, 0, 1450, 753));
    writeSettings ("0.1");
    // A ratio of 0.1 is clamped up to the smallest window.
    EXPECT_EQ (GuipluginAudioProcessorEditor (*processor).getBounds(), juce::Rectangle<int> (0, 0, 241, 125));
}

// Settings files that coverage-guided fuzzing found (tests/fuzz/regressions), replayed.
TEST_F (EditorFixture, SettingsFilesTheFuzzerFoundOpenAWindowAtTheDefaultScale)
{
    // The directory comes from a build-time macro and is searched without recursion. The assertion
    // stops the test passing with no files at all.
    const auto found = juce::File (TAVORIN_FUZZ_REGRESSIONS).findChildFiles (juce::File::findFiles, false, "*.settings");
    ASSERT_FALSE (found.isEmpty());

    for (const auto& file : found)
    {
        SCOPED_TRACE (file.getFileName());
        settingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (file.copyFileTo (settingsFile()));
        EXPECT_EQ (GuipluginAudioProcessorEditor (*processor).getWidth(), 725);
    }
}

TEST_F (EditorFixture, TheSettingsLiveInTheUsersOwnConfigurationFolder)
{
    // Opening and then closing the editor leaves the settings file that the checks below look for.
    openEditor (1.2f);
    closeEditor();

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    EXPECT_TRUE (settingsFile().existsAsFile());
    EXPECT_TRUE (settingsFile().isAChildOf (home)) << settingsFile().getFullPathName();
    EXPECT_TRUE (settingsFile().getSiblingFile ("VX Presets").isDirectory()); // beside the presets
}

TEST_F (EditorFixture, EveryChildSitsAtItsBaseRectangleTimesTheScale)
{
    auto& window = openEditor (1.5f);
    ASSERT_EQ (window.getWidth(), 1450);
    // The scale a child's base rectangle must be multiplied by on screen at this width.
    const auto s = 1450.0f / 967.0f;

    const std::pair<juce::Component*, juce::Rectangle<int>> places[] = {
        { &knob (window, "biasKnob"), { 740, 189, 78, 77 } },        { &knob (window, "crosstalkKnob"), { 862, 253, 45, 60 } },
        { &knob (window, "inputGainKnob"), { 272, 234, 83, 83 } },   { &toggle (window, "typeF Button"), { 650, 397, 82, 39 } },
        { &toggle (window, "poweR Button"), { -3, 364, 103, 103 } }, { &toggle (window, "speed Button"), { 859, 403, 51, 26 } },
        { &textButton (window, "BYPASS"), { 847, 467, 100, 26 } },   { &textButton (window, "<"), { 485, 16, 27, 30 } },
        { &textButton (window, "B"), { 706, 16, 27, 30 } },
    };

    for (const auto& [child, base] : places)
    {
        SCOPED_TRACE (child->getName() + " " + base.toString());
        // Children keep their base rectangles, so the scaling must come from a transform above
        // them, which getLocalArea takes into account.
        EXPECT_EQ (child->getBounds(), base); // base geometry inside
        const auto shown = window.getLocalArea (child, child->getLocalBounds().toFloat());
        EXPECT_NEAR (shown.getX(), base.getX() * s, 0.01f);
        EXPECT_NEAR (shown.getY(), base.getY() * s, 0.01f);
        EXPECT_NEAR (shown.getWidth(), base.getWidth() * s, 0.01f);
        EXPECT_NEAR (shown.getHeight(), base.getHeight() * s, 0.01f);
    }

    // The one label owned directly by the window is laid out in real pixels with no transform, so
    // its font is scaled instead.
    auto* infoLine = findChild<juce::Label> (window, [&] (auto& label) { return label.getParentComponent() == &window; });
    ASSERT_NE (infoLine, nullptr);
    EXPECT_EQ (infoLine->getBounds(), juce::Rectangle<int> (62, 700, 1349, 38));
    EXPECT_TRUE (infoLine->getTransform().isIdentity());
    EXPECT_FLOAT_EQ (infoLine->getFont().getHeight(), 16.0f * s);
}

//==============================================================================
// Each way the power can go off: the overlay shows at the editor's next tick, not before.
struct PowerRoute
{
    const char* name;
    // Turns the power off through one route, given the processor and an editor already open over
    // it.
    std::function<void (GuipluginAudioProcessor&, GuipluginAudioProcessorEditor&)> turnOff;
};

class BypassOverlay : public EditorFixture, public ::testing::WithParamInterface<PowerRoute>
{
};

TEST_P (BypassOverlay, ShowsWithinOneTickAndGoesAfterAPressOnTheBackground)
{
    auto& window = openEditor (0.75f);
    // Stopping the timer lets the test decide exactly when a tick happens by calling timerCallback
    // itself.
    window.stopTimer(); // the test runs the ticks
    // Mean brightness of the whole window with the power on, the reference for the checks below.
    const auto lit = meanLuminance (window.createComponentSnapshot (window.getLocalBounds()), window.getLocalBounds());

    GetParam().turnOff (*processor, window);
    EXPECT_EQ (test::rawParameter (*processor, "powerPower"), 0.0f);
    // The parameter is already off, but the overlay must wait for the next tick.
    EXPECT_FALSE (window.isShowingBypassOverlay());

    window.timerCallback();
    EXPECT_TRUE (window.isShowingBypassOverlay());
    const auto dimmed = meanLuminance (window.createComponentSnapshot (window.getLocalBounds()), window.getLocalBounds());
    // The overlay must darken the window to below 30% of its lit brightness.
    EXPECT_LT (dimmed, 0.3 * lit);

    // (480, 120) is a point on the background in editor coordinates. The press turns the power
    // back on at once.
    pressOn (window, { 480.0f, 120.0f });
    EXPECT_EQ (test::rawParameter (*processor, "powerPower"), 1.0f);
    window.timerCallback();
    EXPECT_FALSE (window.isShowingBypassOverlay());
    // After the next tick, the brightness must come back to within 3 of the lit reading.
    EXPECT_NEAR (meanLuminance (window.createComponentSnapshot (window.getLocalBounds()), window.getLocalBounds()), lit, 3.0);
}

INSTANTIATE_TEST_SUITE_P (
    Routes, BypassOverlay,
    ::testing::Values (
        PowerRoute { "PowerSwitch",
                     [] (auto&, auto& window)
                     {
                         toggle (window, "poweR Button").triggerClick();
                         // The click is delivered asynchronously, so the message loop runs before
                         // the test checks the parameter.
                         juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
                     } },
        PowerRoute { "BypassButton",
                     [] (auto&, auto& window)
                     {
                         textButton (window, "BYPASS").triggerClick();
                         juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
                     } },
        PowerRoute { "Host", [] (auto& processor, auto&) { test::setParameter (processor, "powerPower", 0.0f); } },
        PowerRoute { "StateRestore",
                     [] (auto& processor, auto&)
                     {
                         // A second processor with the power off supplies a saved state, which is
                         // restored into the processor under test.
                         GuipluginAudioProcessor other;
                         test::setParameter (other, "powerPower", 0.0f);
                         juce::MemoryBlock state;
                         other.getStateInformation (state);
                         processor.setStateInformation (state.getData(), (int) state.getSize());
                     } }),
    [] (const auto& route) { return std::string (route.param.name); });

TEST_F (EditorFixture, BypassTogglesThePowerBothWays)
{
    auto& window = openEditor();
    auto& bypass = textButton (window, "BYPASS");

    // Three clicks switch the power off, on, and off again, and the power switch must follow each
    // time.
    for (const auto expected : { 0.0f, 1.0f, 0.0f })
    {
        bypass.triggerClick();
        pumpMessages();
        EXPECT_EQ (test::rawParameter (*processor, "powerPower"), expected);
        EXPECT_EQ (toggle (window, "poweR Button").getToggleState(), expected == 1.0f);
    }
}

TEST_F (EditorFixture, APressWithThePowerOnChangesNothing)
{
    auto& window = openEditor();
    // With the power on, a press on the background must neither change the power nor show the
    // overlay.
    pressOn (window, { 480.0f, 120.0f });
    EXPECT_EQ (test::rawParameter (*processor, "powerPower"), 1.0f);
    EXPECT_FALSE (window.isShowingBypassOverlay());
}
