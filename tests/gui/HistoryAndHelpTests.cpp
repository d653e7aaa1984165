// Undo and redo, A/B compare, the hover help line and the About panel, operated as a user would:
// real pointer moves, clicks, drags and keys on the editor's real window.

#include "GuiTestSupport.h"
#include "ProcessorHarness.h"

#include "editor/AboutPanel.h"
#include "editor/HoverHelp.h"
#include "editor/IconButtons.h"
#include "presets/ProcessorPresetManager.h"

#include <X11/keysym.h>

using namespace gui;
using namespace EditorLayout;

namespace
{
// Undo and redo are driven through the real buttons, and an action counts as undoable exactly when
// the undo button is enabled.
class EditorHistoryWindow : public EditorWindowTest
{
protected:
    bool canUndo() { return findButton<UndoIconButton>().isEnabled(); }
    bool canRedo() { return findButton<RedoIconButton>().isEnabled(); }
    void undo() { click (undoButton); }
    void redo() { click (redoButton); }

    // Looks only at the editor's direct children and returns the first one of that type. A missing
    // button throws, so the test fails instead of dereferencing nothing.
    template <typename Button>
    Button& findButton()
    {
        for (auto* child : editor->getChildren())
            if (auto* button = dynamic_cast<Button*> (child))
                return *button;

        throw std::runtime_error ("no such button");
    }

    // Picks an item of the oversampling box's drop-down (0 "off" to 3 "8x").
    void chooseOversampling (int item)
    {
        click (oversamplingBox);
        juce::Component* menu = nullptr;

        // Finds the drop-down by scanning every desktop component for a showing one named "menu".
        // If several match, the last one wins.
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* c = juce::Desktop::getInstance().getComponent (i); c->getName() == "menu" && c->isShowing())
                menu = c;

        ASSERT_NE (menu, nullptr) << "the drop-down did not open";
        const auto area = menu->getScreenBounds();
        settle (300); // a menu takes no choice in its first moments, against stray releases
        // Assumes the four items split the menu's height evenly: item i sits at (2i+1)/8 of it, so
        // item 2 is clicked at 5/8, the middle of the third quarter.
        XSession::get().click ({ area.getCentreX(), area.getY() + area.getHeight() * (2 * item + 1) / 8 });
        settle (100);
    }
};
} // namespace

TEST_F (EditorHistoryWindow, EachDragIsOneStepAndUndoStartsDisabled)
{
    EXPECT_FALSE (canUndo()); // no phantom steps from opening the window
    EXPECT_FALSE (canRedo());

    dragUp (biasKnob, 30);
    const auto first = raw ("biasKnob");
    dragUp (biasKnob, 30);
    const auto second = raw ("biasKnob");
    // Each drag must move the knob further, or the undo checks below could pass with no step
    // recorded.
    ASSERT_GT (first, 0.0f);
    ASSERT_GT (second, first);

    undo();
    EXPECT_EQ (raw ("biasKnob"), first);
    undo();
    EXPECT_EQ (raw ("biasKnob"), 0.0f);
    EXPECT_FALSE (canUndo());

    redo();
    EXPECT_EQ (raw ("biasKnob"), first);
    redo();
    EXPECT_EQ (raw ("biasKnob"), second);
    EXPECT_FALSE (canRedo());
}

TEST_F (EditorHistoryWindow, ADoubleClickToTheDefaultIsOneStep)
{
    dragUp (inputGainKnob, 40);
    const auto dragged = raw ("inputGainKnob");
    ASSERT_GT (dragged, 0.0f);

    // The double-click returns the knob to its default of 0. One undo brings back the dragged
    // value and a second undo takes back the drag itself.
    XSession::get().doubleClick (centreOf (*editor, inputGainKnob));
    EXPECT_EQ (raw ("inputGainKnob"), 0.0f);

    undo();
    EXPECT_EQ (raw ("inputGainKnob"), dragged);
    undo();
    EXPECT_EQ (raw ("inputGainKnob"), 0.0f);
    EXPECT_FALSE (canUndo());
}

TEST_F (EditorHistoryWindow, ATypeChangeIsUndoneInOneStep)
{
    // Choosing type C turns type A off. A single undo must restore both switches together, not one
    // at a time.
    click (typeButtons[2]);
    ASSERT_EQ (raw ("typeCbutton"), 1.0f);
    ASSERT_EQ (raw ("typeAbutton"), 0.0f);

    undo();
    EXPECT_EQ (raw ("typeAbutton"), 1.0f);
    EXPECT_EQ (raw ("typeCbutton"), 0.0f);
    EXPECT_FALSE (canUndo());

    redo();
    EXPECT_EQ (raw ("typeCbutton"), 1.0f);
    EXPECT_EQ (raw ("typeAbutton"), 0.0f);
}

