/*
 * Builds the editor's children from the table in `controls`. Knobs are made here, toggles and type
 * keys get their picture strips, the box gets its items, and rows with a look receive it. Every
 * creating step calls addGesture, which ties the control to saveUndoState and commitUndoState so
 * one user change becomes one undo step. createAttachments binds each parameter row to the
 * processor's state in table order, and detachLooks removes the looks again. createKnobs must run
 * before any step that calls get() on a knob row, since the knob owners are empty until then.
 */
#include "editor/PluginEditor.h"

#include "editor/EmbeddedResources.h"
#include "editor/HoverHelp.h"
#include "plugin/ParameterIds.h"
#include "plugin/PluginProcessor.h"
#include "presets/ModernPresetSelectorWrapper.h"

// The editor's children built from its table: knobs, switches, type keys and the oversampling box
// with their settings, looks, attachments and undo gestures.

namespace
{
// One radio group id for all six type keys, so turning one on turns the others off.
constexpr int typeButtonRadioGroup = 42;
// Passed as the knob pop-up's hover time in milliseconds.
constexpr int knobPopupMs = 2000;
} // namespace

// Knobs, switches and type keys in the order they are made and attached ("os" between the
// switches and the type keys); then the other children.
std::vector<EditorControl> GuipluginAudioProcessorEditor::describeControls()
{
    using K = EditorControl::Kind;
    using G = EditorControl::Gesture;
    namespace L = EditorLayout;
    namespace P = ParameterIds;
    namespace H = HoverHelp;

    // Rows keep raw pointers to members and looks. presetWrapper must already exist here, or its
    // row holds a null component that get() would dereference.
    return {
        { K::knob, nullptr, &biasKnob, P::biasKnob, L::biasKnob, &biasLook, H::bias, G::drag, nullptr, "" },
        { K::knob, nullptr, &compKnob, P::compKnob, L::compKnob, &compLook, H::comp, G::drag, nullptr, "" },
        { K::knob, nullptr, &crosstalkKnob, P::crosstalkKnob, L::crosstalkKnob, &crosstalkLook, H::crosstalk, G::drag, nullptr, "" },
        { K::knob, nullptr, &lpfKnob, P::lpfKnob, L::lpfKnob, &lpfLook, H::lowPass, G::drag, nullptr, " Hz" },
        { K::knob, nullptr, &hpfKnob, P::hpfKnob, L::hpfKnob, &hpfLook, H::highPass, G::drag, nullptr, " Hz" },
        { K::knob, nullptr, &inputGainKnob, P::inputGainKnob, L::inputGainKnob, &inputLook, H::input, G::drag, nullptr, " dB" },
        { K::knob, nullptr, &outputGainKnob, P::outputGainKnob, L::outputGainKnob, &outputLook, H::output, G::drag, nullptr, " dB" },
        { K::toggle, &speedButton, nullptr, P::speedPower, L::speedButton, nullptr, H::speed, G::pressRelease, "Speed_png", "" },
        { K::toggle, &gainLockButton, nullptr, P::gainlockPower, L::gainLockButton, nullptr, H::gainLock, G::pressRelease, "Switch_png", "" },
        { K::toggle, &powerButton, nullptr, P::powerPower, L::powerButton, nullptr, H::power, G::pressRelease, "Power_png", "" },
        { K::choice, &oversamplingBox, nullptr, P::os, L::oversamplingBox, &presetLook, H::oversampling, G::pressChoice, nullptr, "" },
        { K::typeKey, &typeAButton, nullptr, P::typeAbutton, L::typeButtons[0], nullptr, H::types[0], G::pressRelease, "TypeA_png", "" },
        { K::typeKey, &typeBButton, nullptr, P::typeBbutton, L::typeButtons[1], nullptr, H::types[1], G::pressRelease, "TypeB_png", "" },
        { K::typeKey, &typeCButton, nullptr, P::typeCbutton, L::typeButtons[2], nullptr, H::types[2], G::pressRelease, "TypeC_png", "" },
        { K::typeKey, &typeDButton, nullptr, P::typeDbutton, L::typeButtons[3], nullptr, H::types[3], G::pressRelease, "TypeD_png", "" },
        { K::typeKey, &typeEButton, nullptr, P::typeEbutton, L::typeButtons[4], nullptr, H::types[4], G::pressRelease, "TypeE_png", "" },
        { K::typeKey, &typeFButton, nullptr, P::typeFbutton, L::typeButtons[5], nullptr, H::types[5], G::pressRelease, "TypeF_png", "" },
        { K::other, &undoButton, nullptr, nullptr, L::undoButton, nullptr, H::undo, G::none, nullptr, "" },
        { K::other, &redoButton, nullptr, nullptr, L::redoButton, nullptr, H::redo, G::none, nullptr, "" },
        { K::other, &heartButton, nullptr, nullptr, L::heartButton, nullptr, H::favorite, G::none, nullptr, "" },
        { K::other, &prevPresetButton, nullptr, nullptr, L::prevPresetButton, &presetNavLook, H::previous, G::none, nullptr, "" },
        { K::other, &nextPresetButton, nullptr, nullptr, L::nextPresetButton, &presetNavLook, H::next, G::none, nullptr, "" },
        { K::other, &savePresetButton, nullptr, nullptr, L::savePresetButton, &largeButtonLook, H::save, G::none, nullptr, "" },
        { K::other, &deletePresetButton, nullptr, nullptr, L::deletePresetButton, &largeButtonLook, H::remove, G::none, nullptr, "" },
        { K::other, &buttonA, nullptr, nullptr, L::buttonA, &abLook, H::slotA, G::none, nullptr, "" },
        { K::other, &buttonB, nullptr, nullptr, L::buttonB, &abLook, H::slotB, G::none, nullptr, "" },
        { K::other, &logoButton, nullptr, nullptr, L::logoButton, nullptr, H::logo, G::none, nullptr, "" },
        { K::other, &bypassButton, nullptr, nullptr, L::bypassButton, &bypassLook, H::bypass, G::none, nullptr, "" },
        { K::other, &topBarMeter, nullptr, nullptr, L::topBarMeter, nullptr, nullptr, G::none, nullptr, "" },
        { K::other, presetWrapper.get(), nullptr, nullptr, L::presetBrowser, nullptr, nullptr, G::none, nullptr, "" },
        { K::other, &vuMeter, nullptr, nullptr, L::vuMeter, nullptr, nullptr, G::none, nullptr, "" },
        { K::other, &infoButton, nullptr, nullptr, L::infoButton, &infoButtonLook, nullptr, G::none, nullptr, "" },
    };
}

