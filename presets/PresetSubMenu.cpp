/*
 * Implements the list window for one category's presets. Each row shows an icon, the name, a heart
 * that toggles the favourite, and a check badge on the current preset. setItems refills the rows,
 * resizes, scrolls to the top and starts a short timer that follows a resting pointer, since a
 * refilled window may get no mouse move. A real mouse move stops that timer and takes over.
 * Choices leave through onPresetSelected with the item's presetIndex, hearts through
 * onHeartClicked with the file, and Left and Escape through onBack and onClose.
 */
#include "presets/PresetSubMenu.h"

#include "editor/Palette.h"
#include "presets/MenuLook.h"

namespace
{
const PresetMenuWindow::Surface listSurface { 6.0f, 15, 0.5f, Palette::listBackground, 24, 200, 0.025f, 0.8f };
const juce::Colour shadeTop = Palette::panelBlack.withAlpha (0.2f);
const juce::Colour shadeBottom = Palette::listShadeBottom.withAlpha (0.4f);
const juce::Colour border = juce::Colours::white.withAlpha (0.05f);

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

constexpr int badgeSize = 16, badgeSpace = 35, badgeMargin = 8;
constexpr int separatorInset = 15;

juce::Colour whiteAt (float alpha) { return juce::Colours::white.withAlpha (alpha); }
} // namespace

PresetSubMenu::PresetSubMenu()
    : PresetMenuWindow (itemHeight, 0, listSurface), font (juce::Font().withExtraKerningFactor (kerning))
{
    // The keys stay with whichever window had them; a click here chooses or toggles, nothing more.
    setMouseClickGrabsKeyboardFocus (false);
    setBroughtToFrontOnMouseClick (false);
}

PresetSubMenu::~PresetSubMenu() = default;

//==============================================================================
void PresetSubMenu::setItems (const std::vector<MenuItem>& newItems)
{
    items = newItems;
    // contentHeight includes the padding above and below the rows, and trackPointerAfterFilling
    // uses it to reject those bands.
    contentHeight = (int) items.size() * itemHeight + 2 * padding;

    // Longer lists are capped at maxHeight and scroll. scrollToTop then fits the bar even when
    // setSize changed nothing and so called no resized.
    setSize (width, juce::jmin (maxHeight, contentHeight));
    scrollToTop();

    setHoveredIndex (-1);
    // Both are cleared so no row of the old items stays highlighted.
    setSelectedIndex (-1);
    repaint();

    hoverTicks = 0;
    // hoverTicks counts the timer calls, and timerCallback stops the timer after lastHoverTick of
    // them.
    startTimer (hoverTrackingMs);

    // This runs after the current message. The SafePointer skips the call once the window is
    // deleted, and the visibility test skips it while the window is hidden.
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
        const auto previous = getHoveredIndex();
        // y is in content pixels. With padding 6 and itemHeight 36, a pointer at 50 with offset 0
        // gives (50 - 6) / 36 = 1. Unlike rowAt, the padding bands give -1 here.
        const auto y = getLocalPoint (nullptr, pointer).y + getScrollOffset();
        const auto row = (y - padding) / itemHeight;
        setHoveredIndex ((y >= padding && y < contentHeight - padding && isValidRow (row)) ? row : -1);

        if (getHoveredIndex() != previous)
            repaint();
    }

    // The current row then becomes the keyboard row, so it takes the highlight from the hover set
    // just above.
    if (const auto current = firstCurrentRow(); current >= 0)
    {
        scrollRowIntoView (current);
        setSelectedIndex (current);
    }
}

int PresetSubMenu::firstCurrentRow() const noexcept
{
    for (int i = 0; i < (int) items.size(); ++i)
        if (items[(size_t) i].isCurrent)
            return i;

    return -1;
}

int PresetSubMenu::rowAt (int y) const noexcept
{
    // Truncated toward zero: the padding band above the first row belongs to it.
    const auto row = (getScrollOffset() + y - padding) / itemHeight;
    // Example with padding 6 and offset 0: y 3 gives (3 - 6) / 36 = 0, so row 0. A y in the band
    // below the last of n rows gives n, which is rejected.
    return isValidRow (row) ? row : -1;
}

juce::Rectangle<float> PresetSubMenu::heartArea (int index) const noexcept
{
    // The square follows listWidth, so it moves left while the scroll bar shows.
    return { (float) (listWidth() - heartLeftFromRight), (float) (rowTop (index) + heartTop), (float) heartSize,
             (float) heartSize };
}

