// The preset browser's two menu windows as a user meets them: real borderless windows on the X
// server, opened, scrolled, clicked and keyed with real X input.

#include "PresetWindowSupport.h"
#include "ProcessorHarness.h"

#include <X11/keysym.h>

#include <chrono>

using namespace gui;

namespace
{
class PresetBrowser : public PresetWindowTest
{
protected:
    // Default (0), user/u1 (1), Bass/b1 b2 (2), Keys/k1 k2 k3 (3), Pads/p1 (4); flat list Default,
    // u1, b1, b2, k1, k2, k3, p1.
    void makeFiveCategories()
    {
        writePreset ("user/u1.tvx");
        writePreset ("Bass/b1.tvx", { { "biasKnob", 0.25f } });
        writePreset ("Bass/b2.tvx", { { "biasKnob", 0.5f } });
        for (const auto* name : { "k1", "k2", "k3" })
            writePreset (juce::String ("Keys/") + name + ".tvx");
        writePreset ("Pads/p1.tvx");
    }

    // `count` categories: Default and folders C01, C02, ... with one preset each.
    void makeCategories (int count)
    {
        clearTree();
        for (int i = 1; i < count; ++i)
            writePreset (juce::String::formatted ("C%02d/c%02d.tvx", i, i));
    }

    // One category "Many" of `count` presets, holding the current one.
    void makeCategoryOf (int count)
    {
        clearTree();
        for (int i = 1; i <= count; ++i)
            writePreset (juce::String::formatted ("Many/m%02d.tvx", i));
        makeCurrent ("Many/m01.tvx");
    }

    void closeMenu()
    {
        selector().hideMenu();
        settle (30);
    }

    // Bright thumb pixels in the scroll bar's strip of a window, read from the screen.
    int thumbPixels (juce::Component& window)
    {
        const auto area = window.getScreenBounds().withTrimmedLeft (window.getWidth() - 12).reduced (0, 40);
        const auto image = XSession::get().grab (area);
        auto bright = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                bright += image.getPixelAt (x, y).getPerceivedBrightness() > 0.5f ? 1 : 0;
        return bright;
    }
};
} // namespace

TEST_F (PresetBrowser, OpensBelowTheNameOverADimmedWindowWithTheCurrentCategoryExpanded)
{
    makeFiveCategories();
    openEditor();
    makeCurrent ("Bass/b2.tvx");
    const EditorLayout::Place leftOfTheMenus { 0, 150, 200, 200 };
    const auto undimmed = meanLuminance (XSession::get().grab (areaOf (*editor, leftOfTheMenus)));

    openMenu();

    ASSERT_TRUE (menuIsOpen());
    EXPECT_EQ (menuState(), "open sel=2 exp=2 sub[b1 b2*] subsel=1 keys=menu");

    // Where the X server shows the two windows: below the name, and beside the open row.
    const auto bar = library().getScreenBounds();
    const auto shownMenu = XSession::get().areaOfWindow (windowOf (menu()));
    EXPECT_EQ (shownMenu, juce::Rectangle<int> (bar.getX(), bar.getBottom() + 5, 270, 50 + 38 * 5));
    EXPECT_EQ (XSession::get().areaOfWindow (windowOf (subMenu())),
               juce::Rectangle<int> (shownMenu.getRight() + 5, shownMenu.getY() + 36 + 38 * 2 - 7, 270, 2 * 32 + 14));
    EXPECT_EQ (XSession::get().focusedWindow(), windowOf (menu())) << "the keys go to the category menu";

    // The editor lies under the dimming layer: black at 0.6.
    const auto dimmed = meanLuminance (XSession::get().grab (areaOf (*editor, leftOfTheMenus)));
    EXPECT_NEAR (dimmed, 0.4 * undimmed, 0.02 * undimmed);
}

