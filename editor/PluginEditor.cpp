#include "editor/PluginEditor.h"

#include "editor/EditorLayout.h"
#include "editor/EditorSettings.h"
#include "editor/EmbeddedResources.h"
#include "editor/HoverHelp.h"
#include "editor/ScaledPictures.h"
#include "plugin/ParameterIds.h"
#include "plugin/PluginProcessor.h"
#include "presets/ModernPresetSelectorWrapper.h"
#include "presets/ProcessorPresetManager.h"

namespace
{
constexpr const char* backgroundResource = "Tape_Machine_BG_png";
constexpr int backgroundWidth = 1934, backgroundHeight = 880;
constexpr int typeButtonRadioGroup = 42;
constexpr int knobPopupMs = 2000;
constexpr int tooltipDelayMs = 100;

constexpr float captionHeight = 12.0f;  // "OVX", in base units
constexpr float captionKerning = 0.1f;
constexpr float overlayTitleHeight = 60.0f;
constexpr float overlayHintHeight = 20.0f;
constexpr float overlayTitleRise = 20.0f; // above the centre, in base units
constexpr float overlayHintDrop = 30.0f;  // below the centre
constexpr float infoLabelOpeningHeight = 14.0f;
constexpr float infoLabelHeight = 16.0f;  // in base units
const juce::Colour activeSlotColour (0xffffb347); // the lit type keys' amber
const juce::Colour inactiveSlotButton (0xff2a2a2a), activeSlotButton (0xff4a4a4a);

bool isOn (float rawValue) noexcept { return rawValue >= 0.5f; }

void applyPlace (juce::Component& child, EditorLayout::Place place, float scale)
{
    child.setBounds (place.toRectangle());
    child.setTransform (juce::AffineTransform::scale (scale));
}
} // namespace

GuipluginAudioProcessorEditor::GuipluginAudioProcessorEditor (GuipluginAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      audioProcessor (owner),
      backgroundImage (EmbeddedResources::image (backgroundResource)),
      vuMeter (owner.outputLevelLeft, owner.outputLevelRight),
      abSlots ([this] { return captureState(); }, [this] (const auto& state) { restoreState (state); }),
      topBarMeter (owner),
      history ([this] { return captureState(); }, [this] (const auto& state) { restoreState (state); })
{
    tooltipWindow.setMillisecondsBeforeTipAppears (tooltipDelayMs);
    tooltipWindow.setLookAndFeel (&tooltipLook);

    createKnobs();
    addAndMakeVisible (vuMeter);
    setUpPresetBar();
    setUpHistoryAndComparison();

    logoButton.onClick = [this] { openAboutPanel(); };
    addAndMakeVisible (logoButton);
    addAndMakeVisible (topBarMeter);

    setUpSwitches();
    setUpOversamplingBox();
    createAttachments();
    setUpWindowSize();
    setUpInfoLine();
    setUpHoverHelp();
    setUpBypassButton();

    isBypassed = ! isOn (rawParameterValue (ParameterIds::powerPower));
    startTimerHz (refreshRateHz);
}

GuipluginAudioProcessorEditor::~GuipluginAudioProcessorEditor()
{
    // The preset menu's windows and its dimming go first, while this window is still whole.
    presetWrapper->getSelector().hideMenu();
    detachLooks();
    stopTimer();

    for (auto* child : getChildren())
    {
        for (auto* listener : tooltipListeners)
            child->removeMouseListener (listener);
        for (auto* listener : gestureListeners)
            child->removeMouseListener (listener);
    }

    // The knobs are declared after the attachments, so they would go first: release the links now.
    for (auto& attachment : sliderAttachments)
        attachment.reset();
}

//==============================================================================
void GuipluginAudioProcessorEditor::createKnobs()
{
    struct KnobSetup
    {
        std::unique_ptr<juce::Slider>& knob;
        const char* parameterId;
        juce::LookAndFeel& look;
        const char* suffix;
    };

    const KnobSetup setups[] = {
        { biasKnob, ParameterIds::biasKnob, biasLook, "" },
        { compKnob, ParameterIds::compKnob, compLook, "" },
        { crosstalkKnob, ParameterIds::crosstalkKnob, crosstalkLook, "" },
        { lpfKnob, ParameterIds::lpfKnob, lpfLook, " Hz" },
        { hpfKnob, ParameterIds::hpfKnob, hpfLook, " Hz" },
        { inputGainKnob, ParameterIds::inputGainKnob, inputLook, " dB" },
        { outputGainKnob, ParameterIds::outputGainKnob, outputLook, " dB" },
    };

    for (const auto& setup : setups)
    {
        setup.knob = std::make_unique<juce::Slider> (setup.parameterId);
        auto& knob = *setup.knob;
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 160, 15);
        knob.setLookAndFeel (&setup.look);
        knob.setPopupDisplayEnabled (true, false, this, knobPopupMs);
        knob.setTextValueSuffix (setup.suffix);
        addAndMakeVisible (knob);
    }
}

