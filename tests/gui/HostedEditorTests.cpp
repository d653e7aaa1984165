// The plug-in's window as a DAW shows it: the built VST3 and LV2 loaded through JUCE's hosting
// classes, the editor opened as a real X window, operated with real X input, and read back from
// the X server's pixels (the plug-in draws into its own child window).

#include "BundleHost.h"
#include "GuiTestSupport.h"
#include "ProcessorHarness.h"
#include "Sanitizers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

using namespace gui;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

juce::File bundleFile (test::BundleFormat format)
{
    return juce::File (format == test::BundleFormat::VST3 ? TAVORIN_VST3_BUNDLE : TAVORIN_LV2_BUNDLE);
}

class HostedEditor : public ::testing::TestWithParam<test::BundleFormat>
{
protected:
    void SetUp() override
    {
        removeEditorSettings();
        plugin = test::loadBundle (GetParam(), bundleFile (GetParam()), sampleRate, blockSize);
        ASSERT_NE (plugin, nullptr) << "the bundle did not load";
        openEditor();
    }

    void TearDown() override
    {
        editor.reset();
        settle (50);

        if (plugin != nullptr)
            plugin->releaseResources();
    }

    void openEditor()
    {
        editor.reset (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        showOnDesktop (*editor);
        ASSERT_EQ (editor->getWidth(), 725); // the default size: no settings file
        waitUntilDrawn();
    }

    // The plug-in's window appears some time after the host's. JUCE 7.0.5's LV2 host now and then
    // leaves the window it embeds the plug-in's into at 1 x 1 pixels (a race in its two nested
    // embeddings); a size change of the host's window brings it to its true size.
    void waitUntilDrawn()
    {
        for (int attempt = 0; attempt < 60 && meanLuminance (wholeWindow()) < drawnLuminance; ++attempt)
        {
            if (attempt == 20)
            {
                const auto size = editor->getBounds();
                editor->setSize (size.getWidth() + 1, size.getHeight());
                settle (50);
                editor->setBounds (size);
            }

            settle (50);
        }

        ASSERT_GE (meanLuminance (wholeWindow()), drawnLuminance) << "the plug-in's window shows nothing";
    }

    static constexpr double drawnLuminance = 60.0; // the panel is light; an empty window is black

    // One block through the plug-in, then the message loop: LV2 reports the editor's changes to
    // the host from its audio callback, and the editor shows the host's changes from its timers.
    void syncWithHost()
    {
        auto buffer = test::makeSine (2, blockSize, sampleRate, 440.0f, 0.25f);
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);
        settle (120);
    }

    float hostValue (const char* name)
    {
        auto* parameter = test::findByName (*plugin, name);
        EXPECT_NE (parameter, nullptr) << name;
        return parameter != nullptr ? parameter->getValue() : -1.0f;
    }

    void setFromHost (const char* name, float value)
    {
        auto* parameter = test::findByName (*plugin, name);
        ASSERT_NE (parameter, nullptr) << name;
        parameter->setValueNotifyingHost (value);
        syncWithHost();
    }

    juce::Image shown (EditorLayout::Place place) { return XSession::get().grab (areaOf (*editor, place)); }

    // The difference between what `place` shows and `before`, read again until it passes `expected`
    // or two seconds went by: a Debug build with the sanitizers may repaint later than one settle.
    double differenceOnceShown (EditorLayout::Place place, const juce::Image& before, const std::function<bool (double)>& expected)
    {
        auto d = difference (shown (place), before);

        for (auto waitedMs = 0; ! expected (d) && waitedMs < 2000; waitedMs += 50)
        {
            settle (50);
            d = difference (shown (place), before);
        }

        return d;
    }
    juce::Image wholeWindow() { return XSession::get().grab (editor->getScreenBounds()); }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

std::string formatName (const ::testing::TestParamInfo<test::BundleFormat>& info)
{
    return test::formatName (info.param);
}
} // namespace

