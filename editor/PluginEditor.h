#pragma once

#include "editor/ABComparison.h"
#include "editor/AboutPanel.h"
#include "editor/ButtonLooks.h"
#include "editor/EditorControls.h"
#include "editor/EditorHistory.h"
#include "editor/HeartFavButton.h"
#include "editor/IconButtons.h"
#include "editor/KnobLookAndFeel.h"
#include "editor/Meters.h"
#include "editor/PopupLooks.h"
#include "editor/PresetBarWiring.h"
#include "editor/PresetDialogs.h"
#include "editor/PresetLookAndFeel.h"
#include "editor/Retrotogglebutton.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class GuipluginAudioProcessor;
class ModernPresetSelectorWrapper;

// The plug-in's window: one fixed 967 x 502 design, scaled uniformly with the window. Every child
// keeps its base rectangle and is shown through the window's scale transform. While the main
// power is off a "BYPASSED" overlay covers everything; a press on the background turns it back on.
class GuipluginAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    explicit GuipluginAudioProcessorEditor (GuipluginAudioProcessor& owner);
    ~GuipluginAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void mouseDown (const juce::MouseEvent& e) override;

    // A user's change begins: remembers the state before it, for undo.
    void saveUndoState();
    // The change is complete: it becomes one undo step, unless it changed nothing.
    void commitUndoState();
    void performUndo();
    void performRedo();
    void switchToStateA();
    void switchToStateB();

    // Writes a control's description into the info line, or with an empty text the status line.
    void updateTooltip (const juce::String& text);

    // Fills the heart when the current preset is a favourite.
    void updateHeartButton();

    void openAboutPanel();

    bool isShowingBypassOverlay() const noexcept { return isBypassed; }

    static constexpr int refreshRateHz = 30;

private:
    // Writes a control's description into the info line while the pointer is over it.
    class TooltipMouseListener : public juce::MouseListener
    {
    public:
        TooltipMouseListener (GuipluginAudioProcessorEditor& owner, juce::String description)
            : editor (owner), text (std::move (description)) {}

        void mouseEnter (const juce::MouseEvent&) override { editor.updateTooltip (text); }
        void mouseExit (const juce::MouseEvent&) override { editor.updateTooltip ({}); }

    private:
        GuipluginAudioProcessorEditor& editor;
        juce::String text;
    };

    // A press on a switch, a type button or the oversampling box begins an undo step; for the
    // switches the release ends it (the click has been handled by then).
    class GestureMouseListener : public juce::MouseListener
    {
    public:
        GestureMouseListener (GuipluginAudioProcessorEditor& owner, bool endsOnRelease)
            : editor (owner), endOnRelease (endsOnRelease) {}

        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

    private:
        GuipluginAudioProcessorEditor& editor;
        bool endOnRelease;
    };

    // The table of the editor's children (EditorControls.cpp).
    std::vector<EditorControl> describeControls();
    juce::MemoryBlock captureState();
    void restoreState (const juce::MemoryBlock& state);
    void updateHistoryButtons();
    void showActiveSlot();
    void setUpComparison();
    void setUpHistory();
    void setUpHoverHelp();
    void finishOversamplingGesture();
    void createKnobs();
    void applyLooks();
    void setUpPresetBar();
    void setUpToggles();
    void setUpOversamplingBox();
    void createAttachments();
    void addGesture (const EditorControl& control);
    void setUpWindowSize();
    void setUpInfoLine();
    void setUpBypassButton();
    void detachLooks();
    void removeListeners();
    void excludeOpaqueChildren (juce::Graphics& g) const;
    void toggleMainPower();
    float rawParameterValue (const char* parameterId) const;

    GuipluginAudioProcessor& audioProcessor;

    juce::Image backgroundImage;
    juce::Image scaledBackground; // the background at its size on screen, made again when that changes
    std::unique_ptr<ModernPresetSelectorWrapper> presetWrapper;
    HeartFavButton heartButton;

    CustomLookAndFeel biasLook;
    CustomLookAndFeel2 compLook;
    CustomLookAndFeel2b crosstalkLook;
    CustomLookAndFeel2c lpfLook;
    CustomLookAndFeel2d hpfLook;
    CustomLookAndFeel3a inputLook;
    CustomLookAndFeel3b outputLook;
    PresetLookAndFeel presetLook;
    LargeButtonLookAndFeel largeButtonLook;
    PresetNavButtonLookAndFeel presetNavLook;
    ABButtonLookAndFeel abLook;
    BypassButtonLookAndFeel bypassLook;

    juce::TextButton bypassButton { "BYPASS" };
    bool isBypassed = false;

    juce::TextButton savePresetButton { "+" };
    juce::TextButton deletePresetButton { juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")) }; // minus sign
    juce::TextButton prevPresetButton { "<" };
    juce::TextButton nextPresetButton { ">" };

    Retrotogglebutton typeAButton { "typeA Button" }, typeBButton { "typeB Button" }, typeCButton { "typeC Button" },
        typeDButton { "typeD Button" }, typeEButton { "typeE Button" }, typeFButton { "typeF Button" };
    Retrotogglebutton gainLockButton { "gainlock Button" };
    Retrotogglebutton speedButton { "speed Button" };
    Retrotogglebutton powerButton { "poweR Button" };
    juce::ComboBox oversamplingBox;

    juce::TooltipWindow tooltipWindow { nullptr, 700 };
    CustomLookAndFeelTT tooltipLook;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    std::vector<std::unique_ptr<SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<ButtonAttachment>> buttonAttachments;
    std::unique_ptr<ComboBoxAttachment> oversamplingAttachment;

    std::unique_ptr<juce::Slider> biasKnob, compKnob, crosstalkKnob, lpfKnob, hpfKnob, inputGainKnob, outputGainKnob;

    MeterComponent vuMeter;

    ABComparison abSlots;
    juce::TextButton buttonA { "A" }, buttonB { "B" };
    VXLogoButton logoButton;
    std::unique_ptr<AboutDialog> aboutDialog;
    std::unique_ptr<DimmingOverlay> dimmingOverlay;
    TopBarMeter topBarMeter;
    UndoIconButton undoButton;
    RedoIconButton redoButton;
    EditorHistory history;
    bool oversamplingGestureOpen = false; // a press on the box, until its choice is made or dropped

    juce::Label infoLabel;
    juce::TextButton infoButton;
    bool tooltipsEnabled = true;
    InfoButtonLookAndFeel infoButtonLook;
    DarkAlertLookAndFeel alertLook;
    PresetDialogs presetDialogs { alertLook }; // after its look: closed before the look goes
    juce::OwnedArray<TooltipMouseListener> tooltipListeners;
    juce::OwnedArray<GestureMouseListener> gestureListeners;

    juce::ApplicationProperties appProperties;

    std::vector<EditorControl> controls;    // every child, described once
    std::unique_ptr<PresetBarWiring> presetBar;   // after the parts it wires

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuipluginAudioProcessorEditor)
};
