#include "presets/ModernPresetSelector.h"

#include "editor/Palette.h"

namespace
{
constexpr float nameHeight = 14.0f;
constexpr int nameInset = 8;      // left margin of the name
constexpr int chevronSpace = 24;  // kept free on the right for the chevron
constexpr int chevronWidth = 14, chevronHeight = 6, chevronRightInset = 22;
} // namespace

ModernPresetSelector::ModernPresetSelector()
{
    arrowPath.startNewSubPath (0.0f, 0.0f);
    arrowPath.lineTo (20.0f, 12.0f);
    arrowPath.lineTo (40.0f, 0.0f);
}

ModernPresetSelector::~ModernPresetSelector()
{
    stopTimer();
    hideMenu();
}

void ModernPresetSelector::mouseDown (const juce::MouseEvent&)
{
    showMenu();
}

void ModernPresetSelector::setPresets (std::vector<ModernPresetMenu::CategoryItem> newCategories, int currentIndex,
                                       const juce::String& name)
{
    categories = std::move (newCategories);
    currentPresetIndex = currentIndex;
    displayName = name;
    repaint();
}

void ModernPresetSelector::showMenu()
{
    if (overlayParent != nullptr)
        dimOverlayParent();

    getOrCreateMenu();

    menu->setOnPresetSelected ([this] (int position)
    {
        if (onPresetSelected != nullptr)
            onPresetSelected (position);

        hideMenu();
    });

    menu->prepareToShow (categories, currentPresetIndex);
    menu->autoExpandCurrentCategory();

    menu->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    menu->setVisible (true);
    const auto bar = getScreenBounds();
    menu->setTopLeftPosition (bar.getX(), bar.getBottom() + menuGap);
    menu->setAlwaysOnTop (true);
    menu->toFront (true);

    focusMenuLater();
    startTimer (watchIntervalMs);
}

void ModernPresetSelector::dimOverlayParent()
{
    overlay = std::make_unique<DimmedOverlay2> (dimming);
    overlay->setInterceptsMouseClicks (true, false);
    overlay->setAlwaysOnTop (true);
    overlay->setBounds (overlayParent->getLocalBounds());
    // Closing the menu deletes the layer: the layer uses nothing of itself after this runs.
    overlay->onClick = [this] { hideMenu(); };
    overlayParent->addAndMakeVisible (*overlay);
}

ModernPresetMenu& ModernPresetSelector::getOrCreateMenu()
{
    if (menu == nullptr)
        createMenu();

    return *menu;
}

void ModernPresetSelector::createMenu()
{
    menu = std::make_unique<ModernPresetMenu>();
    menu->onClose = [this] { hideMenu(); };

    if (onMenuCreated != nullptr)
        onMenuCreated();
}

// Runs after the category opened by autoExpandCurrentCategory, so the keys end up on the menu.
void ModernPresetSelector::focusMenuLater()
{
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<ModernPresetSelector> (this)]
    {
        if (safe == nullptr || safe->menu == nullptr || ! safe->menu->isVisible())
            return;

        auto& shown = *safe->menu;
        shown.grabKeyboardFocus();
        shown.updateMouseCursor();

        if (shown.getHoveredIndex() < 0)
            shown.focusGained (juce::Component::focusChangedDirectly);
    });
}

void ModernPresetSelector::hideMenu()
{
    stopTimer();
    overlay.reset();

    if (menu != nullptr && menu->isVisible())
        menu->dismiss();
}

//==============================================================================
void ModernPresetSelector::timerCallback()
{
    if (menu == nullptr || ! menu->isVisible())
    {
        stopTimer();
        return;
    }

    // The window that showed the bar was closed or hidden: no menu may stay behind on the desktop.
    if (! isShowing())
    {
        hideMenu();
        return;
    }

    const auto pointer = juce::Desktop::getMousePosition();
    const auto* subMenu = menu->getSubMenu();
    const auto inside = menu->getScreenBounds().contains (pointer) || getScreenBounds().contains (pointer)
                        || (subMenu != nullptr && subMenu->isVisible() && subMenu->getScreenBounds().contains (pointer));

    if (isAnyMouseButtonDown())
    {
        // Only the first tick of a press: a drag that began inside may leave the windows, even
        // before this watch first saw it.
        if (! inside && ! buttonWasDown && ! isDragFromInside())
            hideMenu();

        buttonWasDown = true;
    }
    else
    {
        buttonWasDown = false;
    }
}

// A press on the menu windows or the bar keeps its component under the mouse while it is dragged.
bool ModernPresetSelector::isDragFromInside() const
{
    const auto& mouse = juce::Desktop::getInstance().getMainMouseSource();
    auto* pressed = mouse.isDragging() ? mouse.getComponentUnderMouse() : nullptr;

    if (pressed == nullptr)
        return false;

    const auto within = [pressed] (const juce::Component* window)
    {
        return window != nullptr && (window == pressed || window->isParentOf (pressed));
    };

    return within (this) || within (menu.get()) || (menu != nullptr && within (menu->getSubMenu()));
}

bool ModernPresetSelector::isAnyMouseButtonDown() const
{
    // JUCE learns of buttons only from events sent to its own windows; a press elsewhere on the
    // desktop shows only in the live state that the window system reports.
    const auto& mouse = juce::Desktop::getInstance().getMainMouseSource();
    return mouse.isDragging() || mouse.getCurrentModifiers().isAnyMouseButtonDown()
           || juce::ComponentPeer::getCurrentModifiersRealtime().isAnyMouseButtonDown();
}

//==============================================================================
void ModernPresetSelector::paint (juce::Graphics& g)
{
    g.fillAll (Palette::selectorBar);

    const auto bounds = getLocalBounds();
    g.setFont (font.withHeight (nameHeight));
    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.drawText (displayName,
                bounds.getX() + nameInset, bounds.getY(),
                juce::jmax (0, juce::jmax (0, bounds.getWidth() - nameInset) - chevronSpace), bounds.getHeight(),
                juce::Justification::centredLeft, true);

    const juce::Rectangle<float> chevronArea ((float) (bounds.getWidth() - chevronRightInset),
                                              (float) (bounds.getHeight() / 2 - 3), (float) chevronWidth,
                                              (float) chevronHeight);
    g.setColour (juce::Colours::white.withAlpha (0.7f));
    g.strokePath (arrowPath, juce::PathStrokeType (1.5f),
                  arrowPath.getTransformToScaleToFit (chevronArea, true, juce::Justification::centred));
}
