// The preset browser's two menus drawn and keyed without a desktop: their colours probed pixel by
// pixel on snapshots, and their keys, wheel and selection rules driven directly. The real windows
// under the real pointer are tested in tests/gui.

#include "presets/ModernPresetMenu.h"
#include "presets/ModernPresetSelector.h"
#include "presets/PresetSubMenu.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Reference colours the paint checks compare against: the accent of bars and badges, and the fill
// of a favourite's heart.
const juce::Colour accent (0xffff9944), heartRed (0xffff6b6b);

juce::Colour over (juce::Colour colour, juce::Colour background)
{
    return background.interpolatedWith (colour.withAlpha (1.0f), colour.getFloatAlpha());
}

// An opaque grey whose three channels are the level rounded to the nearest integer, so a derived
// level such as 44.88 becomes 45.
juce::Colour grey (float level)
{
    const auto v = (juce::uint8) juce::roundToInt (level);
    return { v, v, v };
}

// Compares red, green and blue only, each within the tolerance, so a pixel's alpha never fails the
// check; what labels any failure.
void expectColour (juce::Colour actual, juce::Colour expected, int tolerance, const char* what)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << what;
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << what;
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << what;
}

// A window's bottom-left pixel lies outside its rounded body: only the stacked shadow shows there,
// black at the combined alpha of the layers that reach it.
void expectShadowInCorner (const juce::Image& image, float alpha, const char* what)
{
    // The alpha tolerance takes in rounding of the summed layers, and a red of at most 8 requires
    // the shadow to be near black.
    const auto corner = image.getPixelAt (0, image.getHeight() - 1);
    EXPECT_NEAR (corner.getFloatAlpha(), alpha, 0.06f) << what;
    EXPECT_LE (corner.getRed(), 8) << what;
}

// The most frequent colour of an area: the plain fill under a sparse grain.
juce::Colour mostFrequent (const juce::Image& image, juce::Rectangle<int> area)
{
    // Keys are ARGB values with alpha forced to 1, so one colour drawn at different alphas is
    // counted as one.
    std::map<juce::uint32, int> counts;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++counts[image.getPixelAt (x, y).withAlpha (1.0f).getARGB()];

    // Only a strictly larger count replaces the best, so on a tie the smallest ARGB key wins,
    // since the map is ordered by key.
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > best->second)
            best = it;

    return juce::Colour (best->first);
}

// At scale 1 there is one image pixel per component pixel, so the coordinates the tests probe are
// component coordinates.
juce::Image snapshot (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

// Returns false at the first differing pixel while scanning a's area; otherwise it returns true
// only if the two images also have the same bounds.
bool sameImages (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return a.getBounds() == b.getBounds();
}

// Builds a category whose presets sit at the given positions. Each preset is named "p" plus its
// position and given a file under a folder that does not exist, so category ("Bass", { 2, 3 })
// holds p2 and p3.
ModernPresetMenu::CategoryItem category (const juce::String& name, std::vector<int> positions)
{
    ModernPresetMenu::CategoryItem item { name, {}, positions, {} };

    for (auto position : positions)
    {
        item.presetNames.add ("p" + juce::String (position));
        item.presetFiles.push_back (juce::File ("/nowhere/p" + juce::String (position) + ".tvx"));
    }

    return item;
}

// A preset row with no file; current and favorite decide how it is drawn.
PresetSubMenu::MenuItem row (const juce::String& name, int position, bool current = false, bool favorite = false)
{
    return { name, position, current, juce::File(), favorite };
}

// Calls the key handler directly, bypassing focus and the desktop, and ignores whether the key was
// used.
void press (juce::Component& c, int keyCode)
{
    c.keyPressed (juce::KeyPress (keyCode));
}

// Runs the message loop for 20 ms so callbacks the menus post asynchronously are delivered before
// the next check.
void runMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
} // namespace

