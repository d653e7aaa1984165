/*
 * Paints the editor's text buttons. The large look draws a shadowed rounded fill that darkens
 * while pressed and brightens under the pointer, with a faint rim. Its text is centred, coloured
 * by toggle state and faded when disabled. The preset-navigation, A/B and bypass looks inherit
 * this and change the font; A/B adds a bar while on, and bypass replaces the background with an
 * outline. The info look draws its ring and letter in the background call and leaves the text call
 * empty.
 */
#include "editor/ButtonLooks.h"

#include "editor/Palette.h"

namespace
{
constexpr float cornerSize = 8.0f;
constexpr float pressedDarkening = 0.2f;
constexpr float hoverBrightening = 0.15f;
constexpr float shadowDrop = 2.0f;
const juce::Colour shadowColour = juce::Colours::black.withAlpha (0.2f);
const juce::Colour rimColour = juce::Colours::white.withAlpha (0.1f);
constexpr float rimThickness = 0.5f;
constexpr float disabledTextAlpha = 0.5f;

// The A/B bar: inset from both sides, its height and its gap above the bottom edge.
constexpr float activeMarkInset = 8.0f, activeMarkHeight = 2.0f, activeMarkLift = 4.0f;

constexpr float bypassCornerSize = 4.0f;
const juce::Colour bypassOutline = juce::Colours::white.withAlpha (0.5f);

constexpr float infoInset = 2.0f;
constexpr float infoRingThickness = 1.5f;
constexpr float infoLetterScale = 0.6f; // of the ring's height

// Bounds shrunk by half a pixel on the top-left and a pixel overall, so a thin line sits on pixels.
juce::Rectangle<float> outlineArea (juce::Rectangle<float> r)
{
    return { r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (0.0f, r.getWidth() - 1.0f),
             juce::jmax (0.0f, r.getHeight() - 1.0f) };
}
} // namespace

const juce::Colour LargeButtonLookAndFeel::baseColour = Palette::controlGrey;

// The passed colour and highlight flag are ignored: hover comes from isMouseOver(false), so the
// fill depends only on the pointer and the press. The shadow is skipped while pressed, so a
// pressed button looks flat.
void LargeButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool, bool shouldDrawButtonAsDown)
{
    const auto r = button.getLocalBounds().toFloat();
    auto fill = baseColour;

    if (shouldDrawButtonAsDown)
    {
        fill = baseColour.darker (pressedDarkening);
    }
    else
    {
        if (button.isMouseOver (false))
            fill = baseColour.brighter (hoverBrightening);

        g.setColour (shadowColour);
        g.fillRoundedRectangle (r.translated (0.0f, shadowDrop), cornerSize);
    }

    g.setColour (fill);
    g.fillRoundedRectangle (r, cornerSize);
    g.setColour (rimColour);
    g.drawRoundedRectangle (outlineArea (r), cornerSize, rimThickness);
}

juce::Font LargeButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return juce::Font (17.0f, juce::Font::plain);
}

// Toggle state picks the on or off text colour, and a disabled button keeps that colour at half
// its alpha.
void LargeButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    auto colour = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                              : juce::TextButton::textColourOffId);
    if (! button.isEnabled())
        colour = colour.withMultipliedAlpha (disabledTextAlpha);

    // The font comes through the virtual getTextButtonFont, so each subclass changes the text size
    // by overriding only that.
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (colour);
    g.drawText (button.getButtonText(), button.getLocalBounds().toFloat(), juce::Justification::centred, false);
}

juce::Font PresetNavButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return juce::Font (19.0f, juce::Font::plain);
}

void ABButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                                bool highlighted, bool down)
{
    // The base first, so the bar is drawn over it. On a 60 by 30 button the bar is at x 8, y 30 -
    // 4 - 2 = 24, 44 wide and 2 high.
    LargeButtonLookAndFeel::drawButtonBackground (g, button, colour, highlighted, down);

    if (button.getToggleState())
    {
        const auto r = button.getLocalBounds().toFloat();
        g.setColour (button.findColour (juce::TextButton::textColourOnId));
        g.fillRoundedRectangle (r.getX() + activeMarkInset, r.getBottom() - activeMarkLift - activeMarkHeight,
                                juce::jmax (0.0f, r.getWidth() - 2.0f * activeMarkInset), activeMarkHeight, 1.0f);
    }
}

juce::Font ABButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return juce::Font (19.0f, juce::Font::plain);
}

// No fill and no hover or press change: only the outline is drawn, whatever the state.
void BypassButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                                    bool)
{
    g.setColour (bypassOutline);
    g.drawRoundedRectangle (outlineArea (button.getLocalBounds().toFloat()), bypassCornerSize, 1.0f);
}

juce::Font BypassButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return juce::Font (15.4f, juce::Font::bold);
}

void InfoButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                                  bool)
{
    const auto bounds = button.getLocalBounds().toFloat();
    // Inset 2 on each side: a 20 by 20 button gets a 16 by 16 ring and a letter 9.6 pixels high.
    const juce::Rectangle<float> r { bounds.getX() + infoInset, bounds.getY() + infoInset,
                                     juce::jmax (0.0f, bounds.getWidth() - 2.0f * infoInset),
                                     juce::jmax (0.0f, bounds.getHeight() - 2.0f * infoInset) };

    // 0.35 when off and 0.8 when on, plus 0.2 under the pointer, capped at 1: off and hovered
    // gives 0.55, on and hovered 1.0.
    auto alpha = button.getToggleState() ? 0.8f : 0.35f;

    if (button.isMouseOver (false))
        alpha = juce::jmin (1.0f, alpha + 0.2f);

    g.setColour (juce::Colours::white.withAlpha (alpha));
    g.drawEllipse (r, infoRingThickness);
    g.setFont (juce::Font (r.getHeight() * infoLetterScale, juce::Font::bold));
    g.drawText ("i", r, juce::Justification::centred, true);
}

// Empty, because the letter is already drawn with the ring; the button's own text never shows.
void InfoButtonLookAndFeel::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
