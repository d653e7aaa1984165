// The looks' colours and geometry, probed pixel by pixel on buttons drawn through them. Hover
// states need a real pointer: the window tests under Xvfb probe those.

#include "EditorTestSupport.h"

#include "editor/ButtonLooks.h"
#include "editor/PopupLooks.h"
#include "editor/PresetLookAndFeel.h"

namespace
{
constexpr int margin = 6; // room around the button for its shadow

// The button drawn through its look into a picture with `margin` pixels around it.
juce::Image drawButton (juce::TextButton& button, bool down)
{
    // The picture is cleared to transparent and grown by margin on each side, so a shadow drawn
    // outside the button stays inside the image.
    juce::Image image (juce::Image::ARGB, button.getWidth() + 2 * margin, button.getHeight() + 2 * margin, true);
    juce::Graphics g (image);
    // Shifting the origin lets the look draw in button coordinates while its shadow falls into the
    // margin.
    g.setOrigin ({ margin, margin });
    auto& look = button.getLookAndFeel();
    // Red is passed as the background colour, but the checks below expect the looks' own colours,
    // such as 0xff2a2a2a.
    look.drawButtonBackground (g, button, juce::Colours::red, false, down);
    look.drawButtonText (g, button, false, down);
    return image;
}

// Takes button coordinates and shifts them by margin into the picture.
juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x + margin, y + margin);
}

// The strongest alpha among pixels of the given colour's hue family (text or ring pixels).
float strongestAlphaOfWhite (const juce::Image& image)
{
    float strongest = 0.0f;

    // Only pixels brighter than 0.9 count, whatever their hue. An image with none of them yields
    // 0.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getBrightness() > 0.9f)
                strongest = juce::jmax (strongest, c.getFloatAlpha());

    return strongest;
}

// The tolerance is in 0..255 channel units; the default of 1 absorbs rounding from blending.
void expectColour (juce::Colour actual, juce::Colour expected, int tolerance = 1)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance);
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance);
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance);
    EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), tolerance);
}
} // namespace

TEST (Looks, LargeButtonsDarkenWhenPressedAndDropAShadowOtherwise)
{
    LargeButtonLookAndFeel look;
    juce::TextButton button ("+");
    button.setLookAndFeel (&look);
    button.setSize (27, 30);

    const auto base = juce::Colour (0xff2a2a2a);
    const auto resting = drawButton (button, false);
    const auto pressed = drawButton (button, true);

    // (5, 15) lies inside the 27×30 button, clear of the "+" text.
    expectColour (pixel (resting, 5, 15), base);
    expectColour (pixel (pressed, 5, 15), base.darker (0.2f));

    // The shadow: black at 0.2 reaching 2 pixels below the button, only while not pressed.
    expectColour (pixel (resting, 13, 31), juce::Colours::black.withAlpha (0.2f), 2);
    EXPECT_EQ (pixel (pressed, 13, 31).getAlpha(), 0);
    // Row 33 is the third row below the 30-pixel button, past the shadow's reach.
    EXPECT_EQ (pixel (resting, 13, 33).getAlpha(), 0);

    // Detaches the look before the button and the look go out of scope.
    button.setLookAndFeel (nullptr);
}

TEST (Looks, DisabledButtonsShowTheirTextAtHalfAlpha)
{
    LargeButtonLookAndFeel large;
    PresetNavButtonLookAndFeel nav;
    ABButtonLookAndFeel ab;
    BypassButtonLookAndFeel bypass;

    for (auto* look : std::initializer_list<juce::LookAndFeel*> { &large, &nav, &ab, &bypass })
    {
        juce::TextButton button ("B");
        // White text lets strongestAlphaOfWhite pick out the text pixels.
        button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        button.setLookAndFeel (look);
        button.setSize (60, 30);

        // Both pictures match the button's size and start transparent, so only the text
        // contributes bright pixels.
        juce::Image enabled (juce::Image::ARGB, 60, 30, true), disabled (juce::Image::ARGB, 60, 30, true);
        {
            juce::Graphics g (enabled);
            look->drawButtonText (g, button, false, false);
        }
        button.setEnabled (false);
        {
            juce::Graphics g (disabled);
            look->drawButtonText (g, button, false, false);
        }

        // Disabling must halve the text's strongest alpha, to within 0.01, for each of the four
        // looks.
        EXPECT_NEAR (strongestAlphaOfWhite (disabled), 0.5f * strongestAlphaOfWhite (enabled), 0.01f);
        button.setLookAndFeel (nullptr);
    }
}

TEST (Looks, ButtonFontsAreFixedWhateverTheButtonsHeight)
{
    LargeButtonLookAndFeel large;
    PresetNavButtonLookAndFeel nav;
    ABButtonLookAndFeel ab;
    BypassButtonLookAndFeel bypass;
    juce::TextButton button;

    const std::tuple<juce::LookAndFeel_V4*, float, bool> fonts[] = {
        { &large, 17.0f, false }, { &nav, 19.0f, false }, { &ab, 19.0f, false }, { &bypass, 15.4f, true }
    };

    for (const auto& [look, height, bold] : fonts)
        for (const auto buttonHeight : { 10, 30, 300 })
        {
            const auto font = look->getTextButtonFont (button, buttonHeight);
            EXPECT_FLOAT_EQ (font.getHeight(), height);
            EXPECT_EQ (font.isBold(), bold);
        }
}

