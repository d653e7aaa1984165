/*
 * Builds and runs the plug-in window. The constructor wires the knobs, meters, preset bar, A/B
 * slots, undo history, toggles and info line in a fixed order, and a 30 Hz timer then watches the
 * power parameter and closes pending oversampling gestures. The bypass button, the preset bar and
 * the gesture listeners bracket each user change with saveUndoState and commitUndoState. The
 * history and the A/B slots both snapshot and restore the whole processor state through
 * captureState and restoreState. Layout derives one scale from the window width, applies it to
 * every child as a transform and stores it in the application properties.
 */
#include "editor/PluginEditor.h"

#include "editor/EditorLayout.h"
#include "editor/EditorSettings.h"
#include "editor/EmbeddedResources.h"
#include "editor/HoverHelp.h"
#include "editor/Palette.h"
#include "editor/WindowPainting.h"
#include "plugin/ParameterIds.h"
#include "plugin/PluginProcessor.h"
#include "presets/ModernPresetSelectorWrapper.h"
#include "presets/ProcessorPresetManager.h"

namespace
{
// Name of the embedded image drawn behind every control.
constexpr const char* backgroundResource = "Tape_Machine_BG_png";
constexpr int tooltipDelayMs = 100;

constexpr float infoLabelOpeningHeight = 14.0f;
constexpr float infoLabelHeight = 16.0f;  // in base units

// Switch parameters are read raw as floats; 0.5 itself already counts as on.
bool isOn (float rawValue) noexcept { return rawValue >= 0.5f; }
} // namespace

// The slot and history lambdas only run on later clicks, so capturing this here is fine even
// though the body has not yet built the children.
GuipluginAudioProcessorEditor::GuipluginAudioProcessorEditor (GuipluginAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      audioProcessor (owner),
      backgroundImage (EmbeddedResources::image (backgroundResource)),
      presetWrapper (std::make_unique<ModernPresetSelectorWrapper> (&owner.getPresetManager(), [] {})),
      vuMeter (owner.outputLevelLeft, owner.outputLevelRight),
      abSlots ([this] { return captureState(); }, [this] (const auto& state) { restoreState (state); }),
      topBarMeter (owner),
      history ([this] { return captureState(); }, [this] (const auto& state) { restoreState (state); })
{
    tooltipWindow.setMillisecondsBeforeTipAppears (tooltipDelayMs);
    tooltipWindow.setLookAndFeel (&tooltipLook);

    // The control table must exist before anything that walks it: setUpHoverHelp and resized both
    // iterate controls.
    controls = describeControls();
    createKnobs();
    applyLooks();
    addAndMakeVisible (vuMeter);
    setUpPresetBar();
    setUpComparison();
    setUpHistory();

    logoButton.onClick = [this] { openAboutPanel(); };
    addAndMakeVisible (logoButton);
    addAndMakeVisible (topBarMeter);

    setUpToggles();
    setUpOversamplingBox();
    createAttachments();
    // setSize here lays the window out through resized, which reads controls and writes the scale
    // through appProperties, so the table must already be filled.
    setUpWindowSize();
    setUpInfoLine();
    // Reads the stored tooltip setting, so it has to follow setUpWindowSize, which gives
    // appProperties its storage parameters.
    setUpHoverHelp();
    setUpBypassButton();

    // Seeded from the parameter so the timer repaints only on a real change, not on its first
    // tick.
    isBypassed = ! isOn (rawParameterValue (ParameterIds::powerPower));
    startTimerHz (refreshRateHz);
}

GuipluginAudioProcessorEditor::~GuipluginAudioProcessorEditor()
{
    // The preset menu's windows and its dimming go first, while this window is still whole.
    presetWrapper->getSelector().hideMenu();
    detachLooks();
    stopTimer();
    // The listener arrays are declared after the knobs and switches, so they are destroyed first;
    // each child is unhooked from them here before that.
    removeListeners();

    // The knobs are declared after the attachments, so they would go first: release the links now.
    sliderAttachments.clear();
}

//==============================================================================
void GuipluginAudioProcessorEditor::setUpPresetBar()
{
    addAndMakeVisible (*presetWrapper);
    // The preset menu dims the whole window, not only the bar.
    presetWrapper->getSelector().setOverlayParent (this);

    presetBar = std::make_unique<PresetBarWiring> (
        PresetBarWiring::Parts { *presetWrapper, heartButton, prevPresetButton, nextPresetButton, savePresetButton,
                           deletePresetButton, presetDialogs, audioProcessor.getPresetManager() },
        [this] { saveUndoState(); }, [this] { commitUndoState(); });

    addAndMakeVisible (heartButton);

    for (auto* button : { &prevPresetButton, &nextPresetButton, &savePresetButton, &deletePresetButton })
        addAndMakeVisible (button);
}

void GuipluginAudioProcessorEditor::updateHeartButton()
{
    // presetBar stays null until setUpPresetBar runs, so a call before that is ignored.
    if (presetWrapper != nullptr && presetBar != nullptr)
        presetBar->updateHeart();
}

void GuipluginAudioProcessorEditor::setUpComparison()
{
    buttonA.onClick = [this] { switchToStateA(); };
    buttonB.onClick = [this] { switchToStateB(); };

    for (auto* button : { &buttonA, &buttonB })
    {
        button->setColour (juce::TextButton::textColourOnId, Palette::activeSlot);
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (button);
    }

    // Lights whichever slot abSlots reports at start.
    showActiveSlot();
}

void GuipluginAudioProcessorEditor::setUpHistory()
{
    undoButton.onClick = [this] { performUndo(); };
    redoButton.onClick = [this] { performRedo(); };
    // Keeps the arrows' enabled state in step with every history change; the direct call covers
    // the empty history at start.
    history.onChange = [this] { updateHistoryButtons(); };
    updateHistoryButtons();
    addAndMakeVisible (undoButton);
    addAndMakeVisible (redoButton);
}

void GuipluginAudioProcessorEditor::setUpWindowSize()
{
    using namespace EditorLayout;

    // Must come before readScale below, which reads through these storage parameters.
    appProperties.setStorageParameters (EditorSettings::storageOptions());

    // The constrainer may be null, in which case no aspect ratio or limits apply.
    if (auto* bounds = getConstrainer())
    {
        bounds->setFixedAspectRatio (aspectRatio);
        bounds->setSizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    }

    // The window reopens at the last stored scale.
    const auto opening = EditorSettings::openingBounds (EditorSettings::readScale (appProperties));
    setResizable (true, true);
    setSize (opening.getWidth(), opening.getHeight());
}

void GuipluginAudioProcessorEditor::setUpInfoLine()
{
    infoLabel.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (0.7f));
    infoLabel.setJustificationType (juce::Justification::centredLeft);
    // The line only shows text, so pointer presses pass through to what lies beneath it.
    infoLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (infoLabel);
    // Until the next layout makes it follow the scale.
    infoLabel.setFont (juce::Font (infoLabelOpeningHeight, juce::Font::plain));

    infoButton.setClickingTogglesState (true);
    // Provisional: setUpHoverHelp replaces this with the stored setting.
    infoButton.setToggleState (true, juce::dontSendNotification);
    infoButton.setWantsKeyboardFocus (false);
    infoButton.onClick = [this]
    {
        tooltipsEnabled = infoButton.getToggleState();

        // Cleared here because updateTooltip returns early while tips are off and would leave the
        // old text standing.
        if (! tooltipsEnabled)
            infoLabel.setText ({}, juce::dontSendNotification);

        EditorSettings::writeTooltipsEnabled (appProperties, tooltipsEnabled);
    };
    addAndMakeVisible (infoButton);
}

