/*
 * Runs the About card: a rounded dark panel with accent glows, a border, a close cross, the logo,
 * a divider, rows of product details and a line naming the processor family the build targets.
 * Hover and presses on the cross both test against closeArea(), and close() hides the card before
 * calling onClose. showAboutPanel uses that callback to hide the dimming as well. The website link
 * opens its address through a process-wide opener when one is set, else through the default
 * browser. showAboutPanel makes the dialog and the dimming on first use and adds both to the
 * window again on every call.
 */
#include "editor/AboutPanel.h"

#include "BinaryData.h"

namespace
{
const juce::Colour cardColour = Palette::panelBlack;
const juce::Colour labelColour = Palette::secondaryText;
const juce::Colour buildColour = Palette::disabledText;
constexpr float cornerSize = 12.0f;
constexpr float closeCrossHalf = 7.0f;
constexpr int closeSize = 45, closeInset = 12;
constexpr int linkBand = 40, linkInset = 8;
constexpr int logoTop = 22, logoHeight = 32;
constexpr float dividerY = 64.0f, dividerInset = 25.0f;
constexpr int firstRowY = 78, rowHeight = 22, rowGap = 4;
constexpr int labelX = 30, labelWidth = 100, valueX = 135, valueWidth = 200;

// Where each glow sits (as fractions of the card), how strong it starts and how far it reaches.
struct Glow
{
    float x, y, alpha, radius;
};

// Radii are in pixels, not fractions: paint ends each gradient at the centre moved right by this
// many pixels.
constexpr Glow glows[] = { { 0.2f, 0.15f, 0.12f, 140.0f }, { 0.8f, 0.3f, 0.1f, 120.0f }, { 0.5f, 0.8f, 0.1f, 150.0f } };

// Picked at compile time from the compiler's target macros: 32- or 64-bit x86 gives "Intel", 64-
// or 32-bit ARM gives "ARM", anything else "Other".
juce::String architectureOfThisBuild()
{
#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__) || defined(_M_IX86)
    return "Intel";
#elif defined(__aarch64__) || defined(_M_ARM64) || defined(__arm__)
    return "ARM";
#else
    return "Other";
#endif
}

// A function-local static, so every dialog and link shares one opener and it exists on first use
// whatever the order of static initialisation; empty means the default browser.
std::function<void (const juce::URL&)>& linkOpener()
{
    static std::function<void (const juce::URL&)> opener;
    return opener;
}
} // namespace

const juce::URL AboutDialog::WebsiteLink::address (JucePlugin_ManufacturerWebsite);

// If the embedded bytes fail to decode, the image is invalid and paint skips the logo. Keyboard
// focus is wanted so Escape reaches keyPressed.
AboutDialog::AboutDialog()
    : logo (juce::ImageFileFormat::loadFrom (BinaryData::VX_W_Logo_png, (size_t) BinaryData::VX_W_Logo_pngSize)),
      buildArchitecture (architectureOfThisBuild())
{
    addAndMakeVisible (websiteLink);
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);
}

void AboutDialog::setLinkOpener (std::function<void (const juce::URL&)> opener)
{
    linkOpener() = std::move (opener);
}

// A closeSize square in the top-right corner, shrunk by closeInset on every side, with width and
// height clamped at zero for tiny bounds. On the 340 by 290 card: c = 45, x = 340 - 45 + 12 = 307,
// y = 12, size 21 by 21.
juce::Rectangle<float> AboutDialog::closeArea() const
{
    const auto r = getLocalBounds();
    const auto c = juce::jmin (r.getWidth(), closeSize);
    return juce::Rectangle<int> (r.getRight() - c + closeInset, r.getY() + closeInset, juce::jmax (0, c - 2 * closeInset),
                                 juce::jmax (0, juce::jmin (r.getHeight(), closeSize) - 2 * closeInset))
        .toFloat();
}