void GuipluginAudioProcessorEditor::setUpPresetBar()
{
    presetWrapper = std::make_unique<ModernPresetSelectorWrapper> (&audioProcessor.getPresetManager(), [] {});
    addAndMakeVisible (*presetWrapper);
    // The preset menu dims the whole window, not only the bar.
    presetWrapper->getSelector().overlayParent = this;
    recordMenuChoicesAsUndoSteps();

    heartButton.onClick = [this] { toggleCurrentFavorite(); };
    addAndMakeVisible (heartButton);
    presetWrapper->onPresetChanged = [this] { updateHeartButton(); };

    prevPresetButton.setLookAndFeel (&presetNavLook);
    nextPresetButton.setLookAndFeel (&presetNavLook);
    savePresetButton.setLookAndFeel (&largeButtonLook);
    deletePresetButton.setLookAndFeel (&largeButtonLook);

    prevPresetButton.onClick = [this] { stepPreset (false); };
    nextPresetButton.onClick = [this] { stepPreset (true); };
    savePresetButton.onClick = [this] { showSaveDialog(); };
    deletePresetButton.onClick = [this] { showDeleteDialog(); };

    for (auto* button : { &prevPresetButton, &nextPresetButton, &savePresetButton, &deletePresetButton })
        addAndMakeVisible (button);
}

// A preset chosen in the menu (click or key) is one gesture, like "<" and ">".
void GuipluginAudioProcessorEditor::recordMenuChoicesAsUndoSteps()
{
    auto& selector = presetWrapper->getSelector();

    selector.onPresetSelected = [this, load = std::move (selector.onPresetSelected)] (int position)
    {
        saveUndoState();

        if (load != nullptr)
            load (position);

        commitUndoState();
    };
}

void GuipluginAudioProcessorEditor::toggleCurrentFavorite()
{
    if (const auto file = presetWrapper->getCurrentPresetFile(); file.existsAsFile())
    {
        audioProcessor.getPresetManager().getFavoritesManager().toggleFavorite (file);
        presetWrapper->refresh();
    }

    updateHeartButton();
}

// "<" and ">": one gesture, so one undo step back to the settings before the load.
void GuipluginAudioProcessorEditor::stepPreset (bool forward)
{
    saveUndoState();

    if (forward)
        presetWrapper->loadNextPreset();
    else
        presetWrapper->loadPreviousPreset();

    updateHeartButton();
    commitUndoState();
}

void GuipluginAudioProcessorEditor::showSaveDialog()
{
    presetDialogs.askToSave (currentPresetName(), [this] (const juce::String& name)
    {
        if (const auto saved = presetWrapper->savePreset (name, "User"); saved.failed())
            presetDialogs.tellSaveFailed (name, saved.getErrorMessage());
    });
}

void GuipluginAudioProcessorEditor::showDeleteDialog()
{
    const auto name = currentPresetName();

    if (name.isEmpty())
        return;

    // The heart follows when the library reports the cleared name.
    presetDialogs.askToDelete (name, [this] { presetWrapper->deleteCurrentPreset(); });
}

