#include "presets/ModernPresetMenu.h"

#include "presets/FavoritesManager.h"
#include "presets/MenuLook.h"

#include <algorithm>

namespace
{
constexpr float cornerSize = 8.0f;
constexpr int shadowSteps = 20;
constexpr float shadowAlpha = 0.35f;
const juce::Colour background (31, 31, 31);
constexpr int grainSeed = 42;
constexpr int grainDots = 300;
constexpr float grainMaxAlpha = 0.09f;
const juce::Colour headerColour (0xff151515);
const juce::Colour activeLeft (0xff2d2d2d), activeRight (0xff252525);
constexpr int expandedBarWidth = 3;

constexpr float titleHeight = 16.0f, nameHeight = 15.0f, countHeight = 13.0f;
constexpr float nameKerning = 0.05f;
constexpr int titleLeft = 35;
constexpr int nameLeft = 42;        // from the row's left edge
constexpr int nameSpareWidth = 84;  // the row's width less the name's
constexpr int nameMaxRight = 50;    // the list's width less the name's, at most
constexpr int countWidth = 40, countRightMargin = 20;
constexpr int separatorInset = 15;
const juce::String favoritesName ("Favorites");

juce::Colour whiteAt (float alpha) { return juce::Colours::white.withAlpha (alpha); }

juce::Path folderIcon (float c)
{
    juce::Path folder;
    folder.addRoundedRectangle (18.0f, c - 4.0f, 14.0f, 10.0f, 2.0f);
    folder.addRoundedRectangle (18.0f, c - 6.0f, 5.6f, 4.0f, 2.0f);
    return folder;
}
} // namespace

ModernPresetMenu::ModernPresetMenu() : subMenu (std::make_unique<PresetSubMenu>())
{
    setInterceptsMouseClicks (true, true);
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);

    addAndMakeVisible (scrollBar);
    scrollBar.addListener (this);
    MenuLook::styleScrollBar (scrollBar);

    subMenu->onBack = [this] { returnFromSubMenu(); };
    subMenu->onClose = [this]
    {
        if (onClose != nullptr)
            onClose();
    };
}

ModernPresetMenu::~ModernPresetMenu()
{
    scrollBar.removeListener (this);
}

//==============================================================================
void ModernPresetMenu::setOnPresetSelected (std::function<void (int)> callback)
{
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
    selectedIndex = index;
    hoveredIndex = -1;
    scrollRowIntoView (index);

    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<ModernPresetMenu> (this), index]
    {
        if (safe == nullptr || ! safe->isVisible())
            return;

        safe->showSubMenu (index);

        if (safe->subMenu->isVisible())
            safe->subMenu->grabKeyboardFocus();
    });

    repaint();
}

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

    const auto& category = categories[(size_t) index];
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

    subMenu->setItems (rows);

    if (isShowing())
    {
        positionSubMenu (index);
        return;
    }

    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<ModernPresetMenu> (this), index]
    {
        if (safe != nullptr && safe->isVisible() && safe->expandedIndex == index)
            safe->positionSubMenu (index);
    });
}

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
        selectedIndex = wasOpen;
        hoveredIndex = -1;
        ignoreNextMouseMove = true;
        repaint();
    }
}

//==============================================================================
int ModernPresetMenu::heightFor (size_t count) const noexcept
{
    return juce::jmin (maxHeight, 2 * padding + headerHeight + (int) count * rowHeight);
}

int ModernPresetMenu::rowAt (int y) const noexcept
{
    if (y < headerHeight)
        return -1;

    const auto row = (y - headerHeight + scrollOffset) / rowHeight;
    return isValidRow (row) ? row : -1;
}

int ModernPresetMenu::listWidth() const noexcept
{
    return scrollBar.isVisible() ? getWidth() - juce::jmin (getWidth(), MenuLook::scrollStripWidth) : getWidth();
}

