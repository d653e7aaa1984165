/*
 * Implements the scrolling, selection and surface painting shared by the preset menu windows. The
 * scroll offset in pixels is the single position state. The wheel, the keys and scrollRowIntoView
 * change it and pass it to the scroll bar through showScrollOffset, while moves of the bar itself
 * come back through scrollBarMoved. updateScrollBar must run after the row count or the size
 * changes, because it alone shows or hides the bar and resets the offset when everything fits.
 */
#include "presets/PresetMenuWindow.h"

#include "presets/MenuLook.h"

PresetMenuWindow::PresetMenuWindow (int rowHeightToUse, int listTopToUse, Surface surfaceToUse)
    : rowPitch (rowHeightToUse), scrolledTop (listTopToUse), surface (surfaceToUse)
{
    // Clicks reach both this window and its scroll bar child, and keyboard focus is what lets
    // keyPressed receive Up and Down.
    setInterceptsMouseClicks (true, true);
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);

    addAndMakeVisible (scrollBar);
    // The destructor removes this listener again, so the bar does not call back into a destroyed
    // window.
    scrollBar.addListener (this);
    MenuLook::styleScrollBar (scrollBar);
}

PresetMenuWindow::~PresetMenuWindow()
{
    scrollBar.removeListener (this);
}

//==============================================================================
void PresetMenuWindow::updateScrollBar()
{
    // Example: 12 rows 36 pixels high with a 6-pixel band give 444 pixels of content. In 300
    // visible pixels the bar shows a range of 0 to 444 with a thumb 300 long.
    const auto total = scrolledContentHeight();
    const auto visible = scrolledHeight();

    if (total > visible)
    {
        scrollBar.setVisible (true);
        // The bar sits in the right strip below the header, inset at both ends, and jmax keeps its
        // height at zero or more in a short window.
        scrollBar.setBounds (getWidth() - MenuLook::scrollBarWidth, scrolledTop + MenuLook::scrollBarInset,
                             MenuLook::scrollBarWidth, juce::jmax (0, visible - 2 * MenuLook::scrollBarInset));
        scrollBar.setRangeLimits (0.0, (double) total, juce::sendNotificationAsync);
        scrollBar.setCurrentRange ((double) scrollOffset, (double) visible, juce::sendNotificationAsync);
    }
    else
    {
        scrollBar.setVisible (false);
        // Everything fits here, so a leftover offset would leave the rows shifted with no bar to
        // undo it.
        scrollOffset = 0;
    }
}

int PresetMenuWindow::listWidth() const noexcept
{
    // jmin keeps the result at zero or more when the window is narrower than the strip.
    return scrollBar.isVisible() ? getWidth() - juce::jmin (getWidth(), MenuLook::scrollStripWidth) : getWidth();
}

void PresetMenuWindow::scrollRowIntoView (int index)
{
    // Measured in content pixels, before the offset is subtracted. With pitch 36 and band 6, row
    // 10 starts at 366 and ends at 402. With 300 pixels visible and offset 0, the offset becomes
    // 102.
    const auto top = firstRowOffset() + index * rowPitch;
    const auto visible = scrolledHeight();
    const auto previous = scrollOffset;

    if (top - scrollOffset < 0)
        scrollOffset = top;
    else if (top - scrollOffset + rowPitch > visible)
        scrollOffset = top + rowPitch - visible;

    if (scrollOffset != previous)
        showScrollOffset();
}

void PresetMenuWindow::scrollToTop()
{
    scrollOffset = 0;
    updateScrollBar();
}

void PresetMenuWindow::showScrollOffset()
{
    scrollBar.setCurrentRangeStart ((double) scrollOffset, juce::sendNotificationAsync);
    repaint();
}

//==============================================================================
void PresetMenuWindow::moveSelectionUp()
{
    // With no keyboard row yet, Up starts from the hovered row and selects the one above it. With
    // no hover, or a hover on row 0, it just selects row 0.
    if (selectedIndex < 0)
        selectedIndex = hoveredIndex > 0 ? hoveredIndex : 0;

    if (selectedIndex == 0)
    {
        repaint(); // the first row may only now be the selected one
        return;
    }

    --selectedIndex;
    // The hover is cleared so the highlight follows the keyboard row.
    hoveredIndex = -1;
    scrollRowIntoView (selectedIndex);
    repaint();
}

