#include "XSession.h"

#include <juce_events/juce_events.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace gui
{
namespace
{
constexpr int doubleClickGapMs = 60;
} // namespace

struct XSession::Impl
{
    Display* display = nullptr;
};

XSession::XSession() : impl (std::make_unique<Impl>())
{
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
    XSync (impl->display, False);
}

void XSession::moveTo (juce::Point<int> p)
{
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
        moveTo (from + (to - from) * i / steps);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    release();
    settle();
}

void XSession::typeKey (unsigned long keySymbol)
{
    const auto code = XKeysymToKeycode (impl->display, (KeySym) keySymbol);
    XTestFakeKeyEvent (impl->display, code, True, CurrentTime);
    XTestFakeKeyEvent (impl->display, code, False, CurrentTime);
    flush();
    settle();
}

juce::Image XSession::grab (juce::Rectangle<int> area)
{
    flush();
    auto* xImage = XGetImage (impl->display, DefaultRootWindow (impl->display), area.getX(), area.getY(),
                              (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap);
    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), true);

    if (xImage == nullptr)
        return image;

    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (xImage, x, y);
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) ((pixel >> 16) & 0xff), (juce::uint8) ((pixel >> 8) & 0xff),
                                                  (juce::uint8) (pixel & 0xff)));
        }

    XDestroyImage (xImage);
    return image;
}

XSession& XSession::get()
{
    static XSession session;
    return session;
}

void settle (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace gui
