#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// A round icon button drawn from an SVG whose black parts are shown white (grey while disabled);
// full opacity under the pointer, 0.7 otherwise. A click counts when released over the button.
class SvgIconButton : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit SvgIconButton (const char* svgText);

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void enablementChanged() override { repaint(); }

    std::function<void()> onClick;

private:
    bool isHovered = false;
    std::unique_ptr<juce::Drawable> icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvgIconButton)
};

// An arrow turning left inside a ring.
class UndoIconButton : public SvgIconButton
{
public:
    UndoIconButton();
    static const char* const svgText;
};

// The mirror image of the undo icon.
class RedoIconButton : public SvgIconButton
{
public:
    RedoIconButton();
    static const char* const svgText;
};

// The maker's logo at the left of the top bar: opens the About panel.
class VXLogoButton : public juce::Component, public juce::SettableTooltipClient
{
public:
    VXLogoButton();

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent& e) override;

    std::function<void()> onClick;

private:
    bool isHovered = false;
    juce::Image logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VXLogoButton)
};