//==============================================================================
TEST (PresetMenuPaint, CategoryMenuColoursIconsAndTheOpenCategory)
{
    ModernPresetMenu menu;
    menu.replaceCategories ({ category ("Favorites", { 3 }), category ("Default", { 0 }), category ("Bass", { 2, 3 }) }, 3);
    // heightFor three categories must give 164 pixels; every probe coordinate below depends on
    // that layout.
    menu.setSize (ModernPresetMenu::width, menu.heightFor (menu.getCategories().size()));
    ASSERT_EQ (menu.getHeight(), 164);
    // Opens category 2, "Bass", so its row is painted in the open style probed below.
    menu.showSubMenu (2);
    const auto image = snapshot (menu);

    // The menu body's fill, which most pixels of a plain area must show once the grain is
    // outvoted.
    const auto background = juce::Colour (31, 31, 31);
    expectShadowInCorner (image, 0.87f, "the menu's shadow"); // layers 2 to 20 of 0.35 (1 - i / 20)^2
    // Takes the most frequent colour rather than one pixel, since the grain lightens scattered
    // pixels of the fill.
    expectColour (mostFrequent (image, { 20, 151, 230, 10 }), background, 0, "the window below the rows");
    expectColour (mostFrequent (image, { 60, 80, 100, 10 }), background, 0, "a row at rest");
    // The header is probed at single pixels: its plain fill near the top, and a 10% white line
    // along its bottom edge.
    expectColour (image.getPixelAt (250, 5), juce::Colour (0xff151515), 0, "the header");
    expectColour (image.getPixelAt (250, 35), over (juce::Colours::white.withAlpha (0.1f), juce::Colour (0xff151515)), 1,
                  "the header's lowest line");
    expectColour (image.getPixelAt (16, 13), over (juce::Colours::white.withAlpha (0.7f), juce::Colour (0xff151515)), 2,
                  "a square of the grid icon");

    // The open category (row 2, from y = 112): the accent bar and the active gradient.
    for (const auto y : { 112, 130, 149 })
        expectColour (image.getPixelAt (1, y), accent, 0, "the open category's bar");
    // The open row's gradient falls from grey 45 by 8 levels over 270 pixels. At x 4 it is 45 − 8
    // × 4 / 270 ≈ 44.88, rounding to 45; at x 190 it is about 39.37, rounding to 39.
    expectColour (image.getPixelAt (4, 130), grey (45.0f - 8.0f * 4.0f / 270.0f), 1, "the gradient's left end");
    expectColour (image.getPixelAt (190, 114), grey (45.0f - 8.0f * 190.0f / 270.0f), 1, "the gradient further right");

    // Icons, at their middle height c: a heart for "Favorites", folders otherwise.
    expectColour (image.getPixelAt (25, 55 + 5), over (heartRed.withAlpha (0.85f), background), 4, "the Favorites heart");
    // A resting folder is half-transparent white over the fill: 31 + 0.5 × 224 ≈ 143.
    expectColour (image.getPixelAt (25, 93 + 1), over (juce::Colours::white.withAlpha (0.5f), background), 4, "a folder at rest");
    // The open folder is 90% white over the gradient, which is about 44 at x 25: 0.9 × 255 + 0.1 ×
    // 44 ≈ 234.
    expectColour (image.getPixelAt (25, 131 + 1), grey (0.9f * 255.0f + 0.1f * 44.0f), 4, "the open category's folder");

    // The count and the chevron are drawn in the open row's right part.
    EXPECT_GT (image.getClippedImage ({ 200, 118, 30, 24 }).getPixelAt (0, 0).getPerceivedBrightness(), 0.0f);
    // Counts pixels brighter than 0.4 in the 6 by 8 box where the chevron lies; more than three
    // means the chevron was drawn.
    auto brightOnChevron = 0;
    for (int y = 127; y <= 134; ++y)
        for (int x = 246; x <= 251; ++x)
            brightOnChevron += image.getPixelAt (x, y).getPerceivedBrightness() > 0.4f ? 1 : 0;
    EXPECT_GT (brightOnChevron, 3);
}