// The link fills a bottom band of at most linkBand pixels, 20 in from each side and linkInset in
// from the band's edges: on 340 by 290 that is x 20, y 290 - 40 + 8 = 258, 300 by 24.
void AboutDialog::resized()
{
    const auto r = getLocalBounds();
    const auto band = juce::jmin (r.getHeight(), linkBand);
    websiteLink.setBounds (r.getX() + 20, r.getBottom() - band + linkInset, juce::jmax (0, r.getWidth() - 40),
                           juce::jmax (0, band - 2 * linkInset));
}

// Repaints only when the pointer crosses the cross's edge, not on every move.
void AboutDialog::mouseMove (const juce::MouseEvent& e)
{
    if (const auto over = closeArea().contains (e.position); over != closeHovered)
    {
        closeHovered = over;
        repaint();
    }
}

void AboutDialog::mouseDown (const juce::MouseEvent& e)
{
    if (closeArea().contains (e.position))
        close();
}

// Other keys return false so they travel on to the parent; Escape is consumed.
bool AboutDialog::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    close();
    return true;
}

void AboutDialog::close()
{
    setVisible (false);

    if (onClose != nullptr)
        onClose();
}

// This hook and parentHierarchyChanged both grab focus, since the card can start showing either by
// becoming visible or by joining a showing window; Escape then works without a first click.
void AboutDialog::visibilityChanged()
{
    if (isShowing())
        grabKeyboardFocus();
}

void AboutDialog::parentHierarchyChanged()
{
    if (isShowing())
        grabKeyboardFocus();
}

// Layer order: background, then glows clipped to the rounded shape, then border, cross, logo,
// divider and rows on top.
void AboutDialog::paint (juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat();

    g.fillAll (cardColour);
    g.setColour (cardColour);
    g.fillRoundedRectangle (r, cornerSize);
    paintGlows (g, r);

    g.setColour (accentColour);
    // Inset by one pixel so the two-pixel stroke stays inside the bounds.
    g.drawRoundedRectangle (r.getX() + 1.0f, r.getY() + 1.0f, juce::jmax (0.0f, r.getWidth() - 2.0f),
                            juce::jmax (0.0f, r.getHeight() - 2.0f), cornerSize, 2.0f);

    const auto cross = closeArea().getCentre();
    g.setColour (closeHovered ? juce::Colours::white : labelColour);
    g.drawLine (cross.x - closeCrossHalf, cross.y - closeCrossHalf, cross.x + closeCrossHalf, cross.y + closeCrossHalf, 2.0f);
    g.drawLine (cross.x + closeCrossHalf, cross.y - closeCrossHalf, cross.x - closeCrossHalf, cross.y + closeCrossHalf, 2.0f);

    if (logo.isValid())
    {
        // Keeps the logo's aspect at a height of 32: a 320 by 64 image gets width 160 and sits at
        // x (340 - 160) / 2 = 90. isValid() guarantees a non-zero height here.
        const auto logoWidth = (float) logo.getWidth() * (float) logoHeight / (float) logo.getHeight();
        g.setOpacity (1.0f);
        g.drawImage (logo, juce::Rectangle<int> ((int) ((r.getWidth() - logoWidth) * 0.5f), logoTop, (int) logoWidth, logoHeight)
                               .toFloat());
    }

    g.setColour (accentColour.withAlpha (0.2f));
    g.drawLine (r.getX() + dividerInset, dividerY, r.getRight() - dividerInset, dividerY, 1.0f);
    paintRows (g);
}

void AboutDialog::paintGlows (juce::Graphics& g, juce::Rectangle<float> card) const
{
    // The saved state drops the rounded clip again when this method returns.
    const juce::Graphics::ScopedSaveState state (g);
    juce::Path clip;
    clip.addRoundedRectangle (card, cornerSize);
    g.reduceClipRegion (clip);

    // The accent's hue at 40% of its saturation and half brightness, so the glows stay muted.
    const auto glow = juce::Colour::fromHSV (accentColour.getHue(), accentColour.getSaturation() * 0.4f, 0.5f, 1.0f);

    for (const auto& [x, y, alpha, radius] : glows)
    {
        // The first glow on a 340 by 290 card centres at (68, 43.5).
        const juce::Point<float> centre { card.getX() + x * card.getWidth(), card.getY() + y * card.getHeight() };
        g.setGradientFill (juce::ColourGradient (glow.withAlpha (alpha), centre, glow.withAlpha (0.0f),
                                                 centre.translated (radius, 0.0f), true));
        // Each gradient covers the whole card and fades to transparent, so the spots blend over
        // each other.
        g.fillRect (card);
    }
}

