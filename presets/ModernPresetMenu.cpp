/*
 * Draws and drives the first level of the preset menu: categories listed under a header, each row
 * able to open a sub-menu window of its presets beside it. At most one category is open at once;
 * expandedIndex holds it, or -1, and each path that closes the sub-menu also resets it and
 * repaints. Clicks, the Right key and the automatic open of the current category all go through
 * showSubMenu, which fills the sub-menu and places it at once when this window is showing, or on a
 * later message otherwise. Picking a preset, Escape, or a click outside the rows ends in onClose.
 */
#include "presets/ModernPresetMenu.h"

#include "editor/Palette.h"
#include "presets/FavoritesManager.h"
#include "presets/MenuLook.h"

#include <algorithm>

namespace
{
const PresetMenuWindow::Surface menuSurface { 8.0f, 20, 1.0f, Palette::menuBackground, 42, 300, 0.09f, 1.0f };
constexpr int expandedBarWidth = 3;

constexpr float titleHeight = 16.0f, nameHeight = 15.0f, countHeight = 13.0f;
constexpr float nameKerning = 0.05f;
constexpr int titleLeft = 35;
constexpr int nameLeft = 42;        // from the row's left edge
constexpr int nameSpareWidth = 84;  // the row's width less the name's
constexpr int nameMaxRight = 50;    // the list's width less the name's, at most
constexpr int countWidth = 40, countRightMargin = 20;
constexpr int separatorInset = 15;
// Compared with each category's name to choose the heart icon over the folder; any other name,
// "Favourites" included, gets the folder.
const juce::String favoritesName ("Favorites");

juce::Colour whiteAt (float alpha) { return juce::Colours::white.withAlpha (alpha); }

// Builds a folder body with a smaller tab over its left end, both at a fixed x from 18; c is the
// row's middle, so with c at 20 the body spans y 16 to 26 and the tab spans y 14 to 18.
juce::Path folderIcon (float c)
{
    juce::Path folder;
    folder.addRoundedRectangle (18.0f, c - 4.0f, 14.0f, 10.0f, 2.0f);
    folder.addRoundedRectangle (18.0f, c - 6.0f, 5.6f, 4.0f, 2.0f);
    return folder;
}
} // namespace

// The sub-menu is created once and reused. Its Back returns keyboard focus here, and its own close
// goes to this menu's onClose, which is checked at call time, so it may be set after construction.
ModernPresetMenu::ModernPresetMenu()
    : PresetMenuWindow (rowHeight, headerHeight, menuSurface), subMenu (std::make_unique<PresetSubMenu>())
{
    setMouseClickGrabsKeyboardFocus (true);

    subMenu->onBack = [this] { returnFromSubMenu(); };
    subMenu->onClose = [this]
    {
        if (onClose != nullptr)
            onClose();
    };
}

ModernPresetMenu::~ModernPresetMenu() = default;

//==============================================================================
void ModernPresetMenu::setOnPresetSelected (std::function<void (int)> callback)
{
    // The sub-menu's pick forwards the position, then closes the sub-menu, clears the open row and
    // calls onClose, so choosing a preset always ends the whole menu.
    onPresetSelected = std::move (callback);

    if (subMenu == nullptr)
        return;

    subMenu->onPresetSelected = [this] (int position)
    {
        if (onPresetSelected != nullptr)
            onPresetSelected (position);

        closeSubMenu();
        expandedIndex = -1;
        repaint();

        if (onClose != nullptr)
            onClose();
    };
}

// Resets all row state before each showing: nothing hovered, selected or open, scrolled to the
// top, and sized for the new count.
void ModernPresetMenu::prepareToShow (std::vector<CategoryItem> newCategories, int currentIndex)
{
    categories = std::move (newCategories);
    currentPresetIndex = currentIndex;

    setSize (width, heightFor (categories.size()));
    setHoveredIndex (-1);
    setSelectedIndex (-1);
    expandedIndex = -1;
    scrollToTop();
    repaint();
}

