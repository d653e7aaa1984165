/*
 * Builds each dialog as an AlertWindow in the given look, shows it without blocking, and routes
 * the pressed button's result to the caller's action. Only one dialog is open at a time: open()
 * closes the previous one, and `dialog` tracks the one on screen through a SafePointer. The
 * completion callback holds a weak reference to this object and a SafePointer to its window, and
 * answers only while both still exist. The destructor closes any open dialog, so a late answer
 * finds its window gone.
 */
#include "editor/PresetDialogs.h"

PresetDialogs::PresetDialogs (juce::LookAndFeel& lookToUse) : look (lookToUse) {}

PresetDialogs::~PresetDialogs()
{
    // Deleting the window here nulls its SafePointer, so its completion callback returns without
    // calling the action.
    close();
}

void PresetDialogs::askToSave (const juce::String& currentName, std::function<void (const juce::String&)> save)
{
    auto window = makeWindow ("Save Preset", "Enter preset name:");
    // The field is named "name"; the answer reads it back by that name, and open() looks it up by
    // that name to give it focus.
    window->addTextEditor ("name", currentName, "Preset name:", false);
    window->addButton ("Save", saveResult);
    window->addButton ("Cancel", cancelResult);

    open (std::move (window), [save = std::move (save)] (int result, juce::AlertWindow& answered)
    {
        if (result != saveResult)
            return;

        // An empty name closes the dialog with nothing saved.
        if (const auto name = answered.getTextEditorContents ("name"); name.isNotEmpty() && save != nullptr)
            save (name);
    });
}

void PresetDialogs::askToDelete (const juce::String& name, std::function<void()> remove)
{
    auto window = makeWindow ("Delete Preset", "Delete \"" + name + "\"?");
    window->addButton ("Delete", deleteResult);
    window->addButton ("Cancel", cancelResult);

    open (std::move (window), [remove = std::move (remove)] (int result, juce::AlertWindow&)
    {
        if (result == deleteResult && remove != nullptr)
            remove();
    });
}

void PresetDialogs::tellSaveFailed (const juce::String& name, const juce::String& reason)
{
    auto window = makeWindow ("Preset Not Saved", "\"" + name + "\" was not saved. " + reason);
    // The result is not checked: the answer does nothing either way.
    window->addButton ("OK", 1);
    open (std::move (window), [] (int, juce::AlertWindow&) {});
}

std::unique_ptr<juce::AlertWindow> PresetDialogs::makeWindow (const juce::String& title, const juce::String& message)
{
    auto window = std::make_unique<juce::AlertWindow> (title, message, juce::MessageBoxIconType::NoIcon, nullptr);
    // The look is detached again before the window is deleted, both in the completion callback and
    // in close().
    window->setLookAndFeel (&look);
    return window;
}

void PresetDialogs::open (std::unique_ptr<juce::AlertWindow> window, Answer answered)
{
    // Closing first keeps a single dialog on screen; the replaced window's callback later finds
    // its SafePointer null and answers nothing.
    close();

    juce::Component::SafePointer<juce::AlertWindow> shown (window.get());
    dialog = shown;

    auto finished = [self = juce::WeakReference<PresetDialogs> (this), shown, answered = std::move (answered)] (int result)
    {
        // A window closed with its owner (or replaced) answers nothing.
        if (self == nullptr || shown == nullptr)
            return;

        // `dialog` is cleared only if it still points at this window; a dialog that has replaced
        // it stays tracked.
        if (self->dialog == shown.getComponent())
            self->dialog = nullptr;

        // The action runs before the look is detached, while the window and its text field can
        // still be read.
        answered (result, *shown);

        // Checked again because the action has run other code in between.
        if (shown != nullptr)
            shown->setLookAndFeel (nullptr);
    };

    // Owned by JUCE from here until it is answered; close() deletes it if this object goes first.
    window.release()->enterModalState (true, juce::ModalCallbackFunction::create (std::move (finished)), true);

    // The name can be typed at once (it starts selected, so typing replaces it).
    if (shown != nullptr)
        if (auto* field = shown->getTextEditor ("name"))
            field->grabKeyboardFocus();
}

void PresetDialogs::close()
{
    // `dialog` is cleared before the delete, so nothing goes on pointing at the freed window.
    if (auto* open = dialog.getComponent())
    {
        dialog = nullptr;
        open->setLookAndFeel (nullptr);
        delete open;
    }
}