juce::String GuipluginAudioProcessorEditor::currentPresetName() const
{
    return audioProcessor.getPresetManager().getCurrentPresetName();
}

void GuipluginAudioProcessorEditor::updateHeartButton()
{
    if (presetWrapper == nullptr)
        return;

    const auto file = presetWrapper->getCurrentPresetFile();
    const auto favorite = file.existsAsFile() && audioProcessor.getPresetManager().getFavoritesManager().isFavorite (file);
    heartButton.setFavoriteState (favorite);
}

void GuipluginAudioProcessorEditor::setUpHistoryAndComparison()
{
    buttonA.onClick = [this] { switchToStateA(); };
    buttonB.onClick = [this] { switchToStateB(); };

    for (auto* button : { &buttonA, &buttonB })
    {
        button->setLookAndFeel (&abLook);
        button->setColour (juce::TextButton::textColourOnId, activeSlotColour);
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (button);
    }

    showActiveSlot();

    undoButton.onClick = [this] { performUndo(); };
    redoButton.onClick = [this] { performRedo(); };
    history.onChange = [this] { updateHistoryButtons(); };
    updateHistoryButtons();
    addAndMakeVisible (undoButton);
    addAndMakeVisible (redoButton);

    for (auto* knob : { biasKnob.get(), compKnob.get(), crosstalkKnob.get(), lpfKnob.get(), hpfKnob.get(),
                        inputGainKnob.get(), outputGainKnob.get() })
    {
        // A press, a drag or a double-click: the slider brackets each with these two calls.
        knob->onDragStart = [this] { saveUndoState(); };
        knob->onDragEnd = [this] { commitUndoState(); };
    }
}

void GuipluginAudioProcessorEditor::setUpSwitches()
{
    const std::pair<Retrotogglebutton*, const char*> switches[] = {
        { &speedButton, "Speed_png" }, { &gainLockButton, "Switch_png" }, { &powerButton, "Power_png" }
    };

    for (const auto& [button, picture] : switches)
    {
        button->setStripImage (EmbeddedResources::image (picture));
        button->setWantsKeyboardFocus (false);
        button->addMouseListener (gestureListeners.add (new GestureMouseListener (*this, true)), false);
        addAndMakeVisible (button);
    }

    const std::pair<Retrotogglebutton*, const char*> typeButtons[] = {
        { &typeAButton, "TypeA_png" }, { &typeBButton, "TypeB_png" }, { &typeCButton, "TypeC_png" },
        { &typeDButton, "TypeD_png" }, { &typeEButton, "TypeE_png" }, { &typeFButton, "TypeF_png" }
    };

    for (const auto& [button, picture] : typeButtons)
    {
        button->setStripImage (EmbeddedResources::image (picture));
        button->setRadioGroupId (typeButtonRadioGroup, juce::sendNotification);
        button->setWantsKeyboardFocus (false);
        button->addMouseListener (gestureListeners.add (new GestureMouseListener (*this, true)), false);
        addAndMakeVisible (button);
    }
}

void GuipluginAudioProcessorEditor::setUpOversamplingBox()
{
    oversamplingBox.addItemList (audioProcessor.oversamplingChoices, 1);
    // The host changes the box too; only a choice after a press on it is the user's.
    oversamplingBox.onChange = [this]
    {
        if (std::exchange (oversamplingGestureOpen, false))
            commitUndoState();
    };
    oversamplingBox.setWantsKeyboardFocus (false);
    // Its text label covers most of it and passes presses on: listen to both.
    oversamplingBox.addMouseListener (gestureListeners.add (new GestureMouseListener (*this, false)), true);
    oversamplingBox.setLookAndFeel (&presetLook);
    addAndMakeVisible (oversamplingBox);
}

