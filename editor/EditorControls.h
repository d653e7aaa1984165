#pragma once

#include "editor/EditorLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One child of the editor, described once: what it is, its parameter, its place in the design, its
// look, its hover text and how a user's change through it becomes one undo step. The editor builds
// the knobs' and switches' settings, the attachments, the layout, the hover help, the gestures and
// the detaching of the looks from its table of these.
struct EditorControl
{
    enum class Kind
    {
        knob,    // a film-strip knob attached to a float parameter
        toggle,  // a two-picture switch attached to a bool parameter
        typeKey, // a toggle in the exclusive group of the six tape types
        choice,  // the oversampling box, attached to the "os" choice
        other    // a button or display without a parameter
    };

    // How a user's change becomes one undo step.
    enum class Gesture
    {
        none,         // no parameter, or its click handler makes the step itself
        drag,         // from the press (or double-click) on a knob to the release
        pressRelease, // from the press on a switch to the release
        pressChoice   // from the press on the box until a choice is made or dropped
    };

    Kind kind;
    juce::Component* component;            // every child but the knobs
    std::unique_ptr<juce::Slider>* knob;   // the knobs' owners: they are made from this row
    const char* parameterId;               // nullptr: no parameter
    EditorLayout::Place place;
    juce::LookAndFeel* look;               // nullptr: the library's look
    const char* help;                      // nullptr: no hover text
    Gesture gesture;
    const char* picture;                   // a toggle's two-frame strip
    const char* suffix;                    // after a knob's value in its pop-up

    juce::Component& get() const { return knob != nullptr ? static_cast<juce::Component&> (**knob) : *component; }
};