TEST_F (EditorHistoryWindow, RedoWorksAfterUndoingASwitchAndANewGestureClearsIt)
{
    // The speed switch starts on, so one click turns it to 0.
    click (speedButton);
    ASSERT_EQ (raw ("speedPower"), 0.0f);

    undo();
    EXPECT_EQ (raw ("speedPower"), 1.0f);
    EXPECT_TRUE (canRedo()); // restoring the switch recorded nothing
    redo();
    EXPECT_EQ (raw ("speedPower"), 0.0f);

    // The undo leaves a redo pending, and the new gain-lock gesture must discard it.
    undo();
    click (gainLockButton);
    EXPECT_FALSE (canRedo());
}

TEST_F (EditorHistoryWindow, TheOversamplingChoiceAndBypassAreStepsAClickOnTheLitTypeIsNot)
{
    chooseOversampling (2);
    ASSERT_EQ (raw ("os"), 2.0f);
    EXPECT_TRUE (canUndo());
    click (bypassButton);
    ASSERT_EQ (raw ("powerPower"), 0.0f);
    XSession::get().click (onScreen (*editor, emptyPanel)); // turns the power on again, and is no step

    // A click on the type that is already lit records nothing, so the two undos below reach the
    // bypass step and then the oversampling choice, and after that undo runs out.
    click (typeButtons[0]); // already lit
    undo();
    EXPECT_EQ (raw ("powerPower"), 1.0f); // (it was on before BYPASS)
    EXPECT_EQ (raw ("os"), 2.0f);
    undo();
    EXPECT_EQ (raw ("os"), 0.0f);
    EXPECT_FALSE (canUndo());
}

TEST_F (EditorHistoryWindow, SixteenGesturesKeepFifteen)
{
    // Sixteen gestures, yet undo stops after fifteen, so the oldest one is dropped. The cap of 20
    // ends the loop if undo never becomes disabled.
    for (int i = 0; i < 16; ++i)
        click (gainLockButton);

    auto steps = 0;

    while (canUndo() && steps < 20)
    {
        undo();
        ++steps;
    }

    EXPECT_EQ (steps, 15);
    // Undoing fifteen of the alternating clicks leaves the state just after the first click, which
    // turned gain lock off.
    EXPECT_EQ (raw ("gainlockPower"), 0.0f); // after the first click
}

TEST_F (EditorHistoryWindow, HostAutomationAndPresetLoadsRecordNothing)
{
    // These values go straight to the processor's parameters rather than through the editor's
    // controls, so none of them may become an undo step.
    for (const auto& [id, value] : { std::pair { "speedPower", 0.0f }, { "typeDbutton", 1.0f }, { "os", 3.0f },
                                     { "lpfKnob", 3000.0f }, { "gainlockPower", 0.0f } })
        test::setParameter (processor, id, value);

    settle (100);
    EXPECT_FALSE (canUndo());

    auto& store = processor.getPresetManager();
    // Loading the Default preset moves lpfKnob to 20000, yet it must leave both undo and redo
    // empty.
    store.loadPreset (store.getPresetDirectory().getChildFile ("Default.tvx"));
    settle (100);
    EXPECT_EQ (raw ("lpfKnob"), 20000.0f);
    EXPECT_FALSE (canUndo());
    EXPECT_FALSE (canRedo());
}

TEST_F (EditorHistoryWindow, ABRoundTripsKeepEachSlotsSettingsAndShowTheActiveOne)
{
    // Counts the pixels X shows as amber in a control's area (red above 200, green above 120, blue
    // below 120). The lit slot shows more than 20 of them, the unlit slot none.
    const auto amberIn = [this] (Place place)
    {
        const auto image = shown (place);
        auto amber = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto c = image.getPixelAt (x, y); c.getRed() > 200 && c.getGreen() > 120 && c.getBlue() < 120)
                    ++amber;
        return amber;
    };

    EXPECT_GT (amberIn (EditorLayout::buttonA), 20);
    EXPECT_EQ (amberIn (EditorLayout::buttonB), 0);

    click (EditorLayout::buttonB);
    EXPECT_EQ (amberIn (EditorLayout::buttonA), 0);
    EXPECT_GT (amberIn (EditorLayout::buttonB), 20);

    dragUp (compKnob, 40);
    const auto inB = raw ("compKnob");
    ASSERT_GT (inB, 0.0f);

    // Each slot keeps its own settings: A still shows compKnob at 0, and returning to B brings
    // back the dragged value.
    click (EditorLayout::buttonA);
    EXPECT_EQ (raw ("compKnob"), 0.0f);
    click (EditorLayout::buttonB);
    EXPECT_EQ (raw ("compKnob"), inB);

    // Switching is no step: the one undo step is the drag.
    undo();
    EXPECT_EQ (raw ("compKnob"), 0.0f);
    EXPECT_FALSE (canUndo());
}