void GuipluginAudioProcessorEditor::createAttachments()
{
    auto& state = audioProcessor.getState();

    juce::Slider* knobs[] = { biasKnob.get(), compKnob.get(), crosstalkKnob.get(), lpfKnob.get(),
                              hpfKnob.get(), inputGainKnob.get(), outputGainKnob.get() };

    // Each knob is named after its parameter.
    for (size_t i = 0; i < sliderAttachments.size(); ++i)
        sliderAttachments[i] = std::make_unique<SliderAttachment> (state, knobs[i]->getName(), *knobs[i]);

    const std::pair<juce::Button*, const char*> buttons[] = {
        { &speedButton, ParameterIds::speedPower },   { &gainLockButton, ParameterIds::gainlockPower },
        { &powerButton, ParameterIds::powerPower },   { &typeAButton, ParameterIds::typeAbutton },
        { &typeBButton, ParameterIds::typeBbutton },  { &typeCButton, ParameterIds::typeCbutton },
        { &typeDButton, ParameterIds::typeDbutton },  { &typeEButton, ParameterIds::typeEbutton },
        { &typeFButton, ParameterIds::typeFbutton },
    };

    // The three switches, then "os", then the type buttons.
    for (size_t i = 0; i < 3; ++i)
        buttonAttachments[i] = std::make_unique<ButtonAttachment> (state, buttons[i].second, *buttons[i].first);

    oversamplingAttachment = std::make_unique<ComboBoxAttachment> (state, ParameterIds::os, oversamplingBox);

    for (size_t i = 3; i < buttonAttachments.size(); ++i)
        buttonAttachments[i] = std::make_unique<ButtonAttachment> (state, buttons[i].second, *buttons[i].first);
}

void GuipluginAudioProcessorEditor::setUpWindowSize()
{
    using namespace EditorLayout;

    appProperties.setStorageParameters (EditorSettings::storageOptions());

    if (auto* bounds = getConstrainer())
    {
        bounds->setFixedAspectRatio (aspectRatio);
        bounds->setSizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    }

    const auto opening = EditorSettings::openingBounds (EditorSettings::readScale (appProperties));
    setResizable (true, true);
    setSize (opening.getWidth(), opening.getHeight());
}

void GuipluginAudioProcessorEditor::setUpInfoLine()
{
    infoLabel.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (0.7f));
    infoLabel.setJustificationType (juce::Justification::centredLeft);
    infoLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (infoLabel);
    // Until the next layout makes it follow the scale.
    infoLabel.setFont (juce::Font (infoLabelOpeningHeight, juce::Font::plain));

    infoButton.setClickingTogglesState (true);
    infoButton.setToggleState (true, juce::dontSendNotification);
    infoButton.setLookAndFeel (&infoButtonLook);
    infoButton.setWantsKeyboardFocus (false);
    infoButton.onClick = [this]
    {
        tooltipsEnabled = infoButton.getToggleState();

        if (! tooltipsEnabled)
            infoLabel.setText ({}, juce::dontSendNotification);

        EditorSettings::writeTooltipsEnabled (appProperties, tooltipsEnabled);
    };
    addAndMakeVisible (infoButton);
}

void GuipluginAudioProcessorEditor::setUpHoverHelp()
{
    const std::pair<juce::Component*, const char*> described[] = {
        { biasKnob.get(), HoverHelp::bias },           { compKnob.get(), HoverHelp::comp },
        { crosstalkKnob.get(), HoverHelp::crosstalk }, { hpfKnob.get(), HoverHelp::highPass },
        { lpfKnob.get(), HoverHelp::lowPass },         { inputGainKnob.get(), HoverHelp::input },
        { outputGainKnob.get(), HoverHelp::output },   { &speedButton, HoverHelp::speed },
        { &gainLockButton, HoverHelp::gainLock },      { &powerButton, HoverHelp::power },
        { &typeAButton, HoverHelp::types[0] },         { &typeBButton, HoverHelp::types[1] },
        { &typeCButton, HoverHelp::types[2] },         { &typeDButton, HoverHelp::types[3] },
        { &typeEButton, HoverHelp::types[4] },         { &typeFButton, HoverHelp::types[5] },
        { &oversamplingBox, HoverHelp::oversampling }, { &undoButton, HoverHelp::undo },
        { &redoButton, HoverHelp::redo },              { &heartButton, HoverHelp::favorite },
        { &prevPresetButton, HoverHelp::previous },    { &nextPresetButton, HoverHelp::next },
        { &savePresetButton, HoverHelp::save },        { &deletePresetButton, HoverHelp::remove },
        { &buttonA, HoverHelp::slotA },                { &buttonB, HoverHelp::slotB },
        { &logoButton, HoverHelp::logo },
    };

    for (const auto& [control, text] : described)
        control->addMouseListener (tooltipListeners.add (new TooltipMouseListener (*this, text)), false);

    tooltipsEnabled = EditorSettings::readTooltipsEnabled (appProperties);
    infoButton.setToggleState (tooltipsEnabled, juce::dontSendNotification);
    updateTooltip ({});
}