TEST_F (PresetBrowser, WindowHeightsAndScrollBarsFollowTheNumberOfRows)
{
    openEditor();

    struct Case { int categories; int height; bool scrollBar; };

    for (const auto& [categories, height, scrollBar] : { Case { 1, 88, false }, Case { 8, 350, false }, Case { 9, 350, true } })
    {
        makeCategories (categories);
        library().refresh();
        openMenu();
        ASSERT_TRUE (menuIsOpen()) << categories;
        EXPECT_EQ (XSession::get().areaOfWindow (windowOf (menu())).getHeight(), height) << categories;
        EXPECT_EQ (menu().getScrollBar().isVisible(), scrollBar) << categories;
        if (categories > 1)
        {
            EXPECT_EQ (thumbPixels (menu()) > 20, scrollBar) << categories;
        }
        closeMenu();
    }

    struct SubCase { int presets; int height; bool scrollBar; };

    for (const auto& [presets, height, scrollBar] : { SubCase { 8, 270, false }, SubCase { 9, 300, true } })
    {
        makeCategoryOf (presets);
        openMenu();
        ASSERT_TRUE (subMenu().isVisible()) << presets;
        EXPECT_EQ (XSession::get().areaOfWindow (windowOf (subMenu())).getHeight(), height) << presets;
        EXPECT_EQ (subMenu().getScrollBar().isVisible(), scrollBar) << presets;
        EXPECT_EQ (thumbPixels (subMenu()) > 20, scrollBar) << presets;
        closeMenu();
    }
}

TEST_F (PresetBrowser, TheWheelScrollsFiftyPixelsPerUnitAndStopsAtBothEnds)
{
    openEditor();
    // One notch of an X wheel is a vertical delta of 50 / 256.
    const auto notch = juce::roundToInt (50.0f * 50.0f / 256.0f);

    makeCategories (3);
    library().refresh();
    openMenu();
    XSession::get().moveTo (categoryRow (1));
    XSession::get().wheel (-3);
    EXPECT_EQ (menu().getScrollOffset(), 0) << "a list that fits does not move";
    closeMenu();

    makeCategories (12); // largest offset 12 x 38 - (350 - 36) = 142
    library().refresh();
    openMenu();
    XSession::get().moveTo (categoryRow (2));
    const auto top = XSession::get().grab (menu().getScreenBounds());
    XSession::get().wheel (-1);
    EXPECT_EQ (menu().getScrollOffset(), notch);
    EXPECT_GT (difference (XSession::get().grab (menu().getScreenBounds()), top), 1.0) << "the rows moved on screen";
    XSession::get().wheel (-30);
    EXPECT_EQ (menu().getScrollOffset(), 142);
    XSession::get().wheel (5);
    EXPECT_EQ (menu().getScrollOffset(), 142 - 5 * notch);
    XSession::get().wheel (30);
    EXPECT_EQ (menu().getScrollOffset(), 0);
    closeMenu();

    makeCategoryOf (12); // largest offset 12 x 32 + 14 - 300 = 98
    openMenu();
    XSession::get().moveTo (presetRow (1));
    settle (40);
    XSession::get().wheel (-2);
    EXPECT_EQ (subMenu().getScrollOffset(), 2 * notch);
    XSession::get().wheel (-30);
    EXPECT_EQ (subMenu().getScrollOffset(), 98);
    XSession::get().wheel (30);
    EXPECT_EQ (subMenu().getScrollOffset(), 0);
}

