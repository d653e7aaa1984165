// The entry point of the test binaries that need no display of their own.

#include "TestHome.h"

int main (int argc, char** argv)
{
    return test::runTestsInTemporaryHome (argc, argv);
}