void GuipluginAudioProcessorEditor::setUpHoverHelp()
{
    // Each control with help text gets its own listener, owned by tooltipListeners; false means
    // only the control itself reports enter and exit, not its children.
    for (const auto& control : controls)
        if (control.help != nullptr)
            control.get().addMouseListener (tooltipListeners.add (new TooltipMouseListener (*this, control.help)), false);

    tooltipsEnabled = EditorSettings::readTooltipsEnabled (appProperties);
    infoButton.setToggleState (tooltipsEnabled, juce::dontSendNotification);
    // With empty text this shows the status line built from the sample rate and the oversampling
    // setting.
    updateTooltip ({});
}

void GuipluginAudioProcessorEditor::setUpBypassButton()
{
    bypassButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    bypassButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    bypassButton.setWantsKeyboardFocus (false);
    // The power flip is bracketed so that it becomes a single undo step.
    bypassButton.onClick = [this]
    {
        saveUndoState();
        toggleMainPower();
        commitUndoState();
    };
    addAndMakeVisible (bypassButton);
}

void GuipluginAudioProcessorEditor::removeListeners()
{
    // Only direct children are visited, since those are the ones the listeners were attached to.
    for (auto* child : getChildren())
    {
        for (auto* listener : tooltipListeners)
            child->removeMouseListener (listener);
        for (auto* listener : gestureListeners)
            child->removeMouseListener (listener);
    }
}

