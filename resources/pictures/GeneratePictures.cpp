// tavorin-pictures OUTPUT_FOLDER FONT_FILE
// Draws every picture of the editor and writes it as PNG into OUTPUT_FOLDER. The panel's captions
// use FONT_FILE. The same inputs always give the same bytes.

#include "Knobs.h"
#include "Materials.h"
#include "Meters.h"
#include "Panel.h"
#include "PictureSet.h"
#include "PngFile.h"
#include "Switches.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <iostream>
#include <map>
#include <string>

namespace
{
using Painter = std::function<juce::Image()>;

// Maps each resource name to a painter; nothing is drawn until main calls one.
std::map<std::string, Painter> painters()
{
    using namespace pictures;

    // Looks up the knob's picture entry now for its frame size; the seed gives each knob its own
    // grain.
    const auto knob = [] (KnobGeometry geometry, const char* name, uint32_t seed)
    {
        const auto* spec = findPicture (name);
        return [=] { return drawKnobStrip ({ geometry, juce::Colour (0xfff2f2f2) }, spec->frameWidth, spec->frameHeight, seed); };
    };

    // Keys must match resourceName entries in allPictures. Fixed, distinct seeds keep each run's
    // bytes the same, and no two knobs share a grain.
    std::map<std::string, Painter> all {
        { "Tape_Machine_BG_png", [] { return drawPanel(); } },
        { "Bias_x129_png", knob (mediumKnob, "Bias_x129_png", 11) },
        { "Comp_x129_png", knob (mediumKnob, "Comp_x129_png", 12) },
        { "HighPass_x129_png", knob (mediumKnob, "HighPass_x129_png", 13) },
        { "LowPass_x129_png", knob (mediumKnob, "LowPass_x129_png", 14) },
        { "Crosswalk_x129_png", knob (smallKnob, "Crosswalk_x129_png", 15) },
        { "Input_129_png", knob (largeKnob, "Input_129_png", 16) },
        { "Output_129_png", knob (largeKnob, "Output_129_png", 17) },
        { "VU1_x76_png", [] { return drawMeterStrip ("L"); } },
        { "VU2_x76_png", [] { return drawMeterStrip ("R"); } },
        { "Speed_png", [] { return drawSpeedSwitch(); } },
        { "Switch_png", [] { return drawLockSwitch(); } },
        { "Power_png", [] { return drawPowerSwitch(); } },
        { "VX_W_Logo_png", [] { return drawLogo(); } },
    };

    // Adds TypeA_png to TypeF_png; the captured letters are string literals, which stay alive for
    // the whole run.
    for (const auto letter : { "A", "B", "C", "D", "E", "F" })
        all[std::string ("Type") + letter + "_png"] = [letter] { return drawTypeButton (letter); };

    return all;
}

} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: tavorin-pictures OUTPUT_FOLDER FONT_FILE\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    // Locals are destroyed in reverse order, so on every return below this releases the typeface
    // before the JUCE initialiser shuts down.
    const struct FontRelease { ~FontRelease() { pictures::releasePanelFont(); } } releaseFontBeforeJuceShutsDown;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    pictures::loadPanelFont (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    if (! pictures::panelFontLoaded())
    {
        std::cerr << "tavorin-pictures: cannot load the font " << argv[2] << "\n";
        return 1;
    }

    // createDirectory also succeeds when the folder already exists, so reruns overwrite the same
    // files.
    if (! folder.createDirectory())
    {
        std::cerr << "tavorin-pictures: cannot create " << argv[1] << "\n";
        return 1;
    }

    const auto all = painters();

    // Pictures are drawn and written in allPictures order; the first failure exits with 1 and
    // keeps the files already written.
    for (const auto& spec : pictures::allPictures)
    {
        const auto painter = all.find (spec.resourceName);
        // A name with no painter gives a null image of width zero, which the size check then
        // reports.
        const auto image = painter != all.end() ? painter->second() : juce::Image();

        // Frames stack vertically: a 200 by 100 frame with 3 frames must come back 200 wide and
        // 300 tall.
        if (image.getWidth() != spec.frameWidth || image.getHeight() != spec.frameHeight * spec.frames)
        {
            std::cerr << "tavorin-pictures: " << spec.resourceName << " has the wrong size\n";
            return 1;
        }

        if (! pictures::writePng (image, folder.getChildFile (spec.fileName)))
        {
            std::cerr << "tavorin-pictures: cannot write " << spec.fileName << "\n";
            return 1;
        }
    }

    return 0;
}