//==============================================================================
void PresetSubMenu::timerCallback()
{
    // While this window or a child has the keys, the pointer does not take the highlight from the
    // keyboard row.
    if (! hasKeyboardFocus (true))
    {
        const auto pointer = juce::Desktop::getMousePosition();

        if (getScreenBounds().contains (pointer))
        {
            const auto row = rowAt (getLocalPoint (nullptr, pointer).y);

            // A pointer outside the rows leaves the hover as it is.
            if (row >= 0 && row != getHoveredIndex())
            {
                setHoveredIndex (row);
                setSelectedIndex (-1);
                repaint();
            }
        }
        else if (getHoveredIndex() != -1)
        {
            setHoveredIndex (-1);
            repaint();
        }
    }

    // Because of the post-increment, the callback runs lastHoverTick + 1 times before the timer
    // stops, unless a mouse move stops it sooner.
    if (hoverTicks++ >= lastHoverTick)
        stopTimer();
}

void PresetSubMenu::mouseMove (const juce::MouseEvent&)
{
    // Real pointer events replace the timer's tracking from here on.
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
    // The heart is tracked on its own, so moving onto it within the same row still repaints its
    // hover shade.
    const auto heartRow = onHeart ? row : -1;

    if (row != getHoveredIndex() || heartRow != hoveredHeartIndex)
    {
        setHoveredIndex (row);
        hoveredHeartIndex = heartRow;
        setSelectedIndex (-1);
        repaint();
    }
}

void PresetSubMenu::mouseExit (const juce::MouseEvent& e)
{
    // The base class then clears the hover and repaints.
    hoveredHeartIndex = -1;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    PresetMenuWindow::mouseExit (e);
}

void PresetSubMenu::mouseDown (const juce::MouseEvent& e)
{
    const auto row = rowAt (e.y);

    if (row < 0)
        return;

    const auto item = items[(size_t) row]; // the handlers below may replace the rows

    if (heartArea (row).contains (e.position))
    {
        // A row whose file no longer exists does nothing on a heart click.
        if (onHeartClicked != nullptr && item.file.existsAsFile())
        {
            onHeartClicked (item.file);
            repaint();
        }

        return;
    }

    // A click chooses at once, while the keys choose through chooseLater.
    if (onPresetSelected != nullptr)
        onPresetSelected (item.presetIndex);
}

bool PresetSubMenu::keyForRows (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::leftKey))
    {
        if (onBack != nullptr)
            onBack();

        return true;
    }

    if (key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::rightKey))
    {
        // The keyboard row if there is one, otherwise the hovered row.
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
    // The position is copied now, since the items may be replaced before the call runs.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<PresetSubMenu> (this),
                                      position = items[(size_t) index].presetIndex]
    {
        if (safe != nullptr && safe->onPresetSelected != nullptr)
            safe->onPresetSelected (position);
    });
}

void PresetSubMenu::focusGained (FocusChangeType)
{
    // Gaining focus turns the hovered row into the keyboard row. Without a hover it selects the
    // current preset's row, or row 0 when none is current, because jmax turns -1 into 0.
    if (getHoveredIndex() >= 0)
    {
        setSelectedIndex (getHoveredIndex());
        setHoveredIndex (-1);
    }
    else if (getSelectedIndex() < 0 && ! items.empty())
    {
        setSelectedIndex (juce::jmax (0, firstCurrentRow()));
    }

    repaint();
}

//==============================================================================
void PresetSubMenu::paint (juce::Graphics& g)
{
    const auto lw = listWidth();
    paintSurface (g, lw);
    paintShade (g, lw);
    paintRows (g, lw);

    // The top border line is drawn last, over the rows, across the whole window including the
    // scroll strip.
    g.setColour (border);
    g.drawHorizontalLine (1, 0.0f, (float) getWidth());
}

void PresetSubMenu::paintShade (juce::Graphics& g, int lw) const
{
    const auto h = getHeight();
    g.setGradientFill (juce::ColourGradient (shadeTop, (float) lw / 2.0f, 0.0f, shadeBottom, (float) lw / 2.0f, (float) h, false));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) lw, (float) h, listSurface.cornerSize);

    g.setColour (border);
    // The half-pixel offset puts the 1-pixel stroke on whole pixels, and jmax keeps both sizes at
    // zero or more.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (0, lw - 1), (float) juce::jmax (0, h - 1), listSurface.cornerSize, 1.0f);
}