//==============================================================================
TEST_F (EditorWindowTest, EveryControlDescribesItselfInTheInfoLine)
{
    // The info line is taken to be the editor's first direct Label child.
    auto* infoLine = [this]() -> juce::Label*
    {
        for (auto* child : editor->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }();
    ASSERT_NE (infoLine, nullptr);

    // The box's own text covers most of it: its description shows over the arrow.
    const Place oversamplingArrow { 851, 16, 14, 30 };

    const std::pair<Place, const char*> described[] = {
        { EditorLayout::biasKnob, HoverHelp::bias },           { EditorLayout::compKnob, HoverHelp::comp },
        { EditorLayout::crosstalkKnob, HoverHelp::crosstalk }, { EditorLayout::hpfKnob, HoverHelp::highPass },
        { EditorLayout::lpfKnob, HoverHelp::lowPass },         { EditorLayout::inputGainKnob, HoverHelp::input },
        { EditorLayout::outputGainKnob, HoverHelp::output },   { EditorLayout::speedButton, HoverHelp::speed },
        { EditorLayout::gainLockButton, HoverHelp::gainLock }, { EditorLayout::powerButton, HoverHelp::power },
        { typeButtons[0], HoverHelp::types[0] },               { typeButtons[1], HoverHelp::types[1] },
        { typeButtons[2], HoverHelp::types[2] },               { typeButtons[3], HoverHelp::types[3] },
        { typeButtons[4], HoverHelp::types[4] },               { typeButtons[5], HoverHelp::types[5] },
        { oversamplingArrow, HoverHelp::oversampling },        { EditorLayout::undoButton, HoverHelp::undo },
        { EditorLayout::redoButton, HoverHelp::redo },         { EditorLayout::heartButton, HoverHelp::favorite },
        { prevPresetButton, HoverHelp::previous },             { nextPresetButton, HoverHelp::next },
        { savePresetButton, HoverHelp::save },                 { deletePresetButton, HoverHelp::remove },
        { EditorLayout::buttonA, HoverHelp::slotA },           { EditorLayout::buttonB, HoverHelp::slotB },
        { logoButton, HoverHelp::logo },                       { EditorLayout::bypassButton, HoverHelp::bypass },
    };

    // Rests the pointer on each control's centre and reads the line after a short settle, so that
    // the text has caught up with the move.
    for (const auto& [place, text] : described)
    {
        XSession::get().moveTo (centreOf (*editor, place));
        settle (40);
        EXPECT_EQ (infoLine->getText(), text);
    }

    // Off every described control (the meters, the preset name and the panel have none).
    for (const auto place : { EditorLayout::vuMeter, presetBrowser, EditorLayout::topBarMeter })
    {
        XSession::get().moveTo (centreOf (*editor, place));
        settle (40);
        // Off every described control, the line falls back to this status text.
        EXPECT_EQ (infoLine->getText(), "SR: 44.1k | Oversampling: OFF");
    }
}

TEST_F (EditorWindowTest, TheInfoLineSwitchedOffStaysEmptyAndStaysOffInTheNextWindow)
{
    auto findInfoLine = [this]() -> juce::Label&
    {
        for (auto* child : editor->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return *label;
        throw std::runtime_error ("no info line");
    };

    // Switching hover help off clears the line at once, and it stays empty while the pointer sits
    // over a knob.
    click (EditorLayout::infoButton);
    EXPECT_EQ (findInfoLine().getText(), "");
    XSession::get().moveTo (centreOf (*editor, EditorLayout::biasKnob));
    settle (40);
    EXPECT_EQ (findInfoLine().getText(), "");

    juce::PropertiesFile settings (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                       .getChildFile ("Application Support/TavorinProV3.settings"),
                                   {});
    // The default of true makes a missing key fail the check, so the file must really hold false.
    EXPECT_FALSE (settings.getBoolValue ("tooltipsEnabled", true));

    // The new editor has to read the switch back from the file, since settings are removed only in
    // SetUp and TearDown.
    editor.reset();
    editor = std::make_unique<GuipluginAudioProcessorEditor> (processor);
    showOnDesktop (*editor);
    XSession::get().moveTo (centreOf (*editor, EditorLayout::compKnob));
    settle (40);
    EXPECT_EQ (findInfoLine().getText(), "");

    // On again: empty until the pointer next enters or leaves a described control.
    click (EditorLayout::infoButton);
    // Switching it on again shows nothing by itself; only the next move onto bias brings that
    // knob's text.
    EXPECT_EQ (findInfoLine().getText(), "");
    XSession::get().moveTo (centreOf (*editor, EditorLayout::biasKnob));
    settle (40);
    EXPECT_EQ (findInfoLine().getText(), HoverHelp::bias);
}

//==============================================================================
class AboutPanelWindow : public EditorWindowTest
{
protected:
    AboutDialog* card() { return find<AboutDialog>(); }
    DimmingOverlay* dimming() { return find<DimmingOverlay>(); }

    // Searches only the editor's direct children and may find nothing, which isOpen and isDimmed
    // treat as closed.
    template <typename T>
    T* find()
    {
        for (auto* child : editor->getChildren())
            if (auto* found = dynamic_cast<T*> (child))
                return found;
        return nullptr;
    }

    bool isOpen() { return card() != nullptr && card()->isVisible(); }
    bool isDimmed() { return dimming() != nullptr && dimming()->isVisible(); }
};

TEST_F (AboutPanelWindow, OpensCentredAtItsOwnSizeAndClosesByTheCrossAndByEscape)
{
    for (const auto width : { 967, 725, 1450 })
    {
        // The height follows aspectRatio, so the editor keeps its proportions at each width.
        editor->setSize (width, (int) (width / aspectRatio));
        settle (100);
        click (logoButton);
        ASSERT_TRUE (isOpen()) << width;
        EXPECT_TRUE (isDimmed());
        // The card keeps its 340 by 290 size and is centred: at width 967 its left edge is 483 -
        // 170 = 313.
        EXPECT_EQ (card()->getBounds(), juce::Rectangle<int> (editor->getWidth() / 2 - 170, editor->getHeight() / 2 - 145, 340, 290));
        EXPECT_EQ (dimming()->getBounds(), editor->getLocalBounds());

        // The cross, at (307, 12, 21, 21) on the card.
        XSession::get().click (card()->getScreenPosition() + juce::Point<int> (317, 22));
        EXPECT_FALSE (isOpen());
        EXPECT_FALSE (isDimmed());
    }

    click (logoButton);
    ASSERT_TRUE (isOpen());
    XSession::get().typeKey (XK_Escape);
    EXPECT_FALSE (isOpen());
    EXPECT_FALSE (isDimmed());
}

TEST_F (AboutPanelWindow, APressOnTheDimmingHidesOnlyItAndTheLogoBringsItBack)
{
    click (logoButton);
    ASSERT_TRUE (isOpen());

    // A press on the dimming, clear of the card, hides only the dimming.
    XSession::get().click (onScreen (*editor, { 100.0f, 450.0f })); // on the dimming, off the card
    EXPECT_FALSE (isDimmed());
    EXPECT_TRUE (isOpen());

    editor->setSize (725, 376);
    settle (100);
    click (logoButton);
    EXPECT_TRUE (isDimmed());
    // At 725 by 376 the card sits at (192, 43), that is 362 - 170 and 188 - 145.
    EXPECT_EQ (card()->getBounds(), juce::Rectangle<int> (725 / 2 - 170, 376 / 2 - 145, 340, 290));
    // Being last among the children puts the card in front of everything else when painting.
    EXPECT_EQ (editor->getChildren().getLast(), card()); // in front
}

TEST_F (AboutPanelWindow, TheLinkOpensTheMakersSite)
{
    juce::URL opened;
    // Records the URL instead of opening it, and is cleared again before the check so later tests
    // get the default opener.
    AboutDialog::setLinkOpener ([&] (const juce::URL& url) { opened = url; });

    click (logoButton);
    ASSERT_TRUE (isOpen());
    // Clicks the card's horizontal centre near its bottom edge, where the link is.
    XSession::get().click (card()->getScreenPosition() + juce::Point<int> (170, 270));
    AboutDialog::setLinkOpener ({});

    EXPECT_EQ (opened.toString (false), "https://tavorin.audio");
}

//==============================================================================
TEST_F (EditorWindowTest, TheCardIsDarkWithItsAccentBorderAndLogo)
{
    AboutDialog card;
    card.setSize (340, 290);
    // Paints a standalone card into an image rather than grabbing it through X, so the result
    // depends only on the card's own painting.
    const auto image = card.createComponentSnapshot (card.getLocalBounds());

    // The card's dark body, its accent border and its logo.
    EXPECT_LT (image.getPixelAt (170, 200).getPerceivedBrightness(), 0.25f);
    // A pixel one in from the left edge at mid-height must carry the border's green, and the 34 by
    // 32 area at (152, 22) must average above 60 of 255.
    EXPECT_GT (image.getPixelAt (1, 145).getGreen(), 120);
    EXPECT_GT (meanLuminance (image.getClippedImage ({ 152, 22, 34, 32 })), 60.0);
}