TEST (Looks, TheBypassButtonIsAnOutlineOnly)
{
    BypassButtonLookAndFeel look;
    juce::TextButton button;
    button.setLookAndFeel (&look);
    button.setSize (100, 26);

    for (const auto down : { false, true })
    {
        const auto image = drawButton (button, down);
        // Row 0 is the button's top edge, where the outline is white at about half alpha; the
        // tolerance of 20 allows for anti-aliasing.
        expectColour (pixel (image, 50, 0), juce::Colours::white.withAlpha (0.5f), 20);
        EXPECT_EQ (pixel (image, 50, 13).getAlpha(), 0); // inside: nothing
        // Row 28 is two rows below the 26-pixel button, where the large look would put its shadow.
        EXPECT_EQ (pixel (image, 50, 28).getAlpha(), 0); // no shadow
    }

    button.setLookAndFeel (nullptr);
}

TEST (Looks, TheInfoButtonIsARingWithAnIBrighterWhenOn)
{
    InfoButtonLookAndFeel look;
    juce::TextButton button;
    button.setLookAndFeel (&look);
    button.setSize (26, 26);

    // The strongest white alpha is 0.8 with the toggle on and 0.35 with it off.
    for (const auto& [on, alpha] : { std::pair { true, 0.8f }, std::pair { false, 0.35f } })
    {
        button.setToggleState (on, juce::dontSendNotification);
        const auto image = drawButton (button, false);
        EXPECT_NEAR (strongestAlphaOfWhite (image), alpha, 0.02f) << on;
        // The ring spans 22 pixels: from 2 to 24, centred.
        EXPECT_GT (pixel (image, 13, 2).getAlpha(), 0);
        // Rows 0 and 25 lie outside the ring's span of 2 to 24.
        EXPECT_EQ (pixel (image, 13, 0).getAlpha(), 0);
        EXPECT_EQ (pixel (image, 13, 25).getAlpha(), 0);
    }

    button.setLookAndFeel (nullptr);
}

TEST (Looks, OversamplingMenuItemsAreBlackOnLightGreyInTheEmbeddedFont)
{
    PresetLookAndFeel look;
    juce::Image image (juce::Image::ARGB, 120, 24, true);
    {
        juce::Graphics g (image);
        look.drawPopupMenuBackground (g, 120, 24);
        // The flags make an ordinary active item: not a separator, not highlighted, not ticked,
        // and with no submenu, shortcut, icon or colour.
        look.drawPopupMenuItem (g, { 0, 0, 120, 24 }, false, true, false, false, false, "8x", {}, nullptr, nullptr);
    }

    // (110, 12) lies right of the short "8x" text, so it shows only the background.
    expectColour (image.getPixelAt (110, 12), juce::Colours::lightgrey);

    // The left half holds the text; at least one pixel there must be darker than 40 out of 255.
    auto darkest = 255.0f;
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 24; ++y)
            darkest = juce::jmin (darkest, image.getPixelAt (x, y).getPerceivedBrightness() * 255.0f);
    EXPECT_LT (darkest, 40.0f);

    juce::ComboBox box;
    const auto font = look.getComboBoxFont (box);
    EXPECT_EQ (font.getTypefaceStyle(), "SemiBold");
    EXPECT_EQ (font.getTypefacePtr(), look.getComboBoxFont (box).getTypefacePtr()); // one typeface, kept
}

TEST (Looks, TooltipsSitBelowAndLeftOfThePointerWithAtMostTwoHundredPixels)
{
    CustomLookAndFeelTT look;
    const juce::Point<int> pointer { 500, 400 };

    const auto shortTip = look.getTooltipBounds ("OK", pointer, {});
    // Both tips start 50 left of and 50 below the pointer.
    EXPECT_EQ (shortTip.getPosition(), juce::Point<int> (450, 450));
    EXPECT_EQ (shortTip.getHeight(), 40);

    juce::String longText;
    // Builds text wider than 300 pixels at size 20, which is more than a tip holds on one line.
    while (juce::Font (20.0f).getStringWidthFloat (longText) < 300.0f)
        longText << "wide text ";

    const auto longTip = look.getTooltipBounds (longText, pointer, {});
    EXPECT_EQ (longTip.getPosition(), juce::Point<int> (450, 450));
    // The long tip is 275 wide, so its text must wrap.
    EXPECT_EQ (longTip.getWidth(), 275);
    EXPECT_LE (longTip.getHeight(), 200);
    EXPECT_GT (longTip.getHeight(), 40); // wrapped onto a second line
}

TEST (Looks, TheDarkAlertLookSetsItsColoursAndFonts)
{
    DarkAlertLookAndFeel look;
    EXPECT_EQ (look.findColour (juce::AlertWindow::backgroundColourId), juce::Colour (0xff1a1a1a));
    EXPECT_EQ (look.findColour (juce::AlertWindow::outlineColourId), juce::Colour (0xff444444));
    EXPECT_EQ (look.findColour (juce::TextEditor::focusedOutlineColourId), juce::Colour (0xff888888));
    EXPECT_EQ (look.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff3a3a3a));
    EXPECT_FLOAT_EQ (look.getAlertWindowTitleFont().getHeight(), 17.0f);
    EXPECT_TRUE (look.getAlertWindowTitleFont().isBold());
    EXPECT_FLOAT_EQ (look.getAlertWindowMessageFont().getHeight(), 14.0f);

    juce::AlertWindow alert ("Save Preset", "Enter preset name:", juce::MessageBoxIconType::NoIcon);
    alert.setLookAndFeel (&look);
    alert.setSize (300, 120);
    const auto image = alert.createComponentSnapshot (alert.getLocalBounds());
    // (150, 110) is near the alert's bottom, away from its text, so it shows the background.
    expectColour (image.getPixelAt (150, 110), juce::Colour (0xff1a1a1a));
    // Row 0 carries the outline; the tolerance of 30 allows for edge blending.
    expectColour (image.getPixelAt (150, 0), juce::Colour (0xff444444), 30);
    alert.setLookAndFeel (nullptr);
}
