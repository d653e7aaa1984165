// The window tests' entry point: the X session opens before JUCE first talks to the display.

#include "TestHome.h"
#include "XSession.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (! gui::XSession::get().isOpen())
    {
        std::cerr << "The window tests need an X display (run them under xvfb-run).\n";
        return 1;
    }

    return test::runTestsInTemporaryHome (argc, argv);
}