void GuipluginAudioProcessorEditor::createKnobs()
{
    for (const auto& control : controls)
    {
        if (control.kind != EditorControl::Kind::knob)
            continue;

        *control.knob = std::make_unique<juce::Slider> (control.parameterId);
        // The slider was named after its parameter id. The text-box sizes have no effect while the
        // style is NoTextBox.
        auto& knob = **control.knob;
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 160, 15);
        // The pop-up is parented to the editor, so it is not clipped to the knob's bounds.
        knob.setPopupDisplayEnabled (true, false, this, knobPopupMs);
        knob.setTextValueSuffix (control.suffix);
        addGesture (control);
        addAndMakeVisible (knob);
    }
}

void GuipluginAudioProcessorEditor::applyLooks()
{
    // Rows without a look keep the library's; detachLooks walks the same rows to undo each of
    // these.
    for (const auto& control : controls)
        if (control.look != nullptr)
            control.get().setLookAndFeel (control.look);
}

void GuipluginAudioProcessorEditor::setUpToggles()
{
    for (const auto& control : controls)
    {
        if (control.kind != EditorControl::Kind::toggle && control.kind != EditorControl::Kind::typeKey)
            continue;

        // The cast needs every toggle and type-key row to point at a Retrotogglebutton.
        auto& button = static_cast<Retrotogglebutton&> (control.get());
        button.setStripImage (EmbeddedResources::image (control.picture));

        // sendNotification lets the group update the other keys as soon as the id is set.
        if (control.kind == EditorControl::Kind::typeKey)
            button.setRadioGroupId (typeButtonRadioGroup, juce::sendNotification);

        // Clicks on the switches do not take keyboard focus.
        button.setWantsKeyboardFocus (false);
        addGesture (control);
        addAndMakeVisible (button);
    }
}

void GuipluginAudioProcessorEditor::setUpOversamplingBox()
{
    // Item ids start at 1 because a combo box reserves 0 for no selection, so the first choice has
    // id 1.
    oversamplingBox.addItemList (audioProcessor.oversamplingChoices, 1);
    // The host changes the box too; only a choice after a press on it is the user's.
    oversamplingBox.onChange = [this]
    {
        // std::exchange reads and clears the flag in one step: each opened gesture commits at most
        // once, and a change made while the flag is clear commits nothing.
        if (std::exchange (oversamplingGestureOpen, false))
            commitUndoState();
    };
    oversamplingBox.setWantsKeyboardFocus (false);

    // The box's gesture is added here because createKnobs and setUpToggles skip choice rows.
    for (const auto& control : controls)
        if (control.kind == EditorControl::Kind::choice)
            addGesture (control);

    addAndMakeVisible (oversamplingBox);
}

// The rows' order is the attachments' order.
void GuipluginAudioProcessorEditor::createAttachments()
{
    auto& state = audioProcessor.getState();

    for (const auto& control : controls)
    {
        switch (control.kind)
        {
            case EditorControl::Kind::knob:
                sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, control.parameterId, **control.knob));
                break;
            case EditorControl::Kind::toggle:
            case EditorControl::Kind::typeKey:
                buttonAttachments.push_back (std::make_unique<ButtonAttachment> (
                    state, control.parameterId, static_cast<juce::Button&> (control.get())));
                break;
            case EditorControl::Kind::choice:
                // There is one attachment slot, so only the last choice row stays attached.
                oversamplingAttachment = std::make_unique<ComboBoxAttachment> (state, control.parameterId, oversamplingBox);
                break;
            case EditorControl::Kind::other:
                break;
        }
    }
}

void GuipluginAudioProcessorEditor::addGesture (const EditorControl& control)
{
    switch (control.gesture)
    {
        case EditorControl::Gesture::drag:
            // A press, a drag or a double-click: the slider brackets each with these two calls.
            (*control.knob)->onDragStart = [this] { saveUndoState(); };
            (*control.knob)->onDragEnd = [this] { commitUndoState(); };
            break;
        case EditorControl::Gesture::pressRelease:
            // gestureListeners owns the listener. false means only presses on the switch itself
            // are heard, not on its children.
            control.get().addMouseListener (gestureListeners.add (new GestureMouseListener (*this, true)), false);
            break;
        case EditorControl::Gesture::pressChoice:
            // Its text label covers most of it and passes presses on: listen to both.
            control.get().addMouseListener (gestureListeners.add (new GestureMouseListener (*this, false)), true);
            break;
        case EditorControl::Gesture::none:
            break;
    }
}

// Must run before the looks are destroyed: each component, and the tooltip window, stops referring
// to its look here.
void GuipluginAudioProcessorEditor::detachLooks()
{
    for (const auto& control : controls)
        if (control.look != nullptr)
            control.get().setLookAndFeel (nullptr);

    tooltipWindow.setLookAndFeel (nullptr);
}
