/*
 * Drives a real X server for the GUI tests through one display connection, opened when the session
 * is built and kept in Impl so the header needs no Xlib types. Pointer, button, key and wheel
 * input is synthesised with XTest. Each step ends in an XSync, and settle then runs the JUCE
 * message loop so the application handles that input before the next step. The query methods also
 * sync first, then read window lists, window areas, the focus and root pixels back from the
 * server. Every method but isOpen and the destructor passes the display straight to Xlib, so
 * isOpen must hold before any other call.
 */
#include "XSession.h"

#include <juce_events/juce_events.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>

namespace gui
{
namespace
{
// Message-loop time after each press/release pair of a double click, so the first click is handled
// before the second arrives.
constexpr int doubleClickGapMs = 60;

// Windows come and go while the tests look at them: a request about a window that has just gone
// fails instead of ending the process (Xlib's default).
class IgnoredXErrors
{
public:
    // Syncing before swapping handlers makes errors from earlier requests reach the previous
    // handler rather than being dropped here.
    explicit IgnoredXErrors (Display* d) : display (d) { XSync (display, False); previous = XSetErrorHandler (ignore); }
    // Syncing before restoring delivers the errors of requests made in this scope while ignore is
    // still installed.
    ~IgnoredXErrors() { XSync (display, False); XSetErrorHandler (previous); }

private:
    // Returning 0 drops the error; the failing call still reports failure through its own return
    // value, which the callers check.
    static int ignore (Display*, XErrorEvent*) { return 0; }

    Display* display;
    XErrorHandler previous = nullptr;
};
} // namespace

struct XSession::Impl
{
    Display* display = nullptr;
};

XSession::XSession() : impl (std::make_unique<Impl>())
{
    // Null when the display named by DISPLAY cannot be opened; isOpen reports that.
    impl->display = XOpenDisplay (nullptr);
}

XSession::~XSession()
{
    if (impl->display != nullptr)
        XCloseDisplay (impl->display);
}

bool XSession::isOpen() const noexcept
{
    return impl->display != nullptr;
}

void XSession::flush()
{
    // False keeps queued events; the call returns only once the server has handled every request
    // sent so far.
    XSync (impl->display, False);
}

void XSession::moveTo (juce::Point<int> p)
{
    // Absolute motion on the default screen, so p is in root coordinates.
    XTestFakeMotionEvent (impl->display, DefaultScreen (impl->display), p.x, p.y, CurrentTime);
    flush();
}

void XSession::press (int button)
{
    XTestFakeButtonEvent (impl->display, (unsigned int) button, True, CurrentTime);
    flush();
}

void XSession::release (int button)
{
    XTestFakeButtonEvent (impl->display, (unsigned int) button, False, CurrentTime);
    flush();
}

void XSession::click (juce::Point<int> p)
{
    moveTo (p);
    settle (30);
    press();
    settle (30);
    release();
    settle();
}

void XSession::doubleClick (juce::Point<int> p)
{
    moveTo (p);
    settle (30);

    // Press and release each flush at once, so every pair reaches the server back to back before
    // the gap.
    for (int i = 0; i < 2; ++i)
    {
        press();
        release();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (doubleClickGapMs);
    }

    settle();
}

void XSession::drag (juce::Point<int> from, juce::Point<int> to, int steps)
{
    moveTo (from);
    settle (30);
    press();
    settle (30);

    for (int i = 1; i <= steps; ++i)
    {
        // Multiplying before dividing keeps integer steps from truncating to zero: from (0,0) to
        // (100,40) in 20 steps gives (5,2), (10,4) and so on, and the last step lands exactly on
        // to; with steps at 0 or below the pointer stays at from.
        moveTo (from + (to - from) * i / steps);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    release();
    settle();
}

void XSession::typeKey (unsigned long keySymbol)
{
    // Looks up the key that produces the symbol in the server's current keymap.
    const auto code = XKeysymToKeycode (impl->display, (KeySym) keySymbol);
    XTestFakeKeyEvent (impl->display, code, True, CurrentTime);
    XTestFakeKeyEvent (impl->display, code, False, CurrentTime);
    flush();
    settle();
}

void XSession::wheel (int notches)
{
    // X reports wheel turns as presses of buttons 4 (up) and 5 (down); zero notches sends nothing.
    const auto button = notches > 0 ? 4u : 5u;

    for (int i = 0; i < std::abs (notches); ++i)
    {
        XTestFakeButtonEvent (impl->display, button, True, CurrentTime);
        XTestFakeButtonEvent (impl->display, button, False, CurrentTime);
        flush();
        settle (20);
    }

    settle();
}

std::vector<XSession::TopLevelWindow> XSession::topLevelWindows()
{
    flush();
    std::vector<TopLevelWindow> windows;
    IgnoredXErrors ignored (impl->display);
    ::Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;

    // Lists only the root's direct children, which is what makes these the top-level windows.
    if (XQueryTree (impl->display, DefaultRootWindow (impl->display), &rootReturn, &parent, &children, &count) == 0)
        return windows;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;

        // Windows that are not viewable, or whose attributes fail because they just went away, are
        // skipped.
        if (XGetWindowAttributes (impl->display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            windows.push_back ({ children[i], { attributes.x, attributes.y, attributes.width, attributes.height },
                                 attributes.override_redirect != 0 });
    }

    if (children != nullptr)
        XFree (children);

    return windows;
}

juce::Rectangle<int> XSession::areaOfWindow (unsigned long id)
{
    flush();
    IgnoredXErrors ignored (impl->display);
    XWindowAttributes attributes;

    if (XGetWindowAttributes (impl->display, (::Window) id, &attributes) == 0)
        return {};

    int x = 0, y = 0;
    ::Window child = 0;
    // Window attributes give a position relative to the parent, which may be a window manager's
    // frame; translating the origin gives root coordinates.
    XTranslateCoordinates (impl->display, (::Window) id, DefaultRootWindow (impl->display), 0, 0, &x, &y, &child);
    return { x, y, attributes.width, attributes.height };
}

unsigned long XSession::focusedWindow()
{
    flush();
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus (impl->display, &focus, &revert);
    return focus;
}

juce::Image XSession::grab (juce::Rectangle<int> area)
{
    flush();
    // An area off the screen makes XGetImage fail, and the cleared black image below is returned.
    auto* xImage = XGetImage (impl->display, DefaultRootWindow (impl->display), area.getX(), area.getY(),
                              (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap);
    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), true);

    if (xImage == nullptr)
        return image;

    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (xImage, x, y);
            // Takes red, green and blue from bits 16–23, 8–15 and 0–7: a pixel of 0xff8000 gives
            // (255, 128, 0).
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) ((pixel >> 16) & 0xff), (juce::uint8) ((pixel >> 8) & 0xff),
                                                  (juce::uint8) (pixel & 0xff)));
        }

    XDestroyImage (xImage);
    return image;
}

XSession& XSession::get()
{
    // Built on first call and closed at program exit.
    static XSession session;
    return session;
}

void settle (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace gui
