#pragma once

// Real X input and real pixels for the window tests: pointer moves and button presses sent through
// XTest (as a user's mouse would deliver them), and screen areas read back from the X server.

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

namespace gui
{
class XSession
{
public:
    // Opens the display named by DISPLAY for the whole run.
    XSession();
    ~XSession();

    bool isOpen() const noexcept;

    void moveTo (juce::Point<int> screenPosition);
    void press (int button = 1);
    void release (int button = 1);
    void click (juce::Point<int> screenPosition);
    void doubleClick (juce::Point<int> screenPosition);
    // Press at `from`, move to `to` in small steps (the message loop runs between them), release.
    void drag (juce::Point<int> from, juce::Point<int> to, int steps = 20);
    // Presses and releases the key of an X key symbol (XK_Escape, ...) in the focused window.
    void typeKey (unsigned long keySymbol);
    // Turns the wheel by whole notches at the pointer: positive away from the user (up).
    void wheel (int notches);

    // The windows the X server shows on the root: mapped top-level windows, with whether they are
    // borderless pop-ups (override-redirect) like menus.
    struct TopLevelWindow
    {
        unsigned long id;
        juce::Rectangle<int> area;
        bool isPopup;
    };
    std::vector<TopLevelWindow> topLevelWindows();
    // Where the X server shows a window (by its id, e.g. a JUCE peer's native handle), on the root.
    juce::Rectangle<int> areaOfWindow (unsigned long id);
    // The window that has the keyboard focus.
    unsigned long focusedWindow();

    // The pixels the X server shows in that screen area.
    juce::Image grab (juce::Rectangle<int> screenArea);

    // The session of the running test binary.
    static XSession& get();

private:
    void flush();

    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Runs the JUCE message loop for a while (outside any callback): input and repaints are handled.
void settle (int milliseconds = 60);
} // namespace gui