//==============================================================================
void GuipluginAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The clip is cut before filling, so neither the black fill nor the background touches the
    // meter pictures.
    excludeOpaqueChildren (g);
    g.fillAll (juce::Colours::black);
    WindowPainting::oversamplingCaption (g, EditorLayout::scaleForWidth (getWidth()));
    // The background is drawn at full opacity, whatever the caption left set.
    g.setOpacity (1.0f);
    WindowPainting::background (g, backgroundImage, scaledBackground, { getWidth(), getHeight() });
}

// JUCE leaves scaled children out of this test itself: without it every meter tick would paint
// the panel behind the meters again.
void GuipluginAudioProcessorEditor::excludeOpaqueChildren (juce::Graphics& g) const
{
    // Worked case: a picture shown from x 10.3 to 110.7 becomes left ceil 10.3 + 1 = 12 and right
    // floor 110.7 − 1 = 109, leaving a pixel of margin on each side.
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
    // Drawn after the children, so the overlay covers the knobs and buttons as well.
    if (isBypassed)
        WindowPainting::bypassOverlay (g, getLocalBounds().toFloat(), EditorLayout::scaleForWidth (getWidth()));
}

void GuipluginAudioProcessorEditor::resized()
{
    const auto s = EditorLayout::scaleForWidth (getWidth());
    EditorSettings::writeScale (appProperties, s);

    for (const auto& control : controls)
    {
        auto& child = control.get();
        // Worked case: each child keeps its base rectangle and the transform enlarges it, so at s
        // = 1.5 a 100-unit-wide knob shows 150 pixels wide.
        child.setBounds (control.place.toRectangle());
        child.setTransform (juce::AffineTransform::scale (s));
    }

    // The info line is sized in window pixels instead, and its font grows with the scale: at s =
    // 1.5, 16 becomes 24.
    infoLabel.setBounds (EditorLayout::toWindowPixels (EditorLayout::infoLabel, s));
    infoLabel.setFont (juce::Font (infoLabelHeight * s, juce::Font::plain));
}

void GuipluginAudioProcessorEditor::timerCallback()
{
    // The power is polled here rather than observed, so a change made by the host also shows
    // within one tick.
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
    // Nothing happens while no box press is pending or while its menu is still open.
    if (! oversamplingGestureOpen || oversamplingBox.isPopupActive())
        return;

    // The os parameter holds the item index, rounded here. Once the box and the parameter agree,
    // the choice has arrived, or nothing was chosen, and the step is committed.
    if (oversamplingBox.getSelectedItemIndex() == juce::roundToInt (rawParameterValue (ParameterIds::os)))
    {
        oversamplingGestureOpen = false;
        commitUndoState();
    }
}

void GuipluginAudioProcessorEditor::mouseDown (const juce::MouseEvent&)
{
    // Any press that reaches the window itself while bypassed sets the normalised power value to
    // 1.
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
    // Exactly one of the two buttons is lit and shaded at any time.
    const auto aIsActive = abSlots.getActive() == ABComparison::Slot::A;
    buttonA.setToggleState (aIsActive, juce::dontSendNotification);
    buttonB.setToggleState (! aIsActive, juce::dontSendNotification);
    buttonA.setColour (juce::TextButton::buttonColourId, aIsActive ? Palette::activeSlotButton : Palette::controlGrey);
    buttonB.setColour (juce::TextButton::buttonColourId, aIsActive ? Palette::controlGrey : Palette::activeSlotButton);
}

void GuipluginAudioProcessorEditor::updateHistoryButtons()
{
    undoButton.setEnabled (history.canUndo());
    redoButton.setEnabled (history.canRedo());
    undoButton.repaint();
    redoButton.repaint();
}

// The processor's full state as one block; the history and the A/B slots share this snapshot
// format.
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
    // While tips are off the line keeps whatever it last showed, which the info button clears.
    if (! tooltipsEnabled)
        return;

    const auto line = text.isNotEmpty()
                          ? text
                          : HoverHelp::statusLine (audioProcessor.getSampleRate(), rawParameterValue (ParameterIds::os));
    infoLabel.setText (line, juce::dontSendNotification);
}

void GuipluginAudioProcessorEditor::openAboutPanel()
{
    showAboutPanel (*this, aboutDialog, dimmingOverlay);
}

//==============================================================================
void GuipluginAudioProcessorEditor::GestureMouseListener::mouseDown (const juce::MouseEvent&)
{
    editor.saveUndoState();

    // For the oversampling box the step stays open; finishOversamplingGesture commits it once the
    // choice has reached the parameter.
    if (! endOnRelease)
        editor.oversamplingGestureOpen = true;
}

void GuipluginAudioProcessorEditor::GestureMouseListener::mouseUp (const juce::MouseEvent&)
{
    // Switches and type buttons close their step on release, after their click has changed the
    // state.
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

    // A missing parameter reads as 0, which isOn treats as off.
    return 0.0f;
}