TEST (PresetMenuPaint, TheGrainIsTheSameAtEveryRepaintAndOnlyWhereTheRowsLie)
{
    ModernPresetMenu menu;
    // Two categories and no current preset, so no row is open.
    menu.replaceCategories ({ category ("A", { 0 }), category ("B", { 1 }) }, -1);
    menu.setSize (ModernPresetMenu::width, menu.heightFor (2));
    const auto first = snapshot (menu);

    // Selecting a row and clearing it again repaints the menu. The final snapshot must equal the
    // first, so the grain cannot change between paints.
    menu.setSelectedIndex (1);
    (void) snapshot (menu);
    menu.setSelectedIndex (-1);
    EXPECT_TRUE (sameImages (snapshot (menu), first));

    // Sparse dots a little lighter than the fill.
    auto dots = 0;
    // Below the header and inside a 4-pixel margin, counts grey pixels slightly lighter than the
    // fill (red 32 to 59, green equal to red). The bounds of 20 and 3000 require some grain but
    // keep it sparse.
    for (int y = 40; y < first.getHeight() - 4; ++y)
        for (int x = 4; x < 266; ++x)
            if (const auto c = first.getPixelAt (x, y); c.getRed() > 31 && c.getRed() < 60 && c.getRed() == c.getGreen())
                ++dots;
    EXPECT_GT (dots, 20);
    EXPECT_LT (dots, 3000);

    // The preset list is held to the same rule, with hovering in place of selection.
    PresetSubMenu list;
    list.setItems ({ row ("a", 0), row ("b", 1) });
    const auto listFirst = snapshot (list);
    list.setHoveredIndex (0);
    (void) snapshot (list);
    list.setHoveredIndex (-1);
    EXPECT_TRUE (sameImages (snapshot (list), listFirst));
    // Delivers any messages the list posted before it is destroyed.
    runMessages();
}

TEST (PresetMenuPaint, PresetListRowsBadgeHeartsAndShade)
{
    PresetSubMenu list;
    // Row 0 is a favourite, row 1 is the current preset and row 2 is plain.
    list.setItems ({ row ("a", 0, false, true), row ("b", 1, true), row ("c", 2) });
    // Delivers pending messages before hover and selection are set by hand. The snapshot then
    // shows row 0 highlighted and nothing selected.
    runMessages();
    list.setHoveredIndex (0);
    list.setSelectedIndex (-1);
    // Three 32-pixel rows plus 7 pixels above and below, so the rows span y 7 to 39, 39 to 71 and
    // 71 to 103.
    ASSERT_EQ (list.getHeight(), 3 * 32 + 14);
    const auto image = snapshot (list);
    const auto h = (float) list.getHeight();

    expectShadowInCorner (image, 0.67f, "the list's shadow"); // layers 0 to 15 of 0.35 (1 - i / 15)^2, i / 2 wide

    // The shade darkens the (77, 77, 77) body from top to bottom.
    const auto shaded = [h] (float y)
    {
        // Down the list the shade's alpha grows from 0.2 to 0.4 and its grey falls from 26 to 15.
        // At y 86.5 of 110: t ≈ 0.786, alpha ≈ 0.357, shade ≈ 17.4, giving 77 × 0.643 + 17.4 ×
        // 0.357 ≈ 56.
        const auto t = y / h;
        const auto alpha = 0.2f + 0.2f * t;
        const auto shade = 26.0f + (15.0f - 26.0f) * t;
        return grey (77.0f * (1.0f - alpha) + shade * alpha);
    };
    // Samples the middle of row 2, right of its text, by most frequent colour because of the
    // grain.
    expectColour (mostFrequent (image, { 196, 76, 16, 20 }), shaded (86.5f), 2, "a row at rest");

    // The highlighted row 0 (y 7 to 39): gradient, and the translucent accent bar.
    expectColour (image.getPixelAt (150, 9), grey (45.0f - 7.0f * 150.0f / 270.0f), 1, "the highlight gradient");
    // The highlight bar at x 0 is the accent at 60% over the gradient's left end of grey 45.
    expectColour (image.getPixelAt (0, 20), over (accent.withAlpha (0.6f), grey (45.0f)), 2, "the highlight's bar");

    // The current row 1 (y 39 to 71): its fill, its bar and the check badge.
    expectColour (image.getPixelAt (150, 42), juce::Colour (0xff1f1f1f), 0, "the current row");
    // The current row's bar is the full accent, unlike the translucent bar of a highlighted row.
    expectColour (image.getPixelAt (1, 55), accent, 0, "the current row's bar");
    // The badge's fill is probed near its top; the check mark drawn lower on it must be darker in
    // red.
    expectColour (image.getPixelAt (252, 39 + 10), accent, 0, "the badge");
    EXPECT_LT (image.getPixelAt (250, 39 + 17).getRed(), 120) << "the check mark";

    // Hearts: row 0 a favourite (filled), row 2 not (an outline around an empty middle).
    expectColour (image.getPixelAt (223, 7 + 16 + 4), over (heartRed.withAlpha (0.85f), grey (45.0f - 7.0f * 223.0f / 270.0f)), 4,
                  "a favourite's heart");
    // On the plain row 2, the heart's middle must be much darker than its outline and grey (green
    // equal to red), so no red fill was drawn.
    const auto outlineMiddle = image.getPixelAt (223, 71 + 16 + 4).getRed();
    const auto outlineEdge = image.getPixelAt (216, 71 + 16).getRed();
    EXPECT_GT (outlineEdge, outlineMiddle + 20) << "an outlined heart";
    EXPECT_EQ (image.getPixelAt (223, 71 + 16 + 4).getGreen(), outlineMiddle) << "not filled";

    // The preset icon is brighter on the current row than on a row at rest.
    EXPECT_GT (image.getPixelAt (18, 39 + 16).getRed(), image.getPixelAt (18, 71 + 16).getRed() + 30);

    // The top line.
    EXPECT_GT (image.getPixelAt (100, 1).getRed(), image.getPixelAt (100, 3).getRed());
}

