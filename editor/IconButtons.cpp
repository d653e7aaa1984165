/*
 * Implements the top bar's drawn buttons. HoverClickable tracks the pointer and turns a release
 * inside its bounds into onClick, so its subclasses only paint. SvgIconButton parses its SVG text
 * once at construction and recolours a copy on each paint. The undo and redo icons hand it their
 * static SVG text, and the logo button draws an embedded picture instead.
 */
#include "editor/IconButtons.h"

#include "editor/EmbeddedResources.h"
#include "editor/Palette.h"

#include <cstring>

namespace
{
constexpr float iconInset = 4.0f;
constexpr float logoInset = 2.0f;
constexpr float restingOpacity = 0.7f;
const juce::Colour iconColour = juce::Colours::white;
const juce::Colour disabledIconColour = Palette::disabledText;

// Shrinks a rectangle on every side, clamping width and height at zero so a very small button
// yields an empty area rather than a negative one.
juce::Rectangle<float> inset (juce::Rectangle<float> r, float amount)
{
    return { r.getX() + amount, r.getY() + amount, juce::jmax (0.0f, r.getWidth() - 2.0f * amount),
             juce::jmax (0.0f, r.getHeight() - 2.0f * amount) };
}
} // namespace

const char* const UndoIconButton::svgText =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 512 512">)"
    R"(<path d="M245.09,327.74V290.42c57.07,0,84.51,13.47,108.58,38.68,5.4,5.65,15,1.32,14.29-6.43-5.45-61.45-34.14-117.09-122.87-117.09V168.26a8.32,8.32,0,0,0-14.05-6L146.58,242a8.2,8.2,0,0,0,0,11.94L231,333.71A8.32,8.32,0,0,0,245.09,327.74Z"/>)"
    R"(<path d="M256,64C150,64,64,150,64,256s86,192,192,192,192-86,192-192S362,64,256,64Z" style="fill:none;stroke:#000000;stroke-miterlimit:10;stroke-width:32px"/>)"
    R"(</svg>)";

const char* const RedoIconButton::svgText =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 512 512">)"
    R"(<path d="M266.91,327.74V290.42c-57.07,0-84.51,13.47-108.58,38.68-5.4,5.65-15,1.32-14.29-6.43,5.45-61.45,34.14-117.09,122.87-117.09V168.26a8.32,8.32,0,0,1,14-6L365.42,242a8.2,8.2,0,0,1,0,11.94L281,333.71A8.32,8.32,0,0,1,266.91,327.74Z"/>)"
    R"(<path d="M64,256c0,106,86,192,192,192s192-86,192-192S362,64,256,64,64,150,64,256Z" style="fill:none;stroke:#000000;stroke-miterlimit:10;stroke-width:32px"/>)"
    R"(</svg>)";

HoverClickable::HoverClickable()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void HoverClickable::mouseEnter (const juce::MouseEvent&)
{
    // Repaints so that paint picks up the hover opacity.
    isHovered = true;
    repaint();
}

void HoverClickable::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    repaint();
}

void HoverClickable::mouseUp (const juce::MouseEvent& e)
{
    // Releasing outside the bounds after a drag cancels the click. A disabled button, or one with
    // no callback, ignores the release.
    if (isEnabled() && getLocalBounds().contains (e.getPosition()) && onClick != nullptr)
        onClick();
}

//==============================================================================
SvgIconButton::SvgIconButton (const char* svg) : icon (juce::Drawable::createFromImageData (svg, std::strlen (svg))) {}

void SvgIconButton::paint (juce::Graphics& g)
{
    // SVG text that failed to parse leaves the icon null and the button blank.
    if (icon == nullptr)
        return;

    // Recolouring a fresh copy keeps the stored drawable black, so the next paint can still find
    // black to replace when the enabled state changes.
    auto shown = icon->createCopy();
    shown->replaceColour (juce::Colours::black, isEnabled() ? iconColour : disabledIconColour);
    // A disabled button stays at 0.7 even under the pointer.
    const auto opacity = isHovered && isEnabled() ? 1.0f : restingOpacity;
    shown->drawWithin (g, inset (getLocalBounds().toFloat(), iconInset), juce::RectanglePlacement::centred, opacity);
}

UndoIconButton::UndoIconButton() : SvgIconButton (svgText) {}

RedoIconButton::RedoIconButton() : SvgIconButton (svgText) {}

//==============================================================================
VXLogoButton::VXLogoButton() : logo (EmbeddedResources::image ("VX_W_Logo_png")) {}

void VXLogoButton::paint (juce::Graphics& g)
{
    if (! logo.isValid())
        return;

    g.setOpacity (isHovered ? 1.0f : restingOpacity);
    // The inset area is rounded to whole pixels before drawing. The false argument draws the
    // image's own colours rather than filling its alpha with the current colour.
    g.drawImage (logo, inset (getLocalBounds().toFloat(), logoInset).toNearestInt().toFloat(),
                 juce::RectanglePlacement::centred, false);
}