void PresetMenuWindow::moveSelectionDown()
{
    // With neither a keyboard row nor a hover, start is -1 and Down selects row 0. On the last
    // row, or in an empty list, nothing happens.
    const auto start = selectedIndex >= 0 ? selectedIndex : hoveredIndex;

    if (start < rowCount() - 1)
    {
        selectedIndex = start + 1;
        hoveredIndex = -1;
        scrollRowIntoView (selectedIndex);
        repaint();
    }
}

bool PresetMenuWindow::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::upKey))
    {
        moveSelectionUp();
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::downKey))
    {
        moveSelectionDown();
        return true;
    }

    return keyForRows (key);
}

//==============================================================================
void PresetMenuWindow::mouseExit (const juce::MouseEvent&)
{
    hoveredIndex = -1;

    // A keyboard row keeps the highlight, so only a hover highlight needs to be painted away.
    if (selectedIndex < 0)
        repaint();
}

void PresetMenuWindow::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // This is the largest scroll offset there is.
    const auto largest = scrolledContentHeight() - scrolledHeight();

    if (largest <= 0)
        return;

    // A positive deltaY lowers the offset. For example, offset 100 with deltaY 0.5 gives 75, held
    // between 0 and the largest offset.
    const auto wanted = juce::jlimit (0.0f, (float) largest, (float) scrollOffset - wheelPixelsPerUnit * wheel.deltaY);

    if (wanted != (float) scrollOffset)
    {
        scrollOffset = juce::roundToInt (wanted);
        showScrollOffset();
    }
}

void PresetMenuWindow::focusLost (FocusChangeType)
{
    repaint();
}

void PresetMenuWindow::resized()
{
    updateScrollBar();
}

void PresetMenuWindow::scrollBarMoved (juce::ScrollBar* bar, double newRangeStart)
{
    if (bar != &scrollBar)
        return;

    // This only repaints. showScrollOffset would set the bar's start again from inside the bar's
    // own callback.
    scrollOffset = juce::roundToInt (newRangeStart);
    repaint();
}

//==============================================================================
void PresetMenuWindow::paintSurface (juce::Graphics& g, int lw) const
{
    const auto bounds = getLocalBounds().toFloat();

    // Painted from the outermost ring inward. Step i grows by i times the spread, and its alpha
    // falls with the square of i over steps, so the outermost step is fully transparent.
    for (int i = surface.shadowSteps; i >= 0; --i)
    {
        const auto fade = 1.0f - (float) i / (float) surface.shadowSteps;
        g.setColour (juce::Colours::black.withAlpha (MenuLook::shadowAlpha * fade * fade));
        g.fillRoundedRectangle (bounds.expanded ((float) i * surface.shadowSpread), surface.cornerSize);
    }

    g.setColour (surface.background);
    g.fillRoundedRectangle (bounds, surface.cornerSize);

    // The fixed seed repeats the same dots at every repaint, and the dots stay within lw, clear of
    // the scroll bar's strip.
    juce::Random grain (surface.grainSeed);

    for (int i = 0; i < surface.grainDots; ++i)
    {
        const auto x = grain.nextFloat() * (float) lw;
        const auto y = grain.nextFloat() * (float) getHeight();
        const auto alpha = grain.nextFloat() * surface.grainMaxAlpha;
        g.setColour (juce::Colours::white.withAlpha (alpha));
        g.fillEllipse (x, y, surface.grainDotSize, surface.grainDotSize);
    }
}

void PresetMenuWindow::paintRows (juce::Graphics& g, int lw)
{
    juce::Graphics::ScopedSaveState state (g);
    // jmax keeps the clip height at zero or more when the window is no taller than the header.
    g.reduceClipRegion (0, scrolledTop, lw, juce::jmax (0, getHeight() - scrolledTop));

    for (int i = 0; i < rowCount(); ++i)
        if (const auto top = rowTop (i); top + rowPitch >= 0 && top <= getHeight())
            paintRow (g, i, top, lw);
}