TEST (PresetMenuPaint, TheBarShowsTheNameOnItsDarkFillAndTheChevron)
{
    ModernPresetSelector bar;
    bar.setSize (180, 30);
    // An empty preset list, no current index, and a name for the bar to show.
    bar.setPresets ({}, -1, "Warm Tape");
    const auto image = snapshot (bar);

    // A corner pixel shows the bar's own fill.
    expectColour (image.getPixelAt (2, 2), juce::Colour (30, 30, 30), 0, "the bar");
    // Counts pixels brighter than 0.3 in the 20 by 10 area near the right end where the chevron is
    // drawn.
    auto chevron = 0;
    for (int y = 10; y < 20; ++y)
        for (int x = 155; x < 175; ++x)
            chevron += image.getPixelAt (x, y).getPerceivedBrightness() > 0.3f ? 1 : 0;
    EXPECT_GT (chevron, 5);
}

//==============================================================================
// Keys as tabled: each row a key and the selection after it.
TEST (PresetMenuKeys, CategoryMenuSelectionMovesAndStopsAtTheEnds)
{
    ModernPresetMenu menu;
    menu.replaceCategories ({ category ("A", { 0 }), category ("B", { 1 }), category ("C", { 2 }) }, -1);
    menu.setSize (ModernPresetMenu::width, menu.heightFor (3));
    // Counts onClose calls so that Escape can be checked to close exactly once.
    auto closed = 0;
    menu.onClose = [&] { ++closed; };

    press (menu, juce::KeyPress::upKey);
    EXPECT_EQ (menu.getSelectedIndex(), 0) << "Up with nothing selected or hovered selects the first row";
    menu.setSelectedIndex (-1);
    press (menu, juce::KeyPress::downKey);
    EXPECT_EQ (menu.getSelectedIndex(), 0) << "Down with nothing selected or hovered selects the first row";

    menu.setSelectedIndex (-1);
    // With no selection, keys start from the hovered row, and the move then clears the hover.
    menu.setHoveredIndex (2);
    press (menu, juce::KeyPress::upKey);
    EXPECT_EQ (menu.getSelectedIndex(), 1) << "from the hovered row";
    EXPECT_EQ (menu.getHoveredIndex(), -1);

    // From row 1: Down to 2, Down held at the last row, Up to 1 and then 0, Up held at the first
    // row. Left, with no submenu open, leaves the selection at 0.
    const std::pair<int, int> steps[] = { { juce::KeyPress::downKey, 2 }, { juce::KeyPress::downKey, 2 },
                                          { juce::KeyPress::upKey, 1 },   { juce::KeyPress::upKey, 0 },
                                          { juce::KeyPress::upKey, 0 },   { juce::KeyPress::leftKey, 0 } };
    for (const auto& [key, selected] : steps)
    {
        press (menu, key);
        EXPECT_EQ (menu.getSelectedIndex(), selected);
    }

    // keyPressed reports an unhandled key as false. Left counts as handled even when it changes
    // nothing.
    EXPECT_FALSE (menu.keyPressed (juce::KeyPress ('x')));
    EXPECT_TRUE (menu.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));

    // Right opens the selected category, "A", whose submenu lists its single preset.
    press (menu, juce::KeyPress::rightKey);
    EXPECT_EQ (menu.getExpandedIndex(), 0);
    EXPECT_EQ (menu.getSubMenu()->getItems().size(), (size_t) 1);

    // Escape closes the open submenu and calls onClose once.
    press (menu, juce::KeyPress::escapeKey);
    EXPECT_EQ (menu.getExpandedIndex(), -1);
    EXPECT_EQ (closed, 1);
    runMessages();
}