TEST_P (HostedEditor, ClickingTypeCLightsItAndPutsOutTypeA)
{
    auto& x = XSession::get();
    const auto unlitC = shown (EditorLayout::typeButtons[2]);
    const auto litA = shown (EditorLayout::typeButtons[0]);

    x.click (centreOf (*editor, EditorLayout::typeButtons[2]));
    syncWithHost();

    EXPECT_EQ (hostValue ("Type C"), 1.0f);
    EXPECT_EQ (hostValue ("Type A"), 0.0f);
    EXPECT_GT (meanLuminance (shown (EditorLayout::typeButtons[2])), meanLuminance (unlitC) + 5.0);
    EXPECT_LT (meanLuminance (shown (EditorLayout::typeButtons[0])), meanLuminance (litA) - 5.0);
}

TEST_P (HostedEditor, DraggingAKnobUpRaisesItAndADoubleClickRestoresTheDefault)
{
    auto& x = XSession::get();
    const auto knob = centreOf (*editor, EditorLayout::inputGainKnob);
    const auto atDefault = shown (EditorLayout::inputGainKnob);
    EXPECT_FLOAT_EQ (hostValue ("Input Gain Knob"), 0.5f);

    x.drag (knob, knob - juce::Point<int> (0, 60));
    syncWithHost();
    EXPECT_GT (hostValue ("Input Gain Knob"), 0.55f);
    EXPECT_GT (difference (shown (EditorLayout::inputGainKnob), atDefault), 1.0);

    x.doubleClick (knob);
    syncWithHost();
    EXPECT_FLOAT_EQ (hostValue ("Input Gain Knob"), 0.5f);
    EXPECT_LT (difference (shown (EditorLayout::inputGainKnob), atDefault), 0.5);
}

TEST_P (HostedEditor, UndoAfterADragPutsTheParameterBackAsTheHostSeesIt)
{
    const auto knob = centreOf (*editor, EditorLayout::outputGainKnob);
    XSession::get().drag (knob, knob - juce::Point<int> (0, 50));
    syncWithHost();
    ASSERT_GT (hostValue ("Output Gain Knob"), 0.55f);

    XSession::get().click (centreOf (*editor, EditorLayout::undoButton));
    syncWithHost();
    EXPECT_FLOAT_EQ (hostValue ("Output Gain Knob"), 0.5f);

    XSession::get().click (centreOf (*editor, EditorLayout::redoButton));
    syncWithHost();
    EXPECT_GT (hostValue ("Output Gain Knob"), 0.55f);
}

TEST_P (HostedEditor, ThePowerSwitchAndBypassShowTheOverlayAndAPressOnThePanelEndsIt)
{
    auto& x = XSession::get();
    const auto lit = meanLuminance (wholeWindow());
    const auto background = onScreen (*editor, emptyPanel);

    for (const auto& control : { EditorLayout::powerButton, EditorLayout::bypassButton })
    {
        x.click (centreOf (*editor, control));
        syncWithHost();
        EXPECT_EQ (hostValue ("Main Power"), 0.0f);
        EXPECT_LT (meanLuminance (wholeWindow()), 0.35 * lit);

        x.click (background);
        syncWithHost();
        EXPECT_EQ (hostValue ("Main Power"), 1.0f);
        EXPECT_NEAR (meanLuminance (wholeWindow()), lit, 3.0);
    }
}

TEST_P (HostedEditor, HostAutomationMovesTheKnobAndSwitchPictures)
{
    const auto knobBefore = shown (EditorLayout::lpfKnob);
    const auto speedBefore = shown (EditorLayout::speedButton);

    const auto changed = [] (double d) { return d > 1.0; };
    const auto same = [] (double d) { return d < 0.5; };

    setFromHost ("Low Pass Knob", 0.3f);
    setFromHost ("Speed", 0.0f);
    EXPECT_PRED1 (changed, differenceOnceShown (EditorLayout::lpfKnob, knobBefore, changed));
    EXPECT_PRED1 (changed, differenceOnceShown (EditorLayout::speedButton, speedBefore, changed));

    setFromHost ("Low Pass Knob", 1.0f);
    setFromHost ("Speed", 1.0f);
    EXPECT_PRED1 (same, differenceOnceShown (EditorLayout::lpfKnob, knobBefore, same));
    EXPECT_PRED1 (same, differenceOnceShown (EditorLayout::speedButton, speedBefore, same));
}