TEST_F (PresetBrowser, KeysMoveThroughBothWindowsAsTabled)
{
    makeFiveCategories();
    openEditor();
    makeCurrent ("Bass/b2.tvx");
    openMenu();
    XSession::get().moveTo (farFromEverything); // the keys alone

    struct Step { unsigned long key; const char* expected; };

    const Step steps[] = {
        { XK_Down, "open sel=3 exp=2 sub[b1 b2*] subsel=1 keys=menu" },
        { XK_Down, "open sel=4 exp=2 sub[b1 b2*] subsel=1 keys=menu" },
        { XK_Down, "open sel=4 exp=2 sub[b1 b2*] subsel=1 keys=menu" },   // on the last row
        { XK_Up, "open sel=3 exp=2 sub[b1 b2*] subsel=1 keys=menu" },
        { XK_Left, "open sel=3 exp=2 sub[b1 b2*] subsel=1 keys=menu" },   // used, does nothing
        { XK_Right, "open sel=3 exp=3 sub[k1 k2 k3] subsel=0 keys=sub" },
        { XK_Down, "open sel=3 exp=3 sub[k1 k2 k3] subsel=1 keys=sub" },
        { XK_Down, "open sel=3 exp=3 sub[k1 k2 k3] subsel=2 keys=sub" },
        { XK_Down, "open sel=3 exp=3 sub[k1 k2 k3] subsel=2 keys=sub" },
        { XK_Up, "open sel=3 exp=3 sub[k1 k2 k3] subsel=1 keys=sub" },
        { XK_Left, "open sel=3 exp=-1 keys=menu" },                       // back, on the row that was open
        { XK_Up, "open sel=2 exp=-1 keys=menu" },
        { XK_Right, "open sel=2 exp=2 sub[b1 b2*] subsel=1 keys=sub" },  // the current preset selected
        { XK_Right, "open sel=2 exp=2 sub[b1 b2*] subsel=1 keys=sub" },  // on the current preset: nothing
        { XK_Up, "open sel=2 exp=2 sub[b1 b2*] subsel=0 keys=sub" },
        { XK_Up, "open sel=2 exp=2 sub[b1 b2*] subsel=0 keys=sub" },
    };

    for (const auto& [key, expected] : steps)
    {
        XSession::get().typeKey (key);
        ASSERT_EQ (menuState(), expected);
    }

    XSession::get().typeKey (XK_Return);
    EXPECT_EQ (menuState(), "closed");
    EXPECT_EQ (store().getCurrentPresetName(), "b1");
    EXPECT_EQ (raw ("biasKnob"), 0.25f);

    // A choice by key is one undo step too; redo brings it back.
    XSession::get().click (centreOf (*editor, EditorLayout::undoButton));
    EXPECT_EQ (store().getCurrentPresetName(), "b2");
    XSession::get().click (centreOf (*editor, EditorLayout::redoButton));
    EXPECT_EQ (store().getCurrentPresetName(), "b1");

    // Right on another preset loads it; Return on the current one loads it again.
    openMenu();
    EXPECT_EQ (menuState(), "open sel=2 exp=2 sub[b1* b2] subsel=0 keys=menu");
    const unsigned long toSecondPreset[] = { XK_Down, XK_Right, XK_Left, XK_Up, XK_Right, XK_Down };
    for (const auto key : toSecondPreset)
        XSession::get().typeKey (key);
    ASSERT_EQ (menuState(), "open sel=2 exp=2 sub[b1* b2] subsel=1 keys=sub");
    XSession::get().typeKey (XK_Right);
    EXPECT_EQ (menuState(), "closed");
    EXPECT_EQ (store().getCurrentPresetName(), "b2");

    test::setParameter (*processor, "biasKnob", 0.9f);
    openMenu();
    const unsigned long intoTheOpenCategory[] = { XK_Down, XK_Right, XK_Left, XK_Up, XK_Right };
    for (const auto key : intoTheOpenCategory)
        XSession::get().typeKey (key);
    ASSERT_EQ (menuState(), "open sel=2 exp=2 sub[b1 b2*] subsel=1 keys=sub");
    XSession::get().typeKey (XK_Return);
    EXPECT_EQ (menuState(), "closed");
    EXPECT_EQ (raw ("biasKnob"), 0.5f) << "loaded again";

    // Escape closes everything, from either window.
    openMenu();
    XSession::get().typeKey (XK_Escape);
    EXPECT_EQ (menuState(), "closed");
    EXPECT_EQ (countPopupWindows(), 0);
    openMenu();
    XSession::get().typeKey (XK_Down);
    XSession::get().typeKey (XK_Right);
    ASSERT_EQ (menuState(), "open sel=3 exp=3 sub[k1 k2 k3] subsel=0 keys=sub");
    XSession::get().typeKey (XK_Escape);
    EXPECT_EQ (menuState(), "closed");
    EXPECT_EQ (countPopupWindows(), 0);
}

