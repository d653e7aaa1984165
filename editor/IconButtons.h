#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// A drawn button of the top bar: a pointing hand, brighter under the pointer, and a click that
// counts when released over it while it is enabled.
class HoverClickable : public juce::Component, public juce::SettableTooltipClient
{
public:
    HoverClickable();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void enablementChanged() override { repaint(); }

    std::function<void()> onClick;

protected:
    bool isHovered = false;
};

// A round icon drawn from an SVG whose black parts are shown white (grey while disabled); full
// opacity under the pointer, 0.7 otherwise.
class SvgIconButton : public HoverClickable
{
public:
    explicit SvgIconButton (const char* svgText);

    void paint (juce::Graphics& g) override;

private:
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
class VXLogoButton : public HoverClickable
{
public:
    VXLogoButton();

    void paint (juce::Graphics& g) override;

private:
    juce::Image logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VXLogoButton)
};