// With its window open the plug-in runs on the host's UI thread, so a VST3 host hears a new
// latency while playing, as an LV2 host does, without activating the plug-in again.
TEST_P (HostedEditor, TheHostHearsTheLatencyOfAnOversamplingChoiceWhileTheWindowIsOpen)
{
    const auto atOff = plugin->getLatencySamples();
    const auto latencyOnceChanged = [this] (int from)
    {
        for (auto waitedMs = 0; plugin->getLatencySamples() == from && waitedMs < 3000; waitedMs += 120)
            syncWithHost();

        return plugin->getLatencySamples();
    };

    setFromHost ("OverSampling", 1.0f);
    EXPECT_GT (latencyOnceChanged (atOff), atOff);

    const auto at8x = plugin->getLatencySamples();
    setFromHost ("OverSampling", 0.0f);
    EXPECT_EQ (latencyOnceChanged (at8x), atOff);
}

TEST_P (HostedEditor, AHundredEditorsOpenAndCloseWhileAudioRuns)
{
    editor.reset();
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        auto buffer = test::makeSine (2, blockSize, sampleRate, 440.0f, 0.5f);
        juce::MidiBuffer midi;

        while (running)
        {
            plugin->processBlock (buffer, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    for (int i = 0; i < test::editorCycles (100); ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> window (plugin->createEditorIfNeeded());
        ASSERT_NE (window, nullptr) << i;
        window->setTopLeftPosition (windowOrigin);
        window->addToDesktop (0);
        window->setVisible (true);
        settle (20);
    }

    running = false;
    audio.join();
    EXPECT_GT (blocks.load(), 100);

    // Still alive and working after all that.
    openEditor();
    EXPECT_GT (meanLuminance (wholeWindow()), 30.0);
}

// The plug-in's own pop-up and dialog windows are X windows of its own copy of JUCE: the host sees
// them only on the X server.
namespace
{
std::vector<unsigned long> windowsShownSince (const std::vector<XSession::TopLevelWindow>& before)
{
    std::vector<unsigned long> appeared;

    for (const auto& window : XSession::get().topLevelWindows())
        if (std::none_of (before.begin(), before.end(), [&] (const auto& b) { return b.id == window.id; }))
            appeared.push_back (window.id);

    return appeared;
}

bool anyStillShown (const std::vector<unsigned long>& windows)
{
    for (const auto& window : XSession::get().topLevelWindows())
        if (std::find (windows.begin(), windows.end(), window.id) != windows.end())
            return true;

    return false;
}
} // namespace

TEST_P (HostedEditor, ThePresetMenusWindowsCloseWithTheEditor)
{
    const auto before = XSession::get().topLevelWindows();
    XSession::get().click (centreOf (*editor, EditorLayout::presetBrowser));
    settle (300);

    const auto menus = windowsShownSince (before);
    ASSERT_EQ (menus.size(), (size_t) 2) << "the category menu and the open category's list";

    const auto shown = XSession::get().topLevelWindows();
    for (const auto window : menus)
        EXPECT_TRUE (std::any_of (shown.begin(), shown.end(), [window] (const auto& w) { return w.id == window && w.isPopup; }));

    editor.reset();
    settle (100);
    EXPECT_FALSE (anyStillShown (menus));
}

TEST_P (HostedEditor, ASaveDialogOpenWhenTheWholePlugInGoesGoesWithIt)
{
    const auto savedByMistake = GuipluginAudioProcessor::getPresetRootDirectory().getChildFile ("User/Default.tvx");
    savedByMistake.deleteFile();

    const auto before = XSession::get().topLevelWindows();
    XSession::get().click (centreOf (*editor, EditorLayout::savePresetButton));
    settle (200);

    const auto dialogs = windowsShownSince (before);
    ASSERT_EQ (dialogs.size(), (size_t) 1) << "the save dialog";
    const auto area = XSession::get().areaOfWindow (dialogs.front());

    editor.reset();
    plugin.reset();
    settle (100);
    EXPECT_FALSE (anyStillShown (dialogs));

    // Where its buttons were: the press reaches nothing of the plug-in's.
    XSession::get().click ({ area.getX() + area.getWidth() / 4, area.getBottom() - 20 });
    XSession::get().click ({ area.getCentreX(), area.getBottom() - 20 });
    settle (100);
    EXPECT_FALSE (savedByMistake.exists());
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedEditor, ::testing::Values (test::BundleFormat::VST3, test::BundleFormat::LV2),
                          formatName);
