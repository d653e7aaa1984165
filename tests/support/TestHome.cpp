/*
 * Points HOME at a fresh temporary folder, runs the GoogleTest suite inside a JUCE GUI initialiser
 * and then deletes the folder.
 */
#include "TestHome.h"

#include "DisplayAtoms.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace test
{
int runTestsInTemporaryHome (int argc, char** argv)
{
    std::string homeTemplate = "/tmp/tavorin-test-home-XXXXXX";

    // `mkdtemp` fills in the XXXXXX in place; if it fails, 1 is returned before any test runs.
    if (mkdtemp (homeTemplate.data()) == nullptr)
        return 1;

    setenv ("HOME", homeTemplate.c_str(), 1);
    // Unset, so that configuration and data paths derive from the new HOME.
    unsetenv ("XDG_CONFIG_HOME");
    unsetenv ("XDG_DATA_HOME");

    ::testing::InitGoogleTest (&argc, argv);
    createWindowManagerAtoms();

    int result = 0;
    {
        // This scope closes JUCE down before the folder is deleted.
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    juce::File (homeTemplate).deleteRecursively();
    return result;
}
} // namespace test
