// What the knobs, switches, type buttons and VU meters show, read back from snapshots of the
// editor's own components at three window scales and matched against every frame of their strips.

#include "EditorTestSupport.h"
#include "ProcessorHarness.h"

#include "editor/EmbeddedResources.h"
#include "editor/FilmStripComponent.h"
#include "editor/Meters.h"

using namespace editortest;

namespace
{
// Each test of the suite runs once per scale here; scaleName turns these into the suffixes x75,
// x100 and x150.
constexpr float scales[] = { 0.75f, 1.0f, 1.5f };

// One expected reading of a knob: setting parameterId to value must show strip frame number frame.
struct KnobCase
{
    const char* parameterId;
    float value;
    int frame;
};

// The cases run in order on one editor; each sets its own value first, so no case depends on the
// one before it.
const KnobCase knobCases[] = {
    { "biasKnob", 0.0f, 0 },        { "biasKnob", 0.01f, 3 },        { "biasKnob", 0.25f, 64 },
    { "biasKnob", 0.5f, 128 },      { "lpfKnob", 5000.0f, 65 },      { "lpfKnob", 20000.0f, 128 },
    { "hpfKnob", 1000.0f, 64 },     { "hpfKnob", 440.0f, 53 },       { "hpfKnob", 20.0f, 0 },
    { "compKnob", 5.0f, 64 },       { "crosstalkKnob", 1.0f, 128 },  { "inputGainKnob", -24.0f, 0 },
    { "outputGainKnob", 24.0f, 128 },
};

// Any id not matched above falls through to the output knob's spec, so a misspelt id quietly
// compares against the wrong strip rather than failing here.
const FilmStripKnobSpec& specFor (const juce::String& parameterId)
{
    if (parameterId == "biasKnob") return FilmStripKnobs::bias;
    if (parameterId == "compKnob") return FilmStripKnobs::comp;
    if (parameterId == "crosstalkKnob") return FilmStripKnobs::crosstalk;
    if (parameterId == "lpfKnob") return FilmStripKnobs::lowPass;
    if (parameterId == "hpfKnob") return FilmStripKnobs::highPass;
    if (parameterId == "inputGainKnob") return FilmStripKnobs::input;
    return FilmStripKnobs::output;
}

// Recovers the scale from the window actually opened: a window 967 wide gives 1.0, one 1450 wide
// about 1.5.
float scaleOf (const juce::Component& editor)
{
    return (float) editor.getWidth() / 967.0f;
}

// The snapshot is rendered at the given scale, so its pixel size is the component's bounds times
// that scale, the same size the strip frame is rendered to for comparison.
juce::Image snapshot (juce::Component& component, float scale)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

class FilmStripControls : public EditorFixture, public ::testing::WithParamInterface<float>
{
};

// lround keeps a product such as 0.75 × 100 from being truncated to a neighbouring integer; the
// result must be a valid test-name suffix.
std::string scaleName (const ::testing::TestParamInfo<float>& info)
{
    return "x" + std::to_string ((int) std::lround (info.param * 100.0f));
}
} // namespace

TEST_P (FilmStripControls, EachKnobShowsTheFrameOfItsValue)
{
    auto& window = openEditor (GetParam());
    // Snapshots use the scale measured from the window, not GetParam(), so they match whatever
    // size the editor really took.
    const auto s = scaleOf (window);

    for (const auto& c : knobCases)
    {
        SCOPED_TRACE (std::string (c.parameterId) + " = " + std::to_string (c.value));
        test::setParameter (*processor, c.parameterId, c.value);

        const auto& spec = specFor (c.parameterId);
        const auto strip = EmbeddedResources::image (spec.resourceName);
        auto& k = knob (window, c.parameterId);
        const auto shown = snapshot (k, s);
        const juce::Point<int> drawn { spec.drawnWidth, spec.drawnHeight };
        // Local bounds start at the origin, so the bottom-right corner is the knob's width and
        // height.
        const auto size = k.getLocalBounds().getBottomRight();

        // closestFrame picks the best-matching frame out of all numFrames; the next line then
        // demands an exact pixel match, so a near-miss neighbour frame still fails.
        EXPECT_EQ (closestFrame (shown, strip, FilmStripKnobs::numFrames, drawn, size), c.frame);
        EXPECT_EQ (difference (shown, renderFrame (strip, c.frame, spec.frameHeight, drawn, size, shown.getBounds())), 0.0);
    }
}

