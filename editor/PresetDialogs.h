#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The preset bar's dialogs: save (asks for a name), delete (asks to confirm), and the message
// that a save failed. They run without a modal loop: each returns at once and its action runs when
// the user answers. A dialog belongs to the window that opened it and closes with it; an answer
// that arrives after that does nothing.
class PresetDialogs
{
public:
    explicit PresetDialogs (juce::LookAndFeel& look);
    ~PresetDialogs();

    // "Save Preset", proposing `currentName`; `save` gets the name when the user saves a non-empty one.
    void askToSave (const juce::String& currentName, std::function<void (const juce::String&)> save);
    // "Delete Preset"; `remove` runs when the user confirms.
    void askToDelete (const juce::String& name, std::function<void()> remove);
    // The save of preset `name` failed for `reason` (a sentence).
    void tellSaveFailed (const juce::String& name, const juce::String& reason);

    // The dialog on screen, or nullptr.
    juce::AlertWindow* getOpenDialog() const noexcept { return dialog.getComponent(); }

    static constexpr int saveResult = 1, deleteResult = 1, cancelResult = 0;

private:
    using Answer = std::function<void (int result, juce::AlertWindow& window)>;

    // A dialog in this object's look.
    std::unique_ptr<juce::AlertWindow> makeWindow (const juce::String& title, const juce::String& message);
    // Shows `window`, closing any other; `answered` gets its result unless this object or the
    // window has gone by then.
    void open (std::unique_ptr<juce::AlertWindow> window, Answer answered);
    void close();

    juce::LookAndFeel& look;
    juce::Component::SafePointer<juce::AlertWindow> dialog; // deleted by JUCE when answered

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetDialogs)
    JUCE_DECLARE_NON_COPYABLE (PresetDialogs)
};