void GuipluginAudioProcessorEditor::setUpBypassButton()
{
    bypassButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    bypassButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    bypassButton.setLookAndFeel (&bypassLook);
    bypassButton.setWantsKeyboardFocus (false);
    bypassButton.onClick = [this]
    {
        saveUndoState();
        toggleMainPower();
        commitUndoState();
    };
    addAndMakeVisible (bypassButton);
    bypassButton.addMouseListener (tooltipListeners.add (new TooltipMouseListener (*this, HoverHelp::bypass)), false);
}

void GuipluginAudioProcessorEditor::detachLooks()
{
    for (auto* knob : { biasKnob.get(), compKnob.get(), crosstalkKnob.get(), lpfKnob.get(), hpfKnob.get(),
                        inputGainKnob.get(), outputGainKnob.get() })
        knob->setLookAndFeel (nullptr);

    for (auto* component : std::initializer_list<juce::Component*> {
             &oversamplingBox, &prevPresetButton, &nextPresetButton, &savePresetButton, &deletePresetButton,
             &buttonA, &buttonB, &infoButton, &tooltipWindow, &bypassButton })
        component->setLookAndFeel (nullptr);
}

//==============================================================================
void GuipluginAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto s = EditorLayout::scaleForWidth (getWidth());
    const auto top = (int) ((float) EditorLayout::topBarHeight * s);

    excludeOpaqueChildren (g);
    g.fillAll (juce::Colours::black);

    if (const auto caption = EditorLayout::toWindowPixels (EditorLayout::oversamplingCaption, s); g.clipRegionIntersects (caption))
    {
        g.setFont (juce::Font (captionHeight * s, juce::Font::plain).withExtraKerningFactor (captionKerning));
        g.setColour (juce::Colours::white.withAlpha (0.7f));
        g.drawText ("OVX", caption, juce::Justification::centred, true);
    }

    g.setOpacity (1.0f);

    if (! backgroundImage.isValid())
        return;

    const auto pixels = ScaledPictures::pixelScale (g);
    const juce::Point<int> size { juce::roundToInt ((float) getWidth() * pixels),
                                  juce::roundToInt ((float) (getHeight() - top) * pixels) };

    if (scaledBackground.getBounds().getBottomRight() != size)
        scaledBackground = ScaledPictures::render (backgroundImage, { backgroundWidth, backgroundHeight }, size);

    ScaledPictures::drawRendered (g, scaledBackground, { 0.0f, (float) top }, pixels);
}

// JUCE leaves scaled children out of this test itself: without it every meter tick would paint
// the panel behind the meters again.
void GuipluginAudioProcessorEditor::excludeOpaqueChildren (juce::Graphics& g) const
{
    for (const auto& area : vuMeter.getOpaqueArea())
    {
        const auto shown = getLocalArea (&vuMeter, area.toFloat());
        // Whole pixels inside the picture only: its rim may fall between pixels.
        const auto inside = juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (shown.getX()) + 1,
                                                                      (int) std::ceil (shown.getY()) + 1,
                                                                      (int) std::floor (shown.getRight()) - 1,
                                                                      (int) std::floor (shown.getBottom()) - 1);
        g.excludeClipRegion (inside);
    }
}

void GuipluginAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    if (! isBypassed)
        return;

    const auto s = EditorLayout::scaleForWidth (getWidth());
    const auto r = getLocalBounds().toFloat();

    g.fillAll (juce::Colours::black.withAlpha (0.8f));

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (overlayTitleHeight * s, juce::Font::bold));
    g.drawText ("BYPASSED", r.translated (0.0f, -overlayTitleRise * s), juce::Justification::centred, true);

    g.setColour (juce::Colours::white.withAlpha (0.6f));
    g.setFont (juce::Font (overlayHintHeight * s, juce::Font::plain));
    g.drawText ("Click anywhere to activate", r.translated (0.0f, overlayHintDrop * s), juce::Justification::centred,
                true);
}

void GuipluginAudioProcessorEditor::resized()
{
    using namespace EditorLayout;

    const auto s = scaleForWidth (getWidth());
    EditorSettings::writeScale (appProperties, s);

    const std::pair<juce::Component*, Place> places[] = {
        { &logoButton, EditorLayout::logoButton },
        { &topBarMeter, EditorLayout::topBarMeter },
        { &undoButton, EditorLayout::undoButton },
        { &redoButton, EditorLayout::redoButton },
        { &heartButton, EditorLayout::heartButton },
        { presetWrapper.get(), presetBrowser },
        { &prevPresetButton, EditorLayout::prevPresetButton },
        { &nextPresetButton, EditorLayout::nextPresetButton },
        { &savePresetButton, EditorLayout::savePresetButton },
        { &deletePresetButton, EditorLayout::deletePresetButton },
        { &buttonA, EditorLayout::buttonA },
        { &buttonB, EditorLayout::buttonB },
        { &oversamplingBox, EditorLayout::oversamplingBox },
        { biasKnob.get(), EditorLayout::biasKnob },
        { compKnob.get(), EditorLayout::compKnob },
        { crosstalkKnob.get(), EditorLayout::crosstalkKnob },
        { lpfKnob.get(), EditorLayout::lpfKnob },
        { hpfKnob.get(), EditorLayout::hpfKnob },
        { inputGainKnob.get(), EditorLayout::inputGainKnob },
        { outputGainKnob.get(), EditorLayout::outputGainKnob },
        { &typeAButton, typeButtons[0] },
        { &typeBButton, typeButtons[1] },
        { &typeCButton, typeButtons[2] },
        { &typeDButton, typeButtons[3] },
        { &typeEButton, typeButtons[4] },
        { &typeFButton, typeButtons[5] },
        { &speedButton, EditorLayout::speedButton },
        { &gainLockButton, EditorLayout::gainLockButton },
        { &powerButton, EditorLayout::powerButton },
        { &vuMeter, EditorLayout::vuMeter },
        { &infoButton, EditorLayout::infoButton },
    };

    for (const auto& [child, place] : places)
        applyPlace (*child, place, s);

    infoLabel.setBounds (toWindowPixels (EditorLayout::infoLabel, s));
    infoLabel.setFont (juce::Font (infoLabelHeight * s, juce::Font::plain));
    applyPlace (bypassButton, EditorLayout::bypassButton, s);
}

void GuipluginAudioProcessorEditor::timerCallback()
{
    const auto bypassed = ! isOn (rawParameterValue (ParameterIds::powerPower));

    if (bypassed != isBypassed)
    {
        isBypassed = bypassed;
        repaint();
    }

    finishOversamplingGesture();
}

// A press on the box that ended without a choice (the menu dismissed) is no step. The box shows a
// choice at once but tells its listeners later: while it differs from the parameter, wait.
void GuipluginAudioProcessorEditor::finishOversamplingGesture()
{
    if (! oversamplingGestureOpen || oversamplingBox.isPopupActive())
        return;

    if (oversamplingBox.getSelectedItemIndex() == juce::roundToInt (rawParameterValue (ParameterIds::os)))
    {
        oversamplingGestureOpen = false;
        commitUndoState();
    }
}

void GuipluginAudioProcessorEditor::mouseDown (const juce::MouseEvent&)
{
    if (isBypassed)
        if (auto* power = audioProcessor.getState().getParameter (ParameterIds::powerPower))
            power->setValueNotifyingHost (1.0f);
}

