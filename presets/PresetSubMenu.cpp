#include "presets/PresetSubMenu.h"

#include "presets/MenuLook.h"

namespace
{
constexpr float cornerSize = 6.0f;
constexpr int shadowSteps = 15;
constexpr float shadowAlpha = 0.35f;
const juce::Colour background (77, 77, 77);
constexpr int grainSeed = 24;
constexpr int grainDots = 200;
constexpr float grainMaxAlpha = 0.025f;
constexpr float grainDotSize = 0.8f;
const juce::Colour shadeTop = juce::Colour (0xff1a1a1a).withAlpha (0.2f);
const juce::Colour shadeBottom = juce::Colour (0xff0f0f0f).withAlpha (0.4f);
const juce::Colour border = juce::Colours::white.withAlpha (0.05f);

const juce::Colour highlightLeft (0xff2d2d2d), highlightRight (0xff262626);
const juce::Colour currentRow (0xff1f1f1f);
constexpr int highlightBarWidth = 2, currentBarWidth = 3;
constexpr float nameHeight = 14.0f;
constexpr float kerning = 0.08f;
constexpr int nameLeft = 35;       // from the row's left edge
constexpr int nameSpareWidth = 70; // the row's width less the name's
constexpr int nameMaxRight = 110;  // the list's width less the name's, at most

constexpr int heartLeftFromRight = 55; // the heart's square, from the list's right edge
constexpr int heartSize = 16;
constexpr int heartTop = 8;            // below the row's top
constexpr float heartCentreFromRight = 47.0f;
constexpr float heartHalfWidth = 6.4f, heartUnit = 5.76f;

const juce::Colour checkColour (0xff121212);
constexpr int badgeSize = 16, badgeSpace = 35, badgeMargin = 8;
constexpr int separatorInset = 15;

juce::Colour whiteAt (float alpha) { return juce::Colours::white.withAlpha (alpha); }
} // namespace

PresetSubMenu::PresetSubMenu()
    : font (juce::Font().withExtraKerningFactor (kerning))
{
    setInterceptsMouseClicks (true, true);
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);
    // The keys stay with whichever window had them; a click here chooses or toggles, nothing more.
    setMouseClickGrabsKeyboardFocus (false);
    setBroughtToFrontOnMouseClick (false);

    addAndMakeVisible (scrollBar);
    scrollBar.addListener (this);
    MenuLook::styleScrollBar (scrollBar);
}

PresetSubMenu::~PresetSubMenu()
{
    scrollBar.removeListener (this);
}

//==============================================================================
void PresetSubMenu::setItems (const std::vector<MenuItem>& newItems)
{
    items = newItems;
    contentHeight = (int) items.size() * itemHeight + 2 * padding;

    setSize (width, juce::jmin (maxHeight, contentHeight));
    scrollOffset = 0;
    updateScrollBar();

    hoveredIndex = selectedIndex = -1;
    repaint();

    hoverTicks = 0;
    startTimer (hoverTrackingMs);

    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<PresetSubMenu> (this)]
    {
        if (safe != nullptr && safe->isVisible())
            safe->trackPointerAfterFilling();
    });
}

void PresetSubMenu::trackPointerAfterFilling()
{
    const auto pointer = juce::Desktop::getMousePosition();

    if (getScreenBounds().contains (pointer))
    {
        const auto previous = hoveredIndex;
        const auto y = getLocalPoint (nullptr, pointer).y + scrollOffset;
        const auto row = (y - padding) / itemHeight;
        hoveredIndex = (y >= padding && y < contentHeight - padding && isValidRow (row)) ? row : -1;

        if (hoveredIndex != previous)
            repaint();
    }

    for (int i = 0; i < (int) items.size(); ++i)
    {
        if (items[(size_t) i].isCurrent)
        {
            scrollRowIntoView (i);
            selectedIndex = i;
            break;
        }
    }
}

void PresetSubMenu::updateScrollBar()
{
    if (contentHeight > getHeight())
    {
        scrollBar.setVisible (true);
        scrollBar.setBounds (getWidth() - MenuLook::scrollBarWidth, MenuLook::scrollBarInset, MenuLook::scrollBarWidth,
                             juce::jmax (0, getHeight() - 2 * MenuLook::scrollBarInset));
        scrollBar.setRangeLimits (0.0, (double) contentHeight, juce::sendNotificationAsync);
        scrollBar.setCurrentRange ((double) scrollOffset, (double) getHeight(), juce::sendNotificationAsync);
    }
    else
    {
        scrollBar.setVisible (false);
        scrollOffset = 0;
    }
}

void PresetSubMenu::scrollRowIntoView (int index)
{
    const auto top = index * itemHeight + padding;
    const auto previous = scrollOffset;

    if (top - scrollOffset < 0)
        scrollOffset = top;
    else if (top - scrollOffset + itemHeight > getHeight())
        scrollOffset = top + itemHeight - getHeight();

    if (scrollOffset != previous)
    {
        updateScrollBar();
        repaint();
    }
}

