// Pictures of the editor and of the preset browser in fixed states, for comparing two builds pixel
// for pixel (scripts/editor-snapshots.sh). They run only when TAVORIN_SNAPSHOT_DIR names the folder
// to write into; otherwise they are skipped. Everything is driven from outside, with the design's
// positions and real X input, so the same pictures come from any version of the code.

#include "GuiTestSupport.h"

#include "presets/ProcessorPresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

using namespace gui;

namespace
{
// The design's preset windows at scale 1, in base units from the editor's top-left corner.
constexpr int menuLeft = 299, menuTop = 51, menuWidth = 270, menuHeader = 36, categoryRowHeight = 38;
constexpr int listLeft = menuLeft + menuWidth + 5, listPadding = 7, presetRowHeight = 32;
constexpr int heartFromListRight = 47;
constexpr int stepMs = 400; // a click's deferred calls, timers and repaints are done by then
constexpr int userTakes = 10; // more than the preset list shows without its scroll bar

juce::File snapshotFolder()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("TAVORIN_SNAPSHOT_DIR", {}));
}

void writePng (const juce::Image& image, const juce::String& name)
{
    const auto file = snapshotFolder().getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out)) << file.getFullPathName();
}

class EditorSnapshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (snapshotFolder() == juce::File())
            GTEST_SKIP() << "TAVORIN_SNAPSHOT_DIR names no folder";

        snapshotFolder().createDirectory();
        removeEditorSettings();
        root = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("snapshot-presets");
        root.deleteRecursively();
        processor = std::make_unique<GuipluginAudioProcessor> (root, FactoryPresetInstall::onFirstStart);

        // The factory presets arrive through the message loop.
        for (int i = 0; i < 100 && ! root.getChildFile ("Drums").isDirectory(); ++i)
            settle (20);

        root.getChildFile ("User").createDirectory();

        for (int i = 1; i <= userTakes; ++i)
            store().savePreset (root.getChildFile ("User").getChildFile (juce::String::formatted ("Take %02d.tvx", i)));

        store().loadPreset (root.getChildFile ("User/Take 03.tvx"));
    }

    void TearDown() override
    {
        editor.reset();
        settle (50);
        processor.reset();
        removeEditorSettings();
        XSession::get().moveTo ({ 1850, 1040 });
    }

    ProcessorPresetManager& store() { return processor->getPresetManager(); }

    void openEditor (int width, int height)
    {
        editor = std::make_unique<GuipluginAudioProcessorEditor> (*processor);
        editor->setSize (width, height);
        settle (stepMs);
    }

    juce::Point<int> at (int x, int y) const { return editor->getScreenPosition() + juce::Point<int> (x, y); }
    juce::Point<int> categoryRow (int row) const { return at (menuLeft + menuWidth / 2, menuTop + menuHeader + categoryRowHeight * row + categoryRowHeight / 2); }
    juce::Point<int> presetRow (int row, int categoryRowShown) const
    {
        const auto top = menuTop + menuHeader + categoryRowHeight * categoryRowShown - listPadding;
        return at (listLeft + 100, top + listPadding + presetRowHeight * row + presetRowHeight / 2);
    }

    void step (juce::Point<int> where, bool press)
    {
        XSession::get().moveTo (where);
        settle (stepMs / 2);

        if (press)
            XSession::get().click (where);

        settle (stepMs);
    }

    void grabEditor (const juce::String& name)
    {
        writePng (XSession::get().grab (editor->getScreenBounds()), name);
    }

    juce::File root;
    std::unique_ptr<GuipluginAudioProcessor> processor;
    std::unique_ptr<GuipluginAudioProcessorEditor> editor;
};
} // namespace

TEST_F (EditorSnapshots, TheEditorAtThreeScales)
{
    const std::pair<double, const char*> scales[] = { { 0.75, "editor-0.75x.png" }, { 1.0, "editor-1.0x.png" },
                                                      { 1.5, "editor-1.5x.png" } };

    for (const auto& [scale, name] : scales)
    {
        openEditor ((int) (EditorLayout::baseWidth * scale), (int) (EditorLayout::baseHeight * scale));
        writePng (editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f), name);
        editor.reset();
        settle (50);
    }
}

TEST_F (EditorSnapshots, ThePresetBrowserOpen)
{
    openEditor (EditorLayout::baseWidth, EditorLayout::baseHeight);
    showOnDesktop (*editor);
    const auto far = juce::Point<int> (1850, 1040);

    // Opened on the current preset: "User" expanded, its third take selected, the keys on the menu.
    step (centreOf (*editor, EditorLayout::presetBrowser), true);
    step (far, false);
    grabEditor ("browser-open.png");

    // Drums ("Default" is row 0, then User, Bass, Drums), the pointer on its second preset.
    step (categoryRow (3), true);
    step (presetRow (1, 3), false);
    grabEditor ("browser-drums-hover.png");

    // A heart: "Favorites" comes first, the rows move down one and the scroll bar shows; then the
    // wheel over the categories.
    const auto heart = presetRow (1, 3).withX (at (listLeft + menuWidth - heartFromListRight, 0).x);
    step (heart, true);
    step (categoryRow (2), false);
    XSession::get().wheel (-1);
    settle (stepMs);
    grabEditor ("browser-favourite-scrolled.png");

    // The category now under the second row opened, its list turned by the wheel under a resting
    // pointer.
    step (categoryRow (1), true);
    step (presetRow (4, 1), false);
    XSession::get().wheel (-1);
    settle (stepMs);
    grabEditor ("browser-list-scrolled.png");
}
