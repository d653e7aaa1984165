/*
 * Draws the tooltip popups and the alert dialogs. CustomLookAndFeelTT sizes a tip by measuring its
 * text at one font height and then draws it at a larger height on a single squeezed line, placing
 * the box below and to the left of the pointer. DarkAlertLookAndFeel gives alert windows, their
 * text fields and their buttons dark colours, and paints each alert as a rounded panel with a
 * one-pixel outline.
 */
#include "editor/PopupLooks.h"

#include "editor/Palette.h"

namespace
{
constexpr float tipMeasuringHeight = 20.0f;
constexpr float tipDrawingHeight = 25.0f;  // larger than measured: long tips are squeezed to fit
// Added once to the measured width and once to the height, so it covers both sides together.
constexpr int tipPadding = 20;
constexpr float tipMaxTextWidth = 255.0f;
constexpr int tipMaxTextHeight = 180;
// In screen pixels, measured from the pointer: the tip opens 50 left of it and 50 below it.
constexpr int tipOffsetLeft = 50, tipOffsetDown = 50;

const juce::Colour alertBackground = Palette::panelBlack;
const juce::Colour alertOutline = Palette::dialogOutline;
constexpr float alertCornerSize = 8.0f;
} // namespace

juce::Rectangle<int> CustomLookAndFeelTT::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPosition,
                                                            juce::Rectangle<int>)
{
    const juce::Font font (tipMeasuringHeight, juce::Font::plain);
    const auto textWidth = font.getStringWidthFloat (tipText);
    juce::Point<int> size;

    // Worked case: text 100 wide gives a 120 × 40 box (100 + 20, and 20 + 20). Text 255 wide or
    // more is wrapped at 255, giving a box 275 wide whose height is capped at 180 + 20.
    if (textWidth < tipMaxTextWidth)
    {
        size = { (int) textWidth + tipPadding, (int) (font.getHeight() + (float) tipPadding) };
    }
    else
    {
        juce::AttributedString text;
        text.setJustification (juce::Justification::centredLeft);
        text.append (tipText, font, juce::Colours::white);

        juce::TextLayout layout;
        layout.createLayout (text, tipMaxTextWidth);
        size = { (int) tipMaxTextWidth + tipPadding, juce::jmin ((int) layout.getHeight(), tipMaxTextHeight) + tipPadding };
    }

    return { screenPosition.x - tipOffsetLeft, screenPosition.y + tipOffsetDown, size.x, size.y };
}

void CustomLookAndFeelTT::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (juce::Colours::black.withAlpha (0.9f));
    g.setColour (juce::Colours::white.withAlpha (0.3f));
    g.drawRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 5.0f, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (tipDrawingHeight, juce::Font::plain));
    // Inset 5 pixels at the sides and 2 at the top and bottom, with at most one line, so wrapped
    // tips are squeezed onto a single line.
    g.drawFittedText (text, 5, 2, width - 10, height - 4, juce::Justification::centredLeft, 1);
}

//==============================================================================
DarkAlertLookAndFeel::DarkAlertLookAndFeel()
{
    setColour (juce::AlertWindow::backgroundColourId, alertBackground);
    setColour (juce::AlertWindow::textColourId, juce::Colours::white);
    setColour (juce::AlertWindow::outlineColourId, alertOutline);
    setColour (juce::TextEditor::backgroundColourId, Palette::controlGrey);
    setColour (juce::TextEditor::textColourId, juce::Colours::white);
    setColour (juce::TextEditor::outlineColourId, Palette::textFieldOutline);
    setColour (juce::TextEditor::focusedOutlineColourId, Palette::secondaryText);
    setColour (juce::TextButton::buttonColourId, Palette::dialogButton);
    setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    setColour (juce::TextButton::textColourOnId, juce::Colours::white);
}

void DarkAlertLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                         const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    const auto r = alert.getLocalBounds().toFloat();
    g.setColour (alertBackground);
    g.fillRoundedRectangle (r, alertCornerSize);
    g.setColour (alertOutline);
    // The half-pixel inset puts the 1-pixel stroke on whole pixels, and jmax keeps the size from
    // going negative for a box narrower than 1 pixel.
    g.drawRoundedRectangle (r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (0.0f, r.getWidth() - 1.0f),
                            juce::jmax (0.0f, r.getHeight() - 1.0f), alertCornerSize, 1.0f);
    textLayout.draw (g, textArea.toFloat());
}

// The title is bold at 17; the message and the other alert text use plain 14.
juce::Font DarkAlertLookAndFeel::getAlertWindowTitleFont() { return juce::Font (17.0f, juce::Font::bold); }
juce::Font DarkAlertLookAndFeel::getAlertWindowMessageFont() { return juce::Font (14.0f, juce::Font::plain); }
juce::Font DarkAlertLookAndFeel::getAlertWindowFont() { return juce::Font (14.0f, juce::Font::plain); }