void PresetSubMenu::paintRow (juce::Graphics& g, int index, int top, int lw)
{
    const auto& item = items[(size_t) index];
    const auto highlighted = index == highlightedIndex();
    const auto c = (float) top + 10.0f; // top of the preset icon
    juce::Rectangle<int> r (0, top, lw, itemHeight);

    if (highlighted)
    {
        g.setGradientFill (juce::ColourGradient (Palette::rowHighlightLeft, 0.0f, 0.0f, Palette::presetHighlightRight,
                                                 (float) lw, 0.0f, false));
        g.fillRect (r);
        g.setColour (Palette::accent.withAlpha (0.6f));
        g.fillRect (0, top, juce::jmin (highlightBarWidth, lw), itemHeight);
        // Shrinking r moves the name right by the bar's width in a highlighted row.
        r.removeFromLeft (highlightBarWidth);
    }
    else if (item.isCurrent)
    {
        g.setColour (Palette::currentRow);
        g.fillRect (r);
    }

    if (item.isCurrent)
    {
        g.setColour (Palette::accent);
        // The wider current bar is drawn over the highlight bar.
        g.fillRect (0, top, currentBarWidth, itemHeight);
    }

    // The preset icon: a small rounded square with a dot.
    g.setColour (whiteAt (highlighted || item.isCurrent ? 0.7f : 0.4f));
    g.drawRoundedRectangle (12.0f, c, 12.0f, 12.0f, 2.0f, 1.2f);
    g.fillEllipse (16.5f, c + 4.5f, 3.0f, 3.0f);

    g.setFont (font.withHeight (nameHeight).withStyle (juce::Font::plain));
    g.setColour (item.isCurrent ? juce::Colours::white : whiteAt (highlighted ? 0.9f : 0.65f));
    // Example: lw 270 in a highlighted row gives an r 268 wide. 268 - 70 = 198, which is held to
    // 270 - 110 = 160. The final true argument shortens names that are too long with an ellipsis.
    g.drawText (item.name, r.getX() + nameLeft, top,
                juce::jmin (juce::jmax (0, r.getWidth() - nameSpareWidth), lw - nameMaxRight), itemHeight,
                juce::Justification::centredLeft, true);

    paintHeart (g, item, index, top, lw);

    if (item.isCurrent)
        paintBadge (g, r, top);

    // No separator is drawn under the last row.
    if (index < (int) items.size() - 1)
    {
        g.setColour (whiteAt (0.03f));
        g.drawHorizontalLine (top + itemHeight - 1, (float) separatorInset, (float) (lw - separatorInset));
    }
}

void PresetSubMenu::paintHeart (juce::Graphics& g, const MenuItem& item, int index, int top, int lw) const
{
    // The heart is drawn around the centre of heartArea's 16-pixel square (lw - 55 + 8, top + 8 +
    // 8), so the click area matches what is drawn.
    const auto heartPath = MenuLook::heart ((float) lw - heartCentreFromRight, (float) top + 16.0f, heartHalfWidth, heartUnit);
    const auto heartHovered = index == hoveredHeartIndex;

    // A favourite gets a filled heart; any other preset gets an outline.
    if (item.favorite)
    {
        g.setColour (Palette::favourite.withAlpha (heartHovered ? 1.0f : 0.85f));
        g.fillPath (heartPath);
        return;
    }

    g.setColour (whiteAt (heartHovered ? 0.7f : 0.4f));
    g.strokePath (heartPath, juce::PathStrokeType (1.5f));
}

// A check mark in a filled circle near the row's right end.
void PresetSubMenu::paintBadge (juce::Graphics& g, juce::Rectangle<int> row, int top) const
{
    // Example: row right 270 and k 35 give 270 - 35 - 8 + 17 = 244, so the circle spans 244 to
    // 260. k shrinks only in rows narrower than badgeSpace.
    const auto k = juce::jmin (badgeSpace, row.getWidth());
    const juce::Point<float> corner ((float) (row.getRight() - k - badgeMargin + k / 2), (float) (top + 8));
    g.setColour (Palette::accent);
    g.fillEllipse (corner.x, corner.y, (float) badgeSize, (float) badgeSize);

    juce::Path check;
    // These offsets place the check inside the 16-pixel circle whose top-left corner is corner.
    check.startNewSubPath (corner + juce::Point<float> (4.0f, 8.0f));
    check.lineTo (corner + juce::Point<float> (7.0f, 10.0f));
    check.lineTo (corner + juce::Point<float> (12.0f, 5.0f));
    g.setColour (Palette::checkMark);
    g.strokePath (check, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