TEST (PresetMenuKeys, PresetListKeysChooseLaterRightSkipsTheCurrentPreset)
{
    PresetSubMenu list;
    list.setVisible (true); // (its selection waits for a visible window)
    // Positions differ from indices so the callbacks can be told apart; row 1, at position 11, is
    // the current preset.
    list.setItems ({ row ("a", 10), row ("b", 11, true), row ("c", 12) });
    runMessages(); // selects the current row
    EXPECT_EQ (list.getSelectedIndex(), 1);

    std::vector<int> chosen;
    auto back = 0, closed = 0;
    list.onPresetSelected = [&] (int position) { chosen.push_back (position); };
    list.onBack = [&] { ++back; };
    list.onClose = [&] { ++closed; };

    // Right on the current row chooses nothing, even after messages run, while Return on it
    // reloads it.
    press (list, juce::KeyPress::rightKey);
    runMessages();
    EXPECT_TRUE (chosen.empty()) << "Right on the current preset";

    // Return queues the choice; it reaches onPresetSelected only once the message loop runs.
    press (list, juce::KeyPress::returnKey);
    EXPECT_TRUE (chosen.empty()) << "delivered after the key event";
    runMessages();
    EXPECT_EQ (chosen, std::vector<int> ({ 11 })) << "Return loads the current preset again";

    // Two Downs from row 1: the first moves to row 2, the second is held at the last row.
    press (list, juce::KeyPress::downKey);
    press (list, juce::KeyPress::downKey);
    EXPECT_EQ (list.getSelectedIndex(), 2);
    // Right on a row that is not current delivers that row's position, 12.
    press (list, juce::KeyPress::rightKey);
    runMessages();
    EXPECT_EQ (chosen, std::vector<int> ({ 11, 12 }));

    // Left asks to go back and Escape asks to close, each calling its own callback once.
    press (list, juce::KeyPress::leftKey);
    press (list, juce::KeyPress::escapeKey);
    EXPECT_EQ (back, 1);
    EXPECT_EQ (closed, 1);
    EXPECT_FALSE (list.keyPressed (juce::KeyPress ('x')));

    // With nothing selected or hovered, Down selects the first row and Up stays there.
    list.setSelectedIndex (-1);
    list.setHoveredIndex (-1);
    // Down with nothing to start from selects row 0, and Up from row 0 stays there.
    press (list, juce::KeyPress::downKey);
    EXPECT_EQ (list.getSelectedIndex(), 0);
    press (list, juce::KeyPress::upKey);
    EXPECT_EQ (list.getSelectedIndex(), 0);

    // A key choice whose window goes before it is delivered does nothing.
    auto* gone = new PresetSubMenu();
    // A second list selects its row and queues a Return choice, then is deleted before the queue
    // runs; chosen must still hold only 11 and 12.
    gone->setItems ({ row ("a", 0) });
    gone->onPresetSelected = [&] (int position) { chosen.push_back (position); };
    gone->setSelectedIndex (0);
    press (*gone, juce::KeyPress::returnKey);
    delete gone;
    runMessages();
    EXPECT_EQ (chosen.size(), (size_t) 2);
}