TEST_P (FilmStripControls, TheCrosstalkPictureIsCutFiveUnitsShort)
{
    auto& window = openEditor (GetParam());
    auto& crosstalk = knob (window, "crosstalkKnob");
    // The component is 45 wide although the spec draws the picture 50 wide.
    EXPECT_EQ (crosstalk.getWidth(), 45);

    // The picture keeps its 50-unit width and loses its right edge; it is not squeezed into 45.
    const auto shown = snapshot (crosstalk, scaleOf (window));
    const auto strip = EmbeddedResources::image (FilmStripKnobs::crosstalk.resourceName);
    const auto frameHeight = FilmStripKnobs::crosstalk.frameHeight;
    const juce::Point<int> knobSize { 45, 60 };

    // Rendering frame 0 at its full 50-unit width, clipped to the 45×60 knob, reproduces the
    // snapshot exactly.
    EXPECT_EQ (difference (shown, renderFrame (strip, 0, frameHeight, { 50, 57 }, knobSize, shown.getBounds())), 0.0);
    // Squeezing the same frame into 45 gives a clearly different picture, which tells cropping
    // apart from scaling.
    EXPECT_GT (difference (shown, renderFrame (strip, 0, frameHeight, { 45, 57 }, knobSize, shown.getBounds())), 1.0);
}

TEST_P (FilmStripControls, TheVuNeedlesFollowTheRmsLinearly)
{
    auto& window = openEditor (GetParam());
    const auto s = scaleOf (window);
    // The predicate accepts anything, so this takes the first MeterComponent found in the window.
    auto* vu = findChild<MeterComponent> (window, [] (auto&) { return true; });
    ASSERT_NE (vu, nullptr);

    // Child 0 shows the left channel and child 1 the right; the cases below depend on that order.
    auto* upper = dynamic_cast<FilmStripComponent*> (vu->getChildComponent (0));
    auto* lower = dynamic_cast<FilmStripComponent*> (vu->getChildComponent (1));
    ASSERT_TRUE (upper != nullptr && lower != nullptr);
    EXPECT_EQ (upper->getBounds(), juce::Rectangle<int> (0, 0, 176, 95));
    // The two needles are stacked with a 10-unit gap, rows 95 to 105.
    EXPECT_EQ (lower->getBounds(), juce::Rectangle<int> (0, 105, 176, 95));

    const auto leftStrip = EmbeddedResources::image ("VU1_x76_png");
    const auto rightStrip = EmbeddedResources::image ("VU2_x76_png");

    struct NeedleCase
    {
        float leftRms;
        int leftFrame;
        float rightRms;
        int rightFrame;
    };

    // The channels are independent; below 0 shows the rest, 1 and above the right end.
    const NeedleCase cases[] = { { 0.0f, 0, 0.5f, 38 },         { -0.3f, 0, 75.0f / 76.0f, 75 },
                                 { 0.5f, 38, 0.0f, 0 },          { 75.0f / 76.0f, 75, 1.7f, 75 },
                                 { 1.7f, 75, -0.3f, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.leftRms) + " / " + std::to_string (c.rightRms));
        // The levels are written straight into the processor's fields. The expected frames agree
        // with floor(rms × 76) clamped to 0..75, as the FilmStripFrames test checks: 0.5 → 38,
        // 75/76 → 75, 1.7 → 75, −0.3 → 0.
        processor->outputLevelLeft.rms = c.leftRms;
        processor->outputLevelRight.rms = c.rightRms;

        // Frames are drawn at the component's full 176×95, so the drawn size and the component
        // size are the same.
        EXPECT_EQ (closestFrame (snapshot (*upper, s), leftStrip, MeterComponent::numFrames, { 176, 95 }, { 176, 95 }), c.leftFrame);
        EXPECT_EQ (closestFrame (snapshot (*lower, s), rightStrip, MeterComponent::numFrames, { 176, 95 }, { 176, 95 }), c.rightFrame);
    }
}

TEST_P (FilmStripControls, SwitchesAndTypeButtonsShowTheirParameter)
{
    auto& window = openEditor (GetParam());
    const auto s = scaleOf (window);

    struct ToggleCase
    {
        // The component name that toggle() looks up, used exactly as written.
        const char* name;
        const char* parameterId;
        const char* picture;
        // The size of one frame of the two-frame picture: frame 0 is off, frame 1 is on.
        juce::Point<int> size;
    };

    const ToggleCase toggles[] = {
        { "typeA Button", "typeAbutton", "TypeA_png", { 82, 39 } },   { "typeB Button", "typeBbutton", "TypeB_png", { 82, 39 } },
        { "typeC Button", "typeCbutton", "TypeC_png", { 82, 39 } },   { "typeD Button", "typeDbutton", "TypeD_png", { 82, 39 } },
        { "typeE Button", "typeEbutton", "TypeE_png", { 82, 39 } },   { "typeF Button", "typeFbutton", "TypeF_png", { 82, 39 } },
        { "speed Button", "speedPower", "Speed_png", { 51, 26 } },    { "gainlock Button", "gainlockPower", "Switch_png", { 36, 19 } },
        { "poweR Button", "powerPower", "Power_png", { 103, 103 } },
    };

    for (const auto& t : toggles)
    {
        // On, off, on tests both directions of the change, not just a move away from the default.
        for (const auto on : { true, false, true })
        {
            SCOPED_TRACE (std::string (t.name) + (on ? " on" : " off"));
            test::setParameter (*processor, t.parameterId, on ? 1.0f : 0.0f);
            // The button is looked up again on each pass, so each check reads the current
            // component.
            auto& button = toggle (window, t.name);
            EXPECT_EQ (button.getToggleState(), on);
            EXPECT_EQ (closestFrame (snapshot (button, s), EmbeddedResources::image (t.picture), 2, t.size, t.size), on ? 1 : 0);
        }
    }
}

