#pragma once

#include "editor/Palette.h"
#include "presets/DimmingLayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The About panel: a dark card with the logo, the product, its version, its makers, the build's
// processor architecture and a link to the maker's web site. Closed by its cross or Escape.
class AboutDialog : public juce::Component
{
public:
    AboutDialog();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

    // Runs after the panel has hidden itself.
    std::function<void()> onClose;

    // Opens the link's address; the system's browser unless a test puts something else here.
    static void setLinkOpener (std::function<void (const juce::URL&)> opener);

    static constexpr int width = 340, height = 290;

    // The maker's web site, shown in capitals on the card.
    class WebsiteLink : public juce::Component
    {
    public:
        WebsiteLink();

        void paint (juce::Graphics& g) override;
        void mouseEnter (const juce::MouseEvent&) override { repaint(); }
        void mouseExit (const juce::MouseEvent&) override { repaint(); }
        void mouseDown (const juce::MouseEvent&) override;

        static const juce::URL address;

    private:
        juce::Colour linkColour { Palette::aboutAccent };
    };

private:
    juce::Rectangle<float> closeArea() const;
    void close();
    void paintGlows (juce::Graphics& g, juce::Rectangle<float> card) const;
    void paintRows (juce::Graphics& g) const;

    juce::Image logo;
    WebsiteLink websiteLink;
    juce::String buildArchitecture;
    juce::Colour accentColour { Palette::aboutAccent };
    bool closeHovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutDialog)
};

// Dims the window behind the About panel; a press on it hides only the dimming.
class DimmingOverlay : public DimmingLayer
{
public:
    DimmingOverlay() : DimmingLayer (0.5f)
    {
        onClick = [this] { setVisible (false); };
    }
};

// Lays the dimming over `window` and the About card centred on it, making each at first use; both
// are kept for the next opening.
void showAboutPanel (juce::Component& window, std::unique_ptr<AboutDialog>& dialog,
                     std::unique_ptr<DimmingOverlay>& dimming);
