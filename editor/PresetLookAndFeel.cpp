/*
 * Draws the popup menu's background and items, and gives the combo box its font, all from one
 * typeface made in the constructor from embedded resources. drawPopupMenuItem handles separators
 * and the highlight, then hands the inset row to drawItemContent. That method lays out an icon or
 * tick column on the left and a submenu arrow on the right, then the item text with an optional
 * shortcut right-aligned over the same area. The highlight and the background are rounded by
 * cornerSize.
 */
#include "editor/PresetLookAndFeel.h"

#include "editor/EmbeddedResources.h"
#include "editor/Palette.h"

namespace
{
constexpr int separatorInset = 5;
// For example a 26-pixel row caps the item font at 20 pixels.
constexpr float fontToRowRatio = 1.3f;   // the item font is at most the row height over this
constexpr float subMenuArrowScale = 0.6f; // of the menu font's ascent
constexpr float shortcutScale = 0.75f;
constexpr float shortcutSqueeze = 0.95f;
} // namespace

PresetLookAndFeel::PresetLookAndFeel() : panelTypeface (EmbeddedResources::createPanelTypeface())
{
    setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::PopupMenu::backgroundColourId, Palette::popupMenu);
}

juce::Font PresetLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return juce::Font (panelTypeface);
}

void PresetLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (juce::Colours::lightgrey);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerSize);
}

void PresetLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                           bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                           const juce::String& text, const juce::String& shortcutKeyText,
                                           const juce::Drawable* icon, const juce::Colour*)
{
    if (isSeparator)
    {
        auto r = area.reduced (separatorInset, 0);
        // The one-pixel line sits at the middle row: with a height of 9, 9 × 0.5 − 0.5 = 4 rows
        // are skipped and row 4 of 0 to 8 is drawn.
        r.removeFromTop (juce::roundToInt ((float) r.getHeight() * 0.5f - 0.5f));
        // The line is drawn in whatever colour the Graphics context already holds.
        g.fillRoundedRectangle (r.removeFromTop (1).toFloat(), cornerSize);
        return;
    }

    auto r = area.reduced (1);

    // An inactive item gets no highlight even under the pointer.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRoundedRectangle (r.toFloat(), cornerSize);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        // Text that is not highlighted is black, whatever colour the caller passes in the last
        // argument, which goes unused.
        g.setColour (juce::Colours::black);
    }

    // The horizontal inset is 5 pixels, or a twentieth of the width for items narrower than 100
    // pixels: a 60-pixel item gets 3.
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);
    drawItemContent (g, r, isTicked, hasSubMenu, text, shortcutKeyText, icon);
}

void PresetLookAndFeel::drawItemContent (juce::Graphics& g, juce::Rectangle<int> r, bool isTicked, bool hasSubMenu,
                                         const juce::String& text, const juce::String& shortcutKeyText,
                                         const juce::Drawable* icon)
{
    auto font = juce::Font (panelTypeface);
    // The row height sets the size: a 26-pixel row gives a maximum of 20.
    const auto maxFontHeight = (float) r.getHeight() / fontToRowRatio;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    g.setFont (font);
    // The column is taken whether or not there is an icon or a tick, so every item's text starts
    // at the same x.
    const auto iconArea = r.removeFromLeft (juce::roundToInt (maxFontHeight)).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
        // An icon adds a further gap of half the column's width before the text; a tick adds none.
        r.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        // The tick is scaled, keeping its proportions, into the column narrowed by a fifth of its
        // width on each side.
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5, 0), true));
    }

    if (hasSubMenu)
    {
        // The arrow is sized from the menu font's ascent, not from the item font, which may have
        // been shrunk.
        const auto arrowHeight = subMenuArrowScale * getPopupMenuFont().getAscent();
        // A strip as wide as the arrow is tall is cut from the right, and the chevron is drawn
        // from its left edge, 0.6 of its height wide.
        const auto x = (float) r.removeFromRight ((int) arrowHeight).getX();
        const auto centreY = (float) r.getCentreY();

        juce::Path arrow;
        arrow.startNewSubPath (x, centreY - arrowHeight * 0.5f);
        arrow.lineTo (x + arrowHeight * 0.6f, centreY);
        arrow.lineTo (x, centreY + arrowHeight * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    // A 3-pixel margin is left on the right; the text is drawn on one line, fitted into what
    // remains.
    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        // The shortcut is three quarters of the item font's height and squeezed to 95% of its
        // width.
        shortcutFont.setHeight (font.getHeight() * shortcutScale);
        shortcutFont.setHorizontalScale (shortcutSqueeze);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}