// Unlike prepareToShow, keeps the highlight, the scroll position and the open row, so the list can
// change while the menu is open; with no open row, showSubMenu (-1) does nothing.
void ModernPresetMenu::replaceCategories (std::vector<CategoryItem> newCategories, int currentIndex)
{
    const auto countChanged = newCategories.size() != categories.size();
    categories = std::move (newCategories);
    currentPresetIndex = currentIndex;

    // "Favorites" came or went: the window takes the height of the new list and shows the scroll
    // bar when it no longer fits, so that no category is out of reach below the last row.
    if (countChanged && isVisible())
    {
        setSize (getWidth(), heightFor (categories.size()));
        updateScrollBar();
    }

    repaint();

    // The open row is kept by position: when "Favorites" appears or goes, it shows its neighbour.
    if (expandedIndex < (int) categories.size())
        showSubMenu (expandedIndex);
}

// Hides both windows and takes this one off the desktop without calling onClose, unlike
// closeEverything.
void ModernPresetMenu::dismiss()
{
    closeSubMenu();
    expandedIndex = -1;
    repaint();
    setVisible (false);
    removeFromDesktop();
}

// Opens the first category whose positions contain the current preset; when none holds it, nothing
// changes. The row gets the keyboard highlight and is scrolled into view before it opens.
void ModernPresetMenu::autoExpandCurrentCategory()
{
    const auto found = std::find_if (categories.begin(), categories.end(), [this] (const CategoryItem& category)
    {
        const auto& positions = category.presetIndices;
        return std::find (positions.begin(), positions.end(), currentPresetIndex) != positions.end();
    });

    if (found == categories.end())
        return;

    const auto index = (int) std::distance (categories.begin(), found);
    setSelectedIndex (index);
    setHoveredIndex (-1);
    scrollRowIntoView (index);
    // Deferred so that the open comes after the window is on screen; the SafePointer and the
    // visibility check drop it if the menu was destroyed or hidden first.
    openCurrentCategoryLater (index);
    repaint();
}

void ModernPresetMenu::openCurrentCategoryLater (int index)
{
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<ModernPresetMenu> (this), index]
    {
        if (safe == nullptr || ! safe->isVisible())
            return;

        safe->showSubMenu (index);

        if (safe->subMenu->isVisible())
            safe->subMenu->grabKeyboardFocus();
    });
}

// Opening another row first closes the old sub-menu; reopening the same row only refreshes its
// items and position.
void ModernPresetMenu::showSubMenu (int index)
{
    if (! isValidRow (index))
        return;

    if (index != expandedIndex)
    {
        closeSubMenu();
        expandedIndex = -1;
        repaint();
    }

    expandedIndex = index;
    subMenu->setItems (rowsOf (categories[(size_t) index]));

    if (isShowing())
    {
        positionSubMenu (index);
        return;
    }

    // Off screen, the row's screen position is not known yet, so placing waits for a later
    // message, and it is dropped if the window was hidden or another row was opened meanwhile.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<ModernPresetMenu> (this), index]
    {
        if (safe != nullptr && safe->isVisible() && safe->expandedIndex == index)
            safe->positionSubMenu (index);
    });
}

// Pairs names and positions by index; a row past the end of presetFiles gets an empty File, and
// favourites are looked up only when a favoritesManager is set.
std::vector<PresetSubMenu::MenuItem> ModernPresetMenu::rowsOf (const CategoryItem& category) const
{
    std::vector<PresetSubMenu::MenuItem> rows;

    for (size_t i = 0; i < category.presetIndices.size(); ++i)
    {
        PresetSubMenu::MenuItem row;
        row.name = category.presetNames[(int) i];
        row.presetIndex = category.presetIndices[i];
        row.isCurrent = row.presetIndex == currentPresetIndex;
        row.file = i < category.presetFiles.size() ? category.presetFiles[i] : juce::File();
        row.favorite = favoritesManager != nullptr && favoritesManager->isFavorite (row.file);
        rows.push_back (row);
    }

    return rows;
}

// The sub-menu is its own desktop window, so it is placed in screen coordinates: subMenuGap right
// of this window's right edge, with its top edge padding pixels above the row's top.
void ModernPresetMenu::positionSubMenu (int index)
{
    if (! isValidRow (index) || subMenu == nullptr)
        return;

    const auto row = localAreaToGlobal (juce::Rectangle<int> (0, rowTop (index), getWidth(), rowHeight));

    if (! subMenu->isOnDesktop())
        subMenu->addToDesktop (juce::ComponentPeer::windowIsTemporary);

    subMenu->setVisible (true);
    subMenu->setTopLeftPosition (row.getRight() + subMenuGap, row.getY() - padding);
    subMenu->toFront (false);
    subMenu->setAlwaysOnTop (true);
    repaint();
}