TEST_F (PresetBrowser, ClicksOnRowsOpenCategoriesAndChoosePresetsTheHeaderCloses)
{
    makeFiveCategories();
    openEditor();
    makeCurrent ("Bass/b2.tvx");
    openMenu();

    XSession::get().click (categoryRow (3));
    EXPECT_EQ (menu().getExpandedIndex(), 3);
    EXPECT_EQ (subMenu().getItems().size(), (size_t) 3);

    // The 7-pixel band above the first row belongs to it.
    XSession::get().click (subMenu().getScreenPosition() + juce::Point<int> (100, 3));
    EXPECT_EQ (menuState(), "closed");
    EXPECT_EQ (store().getCurrentPresetName(), "k1");
    EXPECT_EQ (countPopupWindows(), 0);

    openMenu();
    EXPECT_EQ (menu().getExpandedIndex(), 3);
    XSession::get().click (presetRow (2));
    EXPECT_EQ (store().getCurrentPresetName(), "k3");
    EXPECT_EQ (library().getSelector().getDisplayName(), "k3");

    openMenu();
    XSession::get().click (menu().getScreenPosition() + juce::Point<int> (100, 18)); // the header
    EXPECT_EQ (menuState(), "closed");
    EXPECT_EQ (store().getCurrentPresetName(), "k3");

    // Each choice is one undo step back to the preset and the settings before it.
    XSession::get().click (centreOf (*editor, EditorLayout::undoButton));
    EXPECT_EQ (store().getCurrentPresetName(), "k1");
    XSession::get().click (centreOf (*editor, EditorLayout::undoButton));
    EXPECT_EQ (store().getCurrentPresetName(), "b2");
    EXPECT_EQ (raw ("biasKnob"), 0.5f);

    openMenu();
    XSession::get().click (centreOf (*editor, EditorLayout::presetBrowser)); // lands on the dimming
    EXPECT_EQ (menuState(), "closed");
    EXPECT_EQ (findComponent<DimmedOverlay2> (*editor), nullptr);
}

TEST_F (PresetBrowser, APressOutsideClosesWithinOneWatchTickADragFromInsideDoesNot)
{
    makeCategories (12);
    openEditor();
    library().refresh();

    openMenu();
    ASSERT_TRUE (menuIsOpen());
    XSession::get().moveTo (farFromEverything);
    settle (60);
    const auto pressed = std::chrono::steady_clock::now();
    XSession::get().press();

    while (menuIsOpen() && std::chrono::steady_clock::now() - pressed < std::chrono::milliseconds (500))
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);

    const auto took = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - pressed);
    XSession::get().release();
    EXPECT_FALSE (menuIsOpen());
    // The watch looks every 50 ms; the close typically follows within 50 to 70 ms, but on a loaded
    // two-core machine (or a sanitized Debug build) a tick now and then comes late: three ticks.
    EXPECT_LT (took.count(), 3 * ModernPresetSelector::watchIntervalMs);
    EXPECT_EQ (findComponent<DimmedOverlay2> (*editor), nullptr);
    EXPECT_EQ (countPopupWindows(), 0);

    // The scroll bar's thumb dragged down and out of the window, released far outside.
    openMenu();
    const auto thumb = menu().getScrollBar().getScreenBounds().getCentre().withY (menu().getScrollBar().getScreenY() + 20);
    XSession::get().drag (thumb, farFromEverything.withY (thumb.y + 400), 30);
    settle (120);
    EXPECT_TRUE (menuIsOpen());
    EXPECT_EQ (menu().getScrollOffset(), 142);

    // A press that starts on a category row and leaves the windows.
    XSession::get().drag (categoryRow (5), farFromEverything, 30);
    settle (120);
    EXPECT_TRUE (menuIsOpen());

    // The next press outside closes it (held as long as a hand holds a click; the watch looks at
    // the buttons every 50 ms).
    XSession::get().moveTo (farFromEverything);
    XSession::get().press();
    settle (80);
    XSession::get().release();
    EXPECT_FALSE (menuIsOpen());
}

