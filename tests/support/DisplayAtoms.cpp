/*
 * Interns a fixed list of window-manager atom names on an X connection that is opened once and
 * never closed, so the atoms stay defined on the server for the rest of the run.
 */
#include "DisplayAtoms.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace test
{
namespace
{
const char* const windowManagerAtoms[] = {
    "WM_PROTOCOLS",          "WM_TAKE_FOCUS",          "WM_DELETE_WINDOW",        "WM_CHANGE_STATE",
    "WM_STATE",              "_NET_WM_PING",           "_NET_WM_STATE",           "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_FULLSCREEN", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
    "_NET_WM_ALLOWED_ACTIONS", "_MOTIF_WM_HINTS",      "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "KWM_WIN_DECORATION",
    "_WIN_HINTS",
};
} // namespace

void createWindowManagerAtoms()
{
    // Without DISPLAY, no connection is attempted.
    if (std::getenv ("DISPLAY") == nullptr)
        return;

    // Kept open on purpose: the server forgets atoms when its last client disconnects.
    static Display* const display = XOpenDisplay (nullptr);

    // The static is initialised only once, so after a failed open every later call also returns
    // here.
    if (display == nullptr)
        return;

    for (const auto* name : windowManagerAtoms)
        XInternAtom (display, name, False);

    // Waits until the server has handled every intern request.
    XSync (display, False);
}
} // namespace test