void ModernPresetMenu::closeSubMenu()
{
    if (subMenu != nullptr && subMenu->isVisible())
    {
        subMenu->setVisible (false);
        subMenu->removeFromDesktop();
    }
}

// Used by Escape and by clicks outside the rows: clears the open row, then hands over to onClose.
void ModernPresetMenu::closeEverything()
{
    closeSubMenu();
    expandedIndex = -1;
    repaint();

    if (onClose != nullptr)
        onClose();
}

// The sub-menu's Left key: the category that was open becomes the keyboard's row here.
void ModernPresetMenu::returnFromSubMenu()
{
    const auto wasOpen = expandedIndex;
    closeSubMenu();
    expandedIndex = -1;
    repaint();
    grabKeyboardFocus();

    if (wasOpen >= 0)
    {
        setSelectedIndex (wasOpen);
        setHoveredIndex (-1);
        // The pointer may still lie over another row; skipping one move keeps the restored
        // keyboard row from being replaced by a hover.
        ignoreNextMouseMove = true;
        repaint();
    }
}

//==============================================================================
int ModernPresetMenu::heightFor (size_t count) const noexcept
{
    // Height grows by rowHeight per category and stops at maxHeight; beyond that the list scrolls.
    return juce::jmin (maxHeight, 2 * padding + headerHeight + (int) count * rowHeight);
}

int ModernPresetMenu::rowAt (int y) const noexcept
{
    if (y < headerHeight)
        return -1;

    // Adds the scroll offset so that y maps into the whole list; e.g. with an offset of two rows,
    // a point just below the header gives row 2.
    const auto row = (y - headerHeight + getScrollOffset()) / rowHeight;
    return isValidRow (row) ? row : -1;
}

// A row with no presets draws no count or chevron and never opens a sub-menu.
bool ModernPresetMenu::hasPresets (int index) const noexcept
{
    return isValidRow (index) && ! categories[(size_t) index].presetNames.isEmpty();
}

void ModernPresetMenu::navigateDown()
{
    moveSelectionDown();
}

//==============================================================================
void ModernPresetMenu::mouseMove (const juce::MouseEvent& e)
{
    // std::exchange reads and clears the flag in one step, so exactly one move is skipped.
    if (std::exchange (ignoreNextMouseMove, false))
        return;

    const auto row = rowAt (e.y);

    if (row != getHoveredIndex())
    {
        setHoveredIndex (row);
        setSelectedIndex (-1);
        repaint();
    }
}

void ModernPresetMenu::mouseEnter (const juce::MouseEvent& e)
{
    if (const auto row = rowAt (e.y); row >= 0)
    {
        setHoveredIndex (row);
        setSelectedIndex (-1);
        repaint();
    }
}

void ModernPresetMenu::mouseDown (const juce::MouseEvent& e)
{
    const auto row = rowAt (e.y);

    if (row >= 0)
    {
        if (hasPresets (row))
            showSubMenu (row);

        return;
    }

    // The header or the empty band below the rows.
    closeEverything();
}

// Returns true for keys this list consumes. Right on the row already open does nothing, and Left
// is consumed here without any action.
bool ModernPresetMenu::keyForRows (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::rightKey))
    {
        const auto index = highlightedIndex();

        if (hasPresets (index) && index != expandedIndex)
        {
            showSubMenu (index);

            if (subMenu->isVisible())
                subMenu->grabKeyboardFocus();
        }

        return true;
    }

    if (key.isKeyCode (juce::KeyPress::leftKey))
        return true;

    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        closeEverything();
        return true;
    }

    return false;
}

void ModernPresetMenu::focusGained (FocusChangeType)
{
    // With no keyboard row yet, focus selects the first one, so the arrow keys have a starting
    // point; an empty list selects nothing.
    if (getSelectedIndex() < 0 && ! categories.empty())
    {
        setHoveredIndex (-1);
        setSelectedIndex (0);
    }

    repaint();
}

//==============================================================================
void ModernPresetMenu::paint (juce::Graphics& g)
{
    const auto lw = listWidth();
    paintSurface (g, lw);
    paintHeader (g, getWidth(), getHeight());
    paintRows (g, lw);
}