int PresetSubMenu::rowAt (int y) const noexcept
{
    // Truncated toward zero: the padding band above the first row belongs to it.
    const auto row = (scrollOffset + y - padding) / itemHeight;
    return isValidRow (row) ? row : -1;
}

juce::Rectangle<float> PresetSubMenu::heartArea (int index) const noexcept
{
    return { (float) (listWidth() - heartLeftFromRight), (float) (rowTop (index) + heartTop), (float) heartSize,
             (float) heartSize };
}

int PresetSubMenu::listWidth() const noexcept
{
    return scrollBar.isVisible() ? getWidth() - juce::jmin (getWidth(), MenuLook::scrollStripWidth) : getWidth();
}

//==============================================================================
void PresetSubMenu::timerCallback()
{
    if (! hasKeyboardFocus (true))
    {
        const auto pointer = juce::Desktop::getMousePosition();

        if (getScreenBounds().contains (pointer))
        {
            const auto row = rowAt (getLocalPoint (nullptr, pointer).y);

            if (row >= 0 && row != hoveredIndex)
            {
                hoveredIndex = row;
                selectedIndex = -1;
                repaint();
            }
        }
        else if (hoveredIndex != -1)
        {
            hoveredIndex = -1;
            repaint();
        }
    }

    if (hoverTicks++ >= lastHoverTick)
        stopTimer();
}

void PresetSubMenu::mouseMove (const juce::MouseEvent&)
{
    stopTimer();
    // Where the pointer is now: the move event of a window just moved under a resting pointer can
    // carry a position from before the move, one row off, and would stop the tracking that mends it.
    const auto position = getMouseXYRelative().toFloat();
    const auto row = rowAt ((int) position.y);

    if (row < 0)
    {
        setMouseCursor (juce::MouseCursor::NormalCursor);
        return;
    }

    const auto onHeart = heartArea (row).contains (position);
    setMouseCursor (onHeart ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    const auto heartRow = onHeart ? row : -1;

    if (row != hoveredIndex || heartRow != hoveredHeartIndex)
    {
        hoveredIndex = row;
        hoveredHeartIndex = heartRow;
        selectedIndex = -1;
        repaint();
    }
}

void PresetSubMenu::mouseExit (const juce::MouseEvent&)
{
    hoveredIndex = -1;
    hoveredHeartIndex = -1;
    setMouseCursor (juce::MouseCursor::NormalCursor);

    if (selectedIndex < 0)
        repaint();
}

void PresetSubMenu::mouseDown (const juce::MouseEvent& e)
{
    const auto row = rowAt (e.y);

    if (row < 0)
        return;

    const auto item = items[(size_t) row]; // the handlers below may replace the rows

    if (heartArea (row).contains (e.position))
    {
        if (onHeartClicked != nullptr && item.file.existsAsFile())
        {
            onHeartClicked (item.file);
            repaint();
        }

        return;
    }

    if (onPresetSelected != nullptr)
        onPresetSelected (item.presetIndex);
}

void PresetSubMenu::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const auto largest = contentHeight - getHeight();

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

bool PresetSubMenu::keyPressed (const juce::KeyPress& key)
{
    const auto count = (int) items.size();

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
        const auto start = selectedIndex >= 0 ? selectedIndex : hoveredIndex;

        if (start < count - 1)
        {
            selectedIndex = start + 1;
            hoveredIndex = -1;
            scrollRowIntoView (selectedIndex);
            repaint();
        }

        return true;
    }

    if (key.isKeyCode (juce::KeyPress::leftKey))
    {
        if (onBack != nullptr)
            onBack();

        return true;
    }

    if (key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::rightKey))
    {
        const auto index = highlightedIndex();

        if (! isValidRow (index))
            return true;

        // Right opens; on the preset already loaded there is nothing to open. Return loads it again.
        if (key.isKeyCode (juce::KeyPress::rightKey) && items[(size_t) index].isCurrent)
            return true;

        chooseLater (index);
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        if (onClose != nullptr)
            onClose();

        return true;
    }

    return false;
}

// After the key event is done: the choice closes this window.
void PresetSubMenu::chooseLater (int index)
{
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<PresetSubMenu> (this),
                                      position = items[(size_t) index].presetIndex]
    {
        if (safe != nullptr && safe->onPresetSelected != nullptr)
            safe->onPresetSelected (position);
    });
}

void PresetSubMenu::focusGained (FocusChangeType)
{
    if (hoveredIndex >= 0)
    {
        selectedIndex = hoveredIndex;
        hoveredIndex = -1;
    }
    else if (selectedIndex < 0 && ! items.empty())
    {
        selectedIndex = 0;

        for (int i = 0; i < (int) items.size(); ++i)
        {
            if (items[(size_t) i].isCurrent)
            {
                selectedIndex = i;
                break;
            }
        }
    }

    repaint();
}