void AboutDialog::paintRows (juce::Graphics& g) const
{
    const auto labelFont = juce::Font (11.0f, juce::Font::bold).withExtraKerningFactor (0.14f);
    const auto valueFont = juce::Font (13.0f, juce::Font::bold).withExtraKerningFactor (0.06f);
    const std::pair<const char*, juce::String> rows[] = {
        { "Plugin", "Tavorin Pro" }, { "Version", "3.0" }, { "DSP & Code", JucePlugin_Manufacturer }, { "GUI", JucePlugin_Manufacturer }
    };

    // Rows advance by 26 pixels: 78, 104, 130 and 156, and the build line lands at 182 + 4 = 186.
    auto y = firstRowY;

    for (const auto& [label, value] : rows)
    {
        g.setFont (labelFont);
        g.setColour (labelColour);
        g.drawText (juce::String (label).toUpperCase(), labelX, y, labelWidth, rowHeight, juce::Justification::centredLeft, true);
        g.setFont (valueFont);
        g.setColour (juce::Colours::white);
        g.drawText (value, valueX, y, valueWidth, rowHeight, juce::Justification::centredLeft, true);
        y += rowHeight + rowGap;
    }

    g.setFont (labelFont);
    g.setColour (buildColour);
    g.drawText ("BUILD: " + buildArchitecture.toUpperCase(), labelX, y + rowGap, 250, rowHeight,
                juce::Justification::centredLeft, true);
}

//==============================================================================
AboutDialog::WebsiteLink::WebsiteLink()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void AboutDialog::WebsiteLink::paint (juce::Graphics& g)
{
    g.setFont (juce::Font (12.0f, juce::Font::bold).withExtraKerningFactor (0.08f));
    // Full colour under the pointer, 70% otherwise; mouseEnter and mouseExit repaint so this
    // follows the pointer.
    g.setColour (isMouseOver (false) ? linkColour : linkColour.withAlpha (0.7f));
    g.drawText (address.toString (false).toUpperCase(), getLocalBounds(), juce::Justification::centred, true);
}

void AboutDialog::WebsiteLink::mouseDown (const juce::MouseEvent&)
{
    // A set opener replaces the browser, which lets a caller observe the press without launching
    // anything.
    if (auto& opener = linkOpener(); opener != nullptr)
        opener (address);
    else
        address.launchInDefaultBrowser();
}

//==============================================================================
void showAboutPanel (juce::Component& window, std::unique_ptr<AboutDialog>& dialog,
                     std::unique_ptr<DimmingOverlay>& dimming)
{
    if (dialog == nullptr)
    {
        dialog = std::make_unique<AboutDialog>();
        // The lambda keeps a reference to the caller's dimming pointer, so that pointer must
        // outlive the dialog; the null check covers a press before the dimming exists.
        dialog->onClose = [&dimming]
        {
            if (dimming != nullptr)
                dimming->setVisible (false);
        };
    }

    if (dimming == nullptr)
        dimming = std::make_unique<DimmingOverlay>();

    // Re-sized on every opening so the dimming covers a window that has changed size since.
    dimming->setBounds (window.getLocalBounds());
    window.addAndMakeVisible (*dimming);

    // Centred by integer division; a window smaller than the card gives negative offsets.
    dialog->setBounds (window.getWidth() / 2 - AboutDialog::width / 2, window.getHeight() / 2 - AboutDialog::height / 2,
                       AboutDialog::width, AboutDialog::height);
    window.addAndMakeVisible (*dialog);
    // Passing true also gives the card focus, and brings it above the dimming added just before.
    dialog->toFront (true);
}
