/*
 * Paints the fixed background of the editor, plus a separate white logo. The background is a 1934
 * by 880 opaque plate of brushed aluminium with engraved lines, a badge, the meter housing, knob
 * scales, captions, screws and a dark bottom strip. Every feature is placed from the control
 * layout: placed turns a control's place and picture into a panel-pixel area, and the helpers
 * measure from that. drawPanel paints the metal pixel by pixel first, then layers the helpers
 * through one Graphics, each over the last, so the bottom strip, drawn last, covers anything below
 * y 796.
 */
#include "Panel.h"

#include "Materials.h"
#include "PictureSet.h"
#include "ReelMark.h"

#include <vector>

namespace pictures
{
namespace
{
constexpr int panelWidth = 1934;
constexpr int panelHeight = 880;

const juce::Colour ink (0xff1e1f22);
const MetalTone aluminium { juce::Colour (0xffb8babd), 0.045f, 0.10f };

constexpr float captionHeight = 20.0f; // capital height of the section captions
constexpr float markHeight = 14.0f;      // capital height of the scale marks
constexpr float captionTracking = 0.22f;

// The bottom row under the info line and the BYPASS button: a calm dark strip.
constexpr float bottomStripTop = 796.0f;

//==============================================================================
// Where a control's picture lands on the panel, and a point of its frame there.
struct Placed
{
    juce::Rectangle<float> area;
    // Frames may be drawn larger or smaller than their pixels, so x and y scale separately.
    float scaleX, scaleY; // panel pixels per frame pixel