//==============================================================================
void GuipluginAudioProcessorEditor::saveUndoState()
{
    history.beginGesture();
}

void GuipluginAudioProcessorEditor::commitUndoState()
{
    history.endGesture();
}

void GuipluginAudioProcessorEditor::performUndo()
{
    history.undo();
}

void GuipluginAudioProcessorEditor::performRedo()
{
    history.redo();
}

void GuipluginAudioProcessorEditor::switchToStateA()
{
    abSlots.switchTo (ABComparison::Slot::A);
    showActiveSlot();
}

void GuipluginAudioProcessorEditor::switchToStateB()
{
    abSlots.switchTo (ABComparison::Slot::B);
    showActiveSlot();
}

void GuipluginAudioProcessorEditor::showActiveSlot()
{
    const auto aIsActive = abSlots.getActive() == ABComparison::Slot::A;
    buttonA.setToggleState (aIsActive, juce::dontSendNotification);
    buttonB.setToggleState (! aIsActive, juce::dontSendNotification);
    buttonA.setColour (juce::TextButton::buttonColourId, aIsActive ? activeSlotButton : inactiveSlotButton);
    buttonB.setColour (juce::TextButton::buttonColourId, aIsActive ? inactiveSlotButton : activeSlotButton);
}

void GuipluginAudioProcessorEditor::updateHistoryButtons()
{
    undoButton.setEnabled (history.canUndo());
    redoButton.setEnabled (history.canRedo());
    undoButton.repaint();
    redoButton.repaint();
}

juce::MemoryBlock GuipluginAudioProcessorEditor::captureState()
{
    juce::MemoryBlock state;
    audioProcessor.getStateInformation (state);
    return state;
}

void GuipluginAudioProcessorEditor::restoreState (const juce::MemoryBlock& state)
{
    audioProcessor.setStateInformation (state.getData(), (int) state.getSize());
}

void GuipluginAudioProcessorEditor::updateTooltip (const juce::String& text)
{
    if (! tooltipsEnabled)
        return;

    const auto line = text.isNotEmpty()
                          ? text
                          : HoverHelp::statusLine (audioProcessor.getSampleRate(), rawParameterValue (ParameterIds::os));
    infoLabel.setText (line, juce::dontSendNotification);
}

void GuipluginAudioProcessorEditor::openAboutPanel()
{
    if (aboutDialog == nullptr)
    {
        aboutDialog = std::make_unique<AboutDialog>();
        aboutDialog->onClose = [this]
        {
            if (dimmingOverlay != nullptr)
                dimmingOverlay->setVisible (false);
        };
    }

    if (dimmingOverlay == nullptr)
        dimmingOverlay = std::make_unique<DimmingOverlay>();

    dimmingOverlay->setBounds (getLocalBounds());
    addAndMakeVisible (*dimmingOverlay);

    aboutDialog->setBounds (getWidth() / 2 - AboutDialog::width / 2, getHeight() / 2 - AboutDialog::height / 2,
                            AboutDialog::width, AboutDialog::height);
    addAndMakeVisible (*aboutDialog);
    aboutDialog->toFront (true);
}

//==============================================================================
void GuipluginAudioProcessorEditor::GestureMouseListener::mouseDown (const juce::MouseEvent&)
{
    editor.saveUndoState();

    if (! endOnRelease)
        editor.oversamplingGestureOpen = true;
}

void GuipluginAudioProcessorEditor::GestureMouseListener::mouseUp (const juce::MouseEvent&)
{
    if (endOnRelease)
        editor.commitUndoState();
}

void GuipluginAudioProcessorEditor::toggleMainPower()
{
    if (auto* power = audioProcessor.getState().getParameter (ParameterIds::powerPower))
        power->setValueNotifyingHost (power->getValue() >= 0.5f ? 0.0f : 1.0f);
}

float GuipluginAudioProcessorEditor::rawParameterValue (const char* parameterId) const
{
    if (auto* value = audioProcessor.getState().getRawParameterValue (parameterId))
        return value->load();

    return 0.0f;
}