TEST_F (PresetBrowser, AHeartClickTogglesTheFavouriteRebuildsTheRowsAndKeepsTheOpenRow)
{
    makeFiveCategories();
    openEditor();
    makeCurrent ("Bass/b2.tvx");
    openMenu();
    ASSERT_EQ (menuState(), "open sel=2 exp=2 sub[b1 b2*] subsel=1 keys=menu");
    const auto favorites = root.getChildFile ("Favorites.txt");

    // "Favorites" appears in front: the open row 2 now shows "user".
    XSession::get().click (heartOf (0));
    EXPECT_EQ (favorites.loadFileAsString(), "Bass/b1.tvx\r\n");
    EXPECT_EQ (menu().getCategories().front().name, "Favorites");
    EXPECT_EQ (menu().getExpandedIndex(), 2);
    EXPECT_EQ (subMenu().getItems().front().name, "u1");
    EXPECT_EQ (menu().getHeight(), 50 + 38 * 6) << "the new row is not cut off";
    EXPECT_EQ (XSession::get().areaOfWindow (windowOf (menu())).getHeight(), 50 + 38 * 6);

    // Its heart shows filled (0xffff6b6b) in the "Favorites" row and in the Bass rows.
    XSession::get().click (categoryRow (0));
    ASSERT_EQ (menu().getExpandedIndex(), 0);
    ASSERT_EQ (subMenu().getItems().size(), (size_t) 1);
    EXPECT_TRUE (subMenu().getItems().front().favorite);
    // (Below the heart's middle: its cleft lies above.)
    const auto heartCentre = XSession::get().grab ({ heartOf (0).x, heartOf (0).y + 4, 1, 1 }).getPixelAt (0, 0);
    EXPECT_GT (heartCentre.getRed(), 200);
    EXPECT_LT (heartCentre.getGreen(), 130);
    const auto iconCentre = XSession::get().grab ({ menu().getScreenX() + 25, categoryRow (0).y + 5, 1, 1 }).getPixelAt (0, 0);
    EXPECT_GT (iconCentre.getRed(), 200) << "the heart icon of the category";
    EXPECT_LT (iconCentre.getGreen(), 130);

    // The last favourite goes: so does "Favorites", and row 0 is "Default".
    XSession::get().click (heartOf (0));
    EXPECT_EQ (favorites.loadFileAsString(), "");
    EXPECT_EQ (menu().getCategories().front().name, "Default");
    EXPECT_EQ (menu().getExpandedIndex(), 0);
    EXPECT_EQ (subMenu().getItems().front().name, "Default");
    EXPECT_EQ (menu().getHeight(), 50 + 38 * 5);

    // A heart of a preset whose file has gone does nothing.
    XSession::get().click (categoryRow (4));
    root.getChildFile ("Pads/p1.tvx").deleteFile();
    XSession::get().click (heartOf (0));
    EXPECT_EQ (favorites.loadFileAsString(), "");
    EXPECT_TRUE (menuIsOpen());
}

TEST_F (PresetBrowser, FavoritesAppearingInAFullMenuBringsTheScrollBar)
{
    makeCategories (8);
    openEditor();
    makeCurrent ("C03/c03.tvx");
    openMenu();
    ASSERT_EQ (menu().getHeight(), 350);
    ASSERT_FALSE (menu().getScrollBar().isVisible());

    XSession::get().click (heartOf (0));
    EXPECT_EQ (menu().getCategories().size(), (size_t) 9);
    EXPECT_TRUE (menu().getScrollBar().isVisible()) << "the ninth row is within reach";
    EXPECT_GT (thumbPixels (menu()), 20);

    XSession::get().moveTo (categoryRow (4));
    XSession::get().wheel (-30);
    EXPECT_EQ (menu().getScrollOffset(), 9 * 38 - (350 - 36));

    // "Favorites", scrolled mostly out of view, holds c03: its heart empties the list again.
    XSession::get().click (menu().getScreenPosition() + juce::Point<int> (100, 36 + 4));
    ASSERT_EQ (menu().getExpandedIndex(), 0);
    ASSERT_EQ (subMenu().getItems().front().name, "c03");
    XSession::get().click (heartOf (0));
    EXPECT_EQ (menu().getCategories().size(), (size_t) 8);
    EXPECT_FALSE (menu().getScrollBar().isVisible());
    EXPECT_EQ (menu().getScrollOffset(), 0);
}

