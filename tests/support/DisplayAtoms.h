#pragma once

namespace test
{
// When an X display is set, creates the window-manager atoms a bare X server (Xvfb without a
// window manager) lacks and keeps that connection open for the whole run. JUCE looks these atoms
// up without creating them and would send requests with atom 0, which Xlib's default error
// handler answers by ending the process; a plug-in's JUCE installs no handler of its own.
void createWindowManagerAtoms();
} // namespace test
