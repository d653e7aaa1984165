#pragma once

namespace test
{
// Runs the GoogleTest suite with HOME pointing at a fresh temporary folder (removed afterwards), so
// nothing a test does (preset folders, settings files, plug-in links) ever touches the real home.
int runTestsInTemporaryHome (int argc, char** argv);
} // namespace test