TEST_F (PresetBrowser, FavoritesAppearsWhenTheListGainsAnEntryAndGoesWhenItIsEmpty)
{
    makeFiveCategories();
    openEditor();
    makeCurrent ("Keys/k2.tvx");

    openMenu();
    EXPECT_EQ (menu().getCategories().front().name, "Default");
    EXPECT_EQ (menu().getExpandedIndex(), 3);
    closeMenu();

    // The preset bar's heart marks the current preset; the menu then opens "Favorites", first.
    XSession::get().click (centreOf (*editor, EditorLayout::heartButton));
    openMenu();
    EXPECT_EQ (menu().getCategories().front().name, "Favorites");
    EXPECT_EQ (menuState(), "open sel=0 exp=0 sub[k2*+] subsel=0 keys=menu");
    closeMenu();

    XSession::get().click (centreOf (*editor, EditorLayout::heartButton));
    openMenu();
    EXPECT_EQ (menu().getCategories().front().name, "Default");
    EXPECT_EQ (menu().getExpandedIndex(), 3);
}

TEST_F (PresetBrowser, APointerRestingWhereTheListOpensIsHighlightedWithoutTheKeys)
{
    makeFiveCategories();
    openEditor();
    makeCurrent ("Bass/b2.tvx");
    openMenu();
    ASSERT_TRUE (menu().hasKeyboardFocus (true));

    // Where the list of row 3 will show its second preset.
    const auto listTop = menu().getScreenY() + 36 + 38 * 3 - 7;
    XSession::get().moveTo ({ menu().getScreenBounds().getRight() + 5 + 100, listTop + 7 + 32 + 16 });
    settle (30);

    menu().showSubMenu (3);
    for (auto waitedMs = 0; subMenu().getHoveredIndex() != 1 && waitedMs < 1000; waitedMs += 15)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (15);
    EXPECT_EQ (subMenu().getHoveredIndex(), 1);
    EXPECT_TRUE (menu().hasKeyboardFocus (true));
}

TEST_F (PresetBrowser, ClosingTheEditorTakesTheMenuWindowsAndTheDimmingWithIt)
{
    makeFiveCategories();
    openEditor();
    makeCurrent ("Bass/b2.tvx");
    const auto popupsBefore = countPopupWindows();

    openMenu();
    ASSERT_EQ (countPopupWindows(), popupsBefore + 2);
    closeEditor();
    EXPECT_EQ (countOnDesktop<ModernPresetMenu>(), 0);
    EXPECT_EQ (countOnDesktop<PresetSubMenu>(), 0);
    EXPECT_EQ (countPopupWindows(), popupsBefore);

    // Closed in the same moment it opened: the opening's deferred calls find nothing to act on.
    openEditor();
    selector().showMenu();
    closeEditor();
    settle (100);
    EXPECT_EQ (countPopupWindows(), popupsBefore);

    // A host that hides the window instead: the menu closes within a watch tick.
    openEditor();
    openMenu();
    ASSERT_TRUE (menuIsOpen());
    editor->setVisible (false);
    const auto hidden = std::chrono::steady_clock::now();
    while (menuIsOpen() && std::chrono::steady_clock::now() - hidden < std::chrono::milliseconds (500))
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    EXPECT_LT (std::chrono::steady_clock::now() - hidden, std::chrono::milliseconds (3 * ModernPresetSelector::watchIntervalMs));
    EXPECT_FALSE (menuIsOpen());
    EXPECT_EQ (countPopupWindows(), popupsBefore);
}