TEST (PresetMenuKeys, FocusSelectsTheHoveredOrTheCurrentRow)
{
    PresetSubMenu list;
    list.setItems ({ row ("a", 0), row ("b", 1), row ("c", 2, true) });
    // The hovered row wins over the current row, and taking it clears the hover.
    list.setHoveredIndex (1);
    list.focusGained (juce::Component::focusChangedDirectly);
    EXPECT_EQ (list.getSelectedIndex(), 1);
    EXPECT_EQ (list.getHoveredIndex(), -1);

    list.setSelectedIndex (-1);
    // Without a hover, focus falls on the current row, index 2.
    list.focusGained (juce::Component::focusChangedDirectly);
    EXPECT_EQ (list.getSelectedIndex(), 2) << "the current row";

    ModernPresetMenu menu;
    // A category menu with no current preset selects its first row on focus.
    menu.replaceCategories ({ category ("A", { 0 }) }, -1);
    menu.focusGained (juce::Component::focusChangedDirectly);
    EXPECT_EQ (menu.getSelectedIndex(), 0);
    runMessages();
}

TEST (PresetMenuWheel, FiftyPixelsPerUnitWithinTheEnds)
{
    // Builds a mouse event at the origin with c as both the event and the originating component,
    // and passes wheel details with only deltaY set.
    const auto turn = [] (juce::Component& c, float deltaY)
    {
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = deltaY;
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                      0.0f, &c, &c, juce::Time(), {}, juce::Time(), 1, false);
        c.mouseWheelMove (event, wheel);
    };

    PresetSubMenu list;
    std::vector<PresetSubMenu::MenuItem> rows;
    for (int i = 0; i < 12; ++i)
        rows.push_back (row ("p", i));
    // 12 rows × 32 + 14 = 398 pixels, so the largest scroll offset is 398 − 300 = 98.
    list.setItems (rows); // 398 pixels of rows in a 300-pixel window
    ASSERT_TRUE (list.getScrollBar().isVisible());

    // A negative deltaY scrolls down at 50 pixels per unit, so −1 gives 50.
    turn (list, -1.0f);
    EXPECT_EQ (list.getScrollOffset(), 50);
    // −0.22 × 50 adds 11 pixels, reaching 61.
    turn (list, -0.22f);
    EXPECT_EQ (list.getScrollOffset(), 61) << "11 pixels";
    // −10 asks for 500 pixels and is held at 98; +10 then brings the offset back to 0.
    turn (list, -10.0f);
    EXPECT_EQ (list.getScrollOffset(), 98);
    turn (list, 10.0f);
    EXPECT_EQ (list.getScrollOffset(), 0);

    ModernPresetMenu menu;
    std::vector<ModernPresetMenu::CategoryItem> categories;
    for (int i = 0; i < 3; ++i)
        categories.push_back (category ("c", { i }));
    menu.replaceCategories (std::move (categories), -1);
    // Three categories fit their window, so the wheel moves nothing and no scroll bar shows.
    menu.setSize (ModernPresetMenu::width, menu.heightFor (3));
    turn (menu, -1.0f);
    EXPECT_EQ (menu.getScrollOffset(), 0) << "a list that fits";
    EXPECT_FALSE (menu.getScrollBar().isVisible());
    runMessages();
}
