#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the preset browser's two menu windows share: a scrolled list of equal rows under an optional
// header, a hover and a keyboard selection (the keyboard's wins), the wheel and the scroll bar, the
// Up and Down keys, and the window's surface (shadow, background and a fixed grain). The windows
// say how many rows they have and how tall, and paint their own rows.
class PresetMenuWindow : public juce::Component, public juce::ScrollBar::Listener
{
public:
    // The window's surface: a soft shadow inside its edge, a rounded background and white grain.
    struct Surface
    {
        float cornerSize;
        int shadowSteps;
        float shadowSpread;   // pixels the shadow grows per step
        juce::Colour background;
        int grainSeed;        // fixed: the same grain at every repaint
        int grainDots;
        float grainMaxAlpha;
        float grainDotSize;
    };

    PresetMenuWindow (int rowPitch, int scrolledTop, Surface surface);
    ~PresetMenuWindow() override;

    // Shows the scroll bar when the rows do not fit, and sets its range.
    void updateScrollBar();
    // Width of the rows: the window less the scroll bar's strip while it shows.
    int listWidth() const noexcept;

    void resized() override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusLost (FocusChangeType cause) override;
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;

    // The keyboard's row and the pointer's row, -1 for none; the keyboard's wins the highlight.
    int getSelectedIndex() const noexcept { return selectedIndex; }
    int getHoveredIndex() const noexcept { return hoveredIndex; }
    // Each sets its row alone and repaints nothing: callers decide both.
    void setSelectedIndex (int index) noexcept { selectedIndex = index; }
    void setHoveredIndex (int index) noexcept { hoveredIndex = index; }

    // Pixels the rows are scrolled up by.
    int getScrollOffset() const noexcept { return scrollOffset; }
    const juce::ScrollBar& getScrollBar() const noexcept { return scrollBar; }

    static constexpr int width = 270;
    static constexpr float wheelPixelsPerUnit = 50.0f;

protected:
    virtual int rowCount() const noexcept = 0;
    // Pixels from the first row's top to the scrolled area's top (the band above the first row).
    virtual int firstRowOffset() const noexcept = 0;
    // Keys other than Up and Down; true when used.
    virtual bool keyForRows (const juce::KeyPress& key) = 0;

    int highlightedIndex() const noexcept { return selectedIndex >= 0 ? selectedIndex : hoveredIndex; }
    bool isValidRow (int index) const noexcept { return index >= 0 && index < rowCount(); }
    // A row's top in window pixels, as scrolled.
    int rowTop (int index) const noexcept { return scrolledTop + firstRowOffset() + rowPitch * index - scrollOffset; }
    int scrolledHeight() const noexcept { return getHeight() - scrolledTop; }
    // The rows and the bands above and below them; nothing before there are rows.
    int scrolledContentHeight() const noexcept { return rowCount() > 0 ? rowCount() * rowPitch + 2 * firstRowOffset() : 0; }

    void moveSelectionUp();
    void moveSelectionDown();
    void scrollRowIntoView (int index);
    // Back to the first row, the scroll bar fitted to the rows there are now.
    void scrollToTop();

    void paintSurface (juce::Graphics& g, int lw) const;
    // Calls paintRow for every row that shows, clipped to the list below the header.
    void paintRows (juce::Graphics& g, int lw);
    virtual void paintRow (juce::Graphics& g, int index, int top, int lw) = 0;

    const int rowPitch;   // height of one row
    const int scrolledTop; // the header's height: where the scrolled area begins

private:
    void showScrollOffset();

    const Surface surface;
    int hoveredIndex = -1;
    int selectedIndex = -1;
    juce::ScrollBar scrollBar { true };
    int scrollOffset = 0; // in pixels

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetMenuWindow)
};