bool ModernPresetMenu::hasPresets (int index) const noexcept
{
    return isValidRow (index) && ! categories[(size_t) index].presetNames.isEmpty();
}

void ModernPresetMenu::updateScrollBar()
{
    const auto total = (int) categories.size() * rowHeight;
    const auto visible = visibleRowsHeight();

    if (total > visible)
    {
        scrollBar.setVisible (true);
        scrollBar.setBounds (getWidth() - MenuLook::scrollBarWidth, headerHeight + MenuLook::scrollBarInset,
                             MenuLook::scrollBarWidth, juce::jmax (visible, 10) - 2 * MenuLook::scrollBarInset);
        scrollBar.setRangeLimits (0.0, (double) total, juce::sendNotificationAsync);
        scrollBar.setCurrentRange ((double) scrollOffset, (double) visible, juce::sendNotificationAsync);
    }
    else
    {
        scrollBar.setVisible (false);
        scrollOffset = 0;
    }
}

void ModernPresetMenu::scrollRowIntoView (int index)
{
    const auto top = index * rowHeight;
    const auto visible = visibleRowsHeight();
    const auto previous = scrollOffset;

    if (top - scrollOffset < 0)
        scrollOffset = top;
    else if (top - scrollOffset + rowHeight > visible)
        scrollOffset = top + rowHeight - visible;

    if (scrollOffset != previous)
    {
        scrollBar.setCurrentRangeStart ((double) scrollOffset, juce::sendNotificationAsync);
        repaint();
    }
}

void ModernPresetMenu::navigateDown()
{
    const auto start = selectedIndex >= 0 ? selectedIndex : hoveredIndex;

    if (start < (int) categories.size() - 1)
    {
        selectedIndex = start + 1;
        hoveredIndex = -1;
        scrollRowIntoView (selectedIndex);
        repaint();
    }
}

//==============================================================================
void ModernPresetMenu::mouseMove (const juce::MouseEvent& e)
{
    if (std::exchange (ignoreNextMouseMove, false))
        return;

    const auto row = rowAt (e.y);

    if (row != hoveredIndex)
    {
        hoveredIndex = row;
        selectedIndex = -1;
        repaint();
    }
}

void ModernPresetMenu::mouseEnter (const juce::MouseEvent& e)
{
    if (const auto row = rowAt (e.y); row >= 0)
    {
        hoveredIndex = row;
        selectedIndex = -1;
        repaint();
    }
}

void ModernPresetMenu::mouseExit (const juce::MouseEvent&)
{
    hoveredIndex = -1;

    if (selectedIndex < 0)
        repaint();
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

void ModernPresetMenu::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const auto largest = (int) categories.size() * rowHeight - visibleRowsHeight();

    if (largest <= 0)
        return;

    const auto wanted = juce::jlimit (0.0f, (float) largest, (float) scrollOffset - wheelPixelsPerUnit * wheel.deltaY);

    if (wanted != (float) scrollOffset)
    {
        scrollOffset = juce::roundToInt (wanted);
        scrollBar.setCurrentRangeStart ((double) scrollOffset, juce::sendNotificationAsync);
        repaint();
    }
}

bool ModernPresetMenu::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::upKey))
    {
        if (selectedIndex < 0)
            selectedIndex = hoveredIndex > 0 ? hoveredIndex : 0;

        if (selectedIndex == 0)
        {
            repaint(); // the first row may only now be the selected one
            return true;
        }

        --selectedIndex;
        hoveredIndex = -1;
        scrollRowIntoView (selectedIndex);
        repaint();
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::downKey))
    {
        navigateDown();
        return true;
    }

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
    if (selectedIndex < 0 && ! categories.empty())
    {
        hoveredIndex = -1;
        selectedIndex = 0;
    }

    repaint();
}

void ModernPresetMenu::focusLost (FocusChangeType)
{
    repaint();
}

void ModernPresetMenu::resized()
{
    updateScrollBar();
}

