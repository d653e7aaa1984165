// tavorin-icon OUTPUT_FOLDER ICON_NAME
// Draws the application's icon, the maker's reel on a dark anodised tile like the panel's badge, into
// OUTPUT_FOLDER as an icon theme tree: hicolor/<N>x<N>/apps/ICON_NAME.png at the sizes desktops ask
// for, and hicolor/scalable/apps/ICON_NAME.svg from the very same paths.

#include "../pictures/PngFile.h"
#include "../pictures/ReelMark.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
// Each size gets its own NxN/apps folder.
constexpr int pixelSizes[] { 16, 22, 24, 32, 48, 64, 128, 256 };
// The SVG uses the same coordinates as the 256-pixel PNG.
constexpr int scalableSize = 256; // the SVG's view box

const juce::Colour tileTop (0xff2e2f34), tileBottom (0xff111113);
const juce::Colour silver (0xffd9dbde);

// The icon's shapes for a square of `size`: the tile leaves a margin as theme icons do.
juce::Rectangle<float> tileArea (float size) { return juce::Rectangle<float> (size, size).reduced (size / 16.0f); }
// The corner radius is 18% of the size: 46.08 at 256 pixels.
float tileCorner (float size) { return size * 0.18f; }
// The reel is centred, with 30% of the size passed to reelMark: at 16 pixels the centre is (8, 8)
// and the value 4.8.
juce::Path reel (float size) { return pictures::reelMark ({ size / 2.0f, size / 2.0f }, size * 0.3f); }

// The tile keeps a margin of a sixteenth of the size: at 16 pixels, one pixel on each side and a
// 14 by 14 tile.
juce::Image drawIcon (int pixels)
{
    const auto size = (float) pixels;
    const auto tile = tileArea (size);
    // The image starts cleared, so the margin and corners stay transparent.
    juce::Image icon (juce::Image::ARGB, pixels, pixels, true);
    juce::Graphics g (icon);
    // From the top-left to the bottom-left of the tile, the gradient runs straight down, as the
    // SVG's gradient from y1 0 to y2 1 does.
    g.setGradientFill ({ tileTop, tile.getTopLeft(), tileBottom, tile.getBottomLeft(), false });
    g.fillRoundedRectangle (tile, tileCorner (size));
    g.setColour (silver);
    g.fillPath (reel (size));
    return icon;
}

// Writes one SVG command per path element, M, L, Q, C or Z, each coordinate with two decimals,
// joined by spaces.
juce::String svgPathData (const juce::Path& path)
{
    juce::StringArray parts;
    const auto point = [] (float x, float y) { return juce::String (x, 2) + " " + juce::String (y, 2); };

    for (juce::Path::Iterator it (path); it.next();)
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath: parts.add ("M" + point (it.x1, it.y1)); break;
            case juce::Path::Iterator::lineTo: parts.add ("L" + point (it.x1, it.y1)); break;
            case juce::Path::Iterator::quadraticTo: parts.add ("Q" + point (it.x1, it.y1) + " " + point (it.x2, it.y2)); break;
            case juce::Path::Iterator::cubicTo:
                parts.add ("C" + point (it.x1, it.y1) + " " + point (it.x2, it.y2) + " " + point (it.x3, it.y3));
                break;
            case juce::Path::Iterator::closePath: parts.add ("Z"); break;
        }
    }

    return parts.joinIntoString (" ");
}

juce::String drawScalableIcon()
{
    const auto size = (float) scalableSize;
    const auto tile = tileArea (size);
    // toDisplayString without alpha gives six hex digits, lowered for the file.
    const auto hex = [] (juce::Colour c) { return "#" + c.toDisplayString (false).toLowerCase(); };

    // Built from the same tileArea, tileCorner and reel as the PNGs, so both forms share their
    // shapes.
    return juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + juce::String (scalableSize) + "\" height=\""
         + juce::String (scalableSize) + "\" viewBox=\"0 0 " + juce::String (scalableSize) + " " + juce::String (scalableSize)
         + "\">\n"
           "  <defs><linearGradient id=\"tile\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
           "<stop offset=\"0\" stop-color=\"" + hex (tileTop) + "\"/><stop offset=\"1\" stop-color=\"" + hex (tileBottom)
         + "\"/></linearGradient></defs>\n"
           "  <rect x=\"" + juce::String (tile.getX()) + "\" y=\"" + juce::String (tile.getY()) + "\" width=\""
         + juce::String (tile.getWidth()) + "\" height=\"" + juce::String (tile.getHeight()) + "\" rx=\""
         + juce::String (tileCorner (size)) + "\" fill=\"url(#tile)\"/>\n"
           "  <path fill=\"" + hex (silver) + "\" fill-rule=\"evenodd\" d=\"" + svgPathData (reel (size)) + "\"/>\n"
           "</svg>\n";
}
} // namespace

int main (int argc, char** argv)
{
    // Exit code 2 is for wrong usage, 1 for a failed write.
    if (argc != 3)
    {
        std::cerr << "usage: tavorin-icon OUTPUT_FOLDER ICON_NAME\n";
        return 2;
    }

    // Images and Graphics need JUCE's GUI side initialised.
    juce::ScopedJuceInitialiser_GUI juce;
    // A relative OUTPUT_FOLDER is resolved from the working directory, and an absolute one is
    // taken as it is.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]).getChildFile ("hicolor");
    const juce::String name (argv[2]);

    for (const auto pixels : pixelSizes)
    {
        const auto apps = folder.getChildFile (juce::String (pixels) + "x" + juce::String (pixels)).getChildFile ("apps");

        // createDirectory also makes the missing parents and succeeds when the folder exists; the
        // first failure stops the program.
        if (! apps.createDirectory() || ! pictures::writePng (drawIcon (pixels), apps.getChildFile (name + ".png")))
        {
            std::cerr << "tavorin-icon: cannot write the " << pixels << " pixel icon into " << apps.getFullPathName() << "\n";
            return 1;
        }
    }

    const auto scalable = folder.getChildFile ("scalable").getChildFile ("apps");

    // The SVG text replaces any earlier file of that name.
    if (! scalable.createDirectory() || ! scalable.getChildFile (name + ".svg").replaceWithText (drawScalableIcon()))
    {
        std::cerr << "tavorin-icon: cannot write the scalable icon into " << scalable.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