void PresetSubMenu::focusLost (FocusChangeType)
{
    repaint();
}

void PresetSubMenu::resized()
{
    updateScrollBar();
}

void PresetSubMenu::scrollBarMoved (juce::ScrollBar* bar, double newRangeStart)
{
    if (bar != &scrollBar)
        return;

    scrollOffset = juce::roundToInt (newRangeStart);
    repaint();
}

//==============================================================================
void PresetSubMenu::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto lw = listWidth();
    const auto bounds = getLocalBounds().toFloat();

    for (int i = shadowSteps; i >= 0; --i)
    {
        const auto fade = 1.0f - (float) i / (float) shadowSteps;
        g.setColour (juce::Colours::black.withAlpha (shadowAlpha * fade * fade));
        g.fillRoundedRectangle (bounds.expanded ((float) i / 2.0f), cornerSize);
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
        g.fillEllipse (x, y, grainDotSize, grainDotSize);
    }

    g.setGradientFill (juce::ColourGradient (shadeTop, (float) lw / 2.0f, 0.0f, shadeBottom, (float) lw / 2.0f, (float) h, false));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) lw, (float) h, cornerSize);

    g.setColour (border);
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (0, lw - 1), (float) juce::jmax (0, h - 1), cornerSize, 1.0f);

    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (0, 0, lw, h);

        for (int i = 0; i < (int) items.size(); ++i)
            paintRow (g, i, lw);
    }

    g.setColour (border);
    g.drawHorizontalLine (1, 0.0f, (float) w);
}

void PresetSubMenu::paintRow (juce::Graphics& g, int index, int lw)
{
    const auto top = rowTop (index);

    if (top + itemHeight < 0 || top > getHeight())
        return;

    const auto& item = items[(size_t) index];
    const auto highlighted = index == highlightedIndex();
    const auto c = (float) top + 10.0f; // top of the preset icon
    juce::Rectangle<int> r (0, top, lw, itemHeight);

    if (highlighted)
    {
        g.setGradientFill (juce::ColourGradient (highlightLeft, 0.0f, 0.0f, highlightRight, (float) lw, 0.0f, false));
        g.fillRect (r);
        g.setColour (MenuLook::accent.withAlpha (0.6f));
        g.fillRect (0, top, juce::jmin (highlightBarWidth, lw), itemHeight);
        r.removeFromLeft (highlightBarWidth);
    }
    else if (item.isCurrent)
    {
        g.setColour (currentRow);
        g.fillRect (r);
    }

    if (item.isCurrent)
    {
        g.setColour (MenuLook::accent);
        g.fillRect (0, top, currentBarWidth, itemHeight);
    }

    // The preset icon: a small rounded square with a dot.
    g.setColour (whiteAt (highlighted || item.isCurrent ? 0.7f : 0.4f));
    g.drawRoundedRectangle (12.0f, c, 12.0f, 12.0f, 2.0f, 1.2f);
    g.fillEllipse (16.5f, c + 4.5f, 3.0f, 3.0f);

    g.setFont (font.withHeight (nameHeight).withStyle (juce::Font::plain));
    g.setColour (item.isCurrent ? juce::Colours::white : whiteAt (highlighted ? 0.9f : 0.65f));
    g.drawText (item.name, r.getX() + nameLeft, top,
                juce::jmin (juce::jmax (0, r.getWidth() - nameSpareWidth), lw - nameMaxRight), itemHeight,
                juce::Justification::centredLeft, true);

    const auto heartPath = MenuLook::heart ((float) lw - heartCentreFromRight, (float) top + 16.0f, heartHalfWidth, heartUnit);
    const auto heartHovered = index == hoveredHeartIndex;

    if (item.favorite)
    {
        g.setColour (MenuLook::heartRed.withAlpha (heartHovered ? 1.0f : 0.85f));
        g.fillPath (heartPath);
    }
    else
    {
        g.setColour (whiteAt (heartHovered ? 0.7f : 0.4f));
        g.strokePath (heartPath, juce::PathStrokeType (1.5f));
    }

    if (item.isCurrent)
    {
        const auto k = juce::jmin (badgeSpace, r.getWidth());
        const juce::Point<float> corner ((float) (r.getRight() - k - badgeMargin + k / 2), (float) (top + 8));
        g.setColour (MenuLook::accent);
        g.fillEllipse (corner.x, corner.y, (float) badgeSize, (float) badgeSize);

        juce::Path check;
        check.startNewSubPath (corner + juce::Point<float> (4.0f, 8.0f));
        check.lineTo (corner + juce::Point<float> (7.0f, 10.0f));
        check.lineTo (corner + juce::Point<float> (12.0f, 5.0f));
        g.setColour (checkColour);
        g.strokePath (check, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    if (index < (int) items.size() - 1)
    {
        g.setColour (whiteAt (0.03f));
        g.drawHorizontalLine (top + itemHeight - 1, (float) separatorInset, (float) (lw - separatorInset));
    }
}