void ModernPresetMenu::scrollBarMoved (juce::ScrollBar* bar, double newRangeStart)
{
    if (bar != &scrollBar)
        return;

    scrollOffset = juce::roundToInt (newRangeStart);
    repaint();
}

//==============================================================================
void ModernPresetMenu::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto lw = listWidth();
    const auto bounds = getLocalBounds().toFloat();

    for (int i = shadowSteps; i >= 0; --i)
    {
        const auto fade = 1.0f - (float) i / (float) shadowSteps;
        g.setColour (juce::Colours::black.withAlpha (shadowAlpha * fade * fade));
        g.fillRoundedRectangle (bounds.expanded ((float) i), cornerSize);
    }

    g.setColour (background);
    g.fillRoundedRectangle (bounds, cornerSize);

    // A fixed seed: the same grain at every repaint.
    juce::Random grain (grainSeed);

    for (int i = 0; i < grainDots; ++i)
    {
        const auto x = grain.nextFloat() * (float) lw;
        const auto y = grain.nextFloat() * (float) h;
        const auto alpha = grain.nextFloat() * grainMaxAlpha;
        g.setColour (whiteAt (alpha));
        g.fillEllipse (x, y, 1.0f, 1.0f);
    }

    paintHeader (g, w, h);

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (0, headerHeight, lw, juce::jmax (0, h - headerHeight));

    for (int i = 0; i < (int) categories.size(); ++i)
        paintRow (g, i, lw);
}

void ModernPresetMenu::paintHeader (juce::Graphics& g, int w, int h)
{
    const auto header = juce::jmin (h, headerHeight);
    g.setColour (headerColour);
    g.fillRect (0, 0, w, header);
    g.setColour (whiteAt (0.1f));
    g.fillRect (0, header - 1, w, 1);

    // A three-by-three grid of small squares.
    g.setColour (whiteAt (0.7f));
    const auto gridTop = (float) headerHeight / 2.0f - 6.0f;

    for (const auto x : { 15.0f, 19.5f, 24.0f })
        for (const auto dy : { 0.0f, 4.5f, 9.0f })
            g.fillRoundedRectangle (x, gridTop + dy, 3.0f, 3.0f, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (font.withHeight (titleHeight).withStyle (juce::Font::bold));
    g.drawText ("CATEGORIES", titleLeft, 0, juce::jmax (0, w - titleLeft), header, juce::Justification::left, true);
}

void ModernPresetMenu::paintRow (juce::Graphics& g, int index, int lw)
{
    const auto top = rowTop (index);

    if (top + rowHeight < 0 || top > getHeight())
        return;

    const auto& category = categories[(size_t) index];
    const auto active = index == highlightedIndex() || index == expandedIndex;
    const auto c = (float) top + (float) rowHeight / 2.0f; // the row's middle height
    juce::Rectangle<int> r (0, top, lw, rowHeight);

    if (active)
    {
        g.setGradientFill (juce::ColourGradient (activeLeft, 0.0f, 0.0f, activeRight, (float) lw, 0.0f, false));
        g.fillRect (r);
    }

    if (index == expandedIndex)
    {
        g.setColour (MenuLook::accent);
        g.fillRect (0, top, juce::jmin (expandedBarWidth, lw), rowHeight);
        r.removeFromLeft (expandedBarWidth);
    }

    if (category.name == favoritesName)
    {
        g.setColour (MenuLook::heartRed.withAlpha (active ? 1.0f : 0.85f));
        g.fillPath (MenuLook::heart (25.0f, c, 7.2f, 7.2f));
    }
    else
    {
        g.setColour (whiteAt (active ? 0.9f : 0.5f));
        g.fillPath (folderIcon (c));
    }

    const auto nameFont = font.withHeight (nameHeight).withStyle (juce::Font::plain).withExtraKerningFactor (nameKerning);
    g.setFont (nameFont);
    g.setColour (active ? juce::Colours::white : whiteAt (0.75f));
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