// The fourth argument names each instantiation by its scale.
INSTANTIATE_TEST_SUITE_P (Scales, FilmStripControls, ::testing::ValuesIn (scales), scaleName);

//==============================================================================
TEST (FilmStripFrames, LevelsSplitZeroToOneIntoEqualSteps)
{
    // With 76 frames, frame = floor(level × 76) clamped to 0..75. For example, 0.999/76 stays 0,
    // exactly 1/76 reaches 1, 1.0 gives 75 rather than 76, and −1 and 1000 clamp to the ends.
    const std::pair<float, int> cases[] = { { 0.0f, 0 },           { -1.0f, 0 },          { 0.999f / 76.0f, 0 },
                                            { 1.0f / 76.0f, 1 },    { 0.5f, 38 },          { 75.0f / 76.0f, 75 },
                                            { 1.0f, 75 },           { 1000.0f, 75 } };

    for (const auto& [level, frame] : cases)
        EXPECT_EQ (FilmStripComponent::frameForLevel (level, 76), frame) << level;
}

TEST_F (EditorFixture, ClickingAnotherTypeLightsItAndPutsOutTheLitOne)
{
    auto& window = openEditor();
    toggle (window, "typeC Button").triggerClick();
    // triggerClick posts its click as a message, so the queue must be pumped before the state can
    // be read.
    pumpMessages();

    EXPECT_TRUE (toggle (window, "typeC Button").getToggleState());
    EXPECT_FALSE (toggle (window, "typeA Button").getToggleState());
    // Clicking C also writes 0 to A's parameter, so only one type is lit at a time.
    EXPECT_EQ (test::rawParameter (*processor, "typeCbutton"), 1.0f);
    EXPECT_EQ (test::rawParameter (*processor, "typeAbutton"), 0.0f);

    // The lit one stays lit when clicked again.
    toggle (window, "typeC Button").triggerClick();
    // Without this pump the second click would not yet have arrived, and the check below would
    // pass trivially.
    pumpMessages();
    EXPECT_EQ (test::rawParameter (*processor, "typeCbutton"), 1.0f);
}

TEST_F (EditorFixture, TheOversamplingBoxFollowsItsParameterBothWays)
{
    auto& window = openEditor();
    auto* box = findChild<juce::ComboBox> (window, [] (auto&) { return true; });
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getNumItems(), 4);
    EXPECT_EQ (box->getItemText (3), "8x");
    // Item index 0 is selected while the parameter is at its default.
    EXPECT_EQ (box->getSelectedItemIndex(), 0);

    // The parameter's value is the item index: 2 selects the third item, "4x".
    test::setParameter (*processor, "os", 2.0f);
    EXPECT_EQ (box->getText(), "4x");

    // A synchronous notification updates the parameter before the next line, so no message pumping
    // is needed.
    box->setSelectedItemIndex (3, juce::sendNotificationSync);
    EXPECT_EQ (test::rawParameter (*processor, "os"), 3.0f);
}

TEST_F (EditorFixture, KnobsCarryTheirParametersTextsAndDefaults)
{
    auto& window = openEditor();
    // The texts show two decimals, with units where the parameter has them.
    const std::pair<const char*, const char*> texts[] = { { "lpfKnob", "440.00 Hz" }, { "inputGainKnob", "-3.50 dB" },
                                                           { "compKnob", "2.50" } };
    const float values[] = { 440.0f, -3.5f, 2.5f };

    for (size_t i = 0; i < std::size (texts); ++i)
    {
        auto& k = knob (window, texts[i].first);
        test::setParameter (*processor, texts[i].first, values[i]);
        // This reads the text for the slider's current value, so it also proves that setParameter
        // moved the slider.
        EXPECT_EQ (k.getTextFromValue (k.getValue()), texts[i].second);
        EXPECT_TRUE (k.isDoubleClickReturnEnabled());
        EXPECT_EQ (k.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    }

    // Double-clicking the high-pass knob returns it to 20 and the low-pass knob to 20000.
    EXPECT_EQ (knob (window, "hpfKnob").getDoubleClickReturnValue(), 20.0);
    EXPECT_EQ (knob (window, "lpfKnob").getDoubleClickReturnValue(), 20000.0);
}