void ModernPresetMenu::paintHeader (juce::Graphics& g, int w, int h)
{
    // Clamped so that a window shorter than the header still draws its bottom line inside itself.
    const auto header = juce::jmin (h, headerHeight);
    g.setColour (Palette::menuHeader);
    g.fillRect (0, 0, w, header);
    g.setColour (whiteAt (0.1f));
    g.fillRect (0, header - 1, w, 1);

    // A three-by-three grid of small squares.
    g.setColour (whiteAt (0.7f));
    // Centres a 12 px tall grid: the 3 px squares start at 0, 4.5 and 9, so the last one ends at
    // 12.
    const auto gridTop = (float) headerHeight / 2.0f - 6.0f;

    for (const auto x : { 15.0f, 19.5f, 24.0f })
        for (const auto dy : { 0.0f, 4.5f, 9.0f })
            g.fillRoundedRectangle (x, gridTop + dy, 3.0f, 3.0f, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (font.withHeight (titleHeight).withStyle (juce::Font::bold));
    g.drawText ("CATEGORIES", titleLeft, 0, juce::jmax (0, w - titleLeft), header, juce::Justification::left, true);
}

void ModernPresetMenu::paintRow (juce::Graphics& g, int index, int top, int lw)
{
    const auto& category = categories[(size_t) index];
    const auto active = index == highlightedIndex() || index == expandedIndex;
    const auto c = (float) top + (float) rowHeight / 2.0f; // the row's middle height
    juce::Rectangle<int> r (0, top, lw, rowHeight);

    if (active)
    {
        g.setGradientFill (juce::ColourGradient (Palette::rowHighlightLeft, 0.0f, 0.0f, Palette::categoryHighlightRight,
                                                 (float) lw, 0.0f, false));
        g.fillRect (r);
    }

    // The open row also gets an accent bar at its left, and its contents shift right by the bar's
    // width.
    if (index == expandedIndex)
    {
        g.setColour (Palette::accent);
        g.fillRect (0, top, juce::jmin (expandedBarWidth, lw), rowHeight);
        r.removeFromLeft (expandedBarWidth);
    }

    paintRowIcon (g, category, c, active);

    const auto nameFont = font.withHeight (nameHeight).withStyle (juce::Font::plain).withExtraKerningFactor (nameKerning);
    g.setFont (nameFont);
    g.setColour (active ? juce::Colours::white : whiteAt (0.75f));
    // The name box is the row's width less nameSpareWidth, capped at lw less nameMaxRight; e.g. lw
    // 300 with no bar gives min (216, 250) = 216 px.
    g.drawText (category.name, r.getX() + nameLeft, top,
                juce::jmin (juce::jmax (0, r.getWidth() - nameSpareWidth), lw - nameMaxRight), rowHeight,
                juce::Justification::centredLeft, true);

    if (! category.presetNames.isEmpty())
    {
        const auto cw = juce::jmin (countWidth, r.getWidth());
        g.setFont (nameFont.withHeight (countHeight));
        g.setColour (whiteAt (0.4f));
        g.drawText (juce::String (category.presetNames.size()), r.getRight() - cw - countRightMargin, top, cw, rowHeight,
                    juce::Justification::centred, true);

        juce::Path chevron;
        // A 3 px wide, 6 px tall arrow whose tip lies 20 px from the list's right edge, centred on
        // the row.
        chevron.startNewSubPath ((float) lw - 23.0f, c - 3.0f);
        chevron.lineTo ((float) lw - 20.0f, c);
        chevron.lineTo ((float) lw - 23.0f, c + 3.0f);
        g.setColour (whiteAt (active ? 0.7f : 0.3f));
        g.strokePath (chevron, juce::PathStrokeType (1.5f));
    }

    if (index < (int) categories.size() - 1)
    {
        g.setColour (whiteAt (0.05f));
        g.fillRect (r.getX() + separatorInset, top + rowHeight - 1, juce::jmax (0, r.getWidth() - 2 * separatorInset), 1);
    }
}

void ModernPresetMenu::paintRowIcon (juce::Graphics& g, const CategoryItem& category, float c, bool active)
{
    // The heart is centred at x 25, the middle of the folder's 18 to 32, with lobes reaching 7.2
    // px to each side.
    if (category.name == favoritesName)
    {
        g.setColour (Palette::favourite.withAlpha (active ? 1.0f : 0.85f));
        g.fillPath (MenuLook::heart (25.0f, c, 7.2f, 7.2f));
        return;
    }

    g.setColour (whiteAt (active ? 0.9f : 0.5f));
    g.fillPath (folderIcon (c));
}