    juce::Point<float> at (float frameX, float frameY) const
    {
        // With area x 100 and scaleX 0.5, frame x 60 lands at panel x 130.
        return { area.getX() + frameX * scaleX, area.getY() + frameY * scaleY };
    }
};

Placed placed (const char* controlName)
{
    const auto* place = findPlace (controlName);
    const auto* picture = findPicture (place->resourceName);
    // Drawn size times panelScale gives the area; dividing by the frame size gives the scale, so
    // 100 px over a 200 px frame is 0.5.
    const juce::Rectangle<float> area { panelX ((float) place->x), panelY ((float) place->y),
                                        (float) (place->drawnWidth * panelScale), (float) (place->drawnHeight * panelScale) };
    return { area, area.getWidth() / (float) picture->frameWidth, area.getHeight() / (float) picture->frameHeight };
}

juce::Point<float> knobCentre (const char* controlName, const KnobGeometry& geometry)
{
    // Maps the knob's centre in its own frame onto the panel.
    return placed (controlName).at (geometry.centreX, geometry.centreY);
}

juce::Path roundedRect (juce::Rectangle<float> r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    return p;
}

//==============================================================================
// A recess in the panel: darker, with its rim's shadow inside.
void drawRecess (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour fill)
{
    const auto shape = roundedRect (area, corner);
    g.setColour (fill);
    g.fillPath (shape);
    // The rim shadow falls inside the fill; the sunk bevel sits on an outline 1 px larger, just
    // outside it.
    drawInnerShadow (g, shape, shadowOffset (3.0f), 4.0f, juce::Colours::black.withAlpha (0.5f));
    drawBevel (g, roundedRect (area.expanded (1.0f), corner + 1.0f), 1.5f, 0.5f, false);
}

struct ScaleMark
{
    float degrees;
    const char* text;
};

// The printed scale round a knob: ticks along the pointer's arc, marks at the given angles.
void drawKnobScale (juce::Graphics& g, juce::Point<float> centre, float skirtRadius, std::vector<ScaleMark> marks,
                    int divisions = 10)
{
    // Ticks start 7 px beyond the knob's skirt.
    const auto inner = skirtRadius + 7.0f;
    g.setColour (ink);

    for (int i = 0; i <= divisions; ++i)
    {
        // Ticks spread evenly from knobStartDegrees to knobEndDegrees: divisions + 1 of them, both
        // ends included.
        const auto degrees = knobStartDegrees + (knobEndDegrees - knobStartDegrees) * (float) i / (float) divisions;
        // The ends and an exact middle are major, so 10 divisions give majors at ticks 0, 5 and
        // 10; an odd count has no middle major.
        const auto major = i == 0 || i == divisions || 2 * i == divisions;
        const auto outer = inner + (major ? 9.0f : 6.0f);
        g.drawLine ({ polar (centre, inner, degrees), polar (centre, outer, degrees) }, major ? 2.4f : 1.6f);
    }

    // Each mark sits 26 px beyond the ticks' start at the top and 32 px at the sides; at ±144
    // degrees sin is 0.59, which adds about 3.5 px.
    for (const auto& mark : marks)
    {
        // Marks stand beyond the tick ends, pushed out a little more at the sides.
        const auto radius = inner + 26.0f + 6.0f * std::abs (std::sin (juce::degreesToRadians (mark.degrees)));
        drawText (g, mark.text, polar (centre, radius, mark.degrees), markHeight, 0.06f);
    }
}

void drawCaption (juce::Graphics& g, const juce::String& text, juce::Point<float> centre,
                  juce::Justification justification = juce::Justification::centred, float height = captionHeight)
{
    g.setColour (ink);
    drawText (g, text, centre, height, captionTracking, justification);
}

// A padlock, closed or with its shackle swung open.
void drawPadlock (juce::Graphics& g, juce::Point<float> centre, bool closed)
{
    // The body is 18 by 13, with its top 2 px above centre.
    const juce::Rectangle<float> body { centre.x - 9.0f, centre.y - 2.0f, 18.0f, 13.0f };
    juce::Path shackle;
    const auto left = body.getX() + 3.5f;
    const auto right = body.getRight() - 3.5f;
    // When open, the whole shackle is lifted 5 px.
    const auto lift = closed ? 0.0f : 5.0f;
    shackle.startNewSubPath (left, body.getY() - lift);
    shackle.lineTo (left, body.getY() - 6.0f - lift);
    // Angles run clockwise from 12 o'clock, so -π/2 to π/2 sweeps over the top from the left leg
    // to the right.
    shackle.addCentredArc (centre.x, body.getY() - 6.0f - lift, (right - left) * 0.5f, (right - left) * 0.5f, 0.0f,
                           -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi);
    // When closed, the right leg reaches the body; when open, it stops 9 px above the body's top,
    // leaving a gap.
    shackle.lineTo (right, closed ? body.getY() : body.getY() - 4.0f - lift);

    g.setColour (ink);
    // Butt ends keep the legs from reaching past where they stop.
    g.strokePath (shackle, juce::PathStrokeType (2.8f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    g.fillRoundedRectangle (body, 2.5f);
    g.setColour (aluminium.base);
    // The keyhole is in the plate's colour.
    g.fillEllipse (centre.x - 1.8f, body.getY() + 4.0f, 3.6f, 3.6f);
}

//==============================================================================
void drawPanelEdges (juce::Graphics& g)
{
    // The top bar's lip shades the panel's upper edge.
    juce::ColourGradient lip (juce::Colours::black.withAlpha (0.55f), { 0.0f, 0.0f }, juce::Colours::transparentBlack,
                              { 0.0f, 14.0f }, false);
    g.setGradientFill (lip);
    // A 14 px band from 0.55 black at the top edge to clear.
    g.fillRect (0.0f, 0.0f, (float) panelWidth, 14.0f);

    // Soft darkening at the far left and right ends of the plate.
    for (const auto side : { 0.0f, 1.0f })
    {
        // side 0 is the left end and 1 the right; each gradient runs 90 px inwards from its edge.
        const auto x = side * (float) panelWidth;
        juce::ColourGradient end (juce::Colours::black.withAlpha (0.16f), { x, 0.0f }, juce::Colours::transparentBlack,
                                  { x + (side > 0.5f ? -90.0f : 90.0f), 0.0f }, false);
        g.setGradientFill (end);
        // Stops at bottomStripTop, where the bottom strip takes over.
        g.fillRect (side > 0.5f ? (float) panelWidth - 90.0f : 0.0f, 0.0f, 90.0f, bottomStripTop);
    }
}

void drawBottomStrip (juce::Graphics& g)
{
    const juce::Rectangle<float> strip { 0.0f, bottomStripTop, (float) panelWidth, (float) panelHeight - bottomStripTop };
    // A 6 px band at the strip's top casts its shadow 1 px upwards onto the plate; the strip's own
    // fill then covers the part inside.
    drawShadow (g, roundedRect (strip.withHeight (6.0f), 0.0f), { 0.0f, -1.0f }, 3.0f, juce::Colours::black.withAlpha (0.4f));

    juce::ColourGradient anodised (juce::Colour (0xff232427), strip.getTopLeft(), juce::Colour (0xff141416),
                                   strip.getBottomLeft(), false);
    g.setGradientFill (anodised);
    g.fillRect (strip);

    // A 1.5 px light line on the top edge over a 1.5 px dark one forms the strip's lit lip.
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    g.fillRect (strip.withHeight (1.5f));
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (strip.withTrimmedTop (1.5f).withHeight (1.5f));
}

void drawMeterHousing (juce::Graphics& g)
{
    const auto upper = placed ("vuLeft").area;
    const auto lower = placed ("vuRight").area;
    // One moulding round both meters, with 14 px to spare.
    const auto housing = upper.getUnion (lower).expanded (14.0f);
    const auto shape = roundedRect (housing, 12.0f);

    drawShadow (g, shape, shadowOffset (4.0f), 5.0f, juce::Colours::black.withAlpha (0.45f));
    juce::ColourGradient moulding (juce::Colour (0xff2c2d30), housing.getTopLeft(), juce::Colour (0xff131315),
                                   housing.getBottomLeft(), false);
    g.setGradientFill (moulding);
    g.fillPath (shape);
    drawBevel (g, shape, 2.0f, 0.45f, true);

    // Each meter sits in its own opening of the housing.
    for (const auto& meterArea : { upper, lower })
    {
        // Black openings 2 px beyond each meter's area, under where the meter pictures land.
        g.setColour (juce::Colours::black);
        g.fillRoundedRectangle (meterArea.expanded (2.0f), 10.0f);
    }
}

void drawKnobScales (juce::Graphics& g)
{
    const auto hpf = knobCentre ("hpfKnob", mediumKnob);
    const auto lpf = knobCentre ("lpfKnob", mediumKnob);
    const auto bias = knobCentre ("biasKnob", mediumKnob);
    const auto comp = knobCentre ("compKnob", mediumKnob);
    const auto input = knobCentre ("inputGainKnob", largeKnob);
    const auto output = knobCentre ("outputGainKnob", largeKnob);
    const auto crosstalk = knobCentre ("crosstalkKnob", smallKnob);

    // The middle frame of the filter knobs is 1 kHz (high pass) and 5 kHz (low pass).
    drawKnobScale (g, hpf, mediumKnob.skirtRadius, { { -144.0f, "20" }, { 0.0f, "1k" }, { 144.0f, "20k" } });
    drawKnobScale (g, lpf, mediumKnob.skirtRadius, { { -144.0f, "20" }, { 0.0f, "5k" }, { 144.0f, "20k" } });
    drawKnobScale (g, bias, mediumKnob.skirtRadius, { { -144.0f, "0" }, { 0.0f, "5" }, { 144.0f, "10" } });
    drawKnobScale (g, comp, mediumKnob.skirtRadius, { { -144.0f, "0" }, { 0.0f, "5" }, { 144.0f, "10" } });
    drawKnobScale (g, input, largeKnob.skirtRadius, { { -144.0f, "-24" }, { 0.0f, "0" }, { 144.0f, "+24" } });
    drawKnobScale (g, output, largeKnob.skirtRadius, { { -144.0f, "-24" }, { 0.0f, "0" }, { 144.0f, "+24" } });
    // Crosstalk has 8 divisions on a circle 2 px tighter, and no marks.
    drawKnobScale (g, crosstalk, smallKnob.skirtRadius - 2.0f, {}, 8);

    // Captions stand a fixed distance above each centre: 118 px for medium knobs, 126 for large,
    // 70 for the small one.
    const auto above = [] (juce::Point<float> centre, float radius) { return centre.translated (0.0f, -radius); };
    drawCaption (g, "HIGH PASS", above (hpf, 118.0f));
    drawCaption (g, "LOW PASS", above (lpf, 118.0f));
    drawCaption (g, "BIAS", above (bias, 118.0f));
    drawCaption (g, "COMP", above (comp, 118.0f));
    drawCaption (g, "INPUT", above (input, 126.0f));
    drawCaption (g, "OUTPUT", above (output, 126.0f));
    drawCaption (g, "CROSSTALK", above (crosstalk, 70.0f));

    // dB under the gain knobs' end marks, Hz under the filters'.
    for (const auto& centre : { input, output })
        drawCaption (g, "dB", centre.translated (0.0f, 100.0f), juce::Justification::centred, 12.0f);

    // Hz sits 92 px below the filter centres, 8 px higher than the gain knobs' dB.
    for (const auto& centre : { hpf, lpf })
        drawCaption (g, "Hz", centre.translated (0.0f, 92.0f), juce::Justification::centred, 12.0f);
}

void drawSwitchCaptions (juce::Graphics& g)
{
    const auto speed = placed ("speedButton").area;
    drawCaption (g, "SPEED", { speed.getCentreX(), speed.getY() - 24.0f });
    // Right-justified, so SLOW ends 10 px left of the switch; FAST below starts 10 px right of it.
    drawCaption (g, "SLOW", { speed.getX() - 10.0f, speed.getCentreY() }, juce::Justification::right, 13.0f);
    drawCaption (g, "FAST", { speed.getRight() + 10.0f, speed.getCentreY() }, juce::Justification::left, 13.0f);

    const auto lock = placed ("gainLockButton").area;
    // Open padlock on the left and closed on the right, 18 px out and 2 px above the switch's
    // middle.
    drawPadlock (g, { lock.getX() - 18.0f, lock.getCentreY() - 2.0f }, false);
    drawPadlock (g, { lock.getRight() + 18.0f, lock.getCentreY() - 2.0f }, true);

    const auto power = placed ("powerButton").area;
    drawCaption (g, "POWER", { power.getX() + 106.0f, power.getY() + 4.0f });

    const auto typeA = placed ("typeAButton").area;
    const auto typeF = placed ("typeFButton").area;
    // The row spans from the A button's area to the F button's.
    const auto row = typeA.getUnion (typeF);
    // reduced (2, 4) then expanded (8, 6) gives a net 6 px wider and 2 px taller on each side.
    drawRecess (g, row.reduced (2.0f, 4.0f).expanded (8.0f, 6.0f), 10.0f, juce::Colours::black.withAlpha (0.12f));
    drawCaption (g, "TYPE", { row.getCentreX(), row.getBottom() + 26.0f });
}

void drawSectionLines (juce::Graphics& g)
{
    // Engraved lines between the filters, the gain and meter section and the tape controls.
    const auto input = placed ("inputGainKnob").area;
    const auto output = placed ("outputGainKnob").area;
    const auto hpf = placed ("hpfKnob").area;
    const auto bias = placed ("biasKnob").area;
    // Lines run from 40 px above the high pass knob to 10 px above the low pass knob's bottom.
    const auto top = hpf.getY() - 40.0f;
    const auto bottom = placed ("lpfKnob").area.getBottom() - 10.0f;

    // The first line sits midway between the high pass and input knobs, then 30 px right; the
    // second sits midway between the output and bias knobs.
    for (const auto x : { 0.5f * (hpf.getRight() + input.getX()) + 30.0f, 0.5f * (output.getRight() + bias.getX()) })
    {
        const juce::Line<float> line { x, top, x, bottom };
        g.setColour (juce::Colours::black.withAlpha (0.30f));
        g.drawLine (line, 1.4f);
        g.setColour (juce::Colours::white.withAlpha (0.40f));
        g.drawLine (line.getStartX() + 1.4f, line.getStartY(), line.getEndX() + 1.4f, line.getEndY(), 1.0f);
    }
}

void drawScrews (juce::Graphics& g)
{
    // The corners above, and half-way down the sides (the power key takes the lower left corner).
    const juce::Point<float> positions[] { { 32.0f, 34.0f }, { (float) panelWidth - 32.0f, 34.0f },
                                           { 32.0f, 500.0f }, { (float) panelWidth - 32.0f, 500.0f } };
    const float slots[] { 28.0f, -52.0f, 71.0f, 12.0f };

    // Each screw gets its own slot angle.
    for (size_t i = 0; i < std::size (positions); ++i)
        drawScrew (g, positions[i], 9.0f, slots[i]);
}

// The maker's badge over the meters.
void drawBadge (juce::Graphics& g)
{
    const auto meters = placed ("vuLeft").area;
    // 580 by 100, centred on the meters, top at y 62.
    const juce::Rectangle<float> badge { meters.getCentreX() - 290.0f, 62.0f, 580.0f, 100.0f };
    const auto shape = roundedRect (badge, 8.0f);

    drawShadow (g, shape, shadowOffset (3.0f), 3.0f, juce::Colours::black.withAlpha (0.5f));
    juce::ColourGradient anodised (juce::Colour (0xff2a2b2f), badge.getTopLeft(), juce::Colour (0xff111113),
                                   badge.getBottomLeft(), false);
    g.setGradientFill (anodised);
    g.fillPath (shape);
    drawBevel (g, shape, 2.0f, 0.5f, true);

    const juce::Colour silver (0xffd9dbde);
    g.setColour (silver);
    g.fillPath (reelMark ({ badge.getX() + 62.0f, badge.getCentreY() }, 30.0f));

    // Capitals are centred on y + 42, with the left edge at x + 118.
    drawText (g, "TAVORIN", { badge.getX() + 118.0f, badge.getY() + 42.0f }, 34.0f, 0.42f, juce::Justification::left);
    g.setColour (silver.withAlpha (0.75f));
    drawText (g, "PRO V3   ANALOGUE TAPE MACHINE", { badge.getX() + 120.0f, badge.getY() + 77.0f }, 11.0f, 0.32f,
              juce::Justification::left);

    // Small screws sit 14 px from each end, with slots at 40 degrees on the right and -20 on the
    // left.
    for (const auto x : { badge.getX() + 14.0f, badge.getRight() - 14.0f })
        drawScrew (g, { x, badge.getCentreY() }, 5.5f, x > badge.getCentreX() ? 40.0f : -20.0f);
}
} // namespace

juce::Image drawPanel()
{
    juce::Image panel (juce::Image::RGB, panelWidth, panelHeight, true);
    // Pixels are written before the Graphics below is made; seed 7 fixes the grain.
    paintBrushedMetal (panel, panel.getBounds(), aluminium, 7);

    juce::Graphics g (panel);
    drawPanelEdges (g);
    drawSectionLines (g);
    drawBadge (g);
    drawMeterHousing (g);
    drawKnobScales (g);
    drawSwitchCaptions (g);
    drawScrews (g);
    drawBottomStrip (g);
    return panel;
}

juce::Image drawLogo()
{
    // A 92 by 86 transparent image with the white reelMark path at (46, 43).
    juce::Image logo (juce::Image::ARGB, 92, 86, true);
    juce::Graphics g (logo);
    g.setColour (juce::Colours::white);
    g.fillPath (reelMark ({ 46.0f, 43.0f }, 41.0f));
    return logo;
}
} // namespace pictures
