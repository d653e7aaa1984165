/*
 * Builds the preset-window test fixture and the helpers the browser tests call. Set-up wipes the
 * preset tree inside the test HOME and makes a processor on it whose file chooser does nothing.
 * Tear-down closes the editor before dropping the processor. The editor, browser and menu are
 * reached through lookups that throw when absent, so a missing piece fails the test instead of
 * dereferencing null. Screen points come from the menus' own geometry minus their scroll offsets,
 * and menuState flattens selection, expansion, sub-menu rows and keyboard focus into one
 * comparable string.
 */
#include "PresetWindowSupport.h"

#include "ProcessorHarness.h"

#include <cstdlib>

namespace gui
{
namespace
{
// Time allowed after the opening click before a test reads the menu.
constexpr int openingMs = 250; // the menu's deferred calls and its first paint

juce::File presetRootInTestHome()
{
    const auto home = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
    const auto folder = home.getChildFile ("preset-tree");

    // These tests delete what they find: only ever inside the temporary HOME of the test run.
    if (! home.getFileName().startsWith ("tavorin-test-home-"))
        std::abort();

    return folder;
}
} // namespace

void PresetWindowTest::SetUp()
{
    removeEditorSettings();
    root = presetRootInTestHome();
    // Deleted before the processor is made, so the processor never reads presets left by an
    // earlier test.
    root.deleteRecursively();
    processor = std::make_unique<GuipluginAudioProcessor> (root, FactoryPresetInstall::never);
    // A vanished file is never answered here: no dialog of the system may open.
    store().setFileChooser ([] (const juce::String&, const juce::File&, const juce::String&,
                                ProcessorPresetManager::ChosenFileFunction) {});
}

void PresetWindowTest::TearDown()
{
    // The editor is built on a reference to the processor, so it goes first.
    closeEditor();
    processor.reset();
    settle (20);
    removeEditorSettings();
    // Parks the pointer so the next test does not begin with something hovered.
    XSession::get().moveTo (farFromEverything);
}

void PresetWindowTest::openEditor()
{
    editor = std::make_unique<GuipluginAudioProcessorEditor> (*processor);
    editor->setSize (EditorLayout::baseWidth, EditorLayout::baseHeight);
    showOnDesktop (*editor);
}

void PresetWindowTest::closeEditor()
{
    editor.reset();
    // Lets the calls queued by the editor's destruction run before the test goes on.
    settle (50);
}

juce::File PresetWindowTest::writePreset (const juce::String& relativePath,
                                          std::initializer_list<std::pair<const char*, float>> values)
{
    static const juce::Identifier idProperty ("id"), valueProperty ("value");
    const auto file = root.getChildFile (relativePath);

    // Starts from the processor's whole current state, so every parameter not named in `values`
    // keeps its present value.
    auto tree = processor->getState().copyState();
    tree.setProperty (store().getCurrentPresetId(), file.getFileNameWithoutExtension(), nullptr);
    tree.setProperty (store().getPresetModifiedId(), false, nullptr);

    for (const auto& [id, value] : values)
        tree.getChildWithProperty (idProperty, juce::String (id)).setProperty (valueProperty, value, nullptr);

    // Creates the category folder, and any folders above it, on first use.
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (ProcessorPresetManager::writePresetFile (tree, file)) << relativePath;
    return file;
}

void PresetWindowTest::makeCurrent (const juce::String& relativePath)
{
    store().loadPreset (root.getChildFile (relativePath));

    // Before openEditor there is no editor, and library() would search a null one.
    if (editor != nullptr)
        library().refresh();
}

void PresetWindowTest::clearTree()
{
    // Only the top level is listed; deleting a folder removes the presets inside it.
    for (const auto& entry : root.findChildFiles (juce::File::findFilesAndDirectories, false))
        if (entry.getFileName() != "Default.tvx")
            entry.deleteRecursively();

    // The favourites file at the root was deleted above, so reloading leaves the list empty.
    store().getFavoritesManager().loadFavorites();
}

ModernPresetSelectorWrapper& PresetWindowTest::library()
{
    auto* found = findComponent<ModernPresetSelectorWrapper> (*editor);

    if (found == nullptr)
        throw std::runtime_error ("the editor shows no preset browser");

    return *found;
}

ModernPresetMenu& PresetWindowTest::menu()
{
    if (selector().getMenu() == nullptr)
        throw std::runtime_error ("the menu was never opened");

    return *selector().getMenu();
}

void PresetWindowTest::openMenu()
{
    XSession::get().click (centreOf (*editor, EditorLayout::presetBrowser));
    settle (openingMs);
}

juce::Point<int> PresetWindowTest::categoryRow (int row)
{
    auto& m = menu();
    // The centre of a row in screen coordinates. With a header of 36 and rows of 38, row 2 at
    // scroll offset 0 lies 36 + 76 + 19 = 131 pixels below the menu's top.
    return m.getScreenPosition() + juce::Point<int> (m.getWidth() / 2, m.headerHeight + m.rowHeight * row + m.rowHeight / 2 - m.getScrollOffset());
}

juce::Point<int> PresetWindowTest::presetRow (int row)
{
    auto& sub = subMenu();
    // Left of the heart and the badge, on the name.
    return sub.getScreenPosition() + juce::Point<int> (100, sub.padding + sub.itemHeight * row + sub.itemHeight / 2 - sub.getScrollOffset());
}

juce::Point<int> PresetWindowTest::heartOf (int row)
{
    auto& sub = subMenu();
    // heartArea is in the sub-menu's own coordinates, so the screen position is added.
    return sub.getScreenPosition() + sub.heartArea (row).getCentre().roundToInt();
}

juce::String PresetWindowTest::menuState()
{
    // Checked first, so a closed menu reads "closed" without calling menu(), which throws if the
    // menu never opened.
    if (! menuIsOpen())
        return "closed";

    auto& m = menu();
    auto& sub = subMenu();
    juce::String state;
    state << "open sel=" << m.getSelectedIndex() << " exp=" << m.getExpandedIndex();

    if (sub.isVisible())
    {
        juce::StringArray rows;

        for (const auto& item : sub.getItems())
            rows.add (item.name + (item.isCurrent ? "*" : "") + (item.favorite ? "+" : ""));

        state << " sub[" << rows.joinIntoString (" ") << "] subsel=" << sub.getSelectedIndex();
    }

    // The menu is asked first; "none" means neither window holds the keys.
    const auto keys = m.hasKeyboardFocus (true) ? "menu" : sub.hasKeyboardFocus (true) ? "sub" : "none";
    state << " keys=" << keys;
    return state;
}

float PresetWindowTest::raw (const char* parameterId)
{
    return test::rawParameter (*processor, parameterId);
}

//==============================================================================
unsigned long windowOf (juce::Component& component)
{
    auto* peer = component.getPeer();
    // 0 for a component with no peer, that is, one not on the desktop.
    return peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}

int countPopupWindows()
{
    auto count = 0;

    // Only windows flagged as pop-ups count, so the editor's own window is left out.
    for (const auto& window : XSession::get().topLevelWindows())
        count += window.isPopup ? 1 : 0;

    return count;
}
} // namespace gui
